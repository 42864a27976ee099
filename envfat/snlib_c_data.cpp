// The older YTX C-curves (group "LIBRARY-YTXOLD"): the switch point of every
// curve is log N = 7.
//
// Transcribed value by value from the library's published table; the
// stored parameters are derived from these values by ZuSwitchCurveRow (snlib.cpp).
#include "envfat/snlib_data.h"

#include <array>

// The tables are laid out by hand, a row per entry: the formatter leaves
// them as they are.
// clang-format off

namespace korvel {
namespace {

// name, description, m1, log a1 (MPa), m2, log a2 (MPa), tail flag
constexpr std::array<SnSwitchCurve, 6> kCurves{{
    {"YTXC-I", "YTXC I-curve welded joint air or CP", 3.0f, 12.65f, 5.0f, 16.42f, 2},
    {"YTXC-Ib", "YTXC Ib-curve welded joint air or CP", 3.0f, 12.76f, 3.0f, 12.76f, 1},
    {"YTXC-II", "YTXC II-curve base material corrosive envir.", 3.0f, 12.38f, 3.0f, 12.38f, 1},
    {"YTXC-III", "YTXC III-curve base material air or CP", 3.0f, 12.89f, 5.0f, 16.81f, 2},
    {"YTXCIIIb", "YTXC IIIb-curve base material air or CP", 3.0f, 13.0f, 3.0f, 13.0f, 1},
    {"YTXC-IV", "YTXC IV-curve base material corrosive envir.", 3.0f, 12.62f, 3.0f, 12.62f, 1},
}};

}  // namespace

std::span<const SnSwitchCurve> SnLibraryC() { return kCurves; }

}  // namespace korvel
// clang-format on
