// Small helpers the environment library's print tables share.
#pragma once

#include <string>
#include <string_view>

#include "foundation/print/print.h"
#include "foundation/text/padded.h"

namespace korvel::envprint {

// Starts a print-out and begins the table NAME (columns layout), after
// deleting a table of that name an earlier print left.
inline int FreshTable(std::string_view NAME, int& st) {
  PTBEGN();
  int table = 0;
  bool exists = false;
  PTBTAB(NAME, 3, table, exists, st);
  while (exists) {
    PTDTAB(NAME, st);
    PTBTAB(NAME, 3, table, exists, st);
  }
  return table;
}

// One field of record line 1.
inline void Field(int table, int seq, std::string_view name, std::string_view text, std::string_view format, int width,
                  int decimals, int& st) {
  PTDFLD(table, 1, seq, name, text, format, st);
  PTFWID(table, 1, seq, width, decimals, st);
}

// Ends record and table and activates the table.
inline void Activate(std::string_view NAME, int& table, int& st) {
  PTEREC(table, st);
  PTETAB(table, st);
  PTATAB(NAME, table, st);
}

// A free line; true when the user stopped the print-out.
inline bool Line(int table, std::string_view text) {
  int st = 0;
  PTWLIN(table, text, st);
  return PTABRT();
}

// Page control with column headings reprinted; true on a user stop.
inline bool PageControl(int table) {
  int mode = 2, st = 0;
  PTNPAG(table, mode, st);
  return PTABRT();
}

// Writes the record; true on a user stop.
inline bool Row(int table) {
  int st = 0;
  PTPEND(table, st);
  return PTABRT();
}

inline std::string Trimmed(std::string_view text) { return std::string(PaddedTrim(text)); }

// TEXT padded with blanks (or cut) to WIDTH characters.
inline std::string Padded(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

// VALUE in the "Pretty" form with NDIG significant digits, left-justified.
inline std::string Pretty(float value, int ndig) {
  char buf[32];
  int lout = 0;
  RTOCHR(value, "Left", "Pretty", ndig, std::span<char>(buf, sizeof buf), 16, lout);
  return Trimmed(std::string_view(buf, static_cast<std::size_t>(std::max(lout, 0))));
}

// VALUE through a format text such as "(F7.3)", right-justified in WIDTH.
inline std::string Formatted(float value, std::string_view form, int width) {
  char buf[32];
  int lout = 0;
  RTOCHR(value, "R", form, 0, std::span<char>(buf, sizeof buf), width, lout);
  return std::string(buf, static_cast<std::size_t>(width));
}

// TEXT placed so that it starts in column COLUMN (1-based) of LINE.
inline void PutAt(std::string& line, std::size_t column, std::string_view text) {
  if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
  line.replace(column - 1, text.size(), text);
}

}  // namespace korvel::envprint
