// Matrix: column fields, data-buffer transfers and the line-mode row language.
#include "foundation/text/printf.h"
#include "ui/items_matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "ui/aivalue.h"
#include "ui/channel.h"
#include "ui/debug.h"
#include "ui/dialogue.h"
#include "ui/group_walk.h"
#include "ui/help.h"
#include "ui/interp.h"
#include "ui/journal.h"

namespace korvel {
namespace {

// The codes double as indexes into ActionLog's table and the name tables in MatrixPromptName and
// MatrixDefaultText, so renumbering one means reordering those tables. kNone means no action is
// chosen yet, and ApplyRow then falls back on the default action.
enum Action : int32_t { kNone = 0, kExclude = 1, kInclude = 2, kInsert = 3, kOnly = 4, kOverwrite = 5 };
// MatrixBuild reports a matrix with more columns than this and builds only the first ten.
constexpr int kMaxColumns = 10;

// The action words of the row language in the order of the abbreviation
// search; LIST and GROUP are no actions of their own.
constexpr int32_t kList = 6, kGroup = 7;
struct Word {
  const char* text;
  int32_t code;
};
constexpr Word kWords[] = {{"Exclude", kExclude}, {"Include", kInclude},     {"Insert-Before", kInsert},
                           {"Only", kOnly},       {"Overwrite", kOverwrite}, {"List", kList},
                           {"Group", kGroup}};

// Gives the full journal spelling of an action, however short the typed abbreviation was. A code
// outside 0 to 5, such as kList, yields the question marks instead of reading past the table.
const char* ActionLog(int32_t code) {
  static const char* const kLog[] = {"INITIAL", "EXCLUDE", "INCLUDE", "INSERT-BEFORE", "ONLY", "OVERWRITE"};
  return code >= 0 && code <= 5 ? kLog[code] : "???????";
}

WxMatrix* Box(WxMenuItem* item) { return WxAs<WxMatrix>(item); }

// Strips blanks only, so tabs stay. "  ab c " has its first non-blank at 2 and its last at 5,
// which gives the four characters "ab c". An all-blank text returns early, because npos would
// otherwise go into the arithmetic.
std::string Trimmed(const std::string& text) {
  const std::size_t a = text.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return text.substr(a, text.find_last_not_of(' ') - a + 1);
}

// Decides whether one cell fits one typed value. The wildcard test comes first, so a pattern is
// matched against the cell's text in numeric columns too.
bool CellMatches(const WxMatrix* m, int k, const std::string& cell, const std::string& value) {
  if (StrHasWildcard(value)) return StrWildMatch(value, cell, false);
  const int32_t type = m->columnTypes[static_cast<std::size_t>(k)];
  // Real and double cells are compared as numbers, so "1.0" matches "1", and a text that does not
  // parse matches nothing. The remaining types, integers included, are compared as trimmed text.
  if (type == kWxReal) {
    float a = 0, b = 0;
    return StrToFloat(cell, a) && StrToFloat(value, b) && a == b;
  }
  if (type == kWxDouble) {
    double a = 0, b = 0;
    return StrToDouble(cell, a) && StrToDouble(value, b) && a == b;
  }
  return StrEqualNoCase(Trimmed(cell), Trimmed(value));
}

// Needs one value per column. The row fits only if all its columns fit, and the first mismatch
// ends the test.
bool RowMatches(const WxMatrix* m, int r, const StrVec& values) {
  for (int k = 0; k < m->columns; ++k) {
    if (!CellMatches(m, k, m->cells[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)],
                     values[static_cast<std::size_t>(k)])) {
      return false;
    }
  }
  return true;
}

// Inserts at the same 0-based index in all the columns and only then raises the row count; the
// columns must stay equally long, since rows are read across them by index. An index equal to the
// row count appends.
void InsertRow(WxMatrix* m, int at, const StrVec& values) {
  for (int k = 0; k < m->columns; ++k) {
    StrVec& col = m->cells[static_cast<std::size_t>(k)];
    col.insert(col.begin() + at, values[static_cast<std::size_t>(k)]);
  }
  ++m->rows;
}

// Takes a 0-based row, unlike position, which counts from 1.
void RemoveRow(WxMatrix* m, int r) {
  for (StrVec& col : m->cells) col.erase(col.begin() + r);
  --m->rows;
}

std::string Cells(const StrVec& values) {
  std::string s;
  for (const std::string& v : values) s += "   " + v;
  return s;
}

// Applies one row of values by the current (or default) action.
int ApplyRow(WxMatrix* m, const StrVec& v) {
  // While selecting, the row is not data: it names the existing row that INSERT-BEFORE or
  // OVERWRITE refers to. Exactly one row must match. With none or several, selecting stays set, so
  // the next row typed is another attempt at the selection.
  if (m->selecting != 0) {
    std::vector<int> hits;
    for (int r = 0; r < m->rows; ++r) {
      if (RowMatches(m, r, v)) hits.push_back(r);
    }
    if (hits.size() != 1) {
      WxMsgAdd(std::string(hits.empty() ? "Cannot match:" : "Ambiguous match:") + Cells(v) + "\n");
      if (hits.empty()) WxMsgShow(kWxMsgWarning, WxMsgParent());
      return kOutRejected;
    }
    // Positions count from 1 because 0 stands for no position. The action is left as it is, so the
    // next complete row is applied at this place.
    m->position = hits[0] + 1;
    m->selecting = 0;
    return kOutNothing;
  }
  switch (m->action != kNone ? m->action : m->defaultAction) {
    case kExclude:
      // Runs from the last row to the first, so that removing a row does not shift rows still to
      // be tested. All matching rows go, and no match at all is not an error.
      for (int r = m->rows - 1; r >= 0; --r) {
        if (!RowMatches(m, r, v)) continue;
        RemoveRow(m, r);
        // Keeps the position in line with the shortened matrix: with position 3, removing index 1
        // gives position 2. It does not drop below 1 here, as 0 has a meaning of its own.
        if (r + 1 <= m->position && m->position > 1) --m->position;
      }
      break;
    case kInsert: {
      // With position 3 the new row takes index 2 and the position becomes 4, which is the same
      // old row one place further down. Rows typed one after another therefore keep their typed
      // order in front of it.
      const int at = std::clamp(m->position - 1, 0, m->rows);
      InsertRow(m, at, v);
      m->position = at + 2;
      break;
    }
    case kOnly:
      for (StrVec& col : m->cells) col.clear();
      m->rows = 0;
      InsertRow(m, 0, v);
      // Without this switch the next row inside the parentheses would clear the matrix again; now
      // it is appended after the first one.
      m->action = kInclude;
      break;
    case kOverwrite:
      // Position 0 means there is no row left to overwrite, so the values are appended.
      if (m->position == 0) {
        InsertRow(m, m->rows, v);
      } else {
        for (int k = 0; k < m->columns; ++k) {
          m->cells[static_cast<std::size_t>(k)][static_cast<std::size_t>(m->position - 1)] =
              v[static_cast<std::size_t>(k)];
        }
        // Moves on to the next row so that a series overwrites consecutive rows. After the last
        // one, say position 3 of 3, it becomes 0 and the action below turns to INCLUDE, so further
        // rows are appended.
        m->position = m->position < m->rows ? m->position + 1 : 0;
      }
      if (m->position == 0) m->action = kInclude;
      break;
    default: InsertRow(m, m->rows, v); break;
  }
  return kOutNothing;
}

// Returns the input state to "nothing typed, no parenthesis open" but leaves the rows alone. Code
// that must undo rows has to restore them before calling this.
void Reset(WxMatrix* m) {
  m->action = kNone;
  m->position = 0;
  m->group = 0;
  m->column = 0;
  m->selecting = 0;
  m->outside = 1;
}

// Opens "(": the rows as they stand are kept for a withdrawal.
void OpenParentheses(WxMatrix* m) {
  m->outside = 0;
  // A full copy is needed because ONLY clears rows and OVERWRITE replaces them, and neither can be
  // undone from the rows that remain.
  m->cellsAtOpen = m->cells;
  m->rowsAtOpen = m->rows;
}

// Withdraws the whole input: the rows applied since "(" go, as the journal
// drops them, so that a later command does not build on rows its journal
// never had.
void Withdraw(WxMatrix* m) {
  // The copy is current only while a parenthesis is open; used at another time it would replace
  // the rows with old or empty ones. The test must come before Reset, which sets outside back to
  // 1.
  if (m->outside == 0) {
    m->cells = m->cellsAtOpen;
    m->rows = m->rowsAtOpen;
  }
  m->cellsAtOpen.clear();
  Reset(m);
}

// True while a matrix that demands an explicit action has none. MatrixInput then takes no column
// values, and the prompt, default and help functions ask for an action instead.
bool ActionRequired(const WxMatrix* m) { return m->action == kNone && m->required != 0; }

// Sets the action a word names; LIST lists. The outcome.
// The journal gets the action word in full; a listing is not journalled.
int SetAction(WxMatrix* m, int32_t code, WxTtyToken& t) {
  // LIST returns before any state is touched, so a listing may be asked for in the middle of an
  // action without changing it.
  if (code == kList) {
    std::string listing = MatrixListing(m);
    if (listing.empty() || listing.back() != '\n') listing += "\n";
    WxMsgAdd(listing);
    WxMsgShow(kWxMsgInfo, WxMsgParent());
    t.raw.reset();
    return kOutNothing;
  }
  const int32_t previous = m->action;
  m->action = code;
  t.raw = ActionLog(code);
  // INSERT-BEFORE and OVERWRITE first need a reference row. This flag makes ApplyRow treat the
  // next complete row as that selection.
  m->selecting = code == kInsert || code == kOverwrite ? 1 : 0;
  if (code == kInclude) m->position = 0;
  if (code == kOnly) m->position = 1;
  // In an empty matrix no selection could ever match, so the input would be stuck in selecting.
  // The earlier action is put back and the word is rejected.
  if (m->selecting != 0 && m->rows == 0) {
    WxMsgAdd("Cannot select a value, there is none available.\n");
    m->action = previous;
    m->selecting = 0;
    return kOutRejected;
  }
  return kOutNothing;
}

// The action word a text names: its code, -1 ambiguous, 0 none.
int32_t FindWord(const WxMatrix* m, const std::string& text) {
  StrVec words;
  std::vector<int32_t> codes;
  for (const Word& w : kWords) {
    // GROUP walks numbers into a single column, so it is a known word only in a one-column matrix
    // and not during a selection, which needs one existing row.
    if (w.code == kGroup && (m->columns != 1 || m->selecting != 0)) continue;
    words.push_back(w.text);
    // The codes grow in step with the words, so the index found among the words is also valid
    // here. "IN" begins both Include and Insert-Before; a longer abbreviation is needed to tell
    // them apart.
    codes.push_back(w.code);
  }
  const int i = StrVecAbbrevFind(words, text);
  if (i == -1) return -1;
  return i >= 0 ? codes[static_cast<std::size_t>(i)] : 0;
}

// Makes an implied action explicit as soon as the first value or GROUP arrives, and stores its
// word in the journal. Once an action is set this does nothing, so the word is stored once per
// choice.
void TakeDefaultAction(WxMatrix* m) {
  if (m->action != kNone) return;
  m->action = m->defaultAction;
  WxJnlStore(kJnlWord, ActionLog(m->action), m);
}

// Walks a complete group as one-column rows.
int ApplyGroup(WxMatrix* m) {
  // The walk goes upward from the smaller end whatever the typed direction: FROM 10 TO 1 STEP -3
  // gives the rows 1, 4, 7 and 10.
  const double lo = std::min(m->groupFrom, m->groupTo), hi = std::max(m->groupFrom, m->groupTo);
  const double step = std::fabs(m->groupStep);
  const bool whole = m->columnTypes[0] == kWxInteger;
  int outcome = kOutNothing;
  // Each value is computed from the start, not by repeated adding, so rounding errors do not build
  // up. The small allowance keeps the end value: from 0 to 0.3 by 0.1, 3 * 0.1 comes out slightly
  // above 0.3 and would otherwise be lost.
  for (double k = 0; lo + k * step <= hi + 1e-6 * step; k += 1.0) {
    const double v = lo + k * step;
    // Fifteen digits hide the rounding noise, so that value is stored as "0.3". Under ONLY the
    // first value clears the matrix and the rest are appended, since ApplyRow switches to INCLUDE.
    outcome = ApplyRow(m, {whole ? StrPrintf("%.0f", std::round(v)) : StrPrintf("%.15g", v)});
  }
  m->group = 0;
  return outcome;
}

// Takes one number of a group, where group tells which is due: 1 FROM, 2 TO, 3 STEP, and 4 when
// all are there. A rejected token leaves the state unchanged, so the same part is asked for again.
int GroupInput(WxMatrix* m, WxTtyToken& t, const std::string& log) {
  if (t.kind != kTokInteger && t.kind != kTokReal) {
    WxMsgAdd("Cannot understand: " + log + ". Please finish the group specification.\n");
    return kOutRejected;
  }
  const double v = t.kind == kTokInteger ? t.intValue : t.realValue;
  if (m->group == 1) {
    m->groupFrom = v;
    m->group = 2;
    return kOutNothing;
  }
  if (m->group == 2) {
    // Equal ends are refused here because no step could pass the direction test below, where the
    // product would be zero.
    if (v == m->groupFrom) {
      WxMsgAdd(StrPrintf("The group TO value: %g ", v) + "must be different from the group " +
               StrPrintf(" FROM value: %g\n", m->groupFrom));
      return kOutRejected;
    }
    m->groupTo = v;
    m->group = 3;
    return kOutNothing;
  }
  // The step must point from FROM to TO. For 1 to 10 a step of -1 gives 9 * -1 = -9 and a step of
  // 0 gives 0, and both are refused. Writing it as "not greater" refuses a NaN as well.
  if (!((m->groupTo - m->groupFrom) * v > 0.0)) {
    WxMsgAdd(StrPrintf("The group STEP value: %g will ", v) + "create an infinite number of values\n" +
             StrPrintf("Group FROM: %g ", m->groupFrom) + StrPrintf("   Group TO: %g\n", m->groupTo));
    return kOutRejected;
  }
  // The walk is counted before anything is added: each value becomes a row.
  std::optional<std::string> refusal;
  if (m->columnTypes[0] == kWxInteger) refusal = WxGroupNotWhole(v);
  if (!refusal) {
    // From 1 to 10 by 3 this is 9 / 3 + 1 = 4 rows. The allowance matches the one in ApplyGroup:
    // 0.3 / 0.1 falls just below 3 and would otherwise be counted one short.
    const double count = std::floor(std::fabs(m->groupTo - m->groupFrom) / std::fabs(v) + 1e-6) + 1.0;
    refusal = WxGroupTooMany(count, m->groupFrom, m->groupTo, v);
  }
  if (refusal) {
    WxMsgAdd(*refusal);
    return kOutRejected;
  }
  m->groupStep = v;
  // Only a step that passed all the checks gets here; AfterToken takes 4 as the signal to add the
  // rows.
  m->group = 4;
  return kOutNothing;
}

// The token as input of the current column field.
int ColumnInput(WxMatrix* m, WxTtyToken& t, const std::string& log) {
  auto* f = WxAs<WxInputField>(MatrixField(m, m->column));
  // There is no field when the column lies past the last one, as in a matrix that was built
  // without columns.
  if (f == nullptr) return kOutRejected;
  const std::string text = t.value.value_or(log);
  const bool pattern = t.kind != kTokQuoted && StrHasWildcard(text);
  // A pattern such as "12*" need not be a valid value of the column's type, so it bypasses the
  // field's own checking. This is allowed only where the row is compared with existing rows;
  // elsewhere the text would become a cell.
  if (pattern && (m->selecting != 0 || (m->action == kExclude))) {
    f->value = text;
  } else {
    int outcome = kOutRejected;
    WxTtyMenuItemInput(f, t, outcome);
    // The column has not advanced yet, so after a refused value the same field is still the
    // current one.
    if (outcome != kOutAccepted) return outcome;
    TakeDefaultAction(m);
  }
  // Inside parentheses each row of a matrix with several columns starts on a new journal line.
  // This must come before the column is advanced, as the test looks for the first column.
  if (m->outside == 0 && m->column == 0 && m->columns > 1) WxJnlStore(kJnlNewline, "\n", m);
  ++m->column;
  return kOutNothing;
}

// After a token: apply a finished group or a complete row.
int AfterToken(WxMatrix* m, int outcome) {
  // A row still in progress passes the outcome through unchanged; only a finished group gives
  // something to apply before the last column is reached.
  if (m->column < m->columns) {
    if (m->group == 4) {
      outcome = ApplyGroup(m);
      // Outside parentheses one specification is the whole input, so it is accepted and the action
      // is cleared for the next one.
      if (m->outside != 0) {
        m->action = kNone;
        outcome = kOutAccepted;
      }
    }
  } else {
    StrVec row;
    for (int k = 0; k < m->columns; ++k) {
      const auto* f = WxAs<WxInputField>(MatrixField(m, k));
      row.push_back(f != nullptr ? f->value.value_or("") : "");
    }
    // Must be read before ApplyRow, which clears the flag on success. A selection outside
    // parentheses does not end the input, because the row to insert or to overwrite with has yet
    // to come.
    const bool wasSelecting = m->selecting != 0;
    outcome = ApplyRow(m, row);
    if (m->outside != 0 && !wasSelecting && outcome != kOutRejected) {
      m->action = kNone;
      outcome = kOutAccepted;
    }
    // The next token starts a new row, also after a rejection.
    m->column = 0;
  }
  // Defers work to the next token: MatrixInput calls WxJnlAdjust first when it finds this set.
  if (outcome == kOutNothing) m->jnlPending = 1;
  return outcome;
}

}  // namespace

