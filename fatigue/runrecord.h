// The RUN record of a fatigue run: its identification and settings, the
// element-family summary and element list, and the address lists.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "foundation/text/chars.h"

namespace korvel {

// The identification of a run as KVRREC writes and reads it.
struct RunIdentification {
  Chars<8> name;  // right-adjusted
  Chars<72> text;
  Chars<12> chkpos;  // check points; the record keeps the first 8
  Chars<16> code, ctype, lset;
  float strmin = 0;
  Chars<20> method;
  std::array<Chars<20>, 5> wspec;  // the record keeps the first four
  float dlife = 0;
  Chars<72> crsys;
  float faillv = 0;
};

// "PUT" creates a new RUN record from RUN (the record's address becomes the
// current run), builds its element-family summary and element list
// (KVRMEM) and saves the run areas into it. Any other MODE reads the run
// named RUN.name: its identification into RUN, the element-family part of
// its saved run areas, its element or hot-spot counts; it becomes the
// current run. A name not in RUN leaves RUN unchanged and the current run
// address -1. The session index of the program is not changed by a read.
// Works in directory 2 and selects the caller's directory again.
void KVRREC(std::string_view MODE, RunIdentification& RUN);

// The element-family summary of the current element selection into the
// run areas and the record addresses of the run's elements, grouped by
// family, appended to RUN.MEM of the current run in blocks of 5000.
// STATUS 0.
void KVRMEM(int& STATUS);

// Appends the N addresses of LIST to RUN.RES, RUN.MEM, RUN.HOT or RUN.LCS
// (KIND "RES", "MEM", "HOT", "LCS") of RUN record IAREC; any other KIND
// does nothing.
void KVRLST(std::string_view KIND, int IAREC, std::span<const int32_t> LIST, int N);

// The ten element families: element type, name and viewer-file node order.
struct ElementFamily {
  int type;
  const char* name;
  std::array<int, 20> nodeOrder;
};
std::span<const ElementFamily> ElementFamilies();

}  // namespace korvel
