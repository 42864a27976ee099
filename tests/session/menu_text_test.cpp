// The built-in menu text: what it declares (lists, templates, callbacks and
// their kinds), the action codes its tree forms, which items the menu states
// and flags show, and what the real program offers in line mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "session/program.h"
#include "tests/support/golden.h"
#include "tests/support/korvel_run.h"
#include "tests/ui/ui_test_env.h"
#include "ui/dialogue.h"
#include "ui/menu.h"
#include "ui/menu_scan.h"
#include "ui/states.h"

namespace korvel {

extern const unsigned char kKorvelMenuTokens[];
extern const std::size_t kKorvelMenuTokensSize;

namespace {

enum Kind { kAcc, kUpd, kFil, kPck };
using KindCounts = std::array<int, 4>;

// What the text declares, read token by token.
struct TextSummary {
  std::string application;
  int defineLists = 0;
  std::vector<std::string> templates;
  std::map<std::string, std::string> templateTop;  // template name -> keyword of its top item
  std::map<std::string, KindCounts> callbacks;
  int notUsed = 0;
};

TextSummary ReadBuiltinText() {
  menu::ResetScan();
  menu::Scan().builtin = kKorvelMenuText;
  TextSummary s;
  std::vector<menu::Token> tokens;
  for (menu::Token t = menu::NextToken(); t.kind != menu::Tok::kEnd; t = menu::NextToken()) tokens.push_back(t);
  menu::ResetScan();
  int depth = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const menu::Token& t = tokens[i];
    if (t.kind == menu::Tok::kLBrace) ++depth;
    if (t.kind == menu::Tok::kRBrace) --depth;
    if (t.kind == menu::Tok::kString && t.text == "NotUsed") ++s.notUsed;
    if (t.kind == menu::Tok::kKeyword && t.text == "DefineList") ++s.defineLists;
    if (depth == 0 && t.kind == menu::Tok::kName && i + 1 < tokens.size() && tokens[i + 1].kind == menu::Tok::kColon) {
      if (i == 0) {
        s.application = t.text;
      } else {
        s.templates.push_back(t.text);
        if (i + 3 < tokens.size() && tokens[i + 2].kind == menu::Tok::kLBrace)
          s.templateTop[t.text] = tokens[i + 3].text;
      }
    }
    if (t.kind == menu::Tok::kKeyword && i + 1 < tokens.size() && tokens[i + 1].kind == menu::Tok::kName) {
      static const std::map<std::string, Kind> kinds{
          {"CbkAcc", kAcc}, {"CbkUpd", kUpd}, {"CbkFil", kFil}, {"CbkPck", kPck}};
      auto k = kinds.find(t.text);
      if (k != kinds.end()) ++s.callbacks[tokens[i + 1].text][k->second];
      EXPECT_TRUE(t.text != "CbkHlp" && t.text != "CbkEch") << "help or echo callback " << tokens[i + 1].text;
    }
  }
  return s;
}

TEST(MenuText, DeclaresTheListsTemplatesAndCallbacksOfTheProgram) {
  const TextSummary s = ReadBuiltinText();
  EXPECT_EQ(s.application, "KORVEL");
  EXPECT_STREQ(kKorvelMenuText[0], "KORVEL:");
  EXPECT_EQ(s.defineLists, 66);
  EXPECT_EQ(s.templates.size(), 104u);
  EXPECT_EQ(std::set<std::string>(s.templates.begin(), s.templates.end()).size(), 104u) << "a template defined twice";
  int dialogs = 0;
  std::set<std::string> selections;
  for (const auto& [name, top] : s.templateTop) {
    if (top == "DialogBox") ++dialogs;
    if (top == "Selection") selections.insert(name);
  }
  EXPECT_EQ(dialogs, 101);
  EXPECT_EQ(selections, (std::set<std::string>{"KvHotSpot", "KvWeldNrml", "ElementSel"}));
  EXPECT_EQ(s.notUsed, 65);

  // Every routine the text names, with the items naming it per kind.
  const std::map<std::string, KindCounts> expected{
      {"HBCSET", {12, 14, 2, 0}}, {"KCCHAF", {1, 1, 0, 0}},  {"KCCREF", {2, 1, 3, 0}},  {"KCDEFF", {3, 3, 0, 0}},
      {"KCDELF", {1, 1, 1, 0}},   {"KCLSTF", {0, 0, 1, 0}},  {"KVCLCOM", {8, 0, 0, 0}}, {"KVCLST", {0, 4, 51, 0}},
      {"KVDELU", {7, 10, 0, 0}},  {"KVDFPA", {15, 7, 0, 0}}, {"KVDISP", {25, 6, 0, 0}}, {"KVDLTR", {6, 5, 0, 0}},
      {"KVDTRF", {15, 10, 0, 0}}, {"KVDUMP", {3, 5, 0, 0}},  {"KVDUMR", {1, 4, 0, 0}},  {"KVDVTF", {23, 9, 0, 0}},
      {"KVEXIT", {2, 0, 0, 0}},   {"KVHOTS", {3, 6, 0, 0}},  {"KVINIT", {1, 1, 0, 0}},  {"KVMSCF", {4, 4, 0, 0}},
      {"KVMSNC", {13, 6, 0, 0}},  {"KVPRAD", {5, 3, 0, 0}},  {"KVPRIF", {2, 0, 0, 0}},  {"KVPRIU", {12, 2, 0, 0}},
      {"KVRESF", {3, 2, 1, 0}},   {"KVRUNC", {8, 1, 0, 0}},  {"KVSDEF", {2, 1, 0, 0}},  {"KVSELE", {1, 3, 1, 7}},
      {"KVSELF", {1, 1, 1, 0}},   {"KVVIEW", {28, 2, 0, 0}}, {"KVWLDA", {2, 5, 0, 0}},  {"KVWLDC", {1, 2, 0, 0}},
      {"YCDELU", {2, 1, 0, 0}},   {"YCSDEF", {2, 1, 0, 0}},  {"YCXJNT", {0, 0, 0, 6}},  {"YCXMEM", {0, 0, 0, 1}},
      {"ZUCASS", {10, 8, 5, 0}},  {"ZUCCRE", {36, 8, 0, 0}}, {"ZUCDEL", {5, 3, 2, 0}},  {"ZUCDIS", {16, 7, 4, 0}},
      {"ZUCLST", {0, 0, 19, 0}},  {"ZUCPRI", {17, 8, 7, 0}}};
  ASSERT_EQ(expected.size(), 42u);
  for (const auto& [name, counts] : s.callbacks) {
    EXPECT_TRUE(expected.contains(name)) << name << " is not a routine of the program";
  }
  KindCounts totals{};
  for (const auto& [name, counts] : expected) {
    auto found = s.callbacks.find(name);
    const KindCounts got = found == s.callbacks.end() ? KindCounts{} : found->second;
    EXPECT_EQ(got, counts) << name << " (Acc, Upd, Fil, Pck)";
    for (int k = 0; k < 4; ++k) totals[k] += got[k];
  }
  EXPECT_EQ(totals, (KindCounts{298, 155, 98, 14}));
}

// The tree built from the text, with the menu state the program starts in.
class MenuTree : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    WxSetBuiltinMenuText(kKorvelMenuText);
    root_ = WxRootNew();
    main_ = WxMainWindowNew(root_);
    bar_ = WxMenuParse(main_);
  }
  void TearDown() override {
    WxMenuItemFree(root_);
    UiTest::TearDown();
  }

  // The action words of the item and its ancestors, from the menu bar down.
  static std::string Prefix(const WxMenuItem* item) {
    std::string code;
    for (; item != nullptr && item->type != kWxMainWindow; item = item->parent) {
      if (item->actTxt) code = *item->actTxt + code;
    }
    return code;
  }
  static bool InDialog(const WxMenuItem* item) {
    for (const WxMenuItem* p = item->parent; p != nullptr; p = p->parent) {
      if (p->type == kWxDialogBox || p->type == kWxAttDialogBox) return true;
    }
    return false;
  }
  template <typename F>
  static void Walk(WxMenuItem* item, const F& visit) {
    for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
      visit(c);
      Walk(c, visit);
    }
  }
  // The first label; a push button outside dialogs stands for the dialog it holds.
  static std::string Label(const WxMenuItem* item) {
    if (item->type == kWxPushButton && item->labels.empty() && item->child != nullptr) item = item->child;
    const std::string* first = WxFirst(item->labels);
    return first ? *first : std::string();
  }

  WxMenuItem* root_ = nullptr;
  WxMenuItem* main_ = nullptr;
  WxMenuItem* bar_ = nullptr;
};