// Finds the k-th column field, counting from 0, by walking the children and counting input fields
// only. Gives null for a null item or when there are too few fields.
WxMenuItem* MatrixField(WxMenuItem* item, int k) {
  int i = 0;
  for (WxMenuItem* c = item != nullptr ? item->child : nullptr; c != nullptr; c = c->next) {
    if (c->type != kWxInputField) continue;
    if (i++ == k) return c;
  }
  return nullptr;
}

// Creates the column fields and empty columns on first use. The filled mark makes later calls
// return at once, so the functions below can call it freely without losing rows.
void MatrixBuild(WxMenuItem* item) {
  WxMatrix* m = Box(item);
  if (m == nullptr || m->part.filled != 0) return;
  const int n = static_cast<int>(item->ident.size());
  const int labels = static_cast<int>(item->labels.size());
  const int prompts = static_cast<int>(item->prompt.size());
  bool report = false;
  // Label 0 belongs to the box, so three idents need four labels.
  if (n != labels - 1) {
    WxMsgAdd("The number of Idents and Labels do not match in Matrix\n");
    WxMsgAdd("The first Label identifies is assigned to the box itself\n");
    WxMsgAdd("The remaining Labels must match Idents one for one\n");
    report = true;
  }
  if (n > kMaxColumns || labels - 1 > kMaxColumns) {
    WxMsgAdd("Too many columns in Matrix.\n");
    WxMsgAdd("The maximal number of columns in a Matrix is: " + std::to_string(kMaxColumns) + "\n");
    report = true;
  }
  // Mismatched lists are cut to what both can serve: four idents with four labels give three
  // columns. The outer max covers a missing label list, where labels - 1 is -1.
  const int columns = std::max(0, std::min({labels - 1, n, kMaxColumns}));
  StrVec promptList(item->prompt.begin(), item->prompt.end());
  if (prompts != 0 && prompts != n) {
    WxMsgAdd("Illegal number of Prompts in Matrix. The number of Prompts and Idents must be equal.\n");
    WxMsgAdd("The Prompts are ignored.\n");
    for (int i = 0; i < prompts; ++i) {
      WxMsgAdd(StrPrintf("Prompt %2d :   ", i) + promptList[static_cast<std::size_t>(i)] + "\n");
    }
    // Both copies are emptied: the fields built below then get no prompt, and the item no longer
    // holds the rejected list.
    promptList.clear();
    item->prompt.clear();
    report = true;
  }
  const StrVec ids(item->ident.begin(), item->ident.end());
  const StrVec labs(item->labels.begin(), item->labels.end());
  if (report) {
    for (int i = 0; i < n; ++i) WxMsgAdd(StrPrintf("Ident  %2d :   ", i) + ids[static_cast<std::size_t>(i)] + "\n");
    for (int i = 0; i < std::min(labels, columns + 1); ++i) {
      WxMsgAdd(StrPrintf("Label  %2d :   ", i) + labs[static_cast<std::size_t>(i)] + "\n");
    }
    WxMsgShow(kWxMsgError, WxMsgParent());
  }
  if (!item->posLab) item->posLab = WxPoint{1.0f, 1.0f};
  // At y 1 with height 5 the first field lands at 4.45, or at 5.05 when the box shows a label.
  float y = item->posLab->y + static_cast<float>(m->part.height) * 0.6f + 0.15f + 0.3f;
  if (m->part.noLabel == 0) y += 0.6f;
  std::size_t longest = 0;
  for (int k = 0; k < columns; ++k) longest = std::max(longest, labs[static_cast<std::size_t>(k + 1)].size());
  const float x = item->posLab->x;
  // The input positions line up behind the longest label: with labels of 4 and 9 characters both
  // inputs start at x + 12.
  const float input = x + 3.0f + static_cast<float>(longest);
  for (int k = 0; k < columns; ++k) {
    auto* f = WxAs<WxInputField>(FieldNew(item, m->columnTypes[static_cast<std::size_t>(k)]));
    WxMenuItemCopyConditions(item, f);
    f->labels = {labs[static_cast<std::size_t>(k + 1)]};
    if (!promptList.empty()) f->prompt = {promptList[static_cast<std::size_t>(k)]};
    f->posLab = WxPoint{x, y};
    f->posInp = WxPoint{input, y};
    if (m->length > 0) f->length = m->length;
    if (m->width > 0) f->width = static_cast<int16_t>(m->width);
    // The bounds list may be shorter than the columns; fields beyond its end get none from it.
    if (static_cast<std::size_t>(k) < m->bounds.size()) f->bounds = {m->bounds[static_cast<std::size_t>(k)]};
    y += 1.0f;
  }
  m->columns = columns;
  m->cells.assign(static_cast<std::size_t>(columns), StrVec());
  m->rows = 0;
  m->part.filled = 1;
}

