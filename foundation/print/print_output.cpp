// Page control with the screen pager, values placed into the record's
// output lines, record output, free lines and the nomenclature.
#include <algorithm>
#include <array>
#include <cctype>

#include "foundation/messages/hooks.h"
#include "foundation/print/pages.h"
#include "foundation/print/print.h"
#include "foundation/print/print_numbers.h"
#include "foundation/print/print_state.h"
#include "foundation/print/print_status.h"

namespace korvel {

using namespace print;

namespace {

// PTSEND sets these flags while the status stays 0, so code that has gone through page control
// must test this as well as the status before it writes.
bool Suppressed() { return S().stopOutput || S().abort; }

// The test against 0 matters: with no table active, table number 0 would otherwise match.
bool Active(int table) { return S().active != 0 && table == S().active; }

const Device& ActiveDevice() { return DeviceAt(S().activeDevice); }

// Line and sequential-number checks of the value calls, then the cell.
int FindCell(int line, int seq, const Cell*& cell) {
  const Table& t = TableAt(S().active);
  // The line must be checked before the sequential number, since it indexes nfields in the next
  // test.
  if (line < 1 || line > t.lines) return Code(PrintStatus::kNoSuchLine);
  if (seq < 1 || seq > t.nfields[static_cast<std::size_t>(line - 1)]) return Code(PrintStatus::kNoSuchField);
  cell = &S().cells[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(seq - 1)];
  return 0;
}

// The W columns of the output line where a cell's value goes.
std::span<char> ValueField(const Cell& c) {
  // Needs a cell with outLine >= 0, which TypedCell ensures. The dirty count is raised before the
  // caller writes, because PTPEND prints and blanks only that many columns. With pos 11 and width
  // 8 the value takes indexes 10 to 17 and dirty becomes at least 18.
  State& s = S();
  const Slot& slot = s.slots[static_cast<std::size_t>(c.outLine)][static_cast<std::size_t>(c.slot)];
  const int first = std::clamp(slot.pos - 1, 0, kLineBuffer);
  const int width = std::clamp(c.width, 0, kLineBuffer - first);
  int& dirty = s.dirty[static_cast<std::size_t>(c.outLine)];
  dirty = std::max(dirty, first + width);
  return {s.out[static_cast<std::size_t>(c.outLine)].data() + first, static_cast<std::size_t>(width)};
}

// Page control of the active table before `count` lines, after forcing the
// first page start of the activation on a file device.
int StartAndControl(int count, int mode, bool forceOnFile) {
  State& s = S();
  int status = 0;
  // The flag is set before the call, so the forced start is tried once per activation even when it
  // fails. Suppression is not reported here: the status is 0 then, and callers that write test
  // Suppressed() themselves.
  if (s.pageStarted == 0) {
    s.pageStarted = 1;
    if (forceOnFile && IsFileDevice(ActiveDevice())) {
      int zero = 0;
      PTPGCT("", s.activeDevice, zero, mode, status);
      if (status != 0) return status;
    }
  }
  // PTPGCT takes the count by reference and may change it, hence the local variable.
  int n = count;
  PTPGCT("", s.activeDevice, n, mode, status);
  return status;
}

// Writes a free line cut to the device width (a blank line as one blank).
void WriteFree(std::string_view text) {
  const std::size_t n = std::min(PaddedLength(text), static_cast<std::size_t>(ActiveDevice().width));
  WriteDeviceLine(n == 0 ? std::string_view(" ") : text.substr(0, n));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast is needed because toupper is undefined for negative char values other than EOF.
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Writes one nomenclature line after page control; 1 when output is
// suppressed (the caller stops quietly), otherwise the status.
int TextLine(std::string_view text, int mode) {
  // Page control may end with status 0 and output stopped, so both are tested before the line is
  // written.
  int status = 0;
  int one = 1;
  PTPGCT("PTWTXT", S().activeDevice, one, mode, status);
  if (status != 0) return status;
  if (Suppressed()) return 1;
  WriteFree(text);
  return 0;
}

}  // namespace

// ---- page control ---------------------------------------------------------

void PTPGCT(std::string_view entry, int device, int& count, int mode, int& status) {
  (void)entry;
  // Mode and count are normalized first; a negative count is changed in the caller's variable too.
  status = 0;
  if (mode < 0 || mode > 2) mode = 1;
  if (count < 0) count = 0;
  const Device& d = DeviceAt(device);
  if (IsFileDevice(d)) {
    NEWPAG(count, mode);
    return;
  }
  // On the screen a count of 0 always goes to the pager, which is how callers force a new page.
  // Otherwise the lines must stay below the page length: with length 24 and GETLIN() at 20, three
  // lines pass (23 < 24) and four bring up the pager.
  if (count > 0 && GETLIN() + count < d.pageLength) {
    NEWSCR(count, mode);
    return;
  }
  PTSEND(status);
  // A stop or abort leaves without a new screen and with status 0; only the flags tell the caller.
  if (status != 0 || Suppressed()) return;
  NEWSCR(0, mode);
}

// Turns the pager's answer into the print flags. Answer 1 lifts stopOutput and abort but not
// pendingStop, which stays until PTABRT clears it. An unknown answer changes no flag and sets only
// the status.
void PTSEND(int& status) {
  State& s = S();
  status = 0;
  switch (WxPrintPageEnd()) {
    case 0:
      s.stopOutput = true;
      s.pendingStop = true;
      s.abort = false;
      break;
    case 1:
      s.stopOutput = false;
      s.abort = false;
      break;
    case 2:
      s.abort = true;
      s.stopOutput = false;
      break;
    default: status = Code(PrintStatus::kBadPagerAnswer); break;
  }
}

// Acknowledges a stop: until this call PTNPAG, PTNLIN, PTWLIN and PTNOME refuse with
// kOutputStopped. The stopOutput and abort flags stay as PTSEND left them, so Suppressed() is not
// affected.
bool PTABRT() {
  S().pendingStop = false;
  return S().abort;
}

void PTNPAG(int table, int& mode, int& status) {
  State& s = S();
  if (s.pendingStop) {
    status = Code(PrintStatus::kOutputStopped);
    return;
  }
  if (!Active(table)) {
    status = Code(PrintStatus::kTableNotActive);
    return;
  }
  status = 0;
  const Table& t = TableAt(table);
  if (t.pageHeading) {
    if (mode < 0 || mode > 2) mode = 1;
    // Mode 1 asks for 0 lines, which forces the page; the other modes ask for room for the column
    // headings.
    int count = mode == 1 ? 0 : s.ncolheads;
    PTPGCT("PTNPAG", s.activeDevice, count, mode, status);
    return;
  }
  // Without a page heading only mode 1 has an effect, and it is passed on as mode 0.
  if (mode == 1) {
    int zero = 0;
    PTPGCT("PTNPAG", s.activeDevice, zero, 0, status);
  }
}

void PTNLIN(int table, int count, int mode, int& status) {
  if (S().pendingStop) {
    status = Code(PrintStatus::kOutputStopped);
    return;
  }
  if (!Active(table)) {
    status = Code(PrintStatus::kTableNotActive);
    return;
  }
  if (mode != 0 && mode != 1) mode = 1;
  status = StartAndControl(count, mode, true);
}

// ---- values ---------------------------------------------------------------

namespace {

// The cell a value of TYPE goes into, or null with STATUS set: 101 when the
// table is not active, FindCell's status, WRONG_TYPE for a cell of another
// type, HIDDEN for a cell not shown in the active layout.
const Cell* TypedCell(int table, int line, int seq, int type, PrintStatus wrong_type, PrintStatus hidden, int& status) {
  // This must come first: FindCell reads the active table, and number 0 would index before the
  // array.
  if (!Active(table)) {
    status = Code(PrintStatus::kTableNotActive);
    return nullptr;
  }
  const Cell* c = nullptr;
  if ((status = FindCell(line, seq, c)) != 0) return nullptr;
  if (c->type != type) {
    status = Code(wrong_type);
    return nullptr;
  }
  if (c->outLine < 0) {
    status = Code(hidden);
    return nullptr;
  }
  return c;
}

}  // namespace

void PTPIVA(int table, int line, int seq, std::int32_t value, int& status) {
  const Cell* c =
      TypedCell(table, line, seq, kTypeInt, PrintStatus::kNotIntegerField, PrintStatus::kIntegerWriteFailed, status);
  if (c == nullptr) return;
  // The value goes only into the output buffer; PTPEND prints it. A number too wide becomes stars
  // and the status stays 0.
  IntegerField(ValueField(*c), value);
}

void PTPRVA(int table, int line, int seq, float value, int& status) {
  const Cell* c =
      TypedCell(table, line, seq, kTypeReal, PrintStatus::kNotRealField, PrintStatus::kRealWriteFailed, status);
  if (c == nullptr) return;
  const std::span<char> field = ValueField(*c);
  switch (c->realFormat) {
    case kFormatF:
      // For width 6 and 2 decimals the limits are about 999.99 and -99.99, the sign taking one
      // column. NaN compares false with both, so it reaches FixedField, which writes it as text.
      if (FixedOverflows(value, c->width, c->decimals)) std::fill(field.begin(), field.end(), '*');
      else FixedField(field, value, c->decimals);
      return;
    case kFormatE:
      // Only -1, a scale the form cannot have, is an error. A result of 0 means the field holds
      // stars, which counts as printed.
      if (ExponentField(field, value, c->decimals, c->exponent, c->scale) < 0)
        status = Code(PrintStatus::kRealWriteFailed);
      return;
    default: status = Code(PrintStatus::kRealWriteFailed); return;
  }
}

void PTPCVA(int table, int line, int seq, std::string_view text, int& status) {
  if (!Active(table)) {
    status = Code(PrintStatus::kTableNotActive);
    return;
  }
  status = 0;
  const std::size_t n = PaddedLength(text);
  // Blank text returns before the cell is looked up, so a wrong line or sequential number is not
  // reported for it.
  if (n == 0) return;
  const Cell* c =
      TypedCell(table, line, seq, kTypeChar, PrintStatus::kNotCharacterField, PrintStatus::kTextWriteFailed, status);
  if (c == nullptr) return;
  PadInto(ValueField(*c), text.substr(0, n));
}

void PTPFTX(int table, int line, int seq, std::string_view text, int& mode, int& status) {
  if (!Active(table)) {
    status = Code(PrintStatus::kTableNotActive);
    return;
  }
  const Cell* c = nullptr;
  // Unlike PTPCVA, this checks the position even for blank text and accepts a cell of any type.
  if ((status = FindCell(line, seq, c)) != 0) return;
  if (mode != 1 && mode != 2) mode = 1;
  const std::size_t n = PaddedLength(text);
  if (n == 0) return;
  if (c->outLine < 0) {
    status = Code(PrintStatus::kFreeTextWriteFailed);
    return;
  }
  State& s = S();
  const Slot& slot = s.slots[static_cast<std::size_t>(c->outLine)][static_cast<std::size_t>(c->slot)];
  const int first = std::clamp(slot.pos - 1, 0, kLineBuffer);
  // Mode 1 stops at the slot's width, mode 2 runs on to the end of the output line. With pos 21,
  // slot width 10 and line end 80, the room is 10 or 60 characters. A negative room is clamped to
  // 0 and copies nothing.
  const int room = mode == 1 ? slot.width : s.ends[static_cast<std::size_t>(c->outLine)] - first;
  const int count = std::clamp(static_cast<int>(n), 0, std::clamp(room, 0, kLineBuffer - first));
  std::copy_n(text.data(), count, s.out[static_cast<std::size_t>(c->outLine)].data() + first);
  int& dirty = s.dirty[static_cast<std::size_t>(c->outLine)];
  dirty = std::max(dirty, first + count);
}

// ---- output ---------------------------------------------------------------

void PTPEND(int table, int& status) {
  if (!Active(table)) {
    status = Code(PrintStatus::kTableNotActive);
    return;
  }
  State& s = S();
  const int mode = TableAt(table).pageHeading ? 1 : 0;
  // Room for all lines of the record is requested in one call, before the first is written, rather
  // than line by line.
  if ((status = StartAndControl(s.nout, mode, true)) != 0 || Suppressed()) return;
  const bool csv = ActiveDevice().type == kPrintCsv;
  for (int o = 0; o < s.nout; ++o) {
    auto& line = s.out[static_cast<std::size_t>(o)];
    int& dirty = s.dirty[static_cast<std::size_t>(o)];
    if (csv) {
      const int n = s.nslots[static_cast<std::size_t>(o)];
      for (int k = 0; k < n; ++k) {
        const Slot& slot = s.slots[static_cast<std::size_t>(o)][static_cast<std::size_t>(k)];
        // This is the index just after the slot: column 1 and width 8 fill indexes 0 to 7, so the
        // separator goes to 8. The last slot gets a blank, which the trimming below removes.
        // Separators must be set before the length is taken, as they raise dirty.
        const int at = slot.column + slot.width - 1;
        if (at < 0 || at >= kLineBuffer) continue;
        line[static_cast<std::size_t>(at)] = k + 1 < n ? ';' : ' ';
        dirty = std::max(dirty, at + 1);
      }
    }
    int length = std::min(dirty, kLineBuffer);
    while (length > 0 && line[static_cast<std::size_t>(length - 1)] == ' ') --length;
    WriteDeviceLine(length == 0 ? std::string_view(" ")
                                : std::string_view(line.data(), static_cast<std::size_t>(length)));
    // Only the columns counted in dirty are blanked for the next record. Code that writes into the
    // line without raising dirty would leave its characters there.
    std::fill_n(line.begin(), std::min(dirty, kLineBuffer), ' ');
    dirty = 0;
  }
}

void PTWLIN(int table, std::string_view text, int& status) {
  if (S().pendingStop) {
    status = Code(PrintStatus::kOutputStopped);
    return;
  }
  if (!Active(table)) {
    status = Code(PrintStatus::kTableNotActive);
    return;
  }
  if ((status = StartAndControl(1, 0, true)) != 0 || Suppressed()) return;
  WriteFree(text);
}

void PTNOME(int table, int& status) {
  State& s = S();
  if (s.pendingStop) {
    status = Code(PrintStatus::kOutputStopped);
    return;
  }
  if (!Active(table)) {
    status = Code(PrintStatus::kTableNotActive);
    return;
  }
  status = 0;
  if (ActiveDevice().type == kPrintScreen) return;
  // Once the flag is set, the PTWLIN calls below do not force another page start.
  if (s.pageStarted == 0) {
    s.pageStarted = 1;
    int zero = 0;
    PTPGCT("PTNOME", s.activeDevice, zero, 0, status);
    if (status != 0 || Suppressed()) return;
  }
  // Five lines are requested together: the four heading lines below and one more.
  int five = 5;
  PTPGCT("PTNOME", s.activeDevice, five, 0, status);
  if (status != 0 || Suppressed()) return;
  for (const std::string_view line : {" ", " ", "NOMENCLATURE:", " "}) {
    PTWLIN(table, line, status);
    if (status != 0 || Suppressed()) return;
  }
  const Table& t = TableAt(table);
  // The longest name sets one common column for the explanations, so all fields are measured
  // before any entry is written.
  int longest = 0;
  for (int l = 1; l <= t.lines; ++l) {
    for (int q = 1; q <= t.nfields[static_cast<std::size_t>(l - 1)]; ++q) {
      longest = std::max(longest, NameLength(FieldOf(t, l, q)));
    }
  }
  if (longest == 0) return;
  // The text view below points into this shared buffer, so each entry must be written before the
  // next ReadText overwrites it.
  auto& explanation = S().explanationText;
  for (int l = 1; l <= t.lines; ++l) {
    for (int q = 1; q <= t.nfields[static_cast<std::size_t>(l - 1)]; ++q) {
      const int f = FieldOf(t, l, q);
      const std::string_view name = FieldName(f);
      std::string_view text;
      if (Prop(f, kPropText) != 0) {
        int length = 0;
        if ((status = ReadText(Prop(f, kPropText), explanation, length)) != 0) return;
        text = std::string_view(explanation.data(), static_cast<std::size_t>(length));
      }
      if (name.empty() && text.empty()) continue;
      // With a longest name of 8 the explanations start at column 13, unless PTWTXT caps that at
      // half the width. A text without a name is put in the same column, a name without a text at
      // column 1.
      if (!name.empty() && !text.empty()) PTWTXT(name, text, 0, longest + 5, 0, status);
      else if (!name.empty()) PTWTXT("", name, 0, 1, 0, status);
      else PTWTXT("", text, 0, longest + 5, 0, status);
      if (status != 0 || Suppressed()) return;
    }
  }
}

// Puts T1 at the indent and wraps T2 beside it, building one line at a time. Each line passes
// through page control on its own, so the text may continue on a new page, and an error can come
// after earlier lines are already out.
void PTWTXT(std::string_view t1, std::string_view t2, int indent, int column, int mode, int& status) {
  status = 0;
  if (S().active == 0) {
    status = Code(PrintStatus::kTableNotActive);
    return;
  }
  const int wd = ActiveDevice().width;
  const int l1 = static_cast<int>(PaddedLength(t1));
  const int l2 = static_cast<int>(PaddedLength(t2));
  if (l1 == 0 && l2 == 0) return;
  if (l1 > wd) {
    status = Code(PrintStatus::kTextWiderThanDevice);
    return;
  }
  if (indent < 0) indent = 0;
  if (indent > wd / 2) {
    status = Code(PrintStatus::kIndentTooLarge);
    return;
  }
  const int space = wd - indent;
  // The cap keeps at least half of the space for T2: width 80, indent 10 and column 50 give a
  // space of 70 and g = 35.
  const int g = column <= 0 ? 1 : std::min(space / 2, column);
  std::array<char, kLineBuffer> line;
  line.fill(' ');
  std::copy_n(t1.data(), l1, line.data() + indent);
  // When T1 reaches column g or beyond, T2 follows after one blank: T1 of 12 characters without
  // indent puts T2 at column 14.
  int start = g > l1 ? indent + g : indent + l1 + 2;  // 1-based column of T2's piece
  int pos = 0;
  bool firstLine = true;
  // Writes the line and blanks it, so T1 appears only on the first one. A result of 1 means
  // suppressed output, which the callers below turn into status 0.
  auto flush = [&](int used) -> int {
    int n = std::min(used, wd);
    while (n > 0 && line[static_cast<std::size_t>(n - 1)] == ' ') --n;
    const int r = TextLine(std::string_view(line.data(), static_cast<std::size_t>(n)), mode);
    line.fill(' ');
    return r;
  };
  while (pos < l2 && t2[static_cast<std::size_t>(pos)] == ' ') ++pos;
  // Only T1 has anything to print.
  if (pos >= l2) {
    if (const int r = flush(wd); r != 0) status = r == 1 ? 0 : r;
    return;
  }
  while (pos < l2) {
    const int capacity = wd - start + 1;
    if (capacity <= 0) {
      // The first text fills the line: the second one starts below it.
      if (const int r = flush(wd); r != 0) {
        status = r == 1 ? 0 : r;
        return;
      }
      firstLine = false;
      // The loop cannot stall here: g is at most half the space, so indent + g stays within the
      // width and the next capacity is at least 1.
      start = indent + g;
      continue;
    }
    int end = std::min(pos + capacity, l2);  // piece [pos, end)
    int next = end;
    bool spaceAfter = false;
    int marker = -1;
    // The first marker that starts within the piece wins, even when its last characters lie beyond
    // the capacity.
    for (int k = pos; k < pos + capacity && k + 4 <= l2; ++k) {
      const std::string_view m = t2.substr(static_cast<std::size_t>(k), 4);
      if (EqualsIgnoringCase(m, ".BR.") || EqualsIgnoringCase(m, ".SP.")) {
        marker = k;
        spaceAfter = EqualsIgnoringCase(m, ".SP.");
        break;
      }
    }
    if (marker >= 0) {
      // The piece ends before the marker and the text resumes after its four characters, so the
      // marker is not printed. A marker at the very start gives an empty piece.
      end = marker;
      next = marker + 4;
    } else if (l2 - pos > capacity) {
      int cut = -1;
      // Searches backwards for the last break that fits; a blank is dropped, a hyphen stays on the
      // line. With capacity 12, "alpha beta gamma" is cut at index 10 into "alpha beta" and
      // "gamma".
      for (int k = pos + capacity - 1; k >= pos; --k) {
        const char ch = t2[static_cast<std::size_t>(k)];
        if (ch == ' ') {
          end = k;
          next = k + 1;
          cut = k;
          break;
        }
        if (ch == '-') {
          end = k + 1;
          next = k + 1;
          cut = k;
          break;
        }
      }
      // A word longer than the capacity, with no hyphen to break at, ends the call with an error
      // instead of being split.
      if (cut < 0) {
        status = Code(PrintStatus::kCannotWrap);
        return;
      }
    }
    std::copy(t2.begin() + pos, t2.begin() + end, line.begin() + (start - 1));
    if (const int r = flush(start - 1 + (end - pos)); r != 0) {
      status = r == 1 ? 0 : r;
      return;
    }
    if (spaceAfter) {
      // The line was blanked by the flush above, so this one adds the empty line that .SP. asks
      // for.
      if (const int r = flush(0); r != 0) {
        status = r == 1 ? 0 : r;
        return;
      }
    }
    firstLine = false;
    // Later lines start at the common column even if a long T1 pushed the first piece further
    // right. Blanks at the break are skipped so that they do not indent the next line.
    start = indent + g;
    pos = next;
    while (pos < l2 && t2[static_cast<std::size_t>(pos)] == ' ') ++pos;
  }
  (void)firstLine;
}

}  // namespace korvel