TEST_F(MenuTree, EveryIncludedTemplateFormsItsCodePrefix) {
  ASSERT_NE(bar_, nullptr);
  std::map<std::string, std::set<std::string>> prefixes;  // template Ident -> codes formed where it is copied
  Walk(bar_, [&](WxMenuItem* item) {
    if ((item->type == kWxDialogBox || item->type == kWxSelection) && WxFirst(item->ident)) {
      prefixes[*WxFirst(item->ident)].insert(Prefix(item));
    }
  });
  // Template (by its Ident in the tree) and the code prefix at each place it is copied to.
  const std::vector<std::pair<std::string, std::string>> expected{
#include "tests/session/menu_prefixes.inc"
  };
  for (const auto& [ident, prefix] : expected) {
    EXPECT_TRUE(prefixes[ident].contains(prefix)) << ident << " has no copy with the code " << prefix;
  }

  // Callback codes as the interface forms them: the prefix, inner words and the kind.
  std::map<std::string, std::string> codes;
  Walk(bar_, [&](WxMenuItem* item) {
    if (item->cbkUpd) codes[Prefix(item) + "+Upd"] = *item->cbkUpd;
    if (item->cbkAcc) codes[Prefix(item) + "+Acc"] = *item->cbkAcc;
    if (item->cbkFil) codes[Prefix(item) + "+Fil"] = *item->cbkFil;
    if (item->cbkPck) codes[Prefix(item) + "+Pck"] = *item->cbkPck;
  });
  const std::map<std::string, std::string> samples{{"Def+Dmp+Upd", "KVDUMP"},
                                                   {"Def+Dmp+Acc", "KVDUMP"},
                                                   {"Fil+Opn+Upd", "KVRESF"},
                                                   {"Fil+Opn+Acc", "KVRESF"},
                                                   {"Fil+Tra+Sup+Fil", "KVRESF"},
                                                   {"Fil+Tra+Acc", "KVRESF"},
                                                   {"Fil+Exit+Acc", "KVEXIT"},
                                                   {"Ass+Fat+Mem+Acc", "KVMSNC"},
                                                   {"Ass+Fat+Mem+Nam+Pck", "KVSELE"},
                                                   {"Ass+Fat+Mem+STy+Acc", "KVMSCF"},
                                                   {"Sel+Set+Nam+Upd", "KVSELE"},
                                                   {"Sel+Sel+Sel+Acc", "KVSELE"},
                                                   {"ViL+Upd", "KVVIEW"},
                                                   {"ViG+Rot+Up+Acc", "KVVIEW"},
                                                   {"Set+Cmp+Acc", "HBCSET"},
                                                   {"Set+Gra+Xax+Upd", "HBCSET"},
                                                   {"Set+Dis+Dev+Fil", "HBCSET"},
                                                   {"Pri+OvR+Acc", "KVPRIU"},
                                                   {"Sel+Fat+Det+Wei+Acc", "KVCLCOM"},
                                                   {"Ass+LCo+Fat+Sho+Upd", "KVDTRF"},
                                                   {"Ass+LCo+Mea+Qua+Com+Fil", "KVCLST"},
                                                   {"Cre+Loa+Nam+Acc", "KVDTRF"},
                                                   {"Run+Fat+Acc", "KVRUNC"},
                                                   {"Dis+Str+Sel+Acc", "KVDISP"}};
  for (const auto& [code, routine] : samples) {
    EXPECT_EQ(codes[code], routine) << code;
  }
  // Lists are filled with their action word and "+Fil".
  std::map<std::string, std::string> lists;
  for (WxMenuItem* c = root_->child; c != nullptr; c = c->next) {
    if (c->type == kWxDefineList && c->actTxt && c->cbkFil) lists[*c->actTxt + "+Fil"] = *c->cbkFil;
  }
  EXPECT_EQ(lists.size(), 66u);
  EXPECT_EQ(lists["Froude+Fil"], "KCLSTF");
  EXPECT_EQ(lists["Mem+Fil"], "KVSELE");
  EXPECT_EQ(lists["SNCrvDOE+Fil"], "ZUCLST");
  EXPECT_EQ(lists["SnCrv+Fil"], "KVCLST");
}

