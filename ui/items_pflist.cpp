// Prompted-field list: the input-field child, data-buffer transfers and the
// line-mode row editing.
#include "ui/items_pflist.h"

#include <algorithm>

#include "ui/aivalue.h"
#include "ui/channel.h"
#include "ui/debug.h"
#include "ui/dialogue.h"
#include "ui/journal.h"

namespace korvel {
namespace {

WxPFListBox* Box(WxMenuItem* item) { return WxAs<WxPFListBox>(item); }

void WarnBySwitch(const char* text) {
  if (WxDebug().xsPrint < 1) return;
  WxMsgAdd(text);
  WxMsgShow(kWxMsgWarning, WxMsgParent());
}

bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

std::string Trimmed(const std::string& text) {
  const std::size_t a = text.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return text.substr(a, text.find_last_not_of(' ') - a + 1);
}

void SetFieldValue(WxPFListBox* p, std::size_t row) {
  auto* f = WxAs<WxInputField>(PFListBoxField(p));
  if (f != nullptr && row < p->values.size()) f->value = p->values[row];
}

// Before each line-mode routine: build the child; a new input starts by
// naming a row (with Select) or at the first row.
void Prepare(WxPFListBox* p) {
  PFListBoxBuild(p);
  if (p->currentRow != -1) return;
  if (p->select != 0) {
    p->currentRow = 0;
  } else {
    p->currentRow = 1;
    SetFieldValue(p, 0);
  }
}

}  // namespace

WxMenuItem* PFListBoxField(WxMenuItem* item) {
  for (WxMenuItem* c = item != nullptr ? item->child : nullptr; c != nullptr; c = c->next) {
    if (c->type == kWxInputField) return c;
  }
  return nullptr;
}

void PFListBoxBuild(WxMenuItem* item) {
  WxPFListBox* p = Box(item);
  if (p == nullptr || p->part.filled != 0) return;
  auto* f = WxAs<WxInputField>(FieldNew(item, p->fieldType));
  WxMenuItemCopyConditions(item, f);
  if (const std::string* l = WxFirst(item->labels)) f->labels = {*l};
  if (const std::string* pr = WxFirst(item->prompt)) f->prompt = {*pr};
  if (!item->posLab) item->posLab = WxPoint{1.0f, 1.0f};
  // The list shows 0.6 dialog rows per entry.
  float y = item->posLab->y + static_cast<float>(p->part.height) * 0.6f;
  if (p->part.noLabel == 0) y += 0.6f;
  f->posLab = WxPoint{item->posLab->x, y + 0.5f};
  if (p->length > 0) f->length = p->length;
  if (p->width > 0) f->width = p->width;
  f->appDef = 1;
  f->bounds = p->bounds;
  p->currentRow = -1;
  p->part.filled = 1;
}

void PFListBoxItemToAi(WxMenuItem* item) {
  WxPFListBox* p = Box(item);
  const std::string* key = p != nullptr ? WxFirst(item->ident) : nullptr;
  if (key == nullptr) return;
  const bool any = std::any_of(p->values.begin(), p->values.end(), [](const std::string& v) { return !Blank(v); });
  if (!any) {
    WxAiPutUndefined(*key);
  } else if (WxAiPutVecFromText(*key, p->fieldType, p->values) < 0) {
    WarnBySwitch("Error from PFListBoxItemToAi\n");
  }
}

void PFListBoxAiToItem(WxMenuItem* item) {
  WxPFListBox* p = Box(item);
  if (p == nullptr) return;
  p->values.clear();
  const std::string* key = WxFirst(item->ident);
  if (item->appDef == 0 || key == nullptr) return;
  int status = 0;
  StrVec values = WxAiGetVecAsText(*key, p->fieldType, status);
  if (status < 0) {
    WarnBySwitch("Error from PFListBoxAiToItem\n");
    return;
  }
  p->values = std::move(values);
}

void PFListBoxVecAiToItem(WxMenuItem* item) {
  WxPFListBox* p = Box(item);
  if (p == nullptr) return;
  p->names.clear();
  if (item->appDef == 0) p->values.clear();
  const std::string* key = WxFirst(item->ident);
  if (key == nullptr) return;
  int status = 0;
  StrVec names = WxAiGetVecAsText(*key, kWxText, status);
  if (status < 0) {
    WarnBySwitch("Error from PFListBoxVecAiToItem\n");
    return;
  }
  if (names.size() != p->values.size()) {
    if (!p->values.empty()) {
      const std::string* label = WxFirst(item->labels);
      WxMsgAdd("Error in PFListBox: " + (label != nullptr ? *label : std::string()) + ".     Ident: " + *key +
               "\nAll columns in a PFListBox must have same length");
      WxMsgShow(kWxMsgError, WxMsgParent());
      return;
    }
    p->values.assign(names.size(), "      ");
  }
  p->names = std::move(names);
}

int PFListBoxInput(WxMenuItem* item, WxTtyToken& token) {
  WxPFListBox* p = Box(item);
  if (p == nullptr) return kOutRejected;
  Prepare(p);
  const std::string log = token.raw.value_or(token.value.value_or(""));
  if (token.kind == kTokAbort || token.kind == kTokBack) {
    p->currentRow = -1;
    return kOutAccepted;
  }
  if (p->currentRow == 0) {
    const int row = StrVecAbbrevFind(p->names, token.value.value_or(log));
    if (row == -1) {
      WxMsgAdd("Ambiguous input: " + log + "\n");
      return kOutRejected;
    }
    if (row < 0) {
      WxMsgAdd("Input: " + log + " does not match alternative list.\n");
      return kOutRejected;
    }
    p->currentRow = row + 1;
    SetFieldValue(p, static_cast<std::size_t>(row));
    return kOutNothing;
  }
  const auto rows = static_cast<int>(p->names.size());
  if (p->currentRow > rows) {  // no rows to edit: nothing to ask
    p->currentRow = -1;
    return kOutAccepted;
  }
  int outcome = kOutRejected;
  WxMenuItem* field = PFListBoxField(p);
  WxTtyMenuItemInput(field, token, outcome);
  if (outcome != kOutAccepted) return outcome;
  p->values[static_cast<std::size_t>(p->currentRow - 1)] = WxAs<WxInputField>(field)->value.value_or("");
  if (p->select != 0 || p->currentRow == rows) {
    p->currentRow = -1;
    return kOutAccepted;
  }
  ++p->currentRow;
  SetFieldValue(p, static_cast<std::size_t>(p->currentRow - 1));
  return kOutNothing;
}

std::string PFListBoxPromptName(WxMenuItem* item) {
  WxPFListBox* p = Box(item);
  if (p == nullptr) return "";
  Prepare(p);
  if (p->currentRow >= 1 && p->currentRow <= static_cast<int>(p->names.size())) {
    return p->names[static_cast<std::size_t>(p->currentRow - 1)];
  }
  if (const std::string* pr = WxFirst(item->prompt)) return *pr;
  if (const std::string* l = WxFirst(item->labels)) return *l;
  return "";
}

std::optional<std::string> PFListBoxDefaultText(WxMenuItem* item) {
  WxPFListBox* p = Box(item);
  if (p == nullptr) return std::nullopt;
  Prepare(p);
  if (p->currentRow < 1 || p->currentRow > static_cast<int>(p->values.size())) return std::nullopt;
  const std::string& v = p->values[static_cast<std::size_t>(p->currentRow - 1)];
  if (Blank(v)) return std::nullopt;
  return v;
}

int PFListBoxJournal(WxMenuItem* item, int row) {
  WxPFListBox* p = Box(item);
  if (p == nullptr) return 0;
  const auto value = [&](const std::string& v) {
    const std::string t = Trimmed(v);
    WxJnlStoreValue(t.empty() && p->fieldType == kWxText ? std::string(1, ' ') : t, item);
  };
  if (row < 1) {
    for (const std::string& v : p->values) value(v);
    return 0;
  }
  const auto n = static_cast<int>(std::min(p->names.size(), p->values.size()));
  if (row > n) return 0;
  WxJnlStore(kJnlWord, p->names[static_cast<std::size_t>(row - 1)], item);
  value(p->values[static_cast<std::size_t>(row - 1)]);
  return row < n ? row + 1 : 0;
}

}  // namespace korvel