void MatrixItemToAi(WxMenuItem* item) {
  WxMatrix* m = Box(item);
  if (m == nullptr) return;
  MatrixBuild(item);
  const StrVec ids(item->ident.begin(), item->ident.end());
  for (int k = 0; k < m->columns; ++k) {
    const std::string& id = ids[static_cast<std::size_t>(k)];
    // An empty matrix is stored by making the idents undefined, not by storing empty vectors.
    if (m->rows == 0) {
      WxAiPutUndefined(id);
    } else if (WxAiPutVecFromText(id, m->columnTypes[static_cast<std::size_t>(k)],
                                  m->cells[static_cast<std::size_t>(k)]) < 0) {
      if (WxDebug().xsPrint >= 1) {
        WxMsgAdd("Error from MatrixItemToAi, column " + std::to_string(k + 1) + "\n");
        WxMsgShow(kWxMsgWarning, WxMsgParent());
      }
      // The offset skips the box's own label. The message falls back on the ident when the label
      // list is too short.
      const std::string* label =
          k + 1 < static_cast<int>(item->labels.size()) ? &*std::next(item->labels.begin(), k + 1) : nullptr;
      WxTtyValueNotStored("The values of column " + (label != nullptr ? *label : id) + " of " +
                          (item->labels.empty() ? std::string() : item->labels.front()) + " cannot be stored.\n");
      return;
    }
  }
}

