// The model file's side of FILE TRANSFER for in-process tests: the element
// types the program handles marked in the common data, and the new
// superelement directory 2 with its tables defined, which stays current.
// The caller has made the common data (FrameTest::CommonData) before.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "foundation/text/chars.h"
#include "qb/src/directory.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/store.h"
#include "session/tables.h"

namespace korvel {

// Marks the handled element types under "KORVEL ELEMENTS", opens directory
// 2 on database unit 11 with room for MSDIR words and defines its tables as
// the transfer does.
inline void DefineSuperelementDirectory(int msdir = 64 * 4096) {
  std::array<int32_t, 200> types{};
  for (int32_t t : {20, 21, 24, 25, 26, 28, 30, 31, 32, 33}) types[static_cast<std::size_t>(t - 1)] = t;
  int st = 0;
  HBPUIA("KORVEL ELEMENTS", 200, types, JPUT, st);
  ASSERT_EQ(st, 0);
  Chars<80> text("Superelement directory");
  int mxtab = 96, mxfld = 288;
  QBDIRO(11, 2, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, st);
  ASSERT_EQ(st, 0);
  DEDIDT(st);
  DEDYDT(st);
  KVIUST(st);
  DEDCID(st);
  ASSERT_EQ(st, 0);
}

}  // namespace korvel
