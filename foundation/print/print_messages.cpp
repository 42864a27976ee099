// Texts of the print module's status numbers, the field-property lookup
// with its range check, and the dump of the module's state.
#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/print/pages.h"
#include "foundation/print/print.h"
#include "foundation/print/print_state.h"
#include "foundation/print/print_texts.h"
#include "foundation/utility/files.h"
#include "foundation/utility/units.h"

namespace korvel {

using namespace print;

// Never fails: a number without a text gives a message that names the number. The caller's buffer
// is always filled, with blanks after a short text.
void PTMTXT(int status, std::span<char> text) {
  if (HasText(status)) {
    PadInto(text, kMessageTexts[TextIndex(status)]);
    return;
  }
  // Formatted here, not in the shared message buffer, so that a message
  // being composed by the caller stays intact. The number fills an I9 field.
  char line[64];
  const int n = std::snprintf(line, sizeof line, "MESSAGE OUT OF RANGE, REQUESTED NR = %9d", status);
  std::string_view out(line, static_cast<std::size_t>(n));
  // The label is 37 characters long and the number field 9. A number such as 1234567890 needs 10,
  // so the field is filled with asterisks and the message keeps its 46 characters.
  if (n > 37 + 9) {
    std::fill(line + 37, line + 46, '*');
    out = std::string_view(line, 46);
  }
  PadInto(text, out);
}

// Looks at the field first and then at the table's default field for the same type. With an own
// width of 0, type 2 and defaults[1] = 7, the width of field 7 is returned.
int PTGFPR(int table, int field, int property) {
  const State& s = S();
  if (field < 1 || field > s.nfields) {
    // The dump comes first because ILLUSE ends the program.
    PTDUMP();
    ILLUSE("PTGFPR", "Pointer to ITFLD is out of range", field);
  }
  if (property < 1 || property > kProperties) return 0;
  const int own = Prop(field, property);
  // Zero means not set, so a field cannot override a default with 0. A table number out of range
  // only switches the defaults off and is no error.
  if (own != 0 || table < 1 || table > kTables) return own;
  const int type = Prop(field, kPropType);
  if (type < 1 || type > 4) return 0;
  const int fallback = TableAt(table).defaults[static_cast<std::size_t>(type - 1)];
  // A default field that is missing, or is the field itself, adds nothing. The default is read
  // with Prop and not through this function, so the search goes one step and cannot loop.
  if (fallback < 1 || fallback > s.nfields || fallback == field) return 0;
  return Prop(fallback, property);
}

namespace {

// Formats lines for one unit that it neither opens nor closes; PTDUMP does both around it.
class DumpWriter {
 public:
  explicit DumpWriter(int unit) : unit_(unit) {}
  void Line(const std::string& text) { UnitWriteLine(unit_, text); }
  void Blank() { Line(""); }
  // A label and values of a fixed width, `perLine` to a line after `indent`.
  void Numbers(const std::string& indent, const int* values, int count, int width, int perLine) {
    std::string line = indent;
    for (int k = 0; k < count; ++k) {
      line += Number(values[k], width);
      if ((k + 1) % perLine == 0) {
        Line(line);
        line = indent;
      }
    }
    // Skipped when the last value filled its line, so 40 values give two lines and no empty third.
    // With no values the indent alone is written, which keeps a line in the dump for an empty
    // list.
    if (count == 0 || count % perLine != 0) Line(line);
  }
  // The width is a minimum: a longer number is written in full and moves the rest of the line to
  // the right.
  static std::string Number(int value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%*d", width, value);
    return text;
  }

