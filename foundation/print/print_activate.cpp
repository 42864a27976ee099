// Table activation: the record fitted to the device width (wrapped onto
// further output lines when too wide), the column-heading lines, the page
// headings handed to the low-level module, and the print file opened.
#include <algorithm>
#include <array>

#include "foundation/print/pages.h"
#include "foundation/print/print.h"
#include "foundation/print/print_state.h"
#include "foundation/print/print_status.h"

namespace korvel {
namespace print {

// The line goes to the device of the last activation, not to the selected one: a PTSDEV made after
// PTATAB does not redirect output until the next PTATAB copies the selection into activeDevice.
void WriteDeviceLine(std::string_view text) {
  const State& s = S();
  if (DeviceAt(s.activeDevice).type == kPrintScreen) WRSCR(text);
  else WRLINE(text);
}

}  // namespace print

using namespace print;

namespace {

// Column start of a field: its value column less half the room its column
// has beyond the value.
int ColumnStart(int table, int field) {
  // A column may be wider than its value, and the field's column property gives where the value
  // starts. With column width 10, value width 6 and value column 13 the column starts at 13 - 4 /
  // 2 = 11. When the column is no wider than the value, both start together.
  const int cw = ColumnWidth(table, field);
  const int ew = EffectiveWidth(table, field);
  const int vc = PTGFPR(table, field, kPropColumn);
  return cw > ew ? vc - (cw - ew) / 2 : vc;
}

// Appends to output line `out`, which counts from 0 while columns count from 1. The value position
// and the column start are stored equal here; Wrapped later moves the value inside its column.
// Since slots are appended, PTATAB must clear the slot counts before a new layout.
void AddSlot(int out, int field, int pos, int width) {
  State& s = S();
  auto& n = s.nslots[static_cast<std::size_t>(out)];
  s.slots[static_cast<std::size_t>(out)][static_cast<std::size_t>(n)] = Slot{field, pos, width, pos};
  ++n;
}

// Takes the slot added last, not the rightmost one, so slots must be added from left to right. A
// last slot at column 11 with width 5 ends at 15; a line without slots ends at 0.
int LastEnd(int out) {
  const State& s = S();
  const int n = s.nslots[static_cast<std::size_t>(out)];
  if (n == 0) return 0;
  const Slot& last = s.slots[static_cast<std::size_t>(out)][static_cast<std::size_t>(n - 1)];
  return last.column + last.width - 1;
}

// Used when the record fits the device: each record line becomes one output line, and fields keep
// their defined columns. Slots get the width of the value here, whereas Wrapped gives them the
// width of the column.
void Unwrapped(int table) {
  State& s = S();
  const Table& t = TableAt(table);
  s.nout = t.lines;
  for (int l = 1; l <= t.lines; ++l) {
    for (int q = 1; q <= t.nfields[static_cast<std::size_t>(l - 1)]; ++q) {
      const int f = FieldOf(t, l, q);
      AddSlot(l - 1, f, PTGFPR(table, f, kPropColumn), EffectiveWidth(table, f));
    }
    s.ends[static_cast<std::size_t>(l - 1)] = LastEnd(l - 1);
  }
}

// Breaks record lines that are too wide into several output lines, aligns the pieces on the right,
// then places each value inside its column. Returns 0, or kFieldTooWide when one column exceeds
// the device or the record needs more than kOutputLines lines.
int Wrapped(int table, int width) {
  State& s = S();
  const Table& t = TableAt(table);
  // Record line of each output line, and whether it is that line's first.
  std::array<bool, kOutputLines> first{};
  std::array<int, kOutputLines> recordLine{};
  s.nout = 0;
  for (int l = 1; l <= t.lines; ++l) {
    if (s.nout == kOutputLines) return Code(PrintStatus::kFieldTooWide);
    int out = s.nout++;
    first[static_cast<std::size_t>(out)] = true;
    recordLine[static_cast<std::size_t>(out)] = l;
    // `shift` is what the current output line has taken off the defined columns. It returns to 0
    // for each record line, as that line starts in its original place.
    int shift = 0;
    for (int q = 1; q <= t.nfields[static_cast<std::size_t>(l - 1)]; ++q) {
      const int f = FieldOf(t, l, q);
      const int cw = ColumnWidth(table, f);
      const int cs = ColumnStart(table, f);
      // Breaking the line cannot help a column that is wider than the whole device, so the table
      // is refused.
      if (cw > width) return Code(PrintStatus::kFieldTooWide);
      // The test uses the last character of the column. On a width of 80, a column starting at 75
      // with width 10 would end at 84 and moves to a new output line.
      if (cs - shift + cw - 1 <= width) {
        AddSlot(out, f, cs - shift, cw);
        continue;
      }
      if (s.nout == kOutputLines) return Code(PrintStatus::kFieldTooWide);  // more output lines than a record may have
      out = s.nout++;
      recordLine[static_cast<std::size_t>(out)] = l;
      // Makes this field start at column 1 and keeps the gaps to those after it. With a start of
      // 75 the shift is 74, so a next field defined at 87 lands at 13.
      shift = cs - 1;
      AddSlot(out, f, 1, cw);
    }
  }
  // The ends must be known for all output lines before any of them moves, as the longest one sets
  // the common right edge.
  int longest = 0;
  for (int o = 0; o < s.nout; ++o) {
    s.ends[static_cast<std::size_t>(o)] = LastEnd(o);
    longest = std::max(longest, s.ends[static_cast<std::size_t>(o)]);
  }
  for (int o = 0; o < s.nout; ++o) {
    if (recordLine[static_cast<std::size_t>(o)] != 1 && first[static_cast<std::size_t>(o)]) continue;
    // With a longest end of 78, a piece ending at 30 moves by 48. The longest piece moves by 0, so
    // nothing is pushed past the device width.
    const int by = longest - s.ends[static_cast<std::size_t>(o)];
    for (int k = 0; k < s.nslots[static_cast<std::size_t>(o)]; ++k) {
      Slot& slot = s.slots[static_cast<std::size_t>(o)][static_cast<std::size_t>(k)];
      slot.pos += by;
      slot.column = slot.pos;
    }
  }
  // Only `pos`, where the value is written, changes here; `column` stays for the headings. A value
  // of width 6 in a slot of 10 moves by 2 when centred and by 4 otherwise. This must follow the
  // move to the right edge, which sets `pos` and `column` equal again.
  for (int o = 0; o < s.nout; ++o) {
    for (int k = 0; k < s.nslots[static_cast<std::size_t>(o)]; ++k) {
      Slot& slot = s.slots[static_cast<std::size_t>(o)][static_cast<std::size_t>(k)];
      const int w = EffectiveWidth(table, slot.field);
      if (w >= slot.width) continue;
      slot.pos += Prop(slot.field, kPropMethod) == kPlaceCentred ? (slot.width - w) / 2 : slot.width - w;
    }
  }
  return 0;
}

// Caches, per record field, its output slot and its format.
void FillCells(int table) {
  State& s = S();
  const Table& t = TableAt(table);
  // Clears the cells of the table activated before, which may have had more lines or fields than
  // this one.
  for (auto& line : s.cells) line.fill(Cell{});
  for (int o = 0; o < s.nout; ++o) {
    for (int k = 0; k < s.nslots[static_cast<std::size_t>(o)]; ++k) {
      const int f = s.slots[static_cast<std::size_t>(o)][static_cast<std::size_t>(k)].field;
      for (int l = 1; l <= t.lines; ++l) {
        for (int q = 1; q <= t.nfields[static_cast<std::size_t>(l - 1)]; ++q) {
          // Slots know only their field number, so the record line and sequence are found by
          // searching the table. The cell is then indexed by line and sequence, the numbers that
          // callers pass with a value.
          if (FieldOf(t, l, q) != f) continue;
          Cell& c = s.cells[static_cast<std::size_t>(l - 1)][static_cast<std::size_t>(q - 1)];
          c.outLine = o;
          c.slot = k;
          // Type and method are read from the field itself, while width and format properties may
          // come from the table's default field for that type.
          c.type = Prop(f, kPropType);
          c.width = EffectiveWidth(table, f);
          c.realFormat = PTGFPR(table, f, kPropRealFormat);
          c.decimals = PTGFPR(table, f, kPropDecimals);
          c.exponent = PTGFPR(table, f, kPropExponent);
          c.scale = PTGFPR(table, f, kPropScale);
          c.method = Prop(f, kPropMethod);
        }
      }
    }
  }
}

// `column` counts from 1. Characters that fall outside the buffer are dropped one by one, because
// a heading name longer than its slot can start left of column 1: an 8-character name for an
// integer slot at column 1 with width 4 starts at -3 and loses its first four characters.
void PutAt(std::array<char, kLineBuffer>& line, int column, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int at = column - 1 + static_cast<int>(i);
    if (at >= 0 && at < kLineBuffer) line[static_cast<std::size_t>(at)] = text[i];
  }
}

// Gives 0 for a blank line, so an output line whose fields have no names gets an empty heading.
int TrimmedLength(const std::array<char, kLineBuffer>& line, int limit) {
  int n = std::min(limit, kLineBuffer);
  while (n > 0 && line[static_cast<std::size_t>(n - 1)] == ' ') --n;
  return n;
}

// Builds one heading line per output line and a row of dashes below them. It needs the final slots
// and line ends, so the layout must be complete before it runs.
void ColumnHeadings(int table, bool csv, int width) {
  State& s = S();
  for (auto& line : s.colhead) line.fill(' ');
  int longestName = 0;
  int longestEnd = 0;
  for (int o = 0; o < s.nout; ++o) {
    auto& line = s.colhead[static_cast<std::size_t>(o)];
    for (int k = 0; k < s.nslots[static_cast<std::size_t>(o)]; ++k) {
      const Slot& slot = s.slots[static_cast<std::size_t>(o)][static_cast<std::size_t>(k)];
      const std::string_view name = FieldName(slot.field);
      const int n = static_cast<int>(name.size());
      if (n == 0) continue;
      int column = slot.column;
      // Headings follow the way values stand: for a slot at column 11 with width 8, the name
      // "COUNT" starts at 14 for an integer and ends with the slot at 18, at 12 for a real, and at
      // 11 for text.
      switch (Prop(slot.field, kPropType)) {
        case kTypeInt: column = slot.column + slot.width - n; break;
        case kTypeReal:
        case kTypeDouble: column = slot.column + (slot.width - n) / 2; break;
        default: break;
      }
      PutAt(line, column, name);
    }
    s.colheadLength[static_cast<std::size_t>(o)] = TrimmedLength(line, kLineBuffer);
    longestName = std::max(longestName, s.colheadLength[static_cast<std::size_t>(o)]);
    longestEnd = std::max(longestEnd, s.ends[static_cast<std::size_t>(o)]);
  }
  // The dashes cover the wider of names and data: names reaching 40 over data ending at 72 give 72
  // dashes.
  const int dashes = std::min(std::max(longestName, longestEnd), kLineBuffer);
  // The dashes take the row after the last name line, so `colhead` needs one row more than there
  // are output lines.
  auto& dash = s.colhead[static_cast<std::size_t>(s.nout)];
  std::fill_n(dash.begin(), dashes, '-');
  s.colheadLength[static_cast<std::size_t>(s.nout)] = dashes;
  s.ncolheads = s.nout + 1;
  if (csv) {
    for (int h = 0; h < s.ncolheads; ++h) {
      // The dash row has no slots of its own and takes its separators from the first output line.
      const int o = h < s.nout ? h : 0;
      auto& line = s.colhead[static_cast<std::size_t>(h)];
      const int n = s.nslots[static_cast<std::size_t>(o)];
      for (int k = 0; k < n; ++k) {
        const Slot& slot = s.slots[static_cast<std::size_t>(o)][static_cast<std::size_t>(k)];
        // The separator stands in the column right after the slot: column 19 for a slot at 11 with
        // width 8. The last slot gets a blank instead, which the length set below leaves out.
        PutAt(line, slot.column + slot.width, k + 1 < n ? ";" : " ");
      }
      s.colheadLength[static_cast<std::size_t>(h)] = LastEnd(o);
    }
  }
  // The low-level module takes no heading line wider than the device.
  for (int h = 0; h < s.ncolheads; ++h) {
    int& length = s.colheadLength[static_cast<std::size_t>(h)];
    length = std::clamp(length, 0, width);
  }
  (void)table;
}

// A heading text cut to `limit` characters.
std::string_view Limit(std::string_view text, int limit) {
  // A limit below 0 is raised to 0 first, since converting it to an unsigned size would turn it
  // into a huge one and cut nothing. Trimming comes after the cut, which may itself end in blanks.
  return PaddedTrim(text.substr(0, std::min(text.size(), static_cast<std::size_t>(std::max(limit, 0)))));
}

}  // namespace

