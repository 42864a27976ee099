// The definitions of the environment library's tables: one row per field,
// in the order the fields are defined. Texts are stored with the schema and
// compared when a directory is opened again, so they must never change.
//
// FUN, FWD, SNC and WST are the module's own tables. DWC and DWF hold the
// directional wave spectra of the response-statistics module (a control row
// per spectrum with its direction list and the addresses of one data row
// per direction), DWD the deterministic and time-history wave directions
// that FILE TRANSFER writes and the individual-wave ASSIGN changes, EQD the
// earthquake spectrum and damping of each global direction.
#include "envfat/tables.h"

#include <array>

#include "qb/src/jcon.h"

namespace korvel {
namespace {

constexpr int N = JNONE;

constexpr std::array<EnvFieldDef, 7> kFun{{
    {"FUN.NAM", JCKEY, 8, N, "Function name (JCKEY)"},
    {"FUN.TXT", JCAFF, 72, 3, "Function text (JCAFF)"},
    {"FUN.TYP", JCVAF, 16, N, "Function type (JCVAF)"},
    {"FUN.SCL", JIARF, N, 2, "Axes scale (JIARF)"},
    {"FUN.PAR", JRARV, N, N, "Function parameters (JRARV)"},
    {"FUN.FRQ", JRARD, N, N, "Function abscissa values (JRARD)"},
    {"FUN.AMP", JRARD, N, N, "Function ordinate values (JRARD)"},
}};

constexpr std::array<EnvFieldDef, 7> kFwd{{
    {"FWD.DIR", JIKEY, N, N, "Frequency wave direction (JIKEY)"},
    {"FWD.TXT", JCVAF, 72, N, "Frequency wave direction text (JCVAF)"},
    {"FWD.ANG", JRVAR, N, N, "Frequency wave direction angle (JRVAR)"},
    {"FWD.PRB", JRVAR, N, N, "Frequency wave direction probability (JRVAR)"},
    {"FWD.STA", JCVAF, 8, N, "Wave statistics (JCVAF)"},
    {"FWD.OMG", JRARV, N, N, "List of angular frequencies (JRARV)"},
    {"FWD.RES", JIARV, N, N, "List of result cases (JIARV)"},
}};

constexpr std::array<EnvFieldDef, 8> kSnc{{
    {"SNC.NAM", JCKEY, 16, N, "S-N curve name (JCKEY)"},
    {"SNC.TXT", JCVAF, 72, N, "S-N curve text (JCVAF)"},
    {"SNC.TYP", JCVAF, 72, N, "S-N curve type (JCVAF)"},
    {"SNC.OPT", JCAFF, 72, 2, "S-N curve options (JCAFF)"},
    {"SNC.PAR", JRARF, N, 10, "S-N curve parameters (JRARF)"},
    {"SNC.THI", JRARF, N, 3, "S-N thickness correction parameters (JRARF)"},
    {"SNC.UTS", JIVAR, N, N, "S-N curve units index (JIVAR)"},
    {"SNC.SLK", JRVAR, N, N, "Standard deviation of log(K0) (JRVAR)"},
}};

constexpr std::array<EnvFieldDef, 11> kWst{{
    {"WST.NAM", JCKEY, 8, N, "Wave statistics name (JCKEY)"},
    {"WST.TXT", JCVAF, 72, N, "Wave statistics text (JCVAF)"},
    {"WST.TYP", JCVAF, 72, N, "Wave statistics type (JCVAF)"},
    {"WST.PAR", JRARV, N, N, "Wave statistics parameters (JRARV)"},
    {"WST.HSI", JRARD, N, N, "Hs value (JRARD)"},
    {"WST.TZI", JRARD, N, N, "Tz value (JRARD)"},
    {"WST.PRB", JRARD, N, N, "Probability of occurence of ith seastate (JRARD)"},
    {"WST.SPC", JCARD, N, N, "Spectrum shape of ith seastate (JCARD)"},
    {"WST.SPR", JCARD, N, N, "Spreading function of ith seastate (JCARD)"},
    {"WST.ASP", JCVAF, 72, N, "Spectrum of all parameter scatter (JCVAF)"},
    {"WST.INP", JCVAF, 72, N, "Input type of scatter (JCVAF)"},
}};

// Control row of a directional spectrum: its parameters vary in number as
// FUN.PAR does; DIR and WFD grow by one entry per direction stored.
constexpr std::array<EnvFieldDef, 7> kDwc{{
    {"DWC.NAM", JCKEY, 8, N, "Directional spectrum name (JCKEY)"},
    {"DWC.TYP", JCVAF, 16, N, "Directional spectrum type (JCVAF)"},
    {"DWC.TXT", JCAFF, 72, 3, "Directional spectrum text (JCAFF)"},
    {"DWC.SCL", JIARF, N, 2, "Axes scale (JIARF)"},
    {"DWC.PAR", JRARV, N, N, "Directional spectrum parameters (JRARV)"},
    {"DWC.DIR", JRARD, N, N, "Wave directions in radians (JRARD)"},
    {"DWC.WFD", JIARD, N, N, "Record addresses of direction data rows (JIARD)"},
}};

constexpr std::array<EnvFieldDef, 2> kDwf{{
    {"DWF.FRQ", JRARD, N, N, "Angular frequencies of direction (JRARD)"},
    {"DWF.DNS", JRARD, N, N, "Spectral densities of direction (JRARD)"},
}};

// One row per direction; RES has one entry per load case, the five height
// arrays (HGT, PER, OCC, NST, DAF) one per wave height; TIM holds start
// time, end time, time step, number of time cases, series identification
// and direction number.
constexpr std::array<EnvFieldDef, 11> kDwd{{
    {"DWD.DIR", JIKEY, N, N, "Deterministic wave direction (JIKEY)"},
    {"DWD.TXT", JCVAF, 72, N, "Deterministic wave direction text (JCVAF)"},
    {"DWD.ANG", JRVAR, N, N, "Deterministic wave direction angle (JRVAR)"},
    {"DWD.RES", JIARV, N, N, "List of result cases (JIARV)"},
    {"DWD.DIS", JCVAF, 72, N, "Distribution of individual waves (JCVAF)"},
    {"DWD.HGT", JRARV, N, N, "Wave heights (JRARV)"},
    {"DWD.PER", JRARV, N, N, "Wave periods (JRARV)"},
    {"DWD.OCC", JRARV, N, N, "Number of occurrences of each wave (JRARV)"},
    {"DWD.NST", JIARV, N, N, "Number of steps of each wave (JIARV)"},
    {"DWD.DAF", JRARV, N, N, "Dynamic amplification factor of each wave (JRARV)"},
    {"DWD.TIM", JRARF, N, 6, "Time data of the direction (JRARF)"},
}};

constexpr std::array<EnvFieldDef, 4> kEqd{{
    {"EQD.NAM", JCKEY, 8, N, "Global direction (JCKEY)"},
    {"EQD.DMP", JCVAF, 8, N, "Earthquake damping function (JCVAF)"},
    {"EQD.SPC", JCVAF, 8, N, "Earthquake spectrum (JCVAF)"},
    {"EQD.SCL", JRVAR, N, N, "Scale factor of spectrum (JRVAR)"},
}};

constexpr std::array<EnvTableDef, 8> kTables{{
    {"FUN", "Function table name is FUN", kFun},
    {"FWD", "Frequency wave direction table name is FWD", kFwd},
    {"SNC", "S-N curve table name is SNC", kSnc},
    {"WST", "Wave statistics table name is WST", kWst},
    {"DWC", "Directional wave spectrum control table name is DWC", kDwc},
    {"DWF", "Directional wave spectrum data table name is DWF", kDwf},
    {"DWD", "Deterministic wave direction table name is DWD", kDwd},
    {"EQD", "Earthquake direction data table name is EQD", kEqd},
}};

}  // namespace

std::span<const EnvTableDef> EnvTableDefinitions() { return kTables; }

}  // namespace korvel