// Loads all columns or none: the matrix is emptied first, and it stays empty if any column fails
// or differs in length. This keeps the rule that all columns have as many cells as rows.
void MatrixAiToItem(WxMenuItem* item) {
  WxMatrix* m = Box(item);
  if (m == nullptr) return;
  MatrixBuild(item);
  m->cells.assign(static_cast<std::size_t>(m->columns), StrVec());
  m->rows = 0;
  if (item->appDef == 0) return;
  const StrVec ids(item->ident.begin(), item->ident.end());
  const StrVec labs(item->labels.begin(), item->labels.end());
  bool stop = false;
  for (int k = 0; k < m->columns && !stop; ++k) {
    int status = 0;
    StrVec col =
        WxAiGetVecAsText(ids[static_cast<std::size_t>(k)], m->columnTypes[static_cast<std::size_t>(k)], status);
    // Status 1 ends the load without a message; other non-zero statuses are reported at debug
    // level 1 and above.
    if (status == 1) {
      stop = true;
    } else if (status != 0) {
      if (WxDebug().xsPrint >= 1) {
        WxMsgAdd("Error from MatrixAiToItem, column " + std::to_string(k + 1) + "\n");
        WxMsgShow(kWxMsgError, WxMsgParent());
      }
      stop = true;
    } else if (k > 0 && static_cast<int>(col.size()) != m->rows) {
      WxMsgAdd("Error in Matrix: " + labs[static_cast<std::size_t>(k + 1)] +
               ".     Ident: " + ids[static_cast<std::size_t>(k)] + "\nAll columns in a matrix must have same length");
      WxMsgShow(kWxMsgError, WxMsgParent());
      stop = true;
    } else {
      // The first column fixes the row count that the later ones are checked against.
      if (k == 0) m->rows = static_cast<int>(col.size());
      m->cells[static_cast<std::size_t>(k)] = std::move(col);
    }
  }
  if (stop) {
    m->cells.assign(static_cast<std::size_t>(m->columns), StrVec());
    m->rows = 0;
  }
}

