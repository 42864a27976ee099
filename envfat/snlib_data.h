// The built-in S-N curve libraries as published: one table per library, in
// the form in which its code gives the curves (single precision, values
// exactly as published). snlib.cpp turns each row into the stored SNC row.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// A curve given by its two segments in MPa, log N = log a - m log S, that
// switch at log N = 7 (libraries ZULIBC and ZULIBN). Tail flag 1: the
// second segment repeats the first ("Aligned with first"); 2: it has a
// slope of its own ("Arbitrary tail").
struct SnSwitchCurve {
  std::string_view name;
  std::string_view text;
  float m1, loga1, m2, loga2;
  int tail;
};

// A curve given by the end point of its first segment and a point of its
// second, stresses in N/m^2 (library ZULIBS). m2 = 0: one segment; S_2 and
// log N_2 both 0: the second segment repeats the first.
struct SnPointCurve {
  std::string_view name;
  std::string_view group;  // the SNC.TYP word
  std::string_view text;
  float m1, ssw, lognsw, m2, s2, logn2;
  float thi[3];  // reference thickness, cut-off thickness (m), exponent
  float slk;     // standard deviation of log(K0)
};

// A curve given by its segments in MPa with the cycles where the first
// ends (library ZULIBR). m2 = 0: one segment.
struct SnPracticeCurve {
  std::string_view name;
  std::string_view text;
  float m1, lognsw, loga1, m2, loga2;
  float thi[3];
};

std::span<const SnSwitchCurve> SnLibraryC();    // 6 curves
std::span<const SnPointCurve> SnLibraryS();     // 82 curves
std::span<const SnSwitchCurve> SnLibraryN();    // 3 curves
std::span<const SnPracticeCurve> SnLibraryR();  // 53 curves

}  // namespace korvel
