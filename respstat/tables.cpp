// The definitions of the module's seventeen tables.
#include "respstat/tables.h"

#include <array>

#include "qb/src/jcon.h"
#include "qb/src/schema.h"

namespace korvel {
namespace {

// Holds the schema of the module's tables as constant data and turns it into database definitions.
// One field array per table gives each field's name, kind, character width, array length and text,
// and kTables joins these arrays to the table names. Define walks one entry of kTables, making the
// table first and then its fields in array order; the DES functions call it with fixed indices.
// DESTAB runs them in table order, and RsModuleTables hands out the same data, so a schema check
// compares against what was defined. The caller must have made the wanted directory current
// beforehand.
constexpr YxFieldDef kBod[] = {
    {"BOD.NAM", JCKEY, 16, 0, "Body characteristics name (JCKEY)"},
    {"BOD.TXT", JCVAF, 72, 0, "Body characteristics text (JCVAF)"},
    {"BOD.DAT", JCAFF, 72, 10, "Date records (JCAFF)"},
    {"BOD.TEX", JCAFF, 72, 10, "Text records (JCAFF)"},
    {"BOD.PNM", JCAFF, 72, 31, "Names of parameters (JCAFF)"},
    {"BOD.PAR", JRARF, 0, 31, "Body characteristics parameters (JRARF)"},
};
// The named record holds the axes and, in LTC.LTD, the addresses of the LTD records with the
// values. MAC and MAD, TRC and TRD, 2TC and 2TD, WAC and WAD, FAC and FAD are split the same way.
constexpr YxFieldDef kLtc[] = {
    {"LTC.NAM", JCKEY, 8, 0, "Long Term Response name (JCKEY)"},
    {"LTC.TXT", JCAFF, 72, 3, "Long Term Response text (JCAFF)"},
    {"LTC.TYP", JCVAF, 16, 0, "Long Term Response type (JCVAF)"},
    {"LTC.DIR", JRARD, 0, 0, "Long Term Response wave directions (JRARD)"},
    {"LTC.FWS", JRARD, 0, 0, "Long Term Response forward speeds (JRARD)"},
    {"LTC.LTD", JIARD, 0, 0, "Long Term Response data record addresses (JIARD)"},
};
// There is no key field here, so a record cannot be looked up by name; its address has to be kept
// in LTC.LTD.
constexpr YxFieldDef kLtd[] = {
    {"LTD.PAR", JRARD, 0, 0, "Long Term Response parameters (JRARD)"},
    {"LTD.QJF", JRARD, 0, 0, "Long Term Response probabilities (JRARD)"},
    {"LTD.XDM", JRARD, 0, 0, "Long Term Response values (JRARD)"},
};
// The 8 characters of MAC.NAM fit the keys CHKMAT builds for body pairs: three characters of the
// matrix kind and the five of the pair key, so "ADD" and " 1. 2" give "ADD 1. 2". CHKMAT also
// reads MAC.FRQ, so both names are fixed by that code.
constexpr YxFieldDef kMac[] = {
    {"MAC.NAM", JCKEY, 8, 0, "Global matrix name (JCKEY)"},
    {"MAC.TXT", JCAFF, 72, 2, "Global matrix text (JCAFF)"},
    {"MAC.PAR", JRARF, 0, 8, "Global matrix parameters (JRARF)"},
    {"MAC.FRQ", JRARD, 0, 0, "Frequencies or wave directions (JRARD)"},
    {"MAC.MAD", JIARD, 0, 0, "Global matrix data record addresses (JIARD)"},
};
// The two integers of MAD.DIM are needed because the length of MAD.MAT alone does not give a
// shape: 12 values could be 3 by 4 or 2 by 6.
constexpr YxFieldDef kMad[] = {
    {"MAD.DIM", JIARF, 0, 2, "Global matrices dimension (JIARF)"},
    {"MAD.MAT", JRARD, 0, 0, "Global matrix values (JRARD)"},
};
constexpr YxFieldDef kSpp[] = {
    {"SPP.NAM", JCKEY, 8, 0, "Specific point name (JCKEY)"},
    {"SPP.TXT", JCVAF, 72, 0, "Specific point text (JCVAF)"},
    {"SPP.PAR", JRARF, 0, 3, "Specific point coordinates (JRARF)"},
};
// JIARV and JRARV are not among the kinds IsDynamic accepts, so these two arrays go through QBFLD,
// with JNONE for both array length and width.
constexpr YxFieldDef kTic[] = {
    {"TIC.NAM", JCKEY, 8, 0, "Specific point name (JCKEY)"},
    {"TIC.IAR", JIARV, 0, 0, "Time domain control integer data (JIARV)"},
    {"TIC.RAR", JRARV, 0, 0, "Time domain control real data (JRARV)"},
};
// TRC.TYP must stay at least 16 characters wide: type names LSTRVA asks for, such as
// EXCITATION-FORCE, fill it exactly.
constexpr YxFieldDef kTrc[] = {
    {"TRC.NAM", JCKEY, 8, 0, "Transfer function name (JCKEY)"},
    {"TRC.TXT", JCAFF, 72, 3, "Transfer function text (JCAFF)"},
    {"TRC.TYP", JCVAF, 16, 0, "Transfer function type (JCVAF)"},
    {"TRC.CPX", JIVAR, 0, 0, "Transfer function complex flag (JIVAR)"},
    {"TRC.DEP", JRVAR, 0, 0, "Transfer function water depth (JRVAR)"},
    {"TRC.DIR", JRARD, 0, 0, "Transfer function wave directions (JRARD)"},
    {"TRC.FWS", JRARD, 0, 0, "Transfer function forward speeds (JRARD)"},
    {"TRC.TFD", JIARD, 0, 0, "Transfer function data record addresses (JIARD)"},
};
constexpr YxFieldDef kTrd[] = {
    {"TRD.FRQ", JRARD, 0, 0, "Transfer function frequency (JRARD)"},
    {"TRD.REA", JRARD, 0, 0, "Transfer function real values (JRARD)"},
    {"TRD.IMA", JRARD, 0, 0, "Transfer function imaginary values (JRARD)"},
};
constexpr YxFieldDef k2tc[] = {
    {"2TC.NAM", JCKEY, 8, 0, "Second order transfer function name (JCKEY)"},
    {"2TC.TXT", JCAFF, 72, 3, "Second order transfer function text (JCAFF)"},
    {"2TC.TYP", JCVAF, 16, 0, "Second order transfer function type (JCVAF)"},
    {"2TC.CPX", JIVAR, 0, 0, "Second order transfer function complex flag (JIVAR)"},
    {"2TC.DEP", JRVAR, 0, 0, "Second order transfer function water depth (JRVAR)"},
    {"2TC.DI1", JRARD, 0, 0, "Second order transfer function wave dir. 1 (JRARD)"},
    {"2TC.DI2", JRARD, 0, 0, "Second order transfer function wave dir. 2 (JRARD)"},
    {"2TC.FWS", JRARD, 0, 0, "Second order transfer function forward speeds (JRARD)"},
    {"2TC.TFD", JIARD, 0, 0, "Second order transfer function data rec. addr. (JIARD)"},
};
constexpr YxFieldDef k2td[] = {
    {"2TD.FR1", JRARD, 0, 0, "Second order transfer function frequency 1 (JRARD)"},
    {"2TD.FR2", JRARD, 0, 0, "Second order transfer function frequency 2 (JRARD)"},
    {"2TD.REA", JRARD, 0, 0, "Second order transfer function real values (JRARD)"},
    {"2TD.IMA", JRARD, 0, 0, "Second order transfer function imag. values (JRARD)"},
};
// The character arrays WAC.SCA and WAC.RVA have width 0 because Define passes no width for dynamic
// kinds; a number entered there would have no effect.
constexpr YxFieldDef kWac[] = {
    {"WAC.NAM", JCKEY, 8, 0, "Workability Analysis name (JCKEY)"},
    {"WAC.TXT", JCVAF, 72, 0, "Workability Analysis text (JCVAF)"},
    {"WAC.DIR", JRARD, 0, 0, "Wave directions used (JRARD)"},
    {"WAC.SCA", JCARD, 0, 0, "Scatter diagrams assign to each directions (JCARD)"},
    {"WAC.OCC", JRARD, 0, 0, "Total nubmer of occrurencies"},
    {"WAC.RVA", JCARD, 0, 0, "Workability Analysis response variables (JCARD)"},
    {"WAC.RMS", JRARD, 0, 0, "Workability Analysis allowable level (JRARD)"},
    {"WAC.WAD", JIARD, 0, 0, "Workability Analysis data record addresses (JIARD)"},
};
constexpr YxFieldDef kWad[] = {
    {"WAD.WAM", JRARD, 0, 0, "Workability Analysis values (JRARD)"},
};
constexpr YxFieldDef kFac[] = {
    {"FAC.NAM", JCKEY, 8, 0, "Long term fatigue name (JCKEY)"},
    {"FAC.TXT", JCVAF, 72, 0, "Long term fatigue text (JCVAF)"},
    {"FAC.SNC", JCVAF, 16, 0, "SN curve used in long term fatigue (JCVAF)"},
    {"FAC.TDM", JRARD, 0, 0, "Long term fatigue total damage (JRVAR)"},
    {"FAC.DIR", JRARD, 0, 0, "Wave directions used (JRARD)"},
    {"FAC.FWS", JRARD, 0, 0, "Forwards speeds used (JRARD)"},
    {"FAC.SCA", JCARD, 0, 0, "Scatter diagrams assign to each directions (JCARD)"},
    {"FAC.PRO", JRARD, 0, 0, "Wave direction probability (JRARD)"},
    {"FAC.SDM", JRARD, 0, 0, "Damage for each wave direction (JRARD)"},
    {"FAC.FAD", JIARD, 0, 0, "Long term fatigue data record addresses (JIARD)"},
};
constexpr YxFieldDef kFad[] = {
    {"FAD.HSV", JRARD, 0, 0, "Significant wave height values (JRARD)"},
    {"FAD.TZV", JRARD, 0, 0, "Zero up-crossing period values (JRARD)"},
    {"FAD.OCC", JRARD, 0, 0, "Number of occurences in each cell (JRARD)"},
    {"FAD.PDM", JRARD, 0, 0, "Long term partial fatigue damage (JRARD)"},
};
constexpr YxFieldDef kSpd[] = {
    {"SPD.NAM", JCKEY, 8, 0, "Speed-reduction curve name (JCKEY)"},
    {"SPD.TXT", JCAFF, 72, 3, "Speed-reduction curve text (JCAFF)"},
    {"SPD.HS", JRARD, 0, 0, "speed-reduction curve frequency (JRARD)"},
    {"SPD.FRO", JRARD, 0, 0, "speed-reduction curve real values (JRARD)"},
};
constexpr YxFieldDef kSpc[] = {
    {"SPC.NAM", JCKEY, 8, 0, "speed-reduction curve name (JCKEY)"},
    {"SPC.DIR", JRARD, 0, 0, "speed-reduction curve wave directions (JRARD)"},
};

// The position of an entry is its identity: the DES functions address it by number, so an entry
// put in the middle shifts every later index. A new table goes with a new array size, a definer
// and a place in DESTAB's list.
const std::array<YxTableDef, 17> kTables{{
    {"BOD", "Body characteristics table name is BOD", kBod},
    {"LTC", "Long Term Response table name is LTC", kLtc},
    {"LTD", "Long Term response Data table name is LTD", kLtd},
    {"MAC", "Global matrix control data table name is MAC", kMac},
    {"MAD", "Global matrices data table name is MAD", kMad},
    {"SPP", "Specific point table name is SPP", kSpp},
    {"TIC", "Time domain control data table name is TIC", kTic},
    {"TRC", "Transfer function table name is TRC", kTrc},
    {"TRD", "Transfer function data table name is TRD", kTrd},
    {"2TC", "Second order transfer function table name is 2TC", k2tc},
    {"2TD", "Second order transfer function data table name is 2TD", k2td},
    {"WAC", "Workability Analysis table name is WAC", kWac},
    {"WAD", "Workability Analysis Data table name is WAD", kWad},
    {"FAC", "Long term fatigue table name is FAC", kFac},
    {"FAD", "Long term fatigue data table name is FAD", kFad},
    {"SPD", "speed-reduction curve data table name is SPD", kSpd},
    {"SPC", "speed-reduction curve table name is SPC", kSpc},
}};

// Kinds whose definition takes neither width nor length. A dynamic kind left out here would be
// sent to QBFLD instead of QBFLDY.
bool IsDynamic(int kind) { return kind == JIARD || kind == JRARD || kind == JDARD || kind == JCARD; }
bool IsKey(int kind) { return kind == JCKEY || kind == JIKEY; }

// k must be below 17, as the array access is unchecked. STATUS is cleared and not set again, so it
// tells nothing about how the database calls went.
void Define(std::size_t k, int& STATUS) {
  STATUS = 0;
  const YxTableDef& table = kTables[k];
  int idtab = 0;
  // The table comes before its fields. The field calls get no table id, only names carrying the
  // table's prefix, as BOD.NAM does.
  QBTAB(idtab, table.name, JINIT, table.text);
  for (const YxFieldDef& f : table.fields) {
    int idfld = 0;
    if (IsDynamic(f.kind)) {
      QBFLDY(idfld, f.name, f.kind, f.text);
      continue;
    }
    // Declared inside the loop so that a value the call may leave in it does not reach the next
    // field. Keys start from 0, other kinds from JNONE.
    int iktab = IsKey(f.kind) ? 0 : JNONE;
    const int block = IsKey(f.kind) ? 1000 : JNONE;
    // A 0 in a row means "not given" and becomes JNONE. BOD.NAM (16, 0) passes block 1000, no
    // array length and width 16; BOD.PNM (72, 31) passes no block, length 31 and width 72; BOD.PAR
    // (0, 31) passes length 31 and no width.
    QBFLD(idfld, f.name, f.kind, iktab, block, f.array > 0 ? f.array : JNONE, f.chars > 0 ? f.chars : JNONE, f.text);
  }
}

}  // namespace

// The span refers to static data, so callers may keep it and need not copy the definitions.
std::span<const YxTableDef> RsModuleTables() { return kTables; }

// The number is the table's position in kTables, counted from 0; a wrong one would still compile
// and define another table under this name.
void DESBOD(int& STATUS) { Define(0, STATUS); }
void DESLTC(int& STATUS) { Define(1, STATUS); }
void DESLTD(int& STATUS) { Define(2, STATUS); }
void DESMAC(int& STATUS) { Define(3, STATUS); }
void DESMAD(int& STATUS) { Define(4, STATUS); }
void DESSPP(int& STATUS) { Define(5, STATUS); }
void DESTIC(int& STATUS) { Define(6, STATUS); }
void DESTRC(int& STATUS) { Define(7, STATUS); }
void DESTRD(int& STATUS) { Define(8, STATUS); }
void DES2TC(int& STATUS) { Define(9, STATUS); }
void DES2TD(int& STATUS) { Define(10, STATUS); }
void DESWAC(int& STATUS) { Define(11, STATUS); }
void DESWAD(int& STATUS) { Define(12, STATUS); }
void DESFAC(int& STATUS) { Define(13, STATUS); }
void DESFAD(int& STATUS) { Define(14, STATUS); }
void DESSPD(int& STATUS) { Define(15, STATUS); }
void DESSPC(int& STATUS) { Define(16, STATUS); }

void DESTAB(int& STATUS) {
  // This order has to match kTables, since RsModuleTables promises its entries in the order used
  // here.
  for (void (*define)(int&) : {DESBOD, DESLTC, DESLTD, DESMAC, DESMAD, DESSPP, DESTIC, DESTRC, DESTRD, DES2TC, DES2TD,
                               DESWAC, DESWAD, DESFAC, DESFAD, DESSPD, DESSPC}) {
    // STATUS is not tested between calls: each definer resets it to 0, so the loop runs through
    // all the tables.
    define(STATUS);
  }
}

}  // namespace korvel
