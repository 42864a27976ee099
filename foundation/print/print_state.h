// Internal state of the table print module, shared by its source files.
//
// All stores are fixed arrays allocated once (5 devices, 5 tables, 200
// fields, 220 names, 600 text pieces); nothing is allocated per call. Slot and
// field numbers are 1-based as the callers see them; the arrays are indexed
// with number - 1 through the accessors below.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/text/chars.h"

namespace korvel::print {

inline constexpr int kDevices = 5;
inline constexpr int kTables = 5;
inline constexpr int kFields = 200;
inline constexpr int kNames = 220;
inline constexpr int kTexts = 600;
inline constexpr int kTextPiece = 131;
inline constexpr int kTextMax = 1310;  // longest text, and the widest device
inline constexpr int kRecordLines = 8;
inline constexpr int kLineFields = 36;
inline constexpr int kHeadingTexts = 10;
inline constexpr int kOutputLines = 14;
inline constexpr int kColumnHeadingLines = 15;
inline constexpr int kColumnHeadingBuffers = 19;
inline constexpr int kProperties = 23;
inline constexpr int kMaxWidth = kTextMax;
// Output and column-heading buffers hold the widest device line, a
// separator column after it, and room for a field name placed by its slot
// past the last column.
inline constexpr int kLineBuffer = kMaxWidth + 64;

// Field property numbers.
enum Property : int {
  kPropName = 1,
  kPropText = 2,
  kPropType = 3,
  kPropWidth = 4,
  kPropRealFormat = 5,
  kPropDecimals = 6,
  kPropExponent = 7,
  kPropColumn = 8,
  kPropScale = 17,
  kPropMethod = 19,
  kPropRefSeq = 20,
  kPropRefLine = 21,
};

// Field types and real formats.
inline constexpr int kTypeInt = 1;
inline constexpr int kTypeReal = 2;
inline constexpr int kTypeChar = 3;
inline constexpr int kTypeDouble = 4;
inline constexpr int kFormatF = 1;
inline constexpr int kFormatE = 2;

struct Device {
  Chars<10> name;
  int unit = 0;
  int type = 0;
  int width = 0;
  int pageLength = 0;
  int open = 0;
  // The last open of the device's file failed (its system error number,
  // -1 when unknown); 0 while it did not or the file was named again.
  int openError = 0;
  Chars<80> prefix;
  Chars<80> file;
  Chars<4> extension;
};

struct Table {
  Chars<10> name;  // blank: free slot
  int mode = 0;
  int lines = 0;
  std::array<int, kRecordLines> nfields{};
  std::array<std::array<int, kLineFields>, kRecordLines> fields{};
  std::array<int, 4> defaults{};  // integer, real, character, double
  int width = 0;
  int nheadings = 0;
  std::array<int, kHeadingTexts> headings{};
  bool pageHeading = true;
};

struct Field {
  std::array<int, kProperties> props{};  // props[0] == -1: free slot
};

struct TextSlot {
  Chars<kTextPiece> text;
  int next = 0;
  bool used = false;  // a piece of blanks only is still in use
};

struct Slot {
  int field = 0;  // field slot number
  int pos = 0;    // column where the value (or text) goes
  int width = 0;  // slot width
  // Where the slot's column starts: `pos` before a wrapped layout moved it
  // to the value inside a wider column. Names and CSV separators go by the
  // column, so that neither runs into the next column.
  int column = 0;
};

// Where a record field lands in the output layout, and how it is formatted.
struct Cell {
  int outLine = -1;  // 0-based output line; -1 not in the layout
  int slot = -1;
  int type = 0;
  int width = 0;
  int realFormat = 0;
  int decimals = 0;
  int exponent = 0;
  int scale = 0;
  int method = 0;
};

// The character buffers below have no initializers of their own: State{}
// (the reset) zeroes them, and the state is first built on zeroed storage,
// so that their pages are not written before a table is printed.
struct State {
  static constexpr bool kUsedAtExit = true;  // large; made once, never destroyed
  // ---- configuration ----
  int dumpUnit = 0;
  std::array<Device, kDevices> devices{};
  int ndevices = 0;
  int selected = 0;
  Chars<8> systemName;
  Chars<9> programName;
  Chars<256> title;
  Chars<8> version;
  Chars<8> text4;
  Chars<131> text5;
  Chars<11> date;
  std::array<Chars<60>, 6> heading{};
  int nheading = 0;
  bool startOfPrintout = false;
  int startMode = 0;