 private:
  int unit_;
};

}  // namespace

// Reads the state without changing it. It must not call PTGFPR, which calls this function for a
// bad field number and could then call it without end.
void PTDUMP() {
  const State& s = S();
  int ios = 0;
  OPNFIL(s.dumpUnit, "", "PTDUMP", ".DMP", "NEW", "FORMATTED", ios);
  // Without a dump file the function returns silently, so that a caller such as PTGFPR still
  // reaches its own report.
  if (ios != 0) {
    int ignored = 0;
    CLSUNI(s.dumpUnit, ignored);
    return;
  }
  DumpWriter w(s.dumpUnit);
  int usedTexts = 0;
  // Counts slots in use, not slots handed out: with three slots and the middle one free this is 2,
  // while the list at the end still shows all three.
  for (int k = 0; k < s.ntexts; ++k) usedTexts += s.texts[static_cast<std::size_t>(k)].used ? 1 : 0;
  const std::pair<const char*, int> counters[] = {
      {" Number of tables                         :", s.ntables},
      {" Number of defined logical devices        :", s.ndevices},
      {" Table being defined at the moment        :", s.defining},
      {" Number of fields used in field buffer    :", s.nfields},
      {" Number of names used in name buffer      :", s.nnames},
      {" Last table used in common block          :", s.lastFilled},
      {" Number of lines in program heading print :", s.nheading},
      {" Number of lines in text buffer           :", usedTexts},
  };
  w.Blank();
  for (const auto& [label, value] : counters) w.Line(std::string(label) + DumpWriter::Number(value, 8));
  w.Blank();
  w.Line(" The following devices have been defined:");
  for (int k = 1; k <= s.ndevices; ++k) {
    const Device& d = DeviceAt(k);
    w.Line("     Device" + DumpWriter::Number(k, 3) + ":" + DumpWriter::Number(d.open, 4) +
           DumpWriter::Number(d.unit, 4) + DumpWriter::Number(d.type, 4) + DumpWriter::Number(d.width, 4) +
           DumpWriter::Number(d.pageLength, 4));
  }
  w.Blank();
  for (int k = 1; k <= s.ntables; ++k) {
    const Table& t = TableAt(k);
    w.Line(" Table number:" + DumpWriter::Number(k, 4) + " with data:" + DumpWriter::Number(t.mode, 5) +
           DumpWriter::Number(2, 5) + DumpWriter::Number(t.width, 5));
  }
  w.Blank();
  for (int k = 1; k <= s.ntables; ++k) {
    const Table& t = TableAt(k);
    w.Line(" Table number:" + DumpWriter::Number(k, 4) + " with the following table header lines");
    // Prints the numbers of the text slots, not the texts; they match the string numbers listed at
    // the end of the dump.
    w.Numbers(" ", t.headings.data(), t.nheadings, 3, 20);
  }
  w.Blank();
  for (int k = 1; k <= s.ntables; ++k) {
    w.Line(" Table nomenclature:" + DumpWriter::Number(k, 4) + " with the following additional text");
    w.Line(" ");
  }
  w.Blank();
  for (int k = 1; k <= s.ntables; ++k) {
    const Table& t = TableAt(k);
    w.Line(" Table number " + DumpWriter::Number(k, 4) + ", with the following specification:");
    w.Line("     Number of lines in record        :" + DumpWriter::Number(t.lines, 4));
    w.Line("     Pointer to default integer size  :" + DumpWriter::Number(t.defaults[0], 4));
    w.Line("     Pointer to default real size     :" + DumpWriter::Number(t.defaults[1], 4));
    w.Line("     Pointer to default character size:" + DumpWriter::Number(t.defaults[2], 4));
    w.Line("     Number of lines in record        :" + DumpWriter::Number(t.defaults[3], 4));
    w.Line("     Wrap mode for lines (l/r):");
    // One place for the value in front and one per record line, so `lines` must not exceed
    // kRecordLines.
    int values[1 + kRecordLines];
    values[0] = t.defaults[3];
    for (int l = 0; l < t.lines; ++l) values[1 + l] = 2;
    w.Numbers("     ", values, 1 + t.lines, 3, 20);
    w.Line("     Number of defined groups:" + DumpWriter::Number(0, 4));
  }
  w.Blank();
  for (int k = 1; k <= s.ntables; ++k) {
    const Table& t = TableAt(k);
    w.Line(" Table number:" + DumpWriter::Number(k, 4) + ", is defined by" + DumpWriter::Number(t.lines, 4) +
           " lines with fields");
    for (int l = 0; l < t.lines; ++l) {
      w.Line("     Fields:");
      w.Numbers("     ", t.fields[static_cast<std::size_t>(l)].data(), t.nfields[static_cast<std::size_t>(l)], 4, 15);
    }
  }
  w.Blank();
  w.Line(" The following fields have been defined:");
  for (int k = 1; k <= s.nfields; ++k) {
    std::string line = " Fld" + DumpWriter::Number(k, 3) + ":";
    // These are the raw properties without table defaults, so a 0 here may still have a value when
    // read through PTGFPR.
    for (const int p : FieldAt(k).props) line += DumpWriter::Number(p, 3);
    w.Line(line);
  }
  w.Blank();
  w.Line(" The following table names have been specified:");
  for (int k = 1; k <= s.ntables; ++k) w.Line("     " + std::string(TableAt(k).name.view()));
  w.Blank();
  w.Line(" The following fields have been defined:");
  for (int k = 0; k < s.nnames; ++k) w.Line("     " + std::string(s.names[static_cast<std::size_t>(k)].view()));
  w.Blank();
  w.Line(" The following text strings have been specified:");
  // Slots not in use are listed too, so that the string numbers stay equal to the slot numbers
  // that headings and `next` refer to.
  for (int k = 1; k <= s.ntexts; ++k) {
    const TextSlot& t = s.texts[static_cast<std::size_t>(k - 1)];
    w.Line(" String number: " + DumpWriter::Number(k, 5) + " continued on line:" + DumpWriter::Number(t.next, 5));
    std::string text(t.text.view());
    // Pads each text to the full slot length, so all text lines have the same width.
    text.resize(kTextMax, ' ');
    w.Line(" " + text);
  }
  // There is no status to return, so the result of the close is dropped.
  int ignored = 0;
  CLSUNI(s.dumpUnit, ignored);
}

}  // namespace korvel