// Consumes one token. The order of the tests matters: defaults, abort and back come first, then a
// required action, then an unfinished group, and only then the words and values of a row.
int MatrixInput(WxMenuItem* item, WxTtyToken& t) {
  WxMatrix* m = Box(item);
  if (m == nullptr) return kOutRejected;
  MatrixBuild(item);
  if (m->jnlPending != 0) WxJnlAdjust();
  m->jnlPending = 0;
  std::string log = t.raw.value_or(t.value.value_or(""));
  const bool isDefault = t.kind == kTokColon || t.kind == kTokSemicolon;
  if (isDefault) {
    if (ActionRequired(m) && m->defaultAction != kNone) {
      m->action = m->defaultAction;
      return AfterToken(m, ColumnInput(m, t, log));
    }
    // At the start of a row a default token ends the input. The token's text becomes the closing
    // parenthesis, or an empty pair if none was opened, and the rows entered so far stay.
    if (m->column == 0) {
      t.raw = m->outside == 0 ? ")" : "( )";
      Reset(m);
      return kOutAccepted;
    }
    return AfterToken(m, ColumnInput(m, t, log));
  }
  if (t.kind == kTokAbort) {
    Withdraw(m);
    return kOutAccepted;
  }
  if (t.kind == kTokBack) {
    // Inside parentheses, "back" with a row under way takes back only that row and keeps the ones
    // already applied. Otherwise the whole input is withdrawn.
    if (m->outside == 0 && (m->column > 0 || m->selecting != 0 || m->group != 0)) {
      // Withdraw the row under way; the token is used up. An action word
      // typed for it is withdrawn from the journal as well, so the action
      // is cleared and the next row journals the default action it takes.
      WxJnlDrop(-1);
      m->action = kNone;
      m->group = 0;
      m->column = 0;
      m->selecting = 0;
      t.kind = kTokEnd;
      t.raw.reset();
      return kOutNothing;
    }
    Withdraw(m);
    return kOutAccepted;
  }
  const bool word = t.kind == kTokName || t.kind == kTokWord;
  const std::string text = t.value.value_or(log);
  if (ActionRequired(m)) {
    if (t.kind == kTokOpen) {
      if (m->outside == 0) {
        WxMsgAdd("Repeated use of selection start ignored: (\n");
        WxMsgShow(kWxMsgInfo, WxMsgParent());
      }
      OpenParentheses(m);
      return kOutNothing;
    }
    const int32_t code = word ? FindWord(m, text) : 0;
    if (code == -1) {
      WxMsgAdd("Ambiguous input: " + text + "\n");
      return kOutRejected;
    }
    // GROUP is refused here since it only supplies values; the action they are for has to be
    // chosen first.
    if (code == 0 || code == kGroup) {
      WxMsgAdd("Cannot understand: " + log + ".\n");
      return kOutRejected;
    }
    return SetAction(m, code, t);
  }
  // The column stays 0 during a group, so without this early branch the numbers for FROM, TO and
  // STEP would be taken as ordinary rows.
  if (m->group != 0 && m->group != 4) return AfterToken(m, GroupInput(m, t, log));
  // Parentheses and action words count only at the start of a row. In a later column the text
  // "ONLY" is a plain value.
  if (m->column == 0) {
    if (t.kind == kTokOpen) {
      if (m->outside == 0) {
        WxMsgAdd("Repeated use of selection start ignored: (\n");
        WxMsgShow(kWxMsgInfo, WxMsgParent());
        return kOutNothing;
      }
      // The parenthesis has to come before the action word, so one typed after an action is
      // refused.
      if (m->action != kNone) {
        WxMsgAdd("Paranthesis cannot be set after first input.\n");
        return kOutRejected;
      }
      OpenParentheses(m);
      return kOutNothing;
    }
    if (t.kind == kTokClose) {
      m->action = kNone;
      m->group = 0;
      m->outside = 1;
      return kOutAccepted;
    }
    // Quoted tokens and patterns skip the word search, which lets a value that is spelled like an
    // action word be entered in quotes.
    if (word && !StrHasWildcard(text)) {
      // While selecting, existing values win over action words: with a first-column cell "List",
      // typing LIST selects that row instead of printing the listing.
      if (m->selecting != 0 && m->columns > 0 && StrVecAbbrevFind(m->cells[0], text) >= 0) {
        return AfterToken(m, ColumnInput(m, t, log));
      }
      const int32_t code = FindWord(m, text);
      if (code == -1) {
        WxMsgAdd("Ambiguous input: " + text + "\n");
        return kOutRejected;
      }
      if (code == kGroup) {
        m->group = 1;
        TakeDefaultAction(m);
        t.raw = "GROUP";
        return kOutNothing;
      }
      if (code != 0) return SetAction(m, code, t);
      // An unknown word is normally a value for the first column. During a selection it fits
      // neither a cell nor an action, so it is refused at once.
      if (m->selecting != 0) {
        WxMsgAdd("Cannot understand: " + log + ".\n");
        return kOutRejected;
      }
    }
  }
  const int outcome = ColumnInput(m, t, log);
  if (outcome != kOutNothing) return outcome;
  return AfterToken(m, outcome);
}

