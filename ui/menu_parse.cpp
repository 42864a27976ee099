// Menu description parser (recursive descent, one token of lookahead) and the
// builder that turns its declarations into the menu tree.
#include <cstdlib>

#include "foundation/utility/run.h"
#include <iterator>
#include <list>
#include <string>
#include <string_view>
#include <array>
#include <type_traits>
#include <utility>

#include "foundation/state/module_state.h"
#include "foundation/utility/options.h"
#include "platform/dialog.h"
#include "platform/platform.h"
#include "ui/item_class.h"
#include "ui/items.h"
#include "ui/menu.h"
#include "ui/menu_scan.h"
#include "ui/startup_dialog.h"
#include "ui/states.h"
#include "ui/ui_msg.h"

namespace korvel {
namespace {

using menu::Keyword;
using menu::Scan;
using menu::Tok;
using menu::Token;

constexpr int32_t kRefAttrs = -99;       // attributes go on the pending reference
constexpr int32_t kNotImplemented = -1;  // FixedMenu, Slider
constexpr int32_t kPlaceholder = -2;     // type code of a reference placeholder
constexpr int kMaxRefAttributes = 20;
constexpr int kMaxDepth = 500;

// Argument kinds of attribute value records.
enum ArgKind { kArgText = 0, kArgList = 1, kArgInt = 2, kArgPair = 3, kArgBounds = 5, kArgRoutine = 6 };

struct AttrRecord {
  int32_t attribute = 0;
  int kind = 0;
  WxAttrValue value;
};

// The references' records and their attribute records come from the menu
// tree's pool: a hundred or so are made and given back while a description
// is read.
template <typename T>
struct RefAllocator {
  using value_type = T;
  RefAllocator() noexcept = default;
  template <typename U>
  RefAllocator(const RefAllocator<U>&) noexcept {}  // NOLINT: implicit like std::allocator's
  T* allocate(std::size_t n) { return static_cast<T*>(WxPoolAlloc(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { WxPoolFree(p, n * sizeof(T)); }
  friend bool operator==(const RefAllocator&, const RefAllocator&) noexcept { return true; }
};

struct RefRecord {
  int kind = 0;  // 0 RefCopy, 1 RefJump
  std::string name;
  WxMenuItem* anchor = nullptr;
  WxMenuItem* placeholder = nullptr;
  int line = 0;
  std::vector<AttrRecord, RefAllocator<AttrRecord>> attrs;
};

using RefList = std::list<RefRecord, RefAllocator<RefRecord>>;

struct BuilderState {
  WxMenuItem* root = nullptr;
  WxMenuItem* mainWindow = nullptr;
  WxMenuItem* parent = nullptr;
  WxMenuItem* item = nullptr;
  int32_t type = 0;
  int32_t fieldType = kWxText;
  WxMenuItem* menuBar = nullptr;
  WxMenuItem* blockItem = nullptr;
  bool inNamedBlock = false;
  int namedDepth = 0;
  int depth = 0;
  RefList refs;
  std::vector<WxMenuItem*> madeButtons;
  std::string pendingError;
  const char* const* builtin = nullptr;
  const unsigned char* builtinTokens = nullptr;
  double measures[4] = {8.0, 16.0, 0.6, 4.0};
};

// The builder's state: one for the program. Its reset, as every Parse,
// keeps what the program gave it for the descriptions (the built-in text,
// its tokens, the layout measures).
void ResetBuilderState();
BuilderState& B() {
  return ModuleState<BuilderState, Lifetime::Program, ResetLayer::Interface, ResetBuilderState>::Get();
}

// The builder's state cleared, what the program gave it kept.
void ClearBuilder() {
  BuilderState& b = B();
  const double* m = b.measures;
  const char* const* builtin = b.builtin;
  const unsigned char* tokens = b.builtinTokens;
  double measures[4] = {m[0], m[1], m[2], m[3]};
  b = BuilderState{};
  b.builtin = builtin;
  b.builtinTokens = tokens;
  std::copy(std::begin(measures), std::end(measures), b.measures);
}
void ResetBuilderState() { ClearBuilder(); }

// The attribute each keyword names (the first of the list when two share a
// name), -1 for none; made before the first description is read
// (MakeAttributeTable), and again after a reset.
struct AttributeTable {
  std::array<int32_t, menu::kKeywordCount> of{};
  bool made = false;
};
AttributeTable& Attributes() { return ModuleState<AttributeTable, Lifetime::Program, ResetLayer::Interface>::Get(); }

void MakeAttributeTable() {
  AttributeTable& t = Attributes();
  if (t.made) return;
  t.of.fill(-1);
  for (int32_t a = kWxAttribCount - 1; a >= 0; --a) {
    const int w = menu::KeywordIndex(WxAttribName(a).c_str());
    if (w >= 0) t.of[static_cast<std::size_t>(w)] = a;
  }
  t.made = true;
}

// ---- Error boxes -----------------------------------------------------------------------

void ErrorBox(const std::string& text) {
  // Where the box is a window, the report also goes to the error stream so
  // that it stays readable after the program has ended.
  if (platform::IsWindows()) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
  }
  platform::Beep(440, 100);
  platform::ShowBox("Error in menu file", text, platform::BoxIcon::kError);
}

[[noreturn]] void ExitProgram(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  PRGEXI(code);
}

std::string DeclaredTypeName(int32_t type, int32_t fieldType) {
  return type == kWxInputField ? WxFieldTypeName(fieldType) : WxMenuItemTypeName(type);
}

bool IsButton(const WxMenuItem* item) {
  return item != nullptr && (item->type == kWxPushButton || item->type == kWxMenuButton ||
                             item->type == kWxOptionButton || item->type == kWxRadioButton);
}

// ---- References --------------------------------------------------------------------------

WxMenuItem* NewPlaceholder(WxMenuItem* anchor) {
  auto* p = new WxMenuItem();
  p->type = kPlaceholder;
  WxMenuItemLink(anchor, p);
  return p;
}

void WxRefAdd(int kind, std::string name, WxMenuItem* anchor, int line) {
  RefRecord r;
  r.kind = kind;
  r.name = std::move(name);
  r.anchor = anchor;
  r.line = line;
  if (kind == 0) r.placeholder = NewPlaceholder(anchor);
  B().refs.push_back(std::move(r));
}

int WxAttrSet(const AttrRecord& rec, int32_t declaredType, WxMenuItem* item);
int WxAttrSet(AttrRecord&& rec, int32_t declaredType, WxMenuItem* item);

bool WxRefApplyAttrs(const RefRecord& ref, WxMenuItem* item) {
  for (const AttrRecord& a : ref.attrs) {
    if (WxAttrSet(a, item->type, item) == 0) {
      std::fprintf(stderr, "Cannot set attribute from Ref: %s at approx. line number %d\n", ref.name.c_str(), ref.line);
      return false;
    }
  }
  return true;
}

// Moves item into the placeholder's place in the anchor's child list.
void WxRefPlace(const RefRecord& ref, WxMenuItem* item) {
  WxMenuItem* anchor = ref.placeholder != nullptr ? ref.placeholder->parent : ref.anchor;
  WxMenuItemUnlink(item);
  item->parent = anchor;
  WxMenuItem** link = &anchor->child;
  while (*link != nullptr && *link != ref.placeholder) link = &(*link)->next;
  if (*link == nullptr) {
    WxMenuItemLink(anchor, item);
  } else {
    item->next = ref.placeholder->next;
    *link = item;
    ref.placeholder->parent = nullptr;
    ref.placeholder->next = nullptr;
    delete ref.placeholder;
  }
  if (item->type == kWxDialogBox) WxDialogRegister(ref.name, item);
}

// Deep copy used for reference copies: placeholders and buttons that carry
// pending references give the copy pending references of its own.
void CopySubtreeChildren(const WxMenuItem* from, WxMenuItem* to) {
  for (const WxMenuItem* c = from->child; c != nullptr; c = c->next) {
    if (c->type == kPlaceholder) {
      WxMenuItem* p = NewPlaceholder(to);
      // The references held before the copy, each looked at once: those
      // added for the copy join the end of the list.
      RefList& refs = B().refs;
      auto r = refs.begin();
      for (std::size_t n = refs.size(); n > 0; --n, ++r) {
        if (r->placeholder != c) continue;
        RefRecord copy = *r;
        copy.anchor = to;
        copy.placeholder = p;
        refs.push_back(std::move(copy));
      }
      continue;
    }
    WxMenuItem* copy = WxMenuItemCopy(c, to);
    if (copy == nullptr) continue;
    if (IsButton(c)) {
      RefList& refs = B().refs;
      auto r = refs.begin();
      for (std::size_t n = refs.size(); n > 0; --n, ++r) {
        if (r->kind != 1 || r->anchor != c) continue;
        RefRecord jump = *r;
        jump.anchor = copy;
        refs.push_back(std::move(jump));
      }
    }
    CopySubtreeChildren(c, copy);
  }
  WxListRelinkMask(to);
}

// Replaces the placeholder of the reference by a new button of the type
// holding it, so that a dialog copy gets a button to open it.
void AnchorButton(RefRecord& ref, int32_t buttonType) {
  WxMenuItem* anchor = ref.placeholder->parent;
  WxMenuItem* button = WxMenuItemNew(anchor, buttonType, kWxText);
  RefRecord moved = ref;
  moved.placeholder = ref.placeholder;
  WxRefPlace(moved, button);  // the placeholder is gone now
  ref.anchor = button;
  ref.placeholder = NewPlaceholder(button);
}

void WxRefCopyBlock(WxMenuItem* block, RefRecord& ref) {
  if (block->type == kWxDialogBox) {
    const int32_t t = ref.anchor->type;
    if (t == kWxOptionMenu) AnchorButton(ref, kWxOptionButton);
    else if (t == kWxMenuBar) AnchorButton(ref, kWxMenuButton);
    else if (!IsButton(ref.anchor)) AnchorButton(ref, kWxPushButton);
  }
  WxMenuItem* copy = WxMenuItemCopy(block, ref.anchor);
  if (copy == nullptr) WxMenuError(std::nullopt);
  if (!WxRefApplyAttrs(ref, copy)) WxMenuError(std::nullopt);
  WxRefPlace(ref, copy);
  WxMenuItem* anchor = copy->parent;
  if (copy->type == kWxDialogBox && (anchor->type == kWxMenuButton || anchor->type == kWxPushButton) &&
      WxMenuItemDialogBase(anchor) == nullptr) {
    WxMenuItemCopyConditions(copy, anchor);
  }
  CopySubtreeChildren(block, copy);
}

// ---- Legal parents --------------------------------------------------------------------------

constexpr bool InSet(int32_t t, std::initializer_list<int32_t> set) {
  for (int32_t s : set) {
    if (s == t) return true;
  }
  return false;
}

// Whether a child of the type may stand under a parent of the type; KNOWN is
// cleared for a child type the rules do not name.
constexpr bool LegalChild(int32_t parentType, int32_t childType, bool& known) {
  const std::initializer_list<int32_t> kContainers = {kWxLabel,        kWxRadioButton, kWxOptionButton,
                                                      kWxAttDialogBox, kWxDialogBox,   kWxSelection};
  bool legal = false;
  known = true;
  switch (childType) {
    case kWxAttDialogBox: legal = InSet(parentType, {kWxPushButton, kWxOptionButton}); break;
    case kWxDialogBox:
      legal = InSet(parentType, {kWxFixedmenu, kWxMenuBar, kWxMenuButton, kWxOptionButton, kWxPullDown, kWxPushButton});
      break;
    case kWxFinalButtons:
    case kWxInputField:
    case kWxLabel:
    case kWxListBox:
    case kWxMatrix:
    case kWxMListBox:
    case kWxOptionMenu:
    case kWxPFListBox:
    case kWxRadioBox:
    case kWxSelection:
    case kWxSlider:
    case kWxTextEdit:
    case kWxToggleButton: legal = InSet(parentType, kContainers); break;
    case kWxFixedmenu:
    case kWxMenuButton:
    case kWxPullDown: legal = InSet(parentType, {kWxMenuBar, kWxFixedmenu, kWxPullDown}); break;
    case kWxMenuBar:
    case kWxToolBar: legal = parentType == kWxMainWindow; break;
    case kWxOptionButton: legal = parentType == kWxOptionMenu; break;
    case kWxPushButton:
      legal = InSet(parentType, kContainers) || parentType == kWxPullDown || parentType == kWxToolBar;
      break;
    case kWxRadioButton: legal = parentType == kWxRadioBox; break;
    case kWxSeparator: legal = InSet(parentType, kContainers) || InSet(parentType, {kWxFixedmenu, kWxPullDown}); break;
    case kWxVantoDbs:
    case kWxVantoJnl: legal = parentType == kWxRoot; break;
    default: known = false; break;
  }
  return legal;
}

// The rules for every pair of types, asked for every item made.
constexpr auto kLegalChildren = [] {
  std::array<std::array<bool, kWxMenuItemTypeCount>, kWxMenuItemTypeCount> legal{};
  for (int32_t p = 0; p < kWxMenuItemTypeCount; ++p) {
    for (int32_t c = 0; c < kWxMenuItemTypeCount; ++c) {
      bool known = true;
      legal[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)] = LegalChild(p, c, known);
    }
  }
  return legal;
}();

}  // namespace

int LegalMenuChild(int32_t parentType, int32_t childType) {
  if (parentType >= 0 && parentType < kWxMenuItemTypeCount && childType >= 0 && childType < kWxMenuItemTypeCount &&
      kLegalChildren[static_cast<std::size_t>(parentType)][static_cast<std::size_t>(childType)]) {
    return 1;
  }
  bool known = true;
  if (LegalChild(parentType, childType, known)) return 1;
  std::string text;
  if (!known) {
    text = "Unknown menuitem: " + WxMenuItemTypeName(childType) + "  Number: " + std::to_string(childType) +
           "\nidentified in routine: LegalMenuChild\n";
  }
  text += WxMenuItemTypeName(childType) + " cannot be a child of: " + WxMenuItemTypeName(parentType) + "\n";
  ErrorBox(text);
  return 0;
}

namespace {

// LegalMenuChild, the table asked in line first.
inline int LegalChildOf(int32_t parentType, int32_t childType) {
  if (parentType >= 0 && parentType < kWxMenuItemTypeCount && childType >= 0 && childType < kWxMenuItemTypeCount &&
      kLegalChildren[static_cast<std::size_t>(parentType)][static_cast<std::size_t>(childType)]) {
    return 1;
  }
  return LegalMenuChild(parentType, childType);
}

}  // namespace

void WxMenuError(const std::optional<std::string>& message) {
  menu::ScanState& s = Scan();
  std::string text;
  if (s.caseNote) text += *s.caseNote;
  if (message) text += *message + "\n";
  text += "Error near line " + std::to_string(s.menuLine);
  if (!s.includes.empty()) {
    text += " in " + s.includes.back().name + "\n";
    for (std::size_t i = s.includes.size() - 1; i-- > 0;) {
      text += "Included at line " + std::to_string(s.includes[i].lines) + " in " + s.includes[i].name + "\n";
    }
  } else {
    text += " in menu description (C source)\n";
  }
  ErrorBox(text);
  ExitProgram(1);
}

namespace {

// ---- Attributes --------------------------------------------------------------------------------

int TypeCodeOfWord(const std::string& word) {
  static constexpr std::pair<std::string_view, int> kWords[] = {
      {"NAME", 4}, {"DIRNAME", 6}, {"FILENAME", 5}, {"INTEGER", 1}, {"REAL", 2}, {"DOUBLE", 3}, {"TEXT", 7}};
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (const auto& [w, code] : kWords) {
    if (w.size() != word.size()) continue;
    std::size_t i = 0;
    while (i < w.size() && upper(word[i]) == w[i]) ++i;
    if (i == w.size()) return code;
  }
  return 0;
}

// Sets the attribute of the record on the item as declared; a record held
// as a modifiable one (REC a non-constant AttrRecord) gives up its value to
// the item instead of having it copied.
template <typename Rec>
[[gnu::noinline]] int AttrSetFull(Rec& rec, int32_t declaredType, WxMenuItem* item) {
  constexpr bool kTake = !std::is_const_v<Rec>;
  BuilderState& b = B();
  if (declaredType == kRefAttrs) {
    RefRecord& ref = b.refs.back();
    if (static_cast<int>(ref.attrs.size()) >= kMaxRefAttributes) {
      std::fprintf(stderr, "Too many attributes on Ref: %s\n", ref.name.c_str());
      std::fprintf(stderr, "Only %d attributes allowed.\n", kMaxRefAttributes);
      return 0;
    }
    if constexpr (kTake) ref.attrs.push_back(std::move(rec));
    else ref.attrs.push_back(rec);
    return 1;
  }
  if (declaredType == kWxVantoDbs || declaredType == kWxVantoJnl) {
    const int ok = WxSetVantoJnlDbsAttrib(rec.attribute, rec.value);
    if (ok == 0) {
      ErrorBox("The " + WxAttribName(rec.attribute) + " attribute cannot be used with " +
               WxMenuItemTypeName(declaredType) + "\n");
    }
    return ok;
  }
  // The field type, asked for by the Type attribute and the error reports
  // alone. (Only input fields have the input field's record.)
  const auto fieldTypeOf = [&] {
    const auto* field = item->type == kWxInputField ? WxAs<WxInputField>(item) : nullptr;
    return field != nullptr ? field->fieldType : b.fieldType;
  };
  // The names for the error reports.
  const auto typeName = [&] { return DeclaredTypeName(declaredType, fieldTypeOf()); };
  const auto keyword = [&] { return WxAttribName(rec.attribute); };
  bool argumentError = false;
  // The value set: the record's own, or one made from it.
  WxAttrValue made;
  std::conditional_t<kTake, WxAttrValue*, const WxAttrValue*> value = &rec.value;
  const int32_t a = rec.attribute;
  if (a == kAttList || a == kAttNotFromList || a == kAttUpdateList) {
    for (const std::string& name : std::get<StrList>(rec.value)) {
      if (WxFindDefineList(name) == nullptr) {
        b.pendingError += "There is no List with Ident: " + name + "\n";
        argumentError = true;
      }
    }
  }
  if (a == kAttType && !(declaredType == kWxInputField && fieldTypeOf() == kWxFilename)) {
    WxTypeCodes codes{7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    int n = 0;
    for (const std::string& word : std::get<StrList>(rec.value)) {
      const int code = TypeCodeOfWord(word);
      if (code == 0) {
        b.pendingError += "Illegal type specification: " + word + "\n";
        argumentError = true;
        continue;
      }
      if (n == 10) {
        b.pendingError += "Too many arguments to Type attribute. Max allowed: 10\n";
        argumentError = true;
        break;
      }
      codes[static_cast<std::size_t>(n++)] = code;
    }
    made = codes;
    value = &made;
  }
  if (rec.kind == kArgRoutine && std::holds_alternative<std::monostate>(*value)) {
    made = int32_t{1};
    value = &made;
  }
  const int32_t savedType = item->type;
  item->type = declaredType;
  int ok = 0;
  if (!argumentError || a == kAttType) {
    if constexpr (kTake) ok = WxMenuItemSetAttrib(item, a, std::move(*value));
    else ok = WxMenuItemSetAttrib(item, a, *value);
    if (ok != 0 && a == kAttValidate) WxMenuItemSetAttrib(item, kAttValidationMark, WxAttrValue(int32_t{-1}));
  }
  item->type = savedType;
  if (argumentError) {
    ErrorBox(b.pendingError + "Error in the argument for the " + keyword() + " attribute in " + typeName() +
             " declaration\n");
    b.pendingError.clear();
    return 0;
  }
  if (ok == 0) {
    ErrorBox(b.pendingError + "The " + keyword() + " attribute cannot be used with " + typeName() + "\n");
    b.pendingError.clear();
    return 0;
  }
  return 1;
}

// The report of an attribute the item did not take, as AttrSetFull makes it.
[[gnu::noinline]] int AttrSetFailed(int32_t a, int32_t declaredType, WxMenuItem* item) {
  BuilderState& b = B();
  const auto* field = item->type == kWxInputField ? WxAs<WxInputField>(item) : nullptr;
  const int32_t fieldType = field != nullptr ? field->fieldType : b.fieldType;
  ErrorBox(b.pendingError + "The " + WxAttribName(a) + " attribute cannot be used with " +
           DeclaredTypeName(declaredType, fieldType) + "\n");
  b.pendingError.clear();
  return 0;
}

// The same as AttrSetFull for the common records, those that AttrSetFull would set as they
// are on an item of an ordinary declared type: the value is set at once, and
// only a failure is reported there.
template <typename Rec>
int AttrSet(Rec& rec, int32_t declaredType, WxMenuItem* item) {
  constexpr bool kTake = !std::is_const_v<Rec>;
  const int32_t a = rec.attribute;
  const bool plain = declaredType != kRefAttrs && declaredType != kWxVantoDbs && declaredType != kWxVantoJnl &&
                     a != kAttList && a != kAttNotFromList && a != kAttUpdateList && a != kAttType &&
                     !(rec.kind == kArgRoutine && std::holds_alternative<std::monostate>(rec.value));
  if (!plain) return AttrSetFull(rec, declaredType, item);
  const int32_t savedType = item->type;
  item->type = declaredType;
  int ok = 0;
  if constexpr (kTake) ok = WxMenuItemSetAttrib(item, a, std::move(rec.value));
  else ok = WxMenuItemSetAttrib(item, a, rec.value);
  if (ok != 0 && a == kAttValidate) WxMenuItemSetAttrib(item, kAttValidationMark, WxAttrValue(int32_t{-1}));
  item->type = savedType;
  if (ok != 0) return 1;
  return AttrSetFailed(a, declaredType, item);
}

int WxAttrSet(const AttrRecord& rec, int32_t declaredType, WxMenuItem* item) {
  return AttrSet(rec, declaredType, item);
}
int WxAttrSet(AttrRecord&& rec, int32_t declaredType, WxMenuItem* item) { return AttrSet(rec, declaredType, item); }

// ---- Parser ------------------------------------------------------------------------------------

class Parser {
 public:
  void Run() {
    Advance();
    Description();
  }

 private:
  Token tok_;
  StrList spare_;
  // The labels of the item being declared (Item), empty between items.
  StrList labels_;

  void Advance() { menu::NextToken(tok_); }
  [[noreturn]] void SyntaxError() { WxMenuError("syntax error"); }
  bool Is(Tok k) const { return tok_.kind == k; }
  // Whether the token is the keyword of index K (menu::Keyword).
  bool IsKw(int k) const { return tok_.kind == Tok::kKeyword && tok_.keyword == k; }
  void Expect(Tok k) {
    if (!Is(k)) SyntaxError();
    Advance();
  }
  void Enter() {
    if (++B().depth > kMaxDepth) WxMenuError("yacc stack overflow");
  }
  void Leave() { --B().depth; }

  void Description() {
    if (!Is(Tok::kName)) SyntaxError();
    if (auto* root = WxAs<WxRoot>(B().root)) root->appName = tok_.Text();  // [A1]
    Advance();
    Expect(Tok::kColon);
    if (IsKw(Keyword("VantoDbs")) || IsKw(Keyword("VantoJnl"))) Startup();
    if (Is(Tok::kEnd)) SyntaxError();
    while (!Is(Tok::kEnd)) Definition();
  }

  void Startup() {
    BuilderState& b = B();
    const bool database = IsKw(Keyword("VantoDbs"));
    if (auto* root = WxAs<WxRoot>(b.root)) root->startupKind = database ? 1 : 0;
    b.type = database ? kWxVantoDbs : kWxVantoJnl;
    WxJnlDbsBuild(b.root, database);
    b.item = b.root;
    Advance();
    while (IsAttributeKeyword()) Attribute();
  }

  void Definition() {
    BuilderState& b = B();
    if (IsKw(Keyword("MenuBar")) || IsKw(Keyword("PopUp"))) {
      if (IsKw(Keyword("MenuBar"))) MenuBarHead();
      else if (b.item != nullptr) {
        b.type = b.item->type;
      }
      Advance();
      if (Is(Tok::kString)) {
        MenuBarLabel(tok_.Text());
        Advance();
      }
      while (IsAttributeKeyword()) Attribute();
      Block();
      return;
    }
    if (Is(Tok::kInclude)) return Include();
    if (IsKw(Keyword("DefineList"))) {
      Advance();
      if (!Is(Tok::kString)) SyntaxError();
      WxMenuItem* list = ListNew(b.root);  // [A5]
      list->labels.clear();
      list->labels.push_back(tok_.MoveText());
      b.item = list;
      b.type = kWxDefineList;
      Advance();
      if (!IsAttributeKeyword()) SyntaxError();
      while (IsAttributeKeyword()) Attribute();
      return;
    }
    if (IsKw(Keyword("ToolBar"))) {
      Advance();
      if (!Is(Tok::kString)) SyntaxError();
      ToolBarHead(tok_.Text());
      Advance();
      while (IsAttributeKeyword()) Attribute();
      Block();
      return;
    }
    if (Is(Tok::kName)) {
      const std::string name = tok_.MoveText();
      Advance();
      if (Is(Tok::kEquals)) return AssignNew(name);
      Expect(Tok::kColon);
      NamedBlock(name);
      return;
    }
    if (Is(Tok::kVariable)) return AssignExisting();
    SyntaxError();
  }

  void MenuBarHead() {  // [A8]
    BuilderState& b = B();
    b.type = kWxMenuBar;
    if (b.menuBar != nullptr) {
      b.item = b.menuBar;
      b.parent = b.menuBar->parent;
      return;
    }
    if (LegalMenuChild(b.parent->type, kWxMenuBar) == 0) WxMenuError(std::nullopt);
    b.menuBar = MenuBarNew(b.parent);
    WxSetMenuBarItem(b.menuBar);
    b.item = b.menuBar;
  }

  void MenuBarLabel(std::string_view label) {  // [A7]
    BuilderState& b = B();
    if (b.item == nullptr) return;
    b.item->labels = {std::string(label)};
    if (b.type == kWxMenuBar && b.item->prompt.empty()) b.item->prompt = {"# "};
  }

  void ToolBarHead(std::string_view label) {  // [A6]
    BuilderState& b = B();
    b.parent = b.mainWindow;
    b.type = kWxToolBar;
    for (WxMenuItem* c = b.mainWindow->child; c != nullptr; c = c->next) {
      const std::string* l = WxFirst(c->labels);
      if (c->type == kWxToolBar && l != nullptr && StrEqualNoCase(*l, label)) {
        b.item = c;
        return;
      }
    }
    b.item = ToolBarNew(b.mainWindow);
    b.item->labels = {std::string(label)};
  }

  void NamedBlock(const std::string& name) {
    BuilderState& b = B();
    // [A3]
    // The references to the block are taken out of the list as they stand.
    // (Names of one length mostly differ in their last letters.)
    RefList copies;
    RefList jumps;
    for (auto it = b.refs.begin(); it != b.refs.end();) {
      const auto next = std::next(it);
      const std::string& n = it->name;
      if (n.size() == name.size() && (n.empty() || n.back() == name.back()) && n == name) {
        RefList& to = it->kind == 0 ? copies : jumps;
        to.splice(to.end(), b.refs, it);
      }
      it = next;
    }
    if (copies.empty()) WxMenuError("There is no RefCopy to: " + name + "\n");
    b.parent = copies.front().anchor;
    b.item = copies.front().anchor;
    b.blockItem = nullptr;
    const bool outer = b.inNamedBlock;
    WxMenuItem* outerBlockItem = b.blockItem;
    b.inNamedBlock = true;
    b.namedDepth = b.depth;
    Block();
    WxMenuItem* block = b.blockItem;
    b.inNamedBlock = outer;
    b.blockItem = outerBlockItem;
    // [A4]
    if (block == nullptr) WxMenuError("There is no menu item in the block: " + name + "\n");
    for (auto c = std::next(copies.begin()); c != copies.end(); ++c) WxRefCopyBlock(block, *c);
    WxRefPlace(copies.front(), block);
    if (!WxRefApplyAttrs(copies.front(), block)) WxMenuError(std::nullopt);
    if (!jumps.empty() && block->type != kWxDialogBox) WxMenuError("RefJump can only refer to a DialogBox");
    for (const RefRecord& j : jumps) {
      if (WxMenuItemSetJump(j.anchor, block) == 0) WxMenuError(std::nullopt);
    }
    b.parent = b.mainWindow;
    b.item = block;
  }

  void Block() {
    BuilderState& b = B();
    Expect(Tok::kLBrace);
    Enter();
    if (b.item != nullptr) b.parent = b.item;  // [A9]
    if (Is(Tok::kRBrace)) SyntaxError();
    while (!Is(Tok::kRBrace)) {
      if (Is(Tok::kEnd)) SyntaxError();
      Element();
    }
    Advance();
    Leave();
    if (b.parent != nullptr && b.parent->parent != nullptr) b.parent = b.parent->parent;
    // A button made to open a dialog holds only that dialog.
    for (WxMenuItem* made : b.madeButtons) {
      if (b.parent == made && made->parent != nullptr) b.parent = made->parent;
    }
  }

  void Element() {
    if (Is(Tok::kLBrace)) return Block();
    if (Is(Tok::kInclude)) return Include();
    if (IsKw(Keyword("RefCopy")) || IsKw(Keyword("RefJump"))) return Reference();
    if (Is(Tok::kName)) {
      const std::string name = tok_.MoveText();
      Advance();
      if (!Is(Tok::kEquals)) SyntaxError();
      return AssignNew(name);
    }
    if (Is(Tok::kVariable)) return AssignExisting();
    if (Is(Tok::kKeyword) && ItemKeywordType(tok_.keyword) != kWxMenuItemTypeCount) return Item();
    SyntaxError();
  }

  void Include() {
    Advance();
    if (!Is(Tok::kString)) SyntaxError();
    const std::string name(tok_.Text());
    // The include takes effect before the next token is read.
    menu::PushInclude(name);
    Advance();
  }

  // The item type of the keyword of index K, kWxMenuItemTypeCount for
  // others; the field type is returned for InputField keywords.
  static int32_t ItemKeywordType(int k, int32_t* fieldType = nullptr) {
    struct Kind {
      int32_t type = kWxMenuItemTypeCount;
      int32_t field = 0;
    };
    static constexpr auto kKinds = [] {
      const std::pair<int, int32_t> items[] = {
          {Keyword("AttDialogBox"), kWxAttDialogBox}, {Keyword("DialogBox"), kWxDialogBox},
          {Keyword("FinalButtons"), kWxFinalButtons}, {Keyword("Label"), kWxLabel},
          {Keyword("ListBox"), kWxListBox},           {Keyword("Matrix"), kWxMatrix},
          {Keyword("MenuButton"), kWxMenuButton},     {Keyword("MListBox"), kWxMListBox},
          {Keyword("OptionButton"), kWxOptionButton}, {Keyword("OptionMenu"), kWxOptionMenu},
          {Keyword("PFListBox"), kWxPFListBox},       {Keyword("PullDownMenu"), kWxPullDown},
          {Keyword("PushButton"), kWxPushButton},     {Keyword("RadioBox"), kWxRadioBox},
          {Keyword("RadioButton"), kWxRadioButton},   {Keyword("Selection"), kWxSelection},
          {Keyword("Separator"), kWxSeparator},       {Keyword("TextEdit"), kWxTextEdit},
          {Keyword("ToggleButton"), kWxToggleButton}, {Keyword("FixedMenu"), kNotImplemented},
          {Keyword("Slider"), kNotImplemented}};
      const std::pair<int, int32_t> fields[] = {
          {Keyword("Integer"), 1},  {Keyword("Real"), 2},    {Keyword("Double"), 3}, {Keyword("Name"), 4},
          {Keyword("Filename"), 5}, {Keyword("Dirname"), 6}, {Keyword("Text"), 7}};
      // (Filled explicitly: the compiler leaves the member initialisers of
      // a local type out of this table's value-initialisation.)
      std::array<Kind, menu::kKeywordCount> kinds{};
      kinds.fill(Kind{kWxMenuItemTypeCount, 0});
      for (const auto& [w, t] : items) kinds[static_cast<std::size_t>(w)].type = t;
      for (const auto& [w, f] : fields) kinds[static_cast<std::size_t>(w)] = Kind{kWxInputField, f};
      return kinds;
    }();
    if (k < 0 || k >= menu::kKeywordCount) return kWxMenuItemTypeCount;
    const Kind& kind = kKinds[static_cast<std::size_t>(k)];
    if (kind.type == kWxInputField && fieldType != nullptr) *fieldType = kind.field;
    return kind.type;
  }

  // Appends the token's text to LIST, in a text of the spare ones when there
  // is one (a text the token holds takes that text's room in exchange; one
  // read back from the made tokens is copied into that room, when it is
  // large enough: a text too long for it is made anew, and the spare is
  // kept for a shorter one).
  [[gnu::always_inline]] void TakeText(StrList& list) {
    const bool made = tok_.made.data() != nullptr;
    if (spare_.empty() || (made && spare_.front().capacity() < tok_.made.size())) {
      if (made) list.emplace_back(tok_.made);
      else list.push_back(std::move(tok_.text));
      return;
    }
    list.splice(list.end(), spare_, spare_.begin());
    if (made) {
      list.back().clear();
      list.back().append(tok_.made);
    } else {
      list.back() = std::move(tok_.text);
    }
  }

  // The token's text as the value of REC.
  void TextValue(AttrRecord& rec) {
    if (tok_.made.data() != nullptr) rec.value.emplace<std::string>(tok_.made);
    else rec.value = std::move(tok_.text);
  }

  // The texts of a list that was read but not kept (an attribute that only
  // reads its list) are kept for the lists read next.
  void Spare(StrList& list) { spare_.splice(spare_.end(), list); }

  // Reads a text or a list of texts into LIST (an empty one).
  void TextList(StrList& list) {
    if (Is(Tok::kString)) {
      TakeText(list);
      Advance();
      return;
    }
    Expect(Tok::kLParen);
    while (true) {
      if (!Is(Tok::kString)) SyntaxError();
      TakeText(list);
      Advance();
      if (Is(Tok::kRParen)) break;
      Expect(Tok::kComma);
    }
    Advance();
  }

  void Item() {
    BuilderState& b = B();
    const int keyword = tok_.keyword;
    int32_t fieldType = kWxText;
    const int32_t type = ItemKeywordType(keyword, &fieldType);
    b.type = type;
    b.fieldType = fieldType;
    Advance();
    // The item is made on its last label token, before the next token is
    // read, so that its errors report the declaration's own line.
    bool labels = false;
    if (Is(Tok::kString)) {
      labels = true;
      TakeText(labels_);
    } else if (Is(Tok::kLParen)) {
      labels = true;
      Advance();
      while (true) {
        if (!Is(Tok::kString)) SyntaxError();
        TakeText(labels_);
        Advance();
        if (Is(Tok::kRParen)) break;
        Expect(Tok::kComma);
      }
    }
    BeginItem(keyword, type, fieldType, labels);
    // (The labels went to the item made, or were not taken.)
    labels_.clear();
    if (labels) Advance();
    while (IsAttributeKeyword()) Attribute();
  }

  // The reports of an item that cannot be made (BeginItem), kept out of its
  // path.
  [[noreturn, gnu::noinline, gnu::cold]] static void NotImplementedError(int keyword) {
    WxMenuError(std::string("The menu item ") + menu::KeywordName(keyword) + " is not yet implemented");
  }
  [[noreturn, gnu::noinline, gnu::cold]] static void LabelError(int32_t type, int32_t fieldType, bool labels) {
    WxMenuError(DeclaredTypeName(type, fieldType) + (labels ? " cannot have a label.\n" : " must have a label.\n"));
  }

  // The labels (in labels_ when LABELS is set) go to the item made.
  void BeginItem(int keyword, int32_t type, int32_t fieldType, bool labels) {
    BuilderState& b = B();  // [A11]
    if (type == kNotImplemented) NotImplementedError(keyword);
    const bool labelless = type == kWxAttDialogBox || type == kWxFinalButtons || type == kWxSeparator;
    if (labelless == labels) LabelError(type, fieldType, labels);
    if (type == kWxPullDown) {
      for (WxMenuItem* c = b.parent->child; c != nullptr; c = c->next) {
        const std::string* l = WxFirst(c->labels);
        if (c->type == kWxPullDown && l != nullptr && StrEqualNoCase(*l, labels_.front())) {
          b.item = c;
          return;
        }
      }
    }
    if (LegalChildOf(b.parent->type, type) == 0) WxMenuError(std::nullopt);
    WxMenuItem* parent = b.parent;
    if (type == kWxDialogBox && !IsButton(parent)) {
      parent = WxMenuItemNew(parent, parent->type == kWxMenuBar ? kWxMenuButton : kWxPushButton, kWxText);
      b.madeButtons.push_back(parent);
    }
    WxMenuItem* item = WxMenuItemNew(parent, type, fieldType);
    if (item == nullptr) WxMenuError(std::nullopt);
    if (labels) {
      item->labels.clear();
      item->labels.splice(item->labels.end(), labels_);
    }
    b.item = item;
    if (b.inNamedBlock && b.blockItem == nullptr) b.blockItem = item;
  }

  void Reference() {
    BuilderState& b = B();
    const bool copy = IsKw(Keyword("RefCopy"));
    Advance();
    if (!Is(Tok::kKeyword)) SyntaxError();
    int32_t fieldType = kWxText;
    const int32_t type = ItemKeywordType(tok_.keyword, &fieldType);
    if (type == kWxMenuItemTypeCount) SyntaxError();
    Advance();
    if (!Is(Tok::kName)) SyntaxError();
    std::string name = tok_.MoveText();
    const int line = Scan().menuLine;
    Advance();
    if (!copy) {  // [A13]
      if (!(b.parent->type == kWxPushButton || b.parent->type == kWxOptionButton || b.parent->type == kWxRadioButton)) {
        std::printf("Cannot set a RefJump on a menuitem of type: %s\n", WxMenuItemTypeName(b.parent->type).c_str());
        WxMenuError(std::nullopt);
      }
      WxRefAdd(1, std::move(name), b.parent, line);
      return;
    }
    b.type = type;  // [A12]
    b.fieldType = fieldType;
    WxMenuItem* anchor = b.parent;
    if (type == kWxDialogBox &&
        !(b.parent->type == kWxPushButton || b.parent->type == kWxOptionButton || b.parent->type == kWxRadioButton)) {
      anchor = WxMenuItemNew(b.parent, b.parent->type == kWxMenuBar ? kWxMenuButton : kWxPushButton, kWxText);
      b.item = anchor;
    }
    WxRefAdd(0, std::move(name), anchor, line);
    b.type = kRefAttrs;
    while (IsAttributeKeyword()) Attribute();
  }

  // ---- Attributes ----

  // The attribute the keyword of index K names (the first of the list when
  // two share a name), -1 for none; the keywords are matched once per program.
  static int AttributeOf(int k) {
    return k >= 0 && k < menu::kKeywordCount ? Attributes().of[static_cast<std::size_t>(k)] : -1;
  }

  bool IsAttributeKeyword() const { return Is(Tok::kKeyword) && AttributeOf(tok_.keyword) >= 0; }

  void Attribute() {
    BuilderState& b = B();
    const int32_t a = AttributeOf(tok_.keyword);
    Advance();
    AttrRecord rec;
    rec.attribute = a;
    switch (a) {
      case kAttAccel:
      case kAttActTxt:
      case kAttInterrupt:
      case kAttLoop:
      case kAttSetState:
      case kAttTip:
      case kAttTopLabel:
        if (!Is(Tok::kString)) SyntaxError();
        rec.kind = kArgText;
        TextValue(rec);
        Advance();
        break;
      case kAttAction:
      case kAttBitmap:
      case kAttDefault:
      case kAttHelpKey:
      case kAttIdent:
      case kAttIfAppState:
      case kAttIfFlag:
      case kAttIfState:
      case kAttJnlReplace:
      case kAttList:
      case kAttNotFromList:
      case kAttPrompt:
      case kAttType:
      case kAttUpdateList:
        rec.kind = kArgList;
        TextList(rec.value.emplace<StrList>());
        break;
      case kAttHeight:
      case kAttLength:
      case kAttWidth:
        if (!Is(Tok::kInteger)) SyntaxError();
        rec.kind = kArgInt;
        rec.value = static_cast<int32_t>(tok_.integer);
        Advance();
        break;
      case kAttPosGlob:
      case kAttPosInp:
      case kAttPosLab: {
        Expect(Tok::kLParen);
        const double x = Expression();
        Expect(Tok::kComma);
        const double y = Expression();
        Expect(Tok::kRParen);
        rec.kind = kArgPair;
        rec.value = WxPoint{static_cast<float>(x), static_cast<float>(y)};
        break;
      }
      case kAttBounds:
        rec.kind = kArgBounds;
        rec.value = Bounds();
        break;
      case kAttCbkAcc:
      case kAttCbkEch:
      case kAttCbkFil:
      case kAttCbkHlp:
      case kAttCbkPck:
      case kAttCbkUpd:
        if (!Is(Tok::kName) && !Is(Tok::kVariable)) SyntaxError();
        rec.kind = kArgRoutine;
        TextValue(rec);
        Advance();
        break;
      default:
        rec.kind = kArgRoutine;  // a flag: no value
        rec.value = int32_t{1};
        break;
    }
    if (b.item == nullptr) SyntaxError();
    if (WxAttrSet(std::move(rec), b.type, b.item) == 0) WxMenuError(std::nullopt);
    if (auto* list = std::get_if<StrList>(&rec.value)) Spare(*list);
  }

  WxBoundsChain Bounds() {
    WxBoundsChain chain;
    if (!Is(Tok::kLParen)) {
      chain.push_back(Range());
      return chain;
    }
    Advance();
    while (true) {
      chain.push_back(Range());
      if (Is(Tok::kRParen)) break;
      Expect(Tok::kComma);
    }
    Advance();
    return chain;
  }

  WxBounds Range() {
    WxBounds r;
    if (Is(Tok::kLBracket) || Is(Tok::kLess)) {
      r.lowerOp = Is(Tok::kLBracket) ? 2 : 1;
      Advance();
      r.lower = Expression();
    } else {
      Expect(Tok::kStar);
    }
    Expect(Tok::kColon);
    if (Is(Tok::kStar)) {
      Advance();
      return r;
    }
    r.upper = Expression();
    if (Is(Tok::kRBracket)) r.upperOp = 4;
    else if (Is(Tok::kGreater)) r.upperOp = 3;
    else SyntaxError();
    Advance();
    return r;
  }

  // ---- Assignments and expressions ----

  void AssignNew(const std::string& name) {
    Advance();  // "="
    const double value = Expression();
    const int v = menu::FindVariable(name);
    if (v >= 0) Scan().variables[static_cast<std::size_t>(v)].value = value;
    else menu::NewVariable(name, value);
  }

  void AssignExisting() {
    const int v = tok_.variable;
    Advance();
    Expect(Tok::kEquals);
    Scan().variables[static_cast<std::size_t>(v)].value = Expression();
  }

  double Expression() {
    Enter();
    double value = Unary();
    while (Is(Tok::kPlus) || Is(Tok::kMinus)) {
      const bool plus = Is(Tok::kPlus);
      Advance();
      const double rhs = Unary();
      value = plus ? value + rhs : value - rhs;
    }
    Leave();
    return value;
  }

  double Unary() {
    if (Is(Tok::kMinus)) {
      Advance();
      Enter();
      const double v = -Unary();
      Leave();
      return v;
    }
    if (Is(Tok::kPlus)) {
      Advance();
      return Unary();
    }
    return Primary();
  }

  double Primary() {
    double value = 0.0;
    switch (tok_.kind) {
      case Tok::kInteger: value = static_cast<double>(tok_.integer); break;
      case Tok::kReal: value = tok_.real; break;
      case Tok::kVariable: value = Scan().variables[static_cast<std::size_t>(tok_.variable)].value; break;
      case Tok::kLParen:
        Advance();
        value = Expression();
        if (!Is(Tok::kRParen)) SyntaxError();
        break;
      default: SyntaxError();
    }
    Advance();
    return value;
  }
};

// Placeholders whose named block never came are taken out of the tree.
void RemoveLeftPlaceholders() {
  for (RefRecord& r : B().refs) {
    if (r.kind == 0 && r.placeholder != nullptr) {
      WxMenuItemFree(r.placeholder);
      r.placeholder = nullptr;
    }
  }
  B().refs.clear();
}

WxMenuItem* Parse(WxMenuItem* mainWindow, const std::optional<std::string>& path) {
  ClearBuilder();
  BuilderState& b = B();
  const double* measures = b.measures;
  const char* const* builtin = b.builtin;
  const unsigned char* tokens = b.builtinTokens;
  b.mainWindow = mainWindow;
  b.root = mainWindow->parent;
  b.parent = mainWindow;
  menu::ResetScan();
  Scan().builtin = builtin;
  menu::InitLayoutVariables(measures[0], measures[1], measures[2], measures[3]);
  if (path) menu::OpenMenuFile(*path);
  if (!Scan().fromFile) Scan().tokens = tokens;
  MakeAttributeTable();
  WxRememberFoundLists(true);
  Parser parser;
  parser.Run();
  WxRememberFoundLists(false);
  RemoveLeftPlaceholders();
  WxMenuItem* menuBar = b.menuBar;
  menu::ResetScan();
  if (menuBar == nullptr) ExitProgram(1);
  return menuBar;
}

}  // namespace

void WxSetBuiltinMenuText(const char* const* lines) {
  B().builtin = lines;
  B().builtinTokens = nullptr;
}

void WxSetBuiltinMenuTokens(const unsigned char* records, std::size_t size) {
  B().builtinTokens = size != 0 ? records : nullptr;
}

void WxSetLayoutMeasures(double cellWidth, double cellHeight, double lineFactor, double margin) {
  double* m = B().measures;
  m[0] = cellWidth;
  m[1] = cellHeight;
  m[2] = lineFactor;
  m[3] = margin;
}

WxMenuItem* WxMenuParse(WxMenuItem* mainWindow) {
  int status = 0;
  std::optional<std::string> file = ClGetStr("MENUFILE", status);
  if (status != 0) file.reset();
  return Parse(mainWindow, file);
}

WxMenuItem* WxMenuParseFile(WxMenuItem* mainWindow, const std::string& path) { return Parse(mainWindow, path); }

}  // namespace korvel