// The whole tree the text makes, item by item in order (type, labels and
// every attribute read back, then each item's record class and the operation
// slots it fills), against the record made when the text last changed: a
// change to the reading or the building of a description that moves any item
// or value shows here. After a deliberate change to the text, the record is
// made anew with KORVEL_UPDATE_GOLDEN set.
TEST_F(MenuTree, IsTheTreeOfItsRecord) {
  ASSERT_NE(bar_, nullptr);
  std::string classes;
  const auto walk = [&](const auto& self, const WxMenuItem* item, int depth) -> void {
    const WxItemOps& o = item->ops;
    const WxItemOp slots[] = {o.getFromWin, o.itemToAi, o.aiToItem, o.vecAiToItem, o.putToWin,
                              o.fillWin,    o.create,   o.update,   o.hide};
    std::string filled;
    for (WxItemOp op : slots) filled += op != nullptr ? '1' : '0';
    classes += std::string(static_cast<std::size_t>(depth) * 2, ' ') + typeid(*item).name() + " " + filled + "\n";
    for (const WxMenuItem* c = item->child; c != nullptr; c = c->next) self(self, c, depth + 1);
  };
  walk(walk, root_, 0);
  testing::ExpectGolden(WxMenuTreeDump(root_) + "\n" + classes, testing::DataPath("korvel_menu_tree.txt"));
}