std::string MatrixPromptName(WxMenuItem* item) {
  WxMatrix* m = Box(item);
  if (m == nullptr) return "";
  MatrixBuild(item);
  std::string name;
  if (WxMenuItem* f = MatrixField(m, m->column)) {
    if (const std::string* p = WxFirst(f->prompt)) name = *p;
    else if (const std::string* l = WxFirst(f->labels)) name = *l;
  }
  // Indexed by action code. Slot 0 reads Include because ApplyRow appends when neither an action
  // nor a default is set.
  static const char* const kByAction[] = {" (Include", " (Exclude", " (Include", " (Insert", " (Only", " (Overwrite"};
  if (ActionRequired(m)) name += " (Select Action";
  else if (m->selecting != 0) name += m->action == kInsert ? " (Insert Before" : " (Overwrite at";
  else name += kByAction[std::clamp(m->action != kNone ? m->action : m->defaultAction, 0, 5)];
  // Indexed by the group state, and it also closes the parenthesis opened above: a field "Size"
  // waiting for TO reads "Size (Include (Group To))".
  static const char* const kGroupTail[] = {")", " (Group From))", " (Group To))", " (Group Step))", ")"};
  return name + kGroupTail[std::clamp(m->group, 0, 4)];
}

std::optional<std::string> MatrixDefaultText(WxMenuItem* item) {
  WxMatrix* m = Box(item);
  if (m == nullptr) return std::nullopt;
  MatrixBuild(item);
  if (ActionRequired(m)) {
    static const char* const kWord[] = {"", "EXCLUDE", "INCLUDE", "INSERT", "ONLY", "OVERWRITE"};
    if (m->defaultAction <= 0 || m->defaultAction > 5) return std::nullopt;
    return kWord[m->defaultAction];
  }
  // In the middle of a row, a selection or a group there is no default text to offer.
  if (m->selecting != 0 || m->column > 0 || m->group != 0) return std::nullopt;
  // Closing is offered once there are rows or an open parenthesis; an empty matrix with nothing
  // opened has no default.
  if (m->rows > 0 || m->outside == 0) return ")";
  return std::nullopt;
}

