// The curves of the YTX classification note 61.4 (2010), group
// "LIBRARY-YTXCN61.4-2010"; switch point log N = 7.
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
constexpr std::array<SnSwitchCurve, 3> kCurves{{
    {"YTX2010_YTXC-I", "Welded joint air/cathodic protected", 3.0f, 12.164f, 5.0f, 15.606f, 2},
    {"YTX2010_YTXC-III", "Base material air/cathodic protected", 4.0f, 15.117f, 5.0f, 17.146f, 2},
    {"YTX2010_YTXC-IV", "Base material corrosive environment", 3.0f, 12.436f, 3.0f, 12.436f, 1},
}};

}  // namespace

std::span<const SnSwitchCurve> SnLibraryN() { return kCurves; }

}  // namespace korvel
// clang-format on