// Checks the name and device, chooses the start mark, lays the record out, hands the headings over
// and opens the file last, so a table refused for its layout creates no file.
void PTATAB(std::string_view name, int& table, int& status) {
  State& s = S();
  if (s.defining != 0) {
    status = Code(PrintStatus::kAnotherTableDefining);
    return;
  }
  const std::size_t length = PaddedLength(name);
  if (length < 1 || length > 10) {
    status = Code(PrintStatus::kTableNameLength);
    return;
  }
  const Chars<10> key(name.substr(0, length));
  int found = 0;
  for (int k = 1; k <= s.ntables && found == 0; ++k) {
    if (TableAt(k).name.view() == key.view()) found = k;
  }
  if (found == 0) {
    status = Code(PrintStatus::kNoSuchTableName);
    return;
  }
  // The number is returned even when the device check below refuses the call.
  table = found;
  if (s.selected < 1 || s.selected > s.ndevices) {
    status = Code(PrintStatus::kNoDeviceActivated);
    return;
  }
  s.stopOutput = false;
  // `mark` is 0 for a new page and 1 to continue. Modes 2 and 3 change the stored mode once used:
  // mode 2 gives 0, 1, 1 over three activations, mode 3 gives 1, 0, 0.
  int mark = 0;
  switch (s.startMode) {
    case 0: mark = 0; break;
    case 1: mark = 1; break;
    case 2:
      mark = 0;
      s.startMode = 1;
      break;
    case 3:
      mark = 1;
      s.startMode = 0;
      break;
    default: mark = 0; break;
  }
  // Until here a refused call leaves the active table and device as they were; a refusal further
  // down has already replaced them.
  s.active = found;
  s.activeDevice = s.selected;
  s.pageStarted = mark;
  for (auto& line : s.colhead) line.fill(' ');
  s.nslots.fill(0);
  s.ends.fill(0);
  s.nout = 0;
  s.ncolheads = 0;
  const Table& t = TableAt(found);
  Device& d = DeviceAt(s.selected);
  if (t.width <= d.width) {
    Unwrapped(found);
  } else if ((status = Wrapped(found, d.width)) != 0) {
    return;
  }
  FillCells(found);
  ColumnHeadings(found, d.type == kPrintCsv, d.width);

  // The page must hold the headings with a line to spare, else the
  // low-level module would end the program: sub-heading lines go first,
  // then program heading lines; column headings that do not fit refuse.
  const bool file = IsFileDevice(d);
  const int nheads = std::min(s.ncolheads, kColumnHeadingLines);
  int nmain = file ? std::min(s.nheading, 5) : 0;
  int nsubWanted = file ? std::min(t.nheadings, 5) : 0;
  // Guarantees that the loops below can succeed: three column-heading lines need a page of at
  // least 5, and then 3 + 1 < 5 holds once all other headings are gone. On a page of 12 with 5
  // program, 3 sub-heading and 4 column lines, 5 + 3 + 4 + 1 = 13 is too many, and two sub-heading
  // lines go to reach 11.
  if (nheads + 2 > d.pageLength) {
    status = Code(PrintStatus::kFieldTooWide);
    return;
  }
  while (nmain + nsubWanted + nheads + 1 >= d.pageLength && nsubWanted > 0) --nsubWanted;
  while (nmain + nheads + 1 >= d.pageLength && nmain > 0) --nmain;

  INIUNI(d.unit);
  // Headings of an earlier activation must not count against this page.
  MAIHDG({}, 0, false);
  SUBHDG({}, 0, false);
  TABHDG({}, 0);
  INIPAG(d.pageLength, d.width, 1, false);

  // Heading limits of the low-level module, by heading width.
  const int w = PrintHeadingWidth();
  std::array<std::string_view, 5> lines{};
  if (file) {
    const int count = nmain;
    for (int k = 0; k < count; ++k) {
      // Room is kept beside the text: a heading width of 79 allows 48 characters, 131 allows 81.
      lines[static_cast<std::size_t>(k)] = Limit(s.heading[static_cast<std::size_t>(k)].view(), w == 79 ? 48 : w - 50);
    }
    MAIHDG(lines, count, d.open == 0);
  } else {
    MAIHDG(lines, 0, false);
  }

  // Sub heading: the table's first heading texts.
  auto& texts = s.subHeadingTexts;
  std::array<std::string_view, 5> sub{};
  int nsub = 0;
  if (file) {
    nsub = nsubWanted;
    for (int k = 0; k < nsub; ++k) {
      int read = 0;
      if ((status = ReadText(t.headings[static_cast<std::size_t>(k)], texts[static_cast<std::size_t>(k)], read)) != 0) {
        return;
      }
      const std::string_view text(texts[static_cast<std::size_t>(k)].data(), static_cast<std::size_t>(read));
      sub[static_cast<std::size_t>(k)] = Limit(Limit(text, 132), w == 79 ? 44 : w - 54);
    }
    SUBHDG(sub, nsub, s.startOfPrintout);
    // The mark set by PTBEGN is used up by the first activation on a file; later tables of the
    // same print-out pass false. The screen branch leaves it set.
    s.startOfPrintout = false;
  } else {
    SUBHDG(sub, 0, true);
  }

  std::array<std::string_view, kColumnHeadingLines> heads{};
  for (int h = 0; h < nheads; ++h) {
    heads[static_cast<std::size_t>(h)] =
        std::string_view(s.colhead[static_cast<std::size_t>(h)].data(),
                         static_cast<std::size_t>(s.colheadLength[static_cast<std::size_t>(h)]));
  }
  TABHDG(heads, nheads);

  // A file already open is kept, so several tables go into one file and the banner page is written
  // once.
  if (file && d.open == 0) {
    if ((status = OpenDeviceFile(s.selected)) != 0) return;
  }
  s.abort = false;
  s.pendingStop = false;
  // Values are placed into these lines field by field, so text left from the table before would
  // show between them.
  for (auto& line : s.out) line.fill(' ');
  s.dirty.fill(0);
  status = 0;
}

}  // namespace korvel
