#include "foundation/utility/options_table.h"

namespace korvel {

namespace {

using K = std::string_view;

constexpr std::array<K, 2> kHeader = {"NONE", "SHORT"};
constexpr std::array<K, 3> kStatus = {"OLD", "NEW", "UNKNOWN"};
constexpr std::array<K, 4> kInterface = {"LINE", "WINDOWS", "PICK", "COMMAND"};
constexpr std::array<K, 20> kDisplayDevice = {
    "3279",     "APOLLO",    "CDC-721",     "DUMMY",           "EGA",           "SVGA-600x800",    "SVGA-1024x768",
    "TDV-2200", "TPAZ-MONO", "TPAZ-COLOUR", "TX4014-15-16-54", "TX4105",        "TX4107-09-13-15", "VT125",
    "VT240",    "VT340",     "VGA",         "WESTWARD-3219",   "WESTWARD-3220", "X-WINDOW"};
constexpr std::array<K, 2> kOnOff = {"ON", "OFF"};
constexpr std::array<K, 3> kPlotColour = {"ON", "OFF", "GREYSCALE"};
constexpr std::array<K, 8> kPlotFormat = {"CGM-BINARY", "HPGL-2",     "HPGL-7470",     "HPGL-7550",
                                          "LN03-PLUS",  "POSTSCRIPT", "VANTO-NEUTRAL", "WINDOWS-PRINTER"};
constexpr std::array<K, 6> kPageSize = {"A0", "A1", "A2", "A3", "A4", "A5"};
constexpr std::array<K, 2> kOrientation = {"PORTRAIT", "LANDSCAPE"};
constexpr std::array<K, 3> kArgInfo = {"NONE", "ERROR", "ALL"};
constexpr std::array<K, 2> kFormFeed = {"ASCII", "FORTRAN"};

constexpr std::span<const K> kNone;

constexpr int S = kOptionSwitch, W = kOptionKeyword, F = kOptionFile, T = kOptionText, I = kOptionInteger,
              R = kOptionReal;

constexpr std::array<OptionDef, kOptionCount> kOptions = {{
    {"EXECUTABLE", false, F, kNone},
    {"HEADER", true, W, kHeader},
    {"PREFIX", false, F, kNone},
    {"NAME", false, F, kNone},
    {"STATUS", false, W, kStatus},
    {"ARGFILE", true, F, kNone},
    {"INTERFACE", false, W, kInterface},
    {"COMPANY-NAME", true, T, kNone},
    {"DISPLAY-DEVICE", false, W, kDisplayDevice},
    {"DISPLAY-COLOUR", false, W, kOnOff},
    {"PLOT-COLOUR", false, W, kPlotColour},
    {"PLOT-FORMAT", false, W, kPlotFormat},
    {"PLOT-PAGE-SIZE", false, W, kPageSize},
    {"PLOT-ORIENTATION", false, W, kOrientation},
    {"READ-SUPERELEMENT", true, I, kNone},
    {"WRITE-SUPERELEMENT", true, I, kNone},
    {"COMMAND-FILE", true, F, kNone},
    {"FORCED-EXIT", true, S, kNone},
    {"MENUFILE", true, F, kNone},
    {"HELPFILE", true, F, kNone},
    {"ARGINFO", true, W, kArgInfo},
    {"STRUCTURE-TYPE", false, T, kNone},
    {"EYEDIR-X", false, R, kNone},
    {"EYEDIR-Y", false, R, kNone},
    {"EYEDIR-Z", false, R, kNone},
    {"PROGRAM", true, T, kNone},
    {"VERSION", true, T, kNone},
    {"MODE", true, T, kNone},
    {"PARENT-NETADDR", false, I, kNone},
    {"PARENT-NODE", false, T, kNone},
    {"NETDEBUG", true, S, kNone},
    {"WINDOW-SIZE", false, I, kNone},
    {"PRINT-FORMFEED", false, W, kFormFeed},
    {"INPUT-FILE", true, F, kNone},
}};

constexpr int CountNegatable() {
  int n = 0;
  for (const OptionDef& o : kOptions) n += o.negatable ? 1 : 0;
  return n;
}
static_assert(CountNegatable() == 15, "the table has 15 negatable options");

}  // namespace

std::span<const OptionDef> OptionTable() { return kOptions; }

int OptionIndex(std::string_view name) {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    if (kOptions[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace korvel
