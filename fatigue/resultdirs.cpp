// The result directories of the fatigue runs and their tables.
#include "fatigue/resultdirs.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "qb/src/directory.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/schema.h"
#include "modeldir/records.h"
#include "session/kvsession.h"
#include "session/run_positions.h"

namespace korvel {
namespace {

constexpr int kMaxSize = 268435456;
// Handed to QBFLD for key fields (JIAKY) only; fields of other kinds get JNONE in that place.
constexpr int kKeyBlock = 1000;

// One field of a result table.
struct ResultField {
  // Only the pointer is kept, so the text it points to must live until DefineTable returns.
  const char* letters;  // the field's three letters
  // Decides how length is used: JIAKY and JIARF take it as an array length, JCVAF as a character
  // count, and other kinds ignore it.
  int kind;
  int length;  // array length (JIAKY, JIARF) or characters (JCVAF); 0 for none
  std::string text;
};

// Defines one table through QBTAB and then its fields through QBFLD in list order. The ids both
// calls hand back are dropped, because a field is tied to its table by name. No status comes back
// from either call, so ISTAT stays at the 0 set here.
void DefineTable(std::string_view name, std::string_view description, std::initializer_list<ResultField> fields,
                 int& ISTAT) {
  ISTAT = 0;
  int idtab = 0;
  const Chars<8> table(name);
  QBTAB(idtab, table.view(), JINIT, Chars<72>(description).view());
  for (const ResultField& f : fields) {
    int idfld = 0;
    const bool key = f.kind == JIAKY;
    int iktab = key ? 0 : JNONE;
    // The length reaches QBFLD in one of two places and the other gets JNONE. For IDT (JIAKY, 3)
    // array is 3 and chars JNONE; for FCC (JCVAF, 8) array is JNONE and chars 8; for a JRARV field
    // both are JNONE, so its 0 is not passed on.
    const int array = (f.kind == JIAKY || f.kind == JIARF) ? f.length : JNONE;
    const int chars = f.kind == JCVAF ? f.length : JNONE;
    // The field name carries the table as a prefix, for example FS1.IDT, so the same three letters
    // can occur in several tables.
    const Chars<16> fieldName(std::string(name) + "." + f.letters);
    QBFLD(idfld, fieldName.view(), f.kind, iktab, key ? kKeyBlock : JNONE, array, chars, Chars<72>(f.text).view());
  }
}

constexpr char kCase[] = "Fatigue check case of the run (JCVAF)";
constexpr char kSizes[] = "Array dimensions parameters (JIARF)";

// The four fields of the part-cycle, part-damage and moment tables.
void DefineSeaStateTable(std::string_view name, std::string_view description, std::string_view idText,
                         std::string_view valueText, int& ISTAT) {
  // The value field takes the name of the table itself, so PCS gets a field PCS.PCS. The temporary
  // string behind c_str() lives until the end of this full expression, which covers the whole
  // DefineTable call.
  DefineTable(name, description,
              {{"IDT", JIAKY, 3, std::string(idText)},
               {"FCC", JCVAF, 8, kCase},
               {"NSZ", JIARF, 1, kSizes},
               {std::string(name).c_str(), JRARV, 0, std::string(valueText)}},
              ISTAT);
}

// True when directory DIR is written on the model file.
bool OnFile(int dir) {
  Chars<80> text;
  int dbdir = 0, w2 = 0, w3 = 0, ierr = 0;
  QBIDTE(1, KvSession().dbUnit, dir, text.span(), dbdir, w2, w3, ierr);
  // Both conditions are needed: a query without an error still counts as absent when it gives a
  // directory number below 1.
  return ierr == 0 && dbdir >= 1;
}

// Opens or creates directory DIR with the description TEXT; when created,
// DEFINE defines its tables between the name registry and the registration
// of the names. ROUTINE names the call that failed.
int OpenOrCreate(bool old, int dir, std::string_view text, int mxtab, const char*& routine,
                 const std::function<int()>& define) {
  const int unit = KvSession().dbUnit;
  // A directory the model records but the file does not hold (a FILE
  // TRANSFER of an older version stopped before it was made) is made now:
  // opened as old, the database would stop the program at its first use.
  if (old && !OnFile(dir)) {
    MSGPUT("Directory $$$$$ of the fatigue results (" + std::string(PaddedTrim(text)) + ")");
    MSGINT(dir);
    MSGPUT("is not on the model file: a FILE TRANSFER was stopped before it was made.");
    MSGPUT("It is made anew, without results.");
    MSGUSE(1);
    // From here on the missing directory takes the same path as a new one, including the
    // definition of its tables.
    old = false;
  }
  Chars<80> description(text);
  int ntab = mxtab, nfld = 36, msdir = kMaxSize, st = 0;
  // Set ahead of the call it names, here and below, so that after an early return it still names
  // the call that failed.
  routine = "QBDIRO";
  QBDIRO(unit, dir, old ? JOLDRW : JNEWRW, 0, JCOMON, description.span(), ntab, nfld, msdir, st);
  // An existing directory already has its tables and registered names, so defining them is left to
  // newly made ones.
  if (st != 0 || old) return st;
  routine = "DEDIDT";
  DEDIDT(st);
  if (st != 0) return st;
  // The callback puts its own name into routine, which is why it is not set here.
  st = define();
  if (st != 0) return st;
  routine = "QBDIRU";
  QBDIRU(unit, dir, 0, 0, st);
  if (st != 0) return st;
  routine = "DEDCID";
  DEDCID(st);
  return st;
}

// Any mode other than OLD, once its padding is trimmed, counts as new.
bool IsOld(std::string_view mode) { return PaddedTrim(mode) == "OLD"; }

}  // namespace

void KVDFS1(int& ISTAT) {
  DefineTable("FS1", "Fatigue Stress Results I table name is FS1",
              {{"IDT", JIAKY, 3, "Stress vector identification array (JIAKY)"},
               {"FCC", JCVAF, 8, kCase},
               {"NSZ", JIARF, 1, kSizes},
               {"SP1", JRARV, 0, "Principal stress component P1 (JRARV)"},
               {"SP2", JRARV, 0, "Principal stress component P2 (JRARV)"},
               {"SMX", JIARV, 0, "Sea state of max stress amplitude indexes (JIARV)"}},
              ISTAT);
}
void KVDFS2(int& ISTAT) {
  DefineTable("FS2", "Fatigue Stress Results II table name is FS2",
              {{"IDT", JIAKY, 3, "Stress vector identification array (JIAKY)"},
               {"FCC", JCVAF, 8, kCase},
               {"NSZ", JIARF, 1, kSizes},
               {"SP3", JRARV, 0, "Principal stress component P3 (JRARV)"},
               {"SPM", JRARV, 0, "Principal stress component P1max (JRARV)"},
               {"WBP", JRARV, 0, "Weibull Parameters (JRARV)"},
               {"STA", JRARV, 0, "Static stress components (JRARV)"}},
              ISTAT);
}
void KVDPCS(int& ISTAT) {
  DefineSeaStateTable("PCS", "Fatigue Part Cycles of Sea States table name is PCS",
                      "Fatigue Part Cycles identification array (JIAKY)", "Part Cycles Sea states (JRARV)", ISTAT);
}
void KVDPDS(int& ISTAT) {
  DefineSeaStateTable("PDS", "Fatigue Part Damage of Sea Staes table name is PDS",
                      "Fatigue Part Damage identification array (JIAKY)", "Part Damage Sea states (JRARV)", ISTAT);
}
void KVDMM0(int& ISTAT) {
  DefineSeaStateTable("MM0", "Response spectral moments M0, table name is MM0",
                      "Spectral moments M0,identification array (JIAKY)", "Response spectrum moment M0 (JRARV)", ISTAT);
}
void KVDMM1(int& ISTAT) {
  DefineSeaStateTable("MM1", "Response spectral moments M1, table name is MM1",
                      "Spectral moments M1,identification array (JIAKY)", "Response spectrum moment M1 (JRARV)", ISTAT);
}
void KVDMM2(int& ISTAT) {
  DefineSeaStateTable("MM2", "Response spectral moments M2, table name is MM2",
                      "Spectral moments M2,identification array (JIAKY)", "Response spectrum moment M2 (JRARV)", ISTAT);
}
void KVDMM4(int& ISTAT) {
  DefineSeaStateTable("MM4", "Response spectral moments M4, table name is MM4",
                      "Spectral moments M4,identification array (JIAKY)", "Response spectrum moment M4 (JRARV)", ISTAT);
}
// The key array has four elements here and in KVTMMC, against three in the FS1, FS2 and sea state
// tables.
void KVDSTA(int& ISTAT) {
  DefineTable("STA", "Static stress components, table name is STA",
              {{"IDT", JIAKY, 4, "Static stress components,identification array (JIAKY)"},
               {"FCC", JCVAF, 8, kCase},
               {"NSZ", JIARF, 1, kSizes},
               {"STR", JRARV, 0, "Static stress components (JRARV)"},
               {"SMX", JIARV, 0, "Sea state of max stress amplitude indexes (JIARV)"}},
              ISTAT);
}

// Recovers moment and component from the offset of IDIR above CBASE, the inverse of the numbering
// in KVDMXX. Offset 3 is odd, so M0, with component (3-1)/2+1 = 2; offset 4 gives M2 and, by
// integer division, component 2 again. A change to either formula must be made in both.
void KVTMMC(int IDIR, int CBASE, std::string_view TABNAM, int& ISTAT) {
  ISTAT = 0;
  const int n = IDIR - CBASE;
  const std::string moment = n % 2 != 0 ? "M0" : "M2";
  // The clamp keeps the start position in kComponentCodes between 0 and 27 even for an offset
  // outside 1 to 20.
  const int c = std::clamp((n - 1) / 2 + 1, 1, 10);
  const std::string code(kComponentCodes.substr(static_cast<std::size_t>(3 * (c - 1)), 3));
  const std::string table(PaddedTrim(TABNAM));
  DefineTable(table, "Spectral moment " + moment + " of stress component " + code + ". Table " + table,
              {{"IDT", JIAKY, 4, "Spectral moment " + moment + ",identification array (JIAKY)"},
               {"FCC", JCVAF, 8, kCase},
               {"NSZ", JIARF, 1, kSizes},
               {table.c_str(), JRARV, 0, "Response spectrum moment " + moment + " (JRARV)"}},
              ISTAT);
}

// Opens or makes the eight directories IBASE+1 to IBASE+8, stopping at the first failure, and then
// selects the directory that was current on entry. The numbers are stored in the run areas before
// anything is opened, so they are set even when opening fails.
void KVDSRS(std::string_view MODE, int IBASE, int& ISTAT) {
  int saved = 0;
  RSCURD(saved);
  RunAreas& a = FatigueState().areas;
  a.I(runint::kDirFs1) = IBASE + 1;
  a.I(runint::kDirFs2) = IBASE + 2;
  a.I(runint::kDirPcs) = IBASE + 3;
  a.I(runint::kDirPds) = IBASE + 4;
  a.I(runint::kDirMm0) = IBASE + 5;
  a.I(runint::kDirMm1) = IBASE + 6;
  a.I(runint::kDirMm2) = IBASE + 7;
  a.I(runint::kDirMm4) = IBASE + 8;
  a.I(runint::kDirLongTerm) = IBASE + 9;
  // KVDMXX reads its base from here, so KVDSRS has to run first. With IBASE 100 the base is 109,
  // the same number as kDirLongTerm, and the component directories run from 109 to 129.
  a.I(runint::kDirComponentBase) = IBASE + 9;
  struct Dir {
    const char* text;
    // Text for the failure message, kept beside the pointer because a function pointer carries no
    // name.
    const char* definer;
    void (*define)(int&);
  };
  // The position in this table fixes the directory number: entry k is opened as IBASE+1+k. The
  // order must therefore match the run area assignments above, and the loop bound of 8 must match
  // the number of entries.
  static constexpr Dir kDirs[] = {
      {"Stress results data I", "KVDFS1", KVDFS1},     {"Stress results data II", "KVDFS2", KVDFS2},
      {"Part Cycles of Sea states", "KVDPCS", KVDPCS}, {"Part Damages of Sea states", "KVDPDS", KVDPDS},
      {"Spectral moments M0", "KVDMM0", KVDMM0},       {"Spectral moments M1", "KVDMM1", KVDMM1},
      {"Spectral moments M2", "KVDMM2", KVDMM2},       {"Spectral moments M4", "KVDMM4", KVDMM4},
  };
  const bool old = IsOld(MODE);
  const char* routine = "";
  int st = 0;
  for (int k = 0; k < 8 && st == 0; ++k) {
    const Dir& d = kDirs[k];
    st = OpenOrCreate(old, IBASE + 1 + k, d.text, 12, routine, [&]() {
      routine = d.definer;
      int s = 0;
      d.define(s);
      return s;
    });
  }
  if (st != 0) {
    MSGPUT("An error occured during opening of QB directories");
    MSGADD(1, "for fatigue results data. Call to ");
    MSGADD(1, routine);
    MSGADD(1, "from KVDSRS. Status =");
    MSGADI(1, st);
    MSGUSE(0);
  }
  int sel = 0;
  // The earlier directory is selected again after a failure too, but only if there was one (a
  // number above 0).
  if (saved > 0) RSSELD(saved, sel);
  // An opening error takes precedence over the status of the reselection, which is reported only
  // when the opening went well.
  ISTAT = st != 0 ? st : sel;
}

// Opens or makes 21 directories from the component base on: the static stresses at the base
// itself, then an M0 and M2 pair for each of ten components. As in KVDSRS, the first failure ends
// the work and the directory current on entry is selected again.
void KVDMXX(std::string_view MODE, int& ISTAT) {
  int saved = 0;
  RSCURD(saved);
  const int base = FatigueState().areas.I(runint::kDirComponentBase);
  const bool old = IsOld(MODE);
  const char* routine = "";
  // Declared outside the loops so that the message below can give the number of the directory that
  // failed.
  int dir = base;
  int st = OpenOrCreate(old, dir, "Components of static stress", 30, routine, [&]() {
    routine = "KVDSTA";
    int s = 0;
    KVDSTA(s);
    return s;
  });
  for (int c = 1; c <= 10 && st == 0; ++c) {
    const std::string code(kComponentCodes.substr(static_cast<std::size_t>(3 * (c - 1)), 3));
    for (int m = 0; m < 2 && st == 0; ++m) {
      // Component 1 takes base+1 (M0) and base+2 (M2), component 10 base+19 and base+20. KVTMMC
      // relies on M0 having the odd offsets.
      dir = base + 2 * c - 1 + m;
      const char* table = m == 0 ? kComponentM0Tables[static_cast<std::size_t>(c - 1)]
                                 : kComponentM2Tables[static_cast<std::size_t>(c - 1)];
      const std::string text = std::string(m == 0 ? "Spectral moments M0 of component stress "
                                                  : "Spectral moments M2 of component stress ") +
                               code;
      st = OpenOrCreate(old, dir, text, 30, routine, [&]() {
        routine = "KVTMMC";
        int s = 0;
        KVTMMC(dir, base, table, s);
        return s;
      });
    }
  }
  if (st != 0) {
    MSGPUT("An error occured during opening of QB directory");
    MSGADI(1, dir);
    MSGADD(1, "for long term fatigue data. Call to ");
    MSGADD(1, routine);
    MSGADD(1, "from KVDMXX. Status =");
    MSGADI(1, st);
    MSGUSE(0);
  }
  int sel = 0;
  if (saved > 0) RSSELD(saved, sel);
  ISTAT = st != 0 ? st : sel;
}

// Selects IDIR for the query and then returns to the directory current on entry. When the
// selection fails, TOTAL, USED and FREE keep the caller's values, so ISTAT must be checked before
// they are used.
void KVDIRO(int IDIR, int& TOTAL, int& USED, int& FREE, int& ISTAT) {
  int saved = 0;
  RSCURD(saved);
  RSSELD(IDIR, ISTAT);
  if (ISTAT == 0) {
    Chars<80> text;
    Chars<20> t1, t2, t3, t4;
    int mxtab = 0, mxfld = 0, msdir = 0, szdir = 0, sddir = 0, nddir = 0;
    // No directory number is passed: the query concerns the directory that RSSELD has just
    // selected.
    QBDIRQ(text.span(), t1.span(), t2.span(), t3.span(), t4.span(), mxtab, mxfld, msdir, szdir, sddir, nddir);
    TOTAL = msdir;
    USED = szdir;
    FREE = msdir - szdir;
  }
  int st = 0;
  // The status goes to a local variable so that ISTAT keeps telling whether IDIR could be
  // selected.
  if (saved > 0) RSSELD(saved, st);
}

// Nothing is returned to the caller: in OLD mode a failure shows only as modelDamaged in the
// session, in any other mode only as a message.
void KvOpenResultDirectories(std::string_view MODE, int IBASE) {
  int st = 0;
  if (IsOld(MODE)) {
    // Directories a model does not have yet are made; those it has are
    // opened, and one that cannot be read marks the model damaged (making
    // it anew would meet the directories already open).
    KVDSRS(OnFile(IBASE) ? "OLD" : "NEW", IBASE, st);
    // The base is read after KVDSRS has stored it, so the order of the two calls matters. The
    // static stress directory stands for the whole component set: if it is on the file, the set is
    // opened as old and OpenOrCreate makes single missing ones; if not, all 21 are made.
    if (st == 0) KVDMXX(OnFile(FatigueState().areas.I(runint::kDirComponentBase)) ? "OLD" : "NEW", st);
    if (st != 0) {
      KvSession().modelDamaged = true;
      // Returning here skips the message below, which is about directories that could not be made.
      return;
    }
  } else {
    KVDSRS("NEW", IBASE, st);
    if (st == 0) KVDMXX("NEW", st);
  }
  if (st != 0) {
    MSGPUT("The directories of the fatigue results could not be made:");
    MSGADD(1, "fatigue runs cannot save their results in this model.");
    MSGUSE(2);
  }
}

}  // namespace korvel
