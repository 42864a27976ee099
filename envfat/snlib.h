// The built-in S-N curve libraries that every new model receives in table
// SNC: 144 curves of the common design codes, written by four routines in
// the order ZULIBC, ZULIBS, ZULIBN, ZULIBR. A row is a library curve when
// its SNC.TYP begins "LIBRARY"; its stresses are in N/m^2 and its
// thicknesses in metres.
#pragma once

#include <array>
#include <string_view>

#include "foundation/text/chars.h"

namespace korvel {

// One row as the libraries write it to SNC.
struct SnLibraryRow {
  Chars<16> name;
  Chars<72> text;
  Chars<72> type;
  Chars<20> opt1, opt2;
  std::array<float, 10> par{};  // M0, S0, logN0, logA0, M1, S1, logN1, logA1, M2, logA2
  std::array<float, 3> thi{};   // reference thickness, cut-off thickness, exponent
  float slk = 0.0f;
};

// The stored rows of each library, in writing order.
SnLibraryRow ZuLibraryRowC(int index);  // 0..5
SnLibraryRow ZuLibraryRowS(int index);  // 0..81
SnLibraryRow ZuLibraryRowN(int index);  // 0..2
SnLibraryRow ZuLibraryRowR(int index);  // 0..52

// Write one library into SNC of the current directory (the model's
// common-data directory). STATUS 0 when every curve was written; -1 when a
// curve of the library already exists or a row cannot be created: the
// routine stops there with a message (severity 2), and the rows written
// before stay. SNC.SLK is written only when the table has that field.
void ZULIBC(int& STATUS);
void ZULIBS(int& STATUS);
void ZULIBN(int& STATUS);
void ZULIBR(int& STATUS);

// ZULIBC, ZULIBS, ZULIBN and ZULIBR in turn, STATUS the last one's; into
// an SNC without rows the four are written as one batch of records.
void ZuWriteLibraries(int& STATUS);

}  // namespace korvel