#include "ui/callbacks.h"
#include "ui/help.h"

namespace korvel {

void PFListBoxPrompt(WxMenuItem* item, StrArg pattern) {
  WxPFListBox* p = Box(item);
  if (p == nullptr) return;
  Prepare(p);
  if (p->currentRow == 0) {
    const bool noWord = pattern.is_null() || pattern.view().empty();
    StrList names;
    for (const std::string& n : p->names) {
      if (noWord || (StrHasWildcard(pattern) ? StrWildMatch(pattern, n, false) : StrAbbrevMatch(n, pattern) != 0)) {
        names.push_back(n);
      }
    }
    WxTtyListAlternatives(names, noWord ? StrArg(nullptr) : pattern);
    return;
  }
  if (WxMenuItem* f = PFListBoxField(p)) WxMsgAdd("     " + FieldPromptLine(f) + "\n");
}

void PFListBoxHelp(WxMenuItem* item, StrArg pattern) {
  WxPFListBox* p = Box(item);
  if (p == nullptr) return;
  Prepare(p);
  if (p->currentRow == 0) {
    // The names are texts whatever the type of the values.
    if (!pattern.is_null() && !pattern.view().empty()) {
      WxCbkHelpItems(item, pattern, p->names, kWxText);
    } else {
      WxHelpSelection(false);
    }
    return;
  }
  if (WxMenuItem* f = PFListBoxField(p)) FieldTtyHelp(true, true, f);
}

StrList PFListBoxAltList(WxMenuItem* item) {
  WxPFListBox* p = Box(item);
  if (p == nullptr) return {};
  Prepare(p);
  if (p->currentRow != 0) return {};
  return StrList(p->names.begin(), p->names.end());
}

}  // namespace korvel
