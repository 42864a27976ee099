// The curves of the YTX recommended practice Q417 (2010), group
// "LIBRARY-YTXRPQ417-2010": fifteen classes in air, in sea water with
// cathodic protection and with free corrosion, then the high-strength steel,
// pipe umbilical and cast-node curves.
//
// Transcribed value by value from the library's published table; the
// stored parameters are derived from these values by ZuPracticeCurveRow (snlib.cpp).
#include "envfat/snlib_data.h"

#include <array>

// The tables are laid out by hand, a row per entry: the formatter leaves
// them as they are.
// clang-format off

namespace korvel {
namespace {

// name, description, m1, log N_sw, log a1 (MPa), m2, log a2 (MPa),
// thickness (reference, cut-off, exponent)
constexpr std::array<SnPracticeCurve, 53> kCurves{{
    {"YTX2010_B1-AIR", "B1-curve air weld connection", 4.0f, 7.0f, 15.117f, 5.0f, 17.146f, {0.0f, 0.0f, 0.0f}},
    {"YTX2010_B2-AIR", "B2-curve air weld connection", 4.0f, 7.0f, 14.885f, 5.0f, 16.856f, {0.0f, 0.0f, 0.0f}},
    {"YTX2010_C-AIR", "C-curve air weld connection", 3.0f, 7.0f, 12.592f, 5.0f, 16.320f, {0.025f, 0.025f, 0.15f}},
    {"YTX2010_C1-AIR", "C1-curve air weld connection", 3.0f, 7.0f, 12.449f, 5.0f, 16.081f, {0.025f, 0.025f, 0.15f}},
    {"YTX2010_C2-AIR", "C2-curve air weld connection", 3.0f, 7.0f, 12.301f, 5.0f, 15.835f, {0.025f, 0.025f, 0.15f}},
    {"YTX2010_D-AIR", "D-curve air weld connection", 3.0f, 7.0f, 12.164f, 5.0f, 15.606f, {0.025f, 0.025f, 0.2f}},
    {"YTX2010_E-AIR", "E-curve air weld connection", 3.0f, 7.0f, 12.010f, 5.0f, 15.350f, {0.025f, 0.025f, 0.2f}},
    {"YTX2010_F-AIR", "F-curve air weld connection", 3.0f, 7.0f, 11.855f, 5.0f, 15.091f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_F1-AIR", "F1-curve air weld connection", 3.0f, 7.0f, 11.699f, 5.0f, 14.832f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_F3-AIR", "F3-curve air weld connection", 3.0f, 7.0f, 11.546f, 5.0f, 14.576f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_G-AIR", "G-curve air weld connection", 3.0f, 7.0f, 11.398f, 5.0f, 14.330f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_W1-AIR", "W1-curve air weld connection", 3.0f, 7.0f, 11.261f, 5.0f, 14.101f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_W2-AIR", "W2-curve air weld connection", 3.0f, 7.0f, 11.107f, 5.0f, 13.845f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_W3-AIR", "W3-curve air weld connection", 3.0f, 7.0f, 10.970f, 5.0f, 13.617f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_T-AIR", "T-curve air tubular joint", 3.0f, 7.0f, 12.164f, 5.0f, 15.606f, {0.032f, 0.032f, 0.25f}},
    {"YTX2010_B1-SEACP", "B1-curve sea cathodic protection", 4.0f, 6.0f, 14.917f, 5.0f, 17.146f, {0.0f, 0.0f, 0.0f}},
    {"YTX2010_B2-SEACP", "B2-curve sea cathodic protection", 4.0f, 6.0f, 14.685f, 5.0f, 16.856f, {0.0f, 0.0f, 0.0f}},
    {"YTX2010_C-SEACP", "C-curve sea cathodic protection", 3.0f, 6.0f, 12.192f, 5.0f, 16.320f, {0.025f, 0.025f, 0.15f}},
    {"YTX2010_C1-SEACP", "C1-curve sea cathodic protection", 3.0f, 6.0f, 12.049f, 5.0f, 16.081f, {0.025f, 0.025f, 0.15f}},
    {"YTX2010_C2-SEACP", "C2-curve sea cathodic protection", 3.0f, 6.0f, 11.901f, 5.0f, 15.835f, {0.025f, 0.025f, 0.15f}},
    {"YTX2010_D-SEACP", "D-curve sea cathodic protection", 3.0f, 6.0f, 11.764f, 5.0f, 15.606f, {0.025f, 0.025f, 0.2f}},
    {"YTX2010_E-SEACP", "E-curve sea cathodic protection", 3.0f, 6.0f, 11.610f, 5.0f, 15.350f, {0.025f, 0.025f, 0.2f}},
    {"YTX2010_F-SEACP", "F-curve sea cathodic protection", 3.0f, 6.0f, 11.455f, 5.0f, 15.091f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_F1-SEACP", "F1-curve sea cathodic protection", 3.0f, 6.0f, 11.299f, 5.0f, 14.832f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_F3-SEACP", "F3-curve sea cathodic protection", 3.0f, 6.0f, 11.146f, 5.0f, 14.576f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_G-SEACP", "G-curve sea cathodic protection", 3.0f, 6.0f, 10.998f, 5.0f, 14.330f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_W1-SEACP", "W1-curve sea cathodic protection", 3.0f, 6.0f, 10.861f, 5.0f, 14.101f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_W2-SEACP", "W2-curve sea cathodic protection", 3.0f, 6.0f, 10.707f, 5.0f, 13.845f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_W3-SEACP", "W3-curve sea cathodic protection", 3.0f, 6.0f, 10.570f, 5.0f, 13.617f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_T-SEACP", "T-curve sea cathodic protection", 3.0f, 6.0f, 11.764f, 5.0f, 15.606f, {0.032f, 0.032f, 0.25f}},
    {"YTX2010_B1-SEAFC", "B1-curve sea free corrosion", 3.0f, 7.0f, 12.436f, 3.0f, 12.436f, {0.0f, 0.0f, 0.0f}},
    {"YTX2010_B2-SEAFC", "B2-curve sea free corrosion", 3.0f, 7.0f, 12.262f, 3.0f, 12.262f, {0.0f, 0.0f, 0.0f}},
    {"YTX2010_C-SEAFC", "C-curve sea free corrosion", 3.0f, 7.0f, 12.115f, 3.0f, 12.115f, {0.025f, 0.025f, 0.15f}},
    {"YTX2010_C1-SEAFC", "C1-curve sea free corrosion", 3.0f, 7.0f, 11.972f, 3.0f, 11.972f, {0.025f, 0.025f, 0.15f}},
    {"YTX2010_C2-SEAFC", "C2-curve sea free corrosion", 3.0f, 7.0f, 11.824f, 3.0f, 11.824f, {0.025f, 0.025f, 0.15f}},
    {"YTX2010_D-SEAFC", "D-curve sea free corrosion", 3.0f, 7.0f, 11.687f, 3.0f, 11.687f, {0.025f, 0.025f, 0.2f}},
    {"YTX2010_E-SEAFC", "E-curve sea free corrosion", 3.0f, 7.0f, 11.533f, 3.0f, 11.533f, {0.025f, 0.025f, 0.2f}},
    {"YTX2010_F-SEAFC", "F-curve sea free corrosion", 3.0f, 7.0f, 11.378f, 3.0f, 11.378f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_F1-SEAFC", "F1-curve sea free corrosion", 3.0f, 7.0f, 11.222f, 3.0f, 11.222f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_F3-SEAFC", "F3-curve sea free corrosion", 3.0f, 7.0f, 11.068f, 3.0f, 11.068f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_G-SEAFC", "G-curve sea free corrosion", 3.0f, 7.0f, 10.921f, 3.0f, 10.921f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_W1-SEAFC", "W1-curve sea free corrosion", 3.0f, 7.0f, 10.784f, 3.0f, 10.784f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_W2-SEAFC", "W2-curve sea free corrosion", 3.0f, 7.0f, 10.630f, 3.0f, 10.630f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_W3-SEAFC", "W3-curve sea free corrosion", 3.0f, 7.0f, 10.493f, 3.0f, 10.493f, {0.025f, 0.025f, 0.25f}},
    {"YTX2010_T-SEAFC", "T-curve sea free corrosion", 3.0f, 7.0f, 11.687f, 3.0f, 11.687f, {0.032f, 0.032f, 0.25f}},
    {"YTX2010_HS-BMAIR", "HS-curve Base Material Air HS steel", 4.7f, 6.30103f, 17.446f, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
    {"YTX2010_HS-BMVAM", "BM HS steel. Variable Ampl. > 235MPa", 4.7f, 7.0f, 17.770f, 4.7f, 17.770f, {0.0f, 0.0f, 0.0f}},
    {"YTX2010_HS-SEACP", "HS-curve Base Mater. HS steel Sea CP", 4.7f, 7.0f, 17.446f, 4.7f, 17.446f, {0.0f, 0.0f, 0.0f}},
    {"YTX2010_UM-TC", "Pipe umbilicals thickness correction", 4.0f, 7.0f, 15.301f, 5.0f, 17.376f, {0.001f, 0.001f, 0.25f}},
    {"YTX2010_UM-BM", "Pipe umbilicals base material", 4.0f, 7.0f, 15.301f, 5.0f, 17.376f, {0.0f, 0.0f, 0.0f}},
    {"YTX2010_CN-AIR", "C-curve cast nodes air", 3.0f, 7.0f, 12.592f, 5.0f, 16.320f, {0.038f, 0.038f, 0.15f}},
    {"YTX2010_CN-SEACP", "C-curve cast nodes sea cath. protect", 3.0f, 6.0f, 12.192f, 5.0f, 16.320f, {0.038f, 0.038f, 0.15f}},
    {"YTX2010_CN-SEAFC", "C-curve cast node sea free corrosion", 3.0f, 7.0f, 12.115f, 3.0f, 12.115f, {0.038f, 0.038f, 0.15f}},
}};

}  // namespace

std::span<const SnPracticeCurve> SnLibraryR() { return kCurves; }

}  // namespace korvel
// clang-format on