// The tree of a built-in text, from the text alone or from its tokens made
// ahead, each made in a fresh interface state.
std::string TreeDumpOf(const char* const* lines, const unsigned char* tokens, std::size_t size) {
  testing::ResetAll();
  WxMenuItem* root = WxRootNew();
  WxMenuItem* main = WxMainWindowNew(root);
  WxSetBuiltinMenuText(lines);
  WxSetBuiltinMenuTokens(tokens, size);
  const WxMenuItem* bar = WxMenuParse(main);
  std::string dump = bar != nullptr ? WxMenuTreeDump(root) : std::string();
  WxSetBuiltinMenuText(nullptr);
  WxMenuItemFree(root);
  testing::ResetAll();
  return dump;
}

// The program reads the tokens of its text made when it was built: they are
// the tokens the text makes now, all of them (none left to be read from the
// text), and they give the text's own tree. (A cross build makes none, and
// its program reads the text.) The response-statistics description's tokens
// give its tree too.
TEST(MenuTextTokens, TokensMadeAheadGiveTheTreeOfTheText) {
  const std::vector<unsigned char> made = menu::MakeBuiltinTokens(kKorvelMenuText);
  if (kKorvelMenuTokensSize != 0) {
    ASSERT_EQ(kKorvelMenuTokensSize, made.size()) << "the program's tokens are not those of its text";
    EXPECT_TRUE(std::equal(made.begin(), made.end(), kKorvelMenuTokens))
        << "the program's tokens are not those of its text";
  }
  menu::ResetScan();
  menu::Scan().builtin = kKorvelMenuText;
  menu::Scan().tokens = made.data();
  int tokens = 0;
  for (menu::Token t = menu::NextToken(); t.kind != menu::Tok::kEnd; t = menu::NextToken()) ++tokens;
  EXPECT_NE(menu::Scan().tokens, nullptr) << "the text is read from token " << tokens << " on";
  menu::ResetScan();

  const std::string fromText = TreeDumpOf(kKorvelMenuText, nullptr, 0);
  ASSERT_FALSE(fromText.empty());
  EXPECT_TRUE(fromText == TreeDumpOf(kKorvelMenuText, made.data(), made.size()));

  std::istringstream in(testing::ReadFile(std::string(KORVEL_TEST_DATA) + "/../../../session/respstat.mnu"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GT(lines.size(), 100u);
  std::vector<const char*> builtin;
  for (const std::string& l : lines) builtin.push_back(l.c_str());
  builtin.push_back(nullptr);
  const std::vector<unsigned char> respstat = menu::MakeBuiltinTokens(builtin.data());
  const std::string respstatFromText = TreeDumpOf(builtin.data(), nullptr, 0);
  ASSERT_FALSE(respstatFromText.empty());
  EXPECT_TRUE(respstatFromText == TreeDumpOf(builtin.data(), respstat.data(), respstat.size()));
}

TEST_F(MenuTree, FlagsEnableTheFileEntriesAndTheAssignMenuInTurn) {
  ASSERT_NE(bar_, nullptr);
  WxSetState("All", nullptr);
  // The menu entries (outside dialogs) that depend on a flag and are active.
  auto active = [&] {
    std::set<std::string> labels;
    Walk(bar_, [&](WxMenuItem* item) {
      if (!InDialog(item) && !item->ifFlag.empty() && (item->parent == nullptr || item->parent->ifFlag.empty()) &&
          WxMenuItemIsActive(item)) {
        labels.insert(Label(item));
      }
    });
    return labels;
  };
  const std::vector<std::string> open{"VkbOpen"};
  WxSetAppFlags(open, nullptr);
  EXPECT_EQ(active(), (std::set<std::string>{"Open"}));
  WxClrAppFlags(open, nullptr);
  const std::vector<std::string> transfer{"VkbTran"};
  WxSetAppFlags(transfer, nullptr);
  EXPECT_EQ(active(), (std::set<std::string>{"Transfer"}));
  const std::vector<std::string> model{"Model"};
  WxClrAppFlags(transfer, nullptr);
  WxSetAppFlags(model, nullptr);
  // The Task menu needs the flag too but is tested for the unused state.
  EXPECT_EQ(active(), (std::set<std::string>{"Assign"}));
}

TEST_F(MenuTree, ItemsOnlyForTheUnusedStateAreNeverOfferedInLineMode) {
  ASSERT_NE(bar_, nullptr);
  WxSetState("All", nullptr);
  const std::vector<std::string> flags{"VkbOpen", "VkbTran", "Model"};
  WxSetAppFlags(flags, nullptr);
  int hidden = 0;
  Walk(bar_, [&](WxMenuItem* item) {
    if (InDialog(item) || (item->type != kWxPullDown && item->type != kWxMenuBar)) return;
    const StrList offered = WxTtyAlternatives(item, std::string());
    const std::set<std::string> words(offered.begin(), offered.end());
    std::map<std::string, int> shownWithLabel;
    for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
      if (c->ifState.empty() || c->ifState.back() != "NotUsed") ++shownWithLabel[Label(c)];
    }
    for (WxMenuItem* c = item->child; c != nullptr; c = c->next) {
      if (c->ifState.empty() || c->ifState.back() != "NotUsed" || shownWithLabel[Label(c)] > 0) continue;
      ++hidden;
      EXPECT_FALSE(words.contains(WxTtyNormalise(true, Label(c)))) << Label(c) << " offered under " << Label(item);
    }
  });
  EXPECT_GT(hidden, 30);
  // The words other command files rely on.
  std::map<std::string, std::set<std::string>> offered;
  Walk(bar_, [&](WxMenuItem* item) {
    if (InDialog(item) || (item->type != kWxPullDown)) return;
    const StrList words = WxTtyAlternatives(item, std::string());
    offered[WxTtyNormalise(true, Label(item))].insert(words.begin(), words.end());
  });
  const std::vector<std::pair<std::string, std::string>> commands{{"FILE", "OPEN"},
                                                                  {"FILE", "TRANSFER"},
                                                                  {"FILE", "EXIT"},
                                                                  {"PRINT", "SUPERELEMENTS"},
                                                                  {"SELECT", "ELEMENTS"},
                                                                  {"DEFINE", "STATIC-LOAD-CASE"},
                                                                  {"RUN", "FATIGUE-CHECK"},
                                                                  {"PRINT", "RUN-OVERVIEW"},
                                                                  {"PRINT", "FATIGUE-RESULTS-DUMP"},
                                                                  {"PRINT", "RUN"},
                                                                  {"PRINT", "FATIGUE-CHECK-RESULTS"},
                                                                  {"ASSIGN", "WELD-NORMAL-LINE"},
                                                                  {"ASSIGN", "K-FACTORS"},
                                                                  {"DISPLAY", "STRESS-TRANSFER-FUNCTION"},
                                                                  {"DEFINE", "FATIGUE-RESULTS-DUMP"},
                                                                  {"DEFINE", "LONG-TERM-PROBABILITY"},
                                                                  {"DEFINE", "LONG-TERM-RETURN-PERIODS"},
                                                                  {"CREATE", "WELD-NORMAL-LINE"},
                                                                  {"RUN-OVERVIEW", "RUNS"},
                                                                  {"RUN-OVERVIEW", "HOTSPOTS"},
                                                                  {"RUN-OVERVIEW", "ELEMENTS"},
                                                                  {"SET", "COMPANY-NAME"},
                                                                  {"SET", "TITLE"}};
  for (const auto& [menu, word] : commands) {
    EXPECT_TRUE(offered[menu].contains(word)) << menu << " " << word;
  }
}

}  // namespace

