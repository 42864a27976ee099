// The steps the module's print tables share: defining a table anew, its
// fields, activation, free lines and the test for a user's stop.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/print/pages.h"
#include "foundation/print/print.h"

namespace korvel::rsprint {

// Starts the print-out and defines table NAME with its heading lines; an
// old definition of that name is deleted first. Returns the table.
inline int Begin(std::string_view name, std::initializer_list<std::string_view> headings) {
  int st = 0, table = 0;
  bool exists = false;
  PTBEGN();
  PTBTAB(name, 3, table, exists, st);
  while (exists) {
    PTDTAB(name, st);
    PTBTAB(name, 3, table, exists, st);
  }
  for (std::string_view h : headings) PTTHDR(table, h, st);
  PTBREC(table, st);
  return table;
}

// A field on line 1; WIDTH 0 leaves the print module's width.
inline void Field(int table, int seq, std::string_view name, std::string_view text, std::string_view code, int width,
                  int decimals) {
  int st = 0;
  PTDFLD(table, 1, seq, name, text, code, st);
  if (width > 0) PTFWID(table, 1, seq, width, decimals, st);
}

// Ends the record and the table and activates it.
inline void Activate(std::string_view name, int& table) {
  int st = 0;
  PTEREC(table, st);
  PTETAB(table, st);
  PTATAB(name, table, st);
}

inline void Line(int table, std::string_view text) {
  int st = 0;
  PTWLIN(table, text.empty() ? std::string_view(" ") : text, st);
}

inline void PageControl(int table) {
  int st = 0, mode = 2;
  PTNPAG(table, mode, st);
}

// The low-level page headings set to no lines.
inline void NoPageHeadings() {
  const std::array<std::string_view, 1> blank{" "};
  MAIHDG(blank, 0, false);
  SUBHDG(blank, 0, false);
  TABHDG(blank, 0);
}

inline void Delete(std::string_view name) {
  int st = 0;
  PTDTAB(name, st);
}

// True when the user stopped the output.
inline bool Stopped() { return PTABRT(); }

}  // namespace korvel::rsprint