std::string MatrixListing(WxMenuItem* item) {
  WxMatrix* m = Box(item);
  if (m == nullptr) return "";
  MatrixBuild(item);
  if (m->rows == 0) return "No values have been entered.";
  const StrVec labs(item->labels.begin(), item->labels.end());
  std::vector<std::vector<std::string>> shown(static_cast<std::size_t>(m->columns));
  std::vector<std::size_t> width(static_cast<std::size_t>(m->columns), 0);
  for (int k = 0; k < m->columns; ++k) {
    const auto ku = static_cast<std::size_t>(k);
    bool allEmpty = true;
    for (const std::string& c : m->cells[ku]) {
      std::string t = Trimmed(c);
      allEmpty = allEmpty && t.empty();
      // An empty cell becomes a quoted blank, so it stays visible in the listing.
      if (t.empty()) t = " ";
      if (t.find(' ') != std::string::npos) t = "'" + t + "'";
      width[ku] = std::max(width[ku], t.size());
      shown[ku].push_back(t);
    }
    if (allEmpty) width[ku] = 6;
    if (m->columnTypes[ku] == kWxText) width[ku] += 2;
    // A column is at least as wide as its heading, which lets the rows line up under the labels.
    width[ku] = std::max(width[ku], labs[ku + 1].size());
  }
  const auto line = [&](auto cell) {
    std::string s;
    for (int k = 0; k < m->columns; ++k) {
      std::string c = cell(static_cast<std::size_t>(k));
      // The last column is not padded, so lines carry no filling at the end. The max keeps resize
      // from cutting a cell that is longer than the width.
      if (k + 1 < m->columns) c.resize(std::max(c.size(), width[static_cast<std::size_t>(k)]), ' ');
      s += (k > 0 ? "   " : "") + c;
    }
    return s + "\n";
  };
  std::string out = line([&](std::size_t k) { return labs[k + 1]; });
  for (int r = 0; r < m->rows; ++r) out += line([&](std::size_t k) { return shown[k][static_cast<std::size_t>(r)]; });
  return out;
}

}  // namespace korvel

namespace korvel {

// Writes the current rows as one parenthesised ONLY specification. Read back through MatrixInput,
// the first row replaces the contents and the rest are appended.
void MatrixJournal(WxMenuItem* item) {
  WxMatrix* m = WxAs<WxMatrix>(item);
  if (m == nullptr) return;
  MatrixBuild(item);
  WxJnlStore(kJnlOpen, "(", item);
  WxJnlStore(kJnlWord, "ONLY", item);
  WxJnlStoreGroup(item);
  // Cells trimmed (an empty Text cell as one blank) and quoted, each column
  // as wide as its widest cell, 3 blanks between columns.
  std::vector<StrVec> quoted(static_cast<std::size_t>(m->columns));
  std::vector<std::size_t> width(static_cast<std::size_t>(m->columns), 0);
  for (int k = 0; k < m->columns; ++k) {
    const auto ku = static_cast<std::size_t>(k);
    for (int r = 0; r < m->rows; ++r) {
      std::string cell = Trimmed(m->cells[ku][static_cast<std::size_t>(r)]);
      if (cell.empty() && m->columnTypes[ku] == kWxText) cell = " ";
      // Quoting comes before measuring, as the quotes count towards the column width.
      quoted[ku].push_back(WxJnlQuote(cell));
      width[ku] = std::max(width[ku], quoted[ku].back().size());
    }
  }
  for (int r = 0; r < m->rows; ++r) {
    if (m->columns > 1) WxJnlStore(kJnlNewline, "\n", item);
    std::string row;
    for (int k = 0; k < m->columns; ++k) {
      std::string cell = quoted[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)];
      if (k + 1 < m->columns) cell.resize(width[static_cast<std::size_t>(k)], ' ');
      row += (k > 0 ? "   " : "") + cell;
    }
    WxJnlStore(kJnlValue, row, item);
    WxJnlStoreGroup(item);
  }
  WxJnlStore(kJnlClose, ")", item);
}

}  // namespace korvel