namespace sessiontest {
namespace {

// The help listing that follows the echoed command line, as its words.
std::set<std::string> ListedAfter(const std::string& out, const std::string& command) {
  std::set<std::string> words;
  std::size_t at = out.find("\n" + command + "\n");
  if (at == std::string::npos) return words;
  at += command.size() + 2;
  std::istringstream lines(out.substr(at));
  std::string line;
  bool started = false;
  while (std::getline(lines, line)) {
    if (line.find_first_not_of(' ') == std::string::npos) {
      if (started) break;
      continue;
    }
    started = true;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.insert(w);
  }
  return words;
}

TEST_F(KorvelRun, LineModeListsTheMenuBarAndTheFileMenu) {
  const std::string folder = Folder("help");
  const KorvelResult r = Run(folder, "H1", "NEW", "?\nFILE ?\nEXIT\n");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(ListedAfter(r.out, "?"),
            (std::set<std::string>{"FILE", "CHANGE", "CREATE", "DEFINE", "DELETE", "DISPLAY", "PLOT", "PRINT", "RUN",
                                   "SELECT", "SET", "VIEW", "EXIT", "HELP"}))
      << r.out;
  // Before FILE OPEN: no Transfer, no Assign menu; the unused Task menu never.
  EXPECT_EQ(ListedAfter(r.out, "FILE ?"), (std::set<std::string>{"OPEN", "PLOT", "EXIT"})) << r.out;
}

}  // namespace
}  // namespace sessiontest
}  // namespace korvel