  // ---- definitions ----
  std::array<Table, kTables> tables{};
  int ntables = 0;
  int lastFilled = 0;
  int defining = 0;  // table under definition, 0 none
  bool recordDefining = false;
  std::array<Field, kFields> fields{};
  int nfields = 0;
  std::array<Chars<60>, kNames> names{};
  int nnames = 0;
  // Slots 1 .. ntexts (at most kTexts): grown as texts are stored, so that
  // the start does not fill kTexts slots with blanks that it never uses.
  std::vector<TextSlot> texts;
  int ntexts = 0;

  // ---- active table and its output layout ----
  int active = 0;  // table number, 0 none
  int activeDevice = 0;
  int pageStarted = 0;
  int nout = 0;
  std::array<int, kOutputLines> nslots{};
  std::array<int, kOutputLines> ends{};
  std::array<std::array<Slot, kLineFields>, kOutputLines> slots{};
  std::array<std::array<Cell, kLineFields>, kRecordLines> cells{};
  std::array<std::array<char, kLineBuffer>, kOutputLines> out;
  std::array<int, kOutputLines> dirty{};  // columns written since the last blanking
  int ncolheads = 0;
  std::array<std::array<char, kLineBuffer>, kColumnHeadingBuffers> colhead;
  std::array<int, kColumnHeadingBuffers> colheadLength{};
  // Texts read back from the text store while a heading or an explanation
  // is written.
  std::array<std::array<char, kTextMax>, 5> subHeadingTexts;
  std::array<char, kTextMax> explanationText;

  // ---- print flags ----
  bool stopOutput = false;
  bool abort = false;
  bool pendingStop = false;
};

State& S();

inline Device& DeviceAt(int number) { return S().devices[static_cast<std::size_t>(number - 1)]; }
inline Table& TableAt(int number) { return S().tables[static_cast<std::size_t>(number - 1)]; }
inline Field& FieldAt(int number) { return S().fields[static_cast<std::size_t>(number - 1)]; }
inline int& Prop(int field, int property) { return FieldAt(field).props[static_cast<std::size_t>(property - 1)]; }
// Field number of sequential number `seq` on record line `line` (1-based).
inline int FieldOf(const Table& t, int line, int seq) {
  return t.fields[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(seq - 1)];
}

// Text store: stores `text` (already checked, 1 to 1310 characters) in
// pieces of 131; returns the first slot or 0 when the store is full.
int StoreText(std::string_view text);
// Reads a chain back into `out` (capacity kTextMax); status 0, 96 bad chain
// start, 97 longer than the buffer. `length` receives the characters read.
int ReadText(int first, std::span<char> out, int& length);
// Blanks and frees a chain.
void FreeText(int first);

// Deletes table `number` as PTDTAB does.
void DeleteTable(int number);

// Column width of a field: the larger of its effective width and its name's
// length without trailing blanks.
int ColumnWidth(int table, int field);
int EffectiveWidth(int table, int field);
int NameLength(int field);
std::string_view FieldName(int field);

// Writes one line on the active device (screen sink or print unit).
void WriteDeviceLine(std::string_view text);

// Opens the print file of a file or CSV device and writes its banner page;
// 0 or 120.
int OpenDeviceFile(int device);

inline bool IsFileDevice(const Device& d) { return d.type == 0 || d.type == 2; }

}  // namespace korvel::print
