// Model tables of the main program.
#include "session/tables.h"

#include <array>

#include "foundation/messages/msg.h"
#include "frame/tables.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/directory.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/objset.h"
#include "qb/src/btree.h"
#include "qb/src/schema.h"

namespace korvel {
namespace {

// Describes six model tables as constant rows and hands them to the database library. Define walks
// one table description: it opens the table by name, then passes its field rows in order, choosing
// the call and arguments from the row's kind. The KVT... routines each run Define on fixed
// descriptions, and KVIUST combines five of the six with the definers of other modules to fill a
// superelement directory. The KvTable... accessors expose the same constants for reading, so a
// changed row alters both what is created and what readers see. Tables go into the current
// directory, so the caller must select it first.
constexpr KvFieldDef kEnvFields[] = {
    {"ENV.NAM", JCKEY, 8, 0, 1000, "RUN name (JCKEY)"},
    {"ENV.NSZ", JIARF, 0, 9, 0, "Array dimensions parameters (JIARF)"},
    {"ENV.PRD", JRARV, 0, 0, 0, "Wave direction probabilities (JRARV)"},
    {"ENV.ANG", JRARV, 0, 0, 0, "Wave directions of run (JRARV)"},
    {"ENV.SPR", JCAVF, 8, 0, 0, "Wave spreading functions (JCAVF)"},
    {"ENV.SPC", JCAVF, 8, 0, 0, "Wave spectrum shapes (JCAVF)"},
    {"ENV.TZC", JRARV, 0, 0, 0, "Combinations of upcrossing periods (JRARV)"},
    {"ENV.HSC", JRARV, 0, 0, 0, "Combinations of wave heights (JRARV)"},
    {"ENV.KTZ", JIARV, 0, 0, 0, "Combinations number of TZ for seastates (JIARV)"},
    {"ENV.KDI", JIARV, 0, 0, 0, "Combinations number of HS for seastates (JIARV)"},
    {"ENV.KMW", JIARV, 0, 0, 0, "Wave direction number of seastates (JIARV)"},
    {"ENV.HSS", JRARV, 0, 0, 0, "Wave heights of the seastates (JRARV)"},
    {"ENV.PRS", JRARV, 0, 0, 0, "Wave direction probabilities of the seastates (JRARV)"},
    {"ENV.WDS", JCAVF, 8, 0, 0, "Wave direction statistics names(JCAVF)"},
};

// The kind in the second column decides how a field is defined; the kind repeated in the text is
// only passed on as description. MEM.JNT and MEM.ECC both have a fixed length of 20, while rows
// with array length 0, such as MEM.CON and MEM.SEC, pass no length at definition.
constexpr KvFieldDef kMemFields[] = {
    {"MEM.NAM", JCKEY, 8, 0, 1000, "Member external name (JCKEY)"},
    {"MEM.TXT", JCVAF, 72, 0, 0, "Member description (JCVAF)"},
    {"MEM.TYP", JIVAR, 0, 0, 0, "Member type (JIVAR)"},
    {"MEM.JNT", JAARF, 0, 20, 0, "Address of joints connected to Member (JAARF)"},
    {"MEM.CON", JIARV, 0, 0, 0, "Internal element numbers making the member (JIARV)"},
    {"MEM.SEC", JCAVF, 8, 0, 0, "Section name referring to SEC table (JCAVF)"},
    {"MEM.LEN", JRARV, 0, 0, 0, "Member segment length (JRARV)"},
    {"MEM.MAT", JCAVF, 8, 0, 0, "Material name referring to MAT table (JCAVF)"},
    {"MEM.ECC", JIARF, 0, 20, 0, "Eccentricity Vector Numbers (JIARF)"},
    {"MEM.LOC", JAVAR, 0, 0, 0, "Address of transformation matrix (JAVAR)"},
    {"MEM.COS", JRARV, 0, 0, 0, "Direction cosines (JRARV)"},
    {"MEM.KEY", JIVAR, 0, 0, 0, "Member session index (JIVAR)"},
    {"MEM.FCK", JAVAR, 0, 0, 0, "Member Fatigue check Positions record (JAVAR)"},
    {"MEM.CHK", JAVAR, 0, 0, 0, "Member Code check Positions record (JAVAR)"},
    {"MEM.KFC", JRARF, 0, 3, 0, "K-factors (SCFs)  (JRARF)"},
    {"MEM.NSP", JIVAR, 0, 0, 0, "Number of element result points (JIVAR)"},
    {"MEM.WNL", JAVAR, 0, 0, 0, "Address of weld normal line (JAVAR)"},
};

// This table has no text key: its key fields are the integer ones, USE.INT, USE.HOT, USE.HTP and
// USE.SSI. The factors themselves are reals (USE.REA, USE.SSU), which is why normalized integer
// copies stand beside them as keys. USE.MEM has the same width of 8 as MEM.NAM, so a full member
// name fits.
constexpr KvFieldDef kUseFields[] = {
    {"USE.JNT", JCVAF, 8, 0, 0, "Joint name (JCVAF)"},
    {"USE.MEM", JCVAF, 8, 0, 0, "Member name (JCVAF)"},
    {"USE.RES", JCVAF, 8, 0, 0, "Result case name (JCVAF)"},
    {"USE.REA", JRVAR, 0, 0, 0, "Real value of the usage factor (JRVAR)"},
    {"USE.INT", JIKEY, 0, 0, 1000, "Integer (normalized) value of the Usage factor (JIKEY)"},
    {"USE.REC", JIVAR, 0, 0, 0, "Record address of worst result (JIVAR)"},
    {"USE.CYC", JRVAR, 0, 0, 0, "Number of cycles related to the usage factor (JRVAR)"},
    {"USE.POS", JIVAR, 0, 0, 0, "Element position related to the usage factor (JIVAR)"},
    {"USE.WBU", JRARF, 0, 3, 0, "Parameters of Weibull distribution  (JRARF)"},
    {"USE.FCP", JCVAF, 8, 0, 0, "Location of stress result points (JCVAF)"},
    {"USE.SRF", JIVAR, 0, 0, 0, "Element surface location of fatigue check point (JIVAR)"},
    {"USE.RUN", JIVAR, 0, 0, 0, "Record address of the run table (JIVAR)"},
    {"USE.HOT", JIKEY, 0, 0, 1000, "Record address of hotspot in hotspot table (JIKEY)"},
    {"USE.HTP", JIKEY, 0, 0, 1000, "Identifier of hotspot,integration points and hotspot number (JIKEY)"},
    {"USE.SNC", JCVAF, 16, 0, 0, "SN curve name (JCVAF)"},
    {"USE.SCF", JRARF, 0, 3, 0, "Axial-, bending- and shear stress K-factors (JRARF)"},
    {"USE.THC", JRARF, 0, 10, 0, "Thickness correction factors (JRARF)"},
    {"USE.SSU", JRVAR, 0, 0, 0, "Usage factor of worst Sea State (JRVAR)"},
    {"USE.SSC", JRVAR, 0, 0, 0, "Number of cycles related to sea state usage factor (JRVAR)"},
    {"USE.SSI", JIKEY, 0, 0, 1000, "Integer value of worst Sea State usage factor (JIKEY)"},
    {"USE.SSM", JIVAR, 0, 0, 0, "Sea State number of max sea state (JIVAR)"},
    {"USE.SSP", JIVAR, 0, 0, 0, "Element position of worst Sea State (JIVAR)"},
};

constexpr KvFieldDef kHotFields[] = {
    {"HOT.NME", JCKEY, 12, 0, 1000, "Hotspot external name (JCKEY)"},
    {"HOT.TXT", JCVAF, 72, 0, 0, "Hotspot description (JCVAF)"},
    {"HOT.STA", JCVAF, 12, 0, 0, "Status of hotspot (JCVAF)"},
    {"HOT.TRN", JIVAR, 0, 0, 0, "Flag for transformation of stresses (JIVAR)"},
    {"HOT.REF", JCVAF, 72, 0, 0, "Coordinate reference frame (JCVAF)"},
    {"HOT.NDH", JIVAR, 0, 0, 0, "Node containing the hotspot (JIVAR)"},
    {"HOT.ELH", JCVAF, 12, 0, 0, "External name (number) containing the hotspot (JCVAF)"},
    {"HOT.COH", JDARF, 0, 3, 0, "Coordinates of the hotspot (JDARF)"},
    {"HOT.SUH", JIVAR, 0, 0, 0, "Element surface index for hotspot (JIVAR)"},
    {"HOT.NDI", JIVAR, 0, 0, 0, "Node containing interpolation point t/2 (JIVAR)"},
    {"HOT.ELI", JCVAF, 12, 0, 0, "External name (number) containing interpolation point t/2 (JCVAF)"},
    {"HOT.COI", JDARF, 0, 3, 0, "Coordinates of interpolation point t/2 (JDARF)"},
    {"HOT.SUI", JIVAR, 0, 0, 0, "Surface index for interpolation point t/2 (JIVAR)"},
    {"HOT.NDJ", JIVAR, 0, 0, 0, "Node containing interpolation point 3t/2 (JIVAR)"},
    {"HOT.ELJ", JCVAF, 12, 0, 0, "External name (number) containing interpolation point 3t/2 (JCVAF)"},
    {"HOT.COJ", JDARF, 0, 3, 0, "Coordinates of interpolation point 3t/2 (JDARF)"},
    {"HOT.SUJ", JIVAR, 0, 0, 0, "Surface index for interpolation point 3t/2 (JIVAR)"},
    {"HOT.NDA", JIVAR, 0, 0, 0, "Node containing auxiliary (JIVAR)"},
    {"HOT.COA", JDARF, 0, 3, 0, "Coordinates of auxiliary point (JDARF)"},
    {"HOT.XIH", JDARF, 0, 4, 0, "Neutral element coordinates of hotspot (JDARF)"},
    {"HOT.XII", JDARF, 0, 4, 0, "Neutral element coordinates of int. point t/2 (JRARF)"},
    {"HOT.XIJ", JDARF, 0, 4, 0, "Neutral element oordinates of int. point 3/2 (JRARF)"},
    {"HOT.WNL", JAVAR, 0, 0, 0, "Address of weld normal line (JAVAR)"},
    {"HOT.ALT", JIARF, 0, 4, 0, "Radio box options saved for restart purpose (JIARF)"},
    {"HOT.IAS", JCAFF, 18, 6, 0, "IfAppState settings of hotspot points (JCAFF)"},
};

// HOT.WNL and MEM.WNL hold addresses of records in this table. WNL.CRD has room for 6 values and
// WNL.COS for 3.
constexpr KvFieldDef kWnlFields[] = {
    {"WNL.NME", JCKEY, 12, 0, 1000, "Weld Normal Line external name (JCKEY)"},
    {"WNL.TXT", JCVAF, 132, 0, 0, "Weld Normal Line description (JCVAF)"},
    {"WNL.STA", JCVAF, 12, 0, 0, "Status of Weld Normal Line (JCVAF)"},
    {"WNL.NOD", JIARF, 0, 4, 0, "Node containing the hotspot (JIVAR)"},
    {"WNL.CRD", JRARF, 0, 6, 0, "Coordinates of Weld Normal Line (JDARF)"},
    {"WNL.COS", JRARF, 0, 3, 0, "Direction cosines of Weld Normal Line (JDARF)"},
    {"WNL.ANG", JRVAR, 0, 0, 0, "Angle defining stress sector of Weld Normal Line(JRVAR)"},
    {"WNL.REF", JCVAF, 72, 0, 0, "Coordinate reference frame (JCVAF)"},
    {"WNL.SET", JCVAF, 12, 0, 0, "Element / Set name assigned to Weld Normal Line (JCVAF)"},
};

// The only table here with dynamic fields (JIARD and JCARD), used for lists such as the members
// checked and the messages. The saved settings have fixed room instead: 50 reals in RUN.RRS, 100
// integers of 0 or 1 in RUN.LRS and 100 strings of 72 characters in RUN.TRS. Saving more than that
// needs larger lengths here.
constexpr KvFieldDef kRunFields[] = {
    {"RUN.NAM", JCKEY, 8, 0, 1000, "RUN name (JCKEY)"},
    {"RUN.TXT", JCVAF, 72, 0, 0, "Run description (JCVAF)"},
    {"RUN.COD", JCVAF, 16, 0, 0, "Code of practice used (JCVAF)"},
    {"RUN.TYP", JCVAF, 16, 0, 0, "Type of check performed (JCVAF)"},
    {"RUN.LSN", JCVAF, 16, 0, 0, "Name of Loadset used during run (JCVAF)"},
    {"RUN.RWS", JIARD, 0, 0, 0, "Rec adr. of Worst member/joint in CHK/PCH table (JIARD)"},
    {"RUN.WST", JIARD, 0, 0, 0, "Rec adr. of members in the CHK/PCH table (JIARD)"},
    {"RUN.BWS", JIARD, 0, 0, 0, "Rec adr. of Worst brace /joint in CHK/PCH table (JIARD)"},
    {"RUN.WSB", JIARD, 0, 0, 0, "Rec adr. of braces  in the CHK/PCH table (JIARD)"},
    {"RUN.RES", JIARD, 0, 0, 0, "Run record addresses in CHK/PCH table (JIARD)"},
    {"RUN.NFL", JIVAR, 0, 0, 0, "Number of members/joints failed (JIVAR)"},
    {"RUN.STR", JRVAR, 0, 0, 0, "Minimum usage factor to store Results (JRVAR)"},
    {"RUN.KEY", JIVAR, 0, 0, 0, "Session index (JIVAR)"},
    {"RUN.MSG", JCARD, 0, 0, 0, "Message array for members not checked (JCARD)"},
    {"RUN.LCS", JIARD, 0, 0, 0, "Rec adr. of loadcases checked (JIARD)"},
    {"RUN.MEM", JIARD, 0, 0, 0, "Record adr. of members checked (JIARD)"},
    {"RUN.HOT", JIARD, 0, 0, 0, "Record adr. of hotspots checked (JIARD)"},
    {"RUN.FCM", JCVAF, 20, 0, 0, "Fatigue calculation method used (JCVAF)"},
    {"RUN.WSP", JCAFF, 20, 4, 0, "Wave spectra used (JCAFF)"},
    {"RUN.WBL", JIVAR, 0, 0, 0, "Option for calculation of Weibull parameters (JIVAR)"},
    {"RUN.DFL", JRVAR, 0, 0, 0, "Design fatigue life (JRVAR)"},
    {"RUN.CRS", JCVAF, 72, 0, 0, "Coordinate reference system (JCVAF)"},
    {"RUN.FLV", JRVAR, 0, 0, 0, "Damage level of *FAIL* status in print table (JRVAR)"},
    {"RUN.CHK", JCVAF, 8, 0, 0, "Fatigue check case of the run (JCVAF)"},
    {"RUN.FCP", JCVAF, 8, 0, 0, "Fatigue check position of the run (JCVAF)"},
    {"RUN.IRS", JIARV, 0, 0, 0, "Integers of kvresv, kvunit (JIARV)"},
    {"RUN.RRS", JRARF, 0, 50, 0, "Real data of kvresu, kvunit (JRARF)"},
    {"RUN.LRS", JIARF, 0, 100, 0, "Logicals of kvresv, kvunit saved as integer 0/1 (JIARF)"},
    {"RUN.TRS", JCAFF, 72, 100, 0, "Character strings of kvresv, kvunit (JCAFF)"},
    {"RUN.IRZ", JIARF, 0, 4, 0, "Size values of save arrays of kvresu data (JIARF)"},
    {"RUN.FCS", JCVAF, 8, 0, 0, "Fatigue check side of shell elements (JCVAF)"},
    {"RUN.SPE", JIARF, 0, 5, 0, "Stress range Probability Exponents (JIARF)"},
};

// Each description holds a span over its row array, not a copy, so the arrays must keep static
// storage. The span takes its length from the array, so a row added there is defined without any
// count to update.
const KvTableDef kEnv{"ENV", "Table identifying environmental data of a run", kEnvFields};
const KvTableDef kMem{"MEM", "Member table name is MEM", kMemFields};
const KvTableDef kUse{"USE", "Usage factor table name is USE", kUseFields};
const KvTableDef kHot{"HOT", "Hotspot table name is HOT", kHotFields};
const KvTableDef kWnl{"WNL", "Weld Normal Line table name is HWNL", kWnlFields};
const KvTableDef kRun{"RUN", "RUN table name is RUN", kRunFields};

// Kinds listed here go to QBFLDY, which receives no lengths or key block. A further dynamic kind
// must be added here, or Define would pass it to QBFLD.
bool IsDynamic(int kind) { return kind == JIARD || kind == JCARD; }
// Only these kinds have their keyBlock column read; in a row of another kind it is ignored.
bool IsKey(int kind) { return kind == JCKEY || kind == JIKEY; }

// Defines one table and its fields in row order. STATUS is output only: it is neither tested on
// entry nor set from the library calls, and ends as 0 because the library reports description
// errors itself.
void Define(const KvTableDef& table, int& STATUS) {
  int idtab = 0;
  // The table comes before its fields. The field calls below are not given idtab, only the full
  // field name, so the prefix before the dot must stay equal to the table name.
  QBTAB(idtab, table.name, JINIT, table.text);
  for (const KvFieldDef& f : table.fields) {
    int idfld = 0;
    // The chars, array and keyBlock columns of a dynamic row are dropped here, so a value entered
    // there has no effect. RUN.MSG, for example, passes only its name, kind and text.
    if (IsDynamic(f.kind)) {
      QBFLDY(idfld, f.name, f.kind, f.text);
      continue;
    }
    // Key fields pass 0 here and other fields JNONE, which keeps a key distinct from a field
    // without one.
    int iktab = IsKey(f.kind) ? 0 : JNONE;
    const int block = IsKey(f.kind) ? f.keyBlock : JNONE;
    // A 0 in the row means the length does not apply and is passed as JNONE, not as a length of
    // zero. ENV.NAM thus passes block 1000, no array length and 8 characters; ENV.NSZ passes no
    // block, array length 9 and no characters; RUN.TRS passes array length 100 and 72 characters.
    QBFLD(idfld, f.name, f.kind, iktab, block, f.array > 0 ? f.array : JNONE, f.chars > 0 ? f.chars : JNONE, f.text);
  }
  STATUS = 0;
}

}  // namespace

// The reference is to a constant of static storage, so callers may keep it, and reading it needs
// no open database.
const KvTableDef& KvTableEnv() { return kEnv; }
const KvTableDef& KvTableMem() { return kMem; }
const KvTableDef& KvTableUse() { return kUse; }
const KvTableDef& KvTableHot() { return kHot; }
const KvTableDef& KvTableWnl() { return kWnl; }
const KvTableDef& KvTableRun() { return kRun; }

void KVTENV(int& STATUS) { Define(kEnv, STATUS); }
void KVTMEM(int& STATUS) { Define(kMem, STATUS); }
void KVTUSE(int& STATUS) { Define(kUse, STATUS); }
// The two tables are defined together because HOT.WNL refers to weld normal line records. The
// second call runs whatever the first left in STATUS.
void KVTHOT(int& STATUS) {
  Define(kHot, STATUS);
  Define(kWnl, STATUS);
}
void KVTRUN(int& STATUS) { Define(kRun, STATUS); }

// Runs every definer in turn without testing STATUS between them. ENV is not among them and has to
// be defined through KVTENV.
void KVIUST(int& STATUS) {
  YXDMAT(STATUS);
  KVTMEM(STATUS);
  YXDJNT(STATUS);
  YXDPOS(STATUS);
  // These two calls take no STATUS, so nothing about their outcome reaches the caller through it.
  DMINIT("INIT");
  D1BINI("INIT");
  KVTUSE(STATUS);
  KVTHOT(STATUS);
  KVTRUN(STATUS);
}

}  // namespace korvel