namespace korvel {
namespace {

constexpr const char* kExplain[] = {
    "   EXCLUDE                 Exclude the next value(s).",
    "   INCLUDE                 Include the next value(s) after the last.",
    "   INSERT-BEFORE <value>   Insert the next value(s) before <value>.",
    "   OVERWRITE     <value>   Start overwriting values from <value>.",
    "   ONLY                    Clear the contents and start including.",
    "   LIST                    List the contents of the matrix.",
};
// Runs parallel to kExplain: MatrixPrompt tests a word here and prints the line with the same
// index, so both tables must keep the same order.
constexpr const char* kExplainWord[] = {"EXCLUDE", "INCLUDE", "INSERT-BEFORE", "OVERWRITE", "ONLY", "LIST"};
constexpr const char* kActionLine = "     INCLUDE  EXCLUDE  ONLY  INSERT-BEFORE  OVERWRITE  LIST";

void Line(const std::string& text) { WxMsgAdd(text + "\n"); }

std::string ColumnLabel(WxMatrix* m) {
  const WxMenuItem* f = MatrixField(m, m->column);
  const std::string* l = f != nullptr ? WxFirst(f->labels) : nullptr;
  return l != nullptr ? *l : std::string();
}

// The cells of the row at the position, each after three blanks.
std::string PositionCells(const WxMatrix* m) {
  std::string s;
  // Position 0 means no row, and it would otherwise become index -1 below.
  if (m->position < 1 || m->position > m->rows) return s;
  for (int k = 0; k < m->columns; ++k) {
    s += "   " + m->cells[static_cast<std::size_t>(k)][static_cast<std::size_t>(m->position - 1)];
  }
  return s;
}

}  // namespace

void MatrixPrompt(WxMenuItem* item, StrArg pattern) {
  WxMatrix* m = Box(item);
  if (m == nullptr) return;
  MatrixBuild(item);
  if (ActionRequired(m)) {
    Line(m->outside != 0 ? "Please type ( or select between the actions:" : "Please select between the actions:");
    Line(kActionLine);
    return;
  }
  const bool noWord = pattern.is_null() || pattern.view().empty();
  if (m->group >= 1 && m->group <= 3) {
    static const char* const kWhat[] = {"starting ", "last ", ""};
    static const char* const kWhere[] = {"value in the group (<FROM> <to> <step>).",
                                         "value in the group (<from> <TO> <step>).",
                                         "step in the group (<from> <to> <STEP>)."};
    const int32_t type = m->columnTypes[0];
    // Turns states 1 to 3 into indexes 0 to 2. State 3 in an integer column gives "Please specify
    // the integer step in the group".
    const int g = m->group - 1;
    Line(std::string("Please specify the ") + kWhat[g] +
         (type == kWxInteger || type == kWxName ? "integer " : "numerical ") + kWhere[g]);
  } else if (m->selecting != 0) {
    Line("Please specify " + ColumnLabel(m) + " of value to " +
         (m->action == kInsert ? "insert before." : "be overwritten."));
  } else {
    if (m->column == 0) {
      if (!noWord) {
        for (std::size_t i = 0; i < std::size(kExplain); ++i) {
          // A typed pattern limits the help to matching actions: "IN" fits both INCLUDE and
          // INSERT-BEFORE, so both lines are shown.
          const bool fits = StrHasWildcard(pattern) ? StrWildMatch(pattern, kExplainWord[i], false)
                                                    : StrAbbrevMatch(kExplainWord[i], pattern) != 0;
          if (fits) Line(kExplain[i]);
        }
      } else {
        Line("Select between:");
        StrList words{"EXCLUDE", "INCLUDE", "INSERT-BEFORE", "OVERWRITE", "ONLY", "LIST"};
        // Follows what MatrixInput takes: "(" only before an action is chosen, ")" only while a
        // parenthesis is open.
        if (m->action == kNone && m->outside != 0) words.push_back("(");
        else if (m->outside == 0) words.push_back(")");
        WxMsgColumns(words);
      }
    }
    switch (m->action != kNone ? m->action : m->defaultAction) {
      case kExclude: Line("Specify " + ColumnLabel(m) + " of value to exclude."); break;
      case kInclude: Line("Including at the bottom."); break;
      case kInsert: Line("Inserting before:" + PositionCells(m)); break;
      case kOnly: Line("Include only the specified row."); break;
      case kOverwrite: Line("Overwriting:" + PositionCells(m)); break;
      default: Line("No help for this case."); break;
    }
  }
  if (WxMenuItem* f = MatrixField(m, m->column)) Line("     " + FieldPromptLine(f));
}

void MatrixHelp(WxMenuItem* item) {
  WxMatrix* m = Box(item);
  if (m == nullptr) return;
  MatrixBuild(item);
  WxHelpHeader(m->columns == 1 ? std::string("Matrix with 1 column")
                               : "Matrix with " + std::to_string(m->columns) + " columns");
  WxHelpLine("A matrix has a fixed number of columns and any number of rows.");
  WxMsgAdd("\n");
  WxHelpLine("The row(s) may be entered/changed in a single specification, or in a");
  WxHelpLine("series of single specifications enclosed in paranthesis: ( ).");
  if (m->columns == 1) {
    WxHelpLine("A single specification is a single value or an interval of numerical");
    WxHelpLine("values specified as: GROUP <from> <to> <step>. Wildcards may be used");
    WxHelpLine("when selecting values from the matrix.");
  } else {
    WxHelpLine("A single specification consists of one value for each column.");
    WxHelpLine("Wildcards may be used when selecting values from the matrix.");
  }
  WxMsgAdd("\n");
  WxHelpLine("A single specification may be prefixed by one of the following:");
  WxMsgAdd("\n");
  for (const char* e : kExplain) WxHelpLine(e);
  WxMsgAdd("\n");
  WxHelpLine("An INCLUDE, EXCLUDE, INSERT or OVERWRITE option stays in effect until");
  WxHelpLine("changed by another of these options.");
  WxHelpSubHeader("Current state");
  if (ActionRequired(m)) {
    WxHelpLine("One of the following actions must be selected:");
    WxHelpLine(kActionLine);
    // Called without a title here and at the normal end, so both ways out finish the help text
    // alike.
    WxHelpHeader(std::nullopt);
    return;
  }
  std::string state = "You are currently specyfing a value to ";
  bool cells = false;
  if (m->selecting != 0) {
    state += m->action == kInsert ? "insert before." : "be overwritten.";
  } else {
    switch (m->action != kNone ? m->action : m->defaultAction) {
      case kExclude: state += "be excluded."; break;
      case kInsert: state += "be included before:"; break;
      case kOnly:
        state += "include as the only value.";
        cells = true;
        break;
      case kOverwrite:
        state += "overwrite:";
        cells = true;
        break;
      default: state += "be included at the bottom."; break;
    }
  }
  WxHelpLine(state);
  if (cells) WxHelpLine(PositionCells(m));
  if (WxMenuItem* f = MatrixField(m, m->column)) FieldTtyHelp(false, false, f);
  WxHelpHeader(std::nullopt);
}

StrList MatrixAltList(WxMenuItem* item) {
  WxMatrix* m = Box(item);
  StrList list;
  if (m == nullptr) return list;
  MatrixBuild(item);
  // During a selection the choices are the existing cells of the current column, since the typed
  // value has to match one of them. Repeated values are listed as often as they occur.
  if (m->selecting != 0) {
    if (m->column < m->columns) {
      const StrVec& col = m->cells[static_cast<std::size_t>(m->column)];
      list.assign(col.begin(), col.end());
    }
    return list;
  }
  // Action words are not recognised inside a row or a group, so none are offered.
  if (m->column > 0 || m->group != 0) return list;
  if (m->action == kNone && m->outside != 0) list.push_back("(");
  else if (m->outside == 0) list.push_back(")");
  for (const char* w : {"EXCLUDE", "INCLUDE", "INSERT-BEFORE", "OVERWRITE", "ONLY"}) list.push_back(w);
  // The same limits as in the input: GROUP needs a one-column matrix and is refused while an
  // action is still required.
  if (!ActionRequired(m) && m->columns == 1) list.push_back("GROUP");
  list.push_back("LIST");
  return list;
}

}  // namespace korvel
