// Text dump of the database library's state, section by section.
#include "qb/src/dump.h"

#include "foundation/state/module_state.h"

#include <array>
#include <string>
#include <functional>

#include "foundation/text/chars.h"
#include "qb/src/errors.h"
#include "qb/src/jcon.h"
#include "qb/src/pagearea.h"
#include "foundation/utility/files.h"
#include "foundation/utility/units.h"
#include "qb/src/pagefile.h"
#include "qb/src/qbint.h"

namespace korvel {
namespace {

using qb::Dir;
using qb::Fld;
using qb::Rca;
using qb::Slot;
using qb::SlotWord;
using qb::Tab;
using qb::W;

// The dump file's path, kept between calls. QbSetDumpFile replaces it and QBIDMP splits it into
// folder, name and extension at each dump; a name without a folder part is passed on with an empty
// folder.
struct DumpState {
  std::string path = "qbdump.dmp";
};

DumpState& State() { return ModuleState<DumpState, Lifetime::Program, ResetLayer::Database>::Get(); }

using Lines = std::vector<std::string>;

// Iw: right-justified in w characters, "*" fill when it does not fit.
std::string I(int w, int64_t v) {
  std::string field(static_cast<size_t>(w), ' ');
  qb::IntField(field, 1, w, v);
  return field;
}

// Aw: the first w characters of a text, blank-padded.
std::string A(int w, std::string_view text) {
  std::string field(static_cast<size_t>(w), ' ');
  PadInto(field, text);
  return field;
}

// Puts one blank before the text. Nearly all lines pass through here, so headings, rules and
// values shift by the same column and stay aligned.
void Out(Lines& out, std::string_view text) { out.push_back(" " + std::string(text)); }
void Blank(Lines& out, int n = 1) {
  for (int i = 0; i < n; ++i) out.emplace_back(" ");
}
void Title(Lines& out, std::string_view text, char rule) {
  Out(out, text);
  Out(out, std::string(text.size(), rule));
  Blank(out);
}

struct Labelled {
  std::string_view label;
  int64_t value;
};

// Label and value pairs on one line, later pairs preceded by 5 blanks.
void Pairs(Lines& out, std::initializer_list<Labelled> pairs, int width) {
  std::string line;
  bool first = true;
  for (const Labelled& p : pairs) {
    if (!first) line += "     ";
    line += std::string(p.label) + I(width, p.value);
    first = false;
  }
  Out(out, line);
}

// Writes the heading at once but only returns its rule of dashes; the caller has to write that as
// the next line.
std::string Heading(Lines& out, std::string_view heading) {
  Out(out, heading);
  return std::string(heading.size(), '-');
}

// Gives "######" for a number outside 1 .. MXTAB or a table whose ICODE is 0. The range is tested
// first, so a damaged table number in a block header never indexes the table blocks. Names hold 16
// characters and are cut to WIDTH.
std::string TableName(int t, int width) {
  const int mxtab = Dir(qb::kDcMXTAB);
  if (t < 1 || t > mxtab || Tab(t, qb::kTbICODE) == 0) return A(width, "######");
  return A(width, qb::UnpackString(qb::Words(qb::TableIndex(t, qb::kTbNMTAB), 4), 16));
}

// Has no range check of its own: callers pass field numbers from 1 to MXFLD.
std::string FieldName(int f) { return qb::UnpackString(qb::Words(qb::FieldIndex(f, qb::kFdNMFLD), 4), 16); }

void Library(Lines& out) {
  Blank(out, 2);
  Out(out, A(29, "KORVEL QB DATABASE LIBRARY") + qb::StampNow());
  Out(out, std::string(47, '#'));
  Blank(out, 3);
  Title(out, "FORTRAN PARAMETERS", '*');
  // 7 + 34 = 41 columns, which puts the last digit under that of the second pair in the lines
  // below (18 + 5 + 18).
  Out(out, "JMXINT=" + I(34, JMXINT));
  Pairs(out, {{"JNBYIN=", JNBYIN}, {"JNBYRE=", JNBYRE}, {"JNBYDP=", JNBYDP}}, 11);
  Pairs(out, {{"JNALLO=", JNALLO}, {"JNGBTS=", JNGBTS}, {"JMXCKY=", JMXCKY}}, 11);
  Pairs(out, {{"JCODEW=", JCODEW}, {"JQBVNO=", JQBVNO}}, 11);
  Pairs(out, {{"JMXPAG=", JMXPAG}, {"JLNPAG=", JLNPAG}, {"JLNFRC=", JLNFRC}}, 11);
  Pairs(out, {{"JSIZIA=", JSIZIA}, {"JSIZRA=", JSIZRA}, {"JSIZDA=", JSIZDA}}, 11);
  // These sizes are written as numbers, so they must follow any change of the layout. 28 and 23
  // are the header and entry words that the directory code transfers; below, 29 + 10 words a table
  // and 31 a field, with 30 fixed, make up SZDDT.
  Pairs(out, {{"MTDIR =", 80}, {"WDBCT =", 28}, {"WDBDR =", 23}}, 11);
  Pairs(out, {{"WCBCT =", 48}, {"WDDCT =", 30}}, 11);
  Pairs(out, {{"WWTAB =", 29}, {"WWFLD =", 31}, {"WWRCA =", 10}}, 11);
  Pairs(out, {{"WWHED =", 5}, {"WWTAL =", 1}}, 11);
  Blank(out, 3);
  Title(out, "COMMON BLOCK CONTROL TABLE", '*');
  Pairs(out, {{"SIZIA=", W(qb::kSIZIA)}}, 12);
  Pairs(out, {{"MXPAG=", W(qb::kMXPAG)}, {"NOPAG=", W(qb::kNOPAG)}, {"RBPAG=", W(qb::kRBPAG)}}, 12);
  Pairs(out, {{"ACPAG=", W(qb::kACPAG)}, {"FLPAG=", W(qb::kFLPAG)}, {"TIMEC=", W(qb::kTIMEC)}}, 12);
  Pairs(out, {{"ICHCK=", W(qb::kICHCK)}, {"IEUNI=", W(qb::kIEUNI)}, {"IDUNI=", W(qb::kIDUNI)}}, 12);
  Pairs(out, {{"MCDIR=", W(qb::kMCDIR)}, {"NODIR=", W(qb::kNODIR)}, {"CCDIR=", W(qb::kCCDIR)}}, 12);
  Pairs(out, {{"OFDCT=", W(qb::kOFDCT)}, {"OFTAB=", W(qb::kOFTAB)}, {"OFFLD=", W(qb::kOFFLD)}}, 12);
  Pairs(out, {{"OFRCA=", W(qb::kOFRCA)}, {"OFDBA=", W(qb::kOFDBA)}, {"OFCMA=", W(qb::kOFCMA)}}, 12);
  Blank(out);
  Title(out, "DIRECTORIES IN COMMON BLOCK", '=');
  std::string rule = Heading(out, "ICDIR UNDIR IDDIR   CMDIR  DBDIR SZDDT SZPAV   MSDIR  TXDIR");
  Out(out, rule);
  for (int d = 1; d <= qb::Slots(); ++d) {
    // IDDIR 0 marks a free slot. A closed slot may still hold its unit word, so UNDIR cannot serve
    // for this test.
    if (SlotWord(Slot::kIDDIR, d) == 0) continue;
    const std::string text = qb::UnpackString(qb::Words(qb::SlotIndex(Slot::kTXDIR, d), 20), 80);
    Out(out, I(5, d) + I(6, SlotWord(Slot::kUNDIR, d)) + I(6, SlotWord(Slot::kIDDIR, d)) +
                 I(9, SlotWord(Slot::kCMDIR, d)) + I(6, SlotWord(Slot::kDBDIR, d)) + I(6, SlotWord(Slot::kSZDDT, d)) +
                 I(6, qb::PagesOfSlot(d)) + I(9, SlotWord(Slot::kMSDIR, d)) + " " + A(24, text));
  }
  Blank(out);
  Title(out, "PAGES IN COMMON BLOCK", '=');
  rule = Heading(out, "IDPAG  ALPAG                   CDPAG        FXPAG  TMPAG      ");
  Out(out, rule);
  const int mcdir = qb::Slots();
  for (int64_t m = 0; m < qb::Frames(); ++m) {
    const int32_t owner = qb::AlPag(m);
    std::string kind;
    int64_t slot = 0;
    // The sign of the owner tells the use of a frame. With 10 slots, 3 is data of slot 3, -3 the
    // control data of slot 3, -11 the common administration, 0 a free frame, and -12 or below
    // scratch.
    if (owner >= 1) {
      kind = "DATA ICDIR=";
      slot = owner;
    } else if (owner <= -1 && owner >= -mcdir) {
      kind = "ADM. ICDIR=";
      slot = -owner;
    } else if (owner == -(mcdir + 1)) {
      kind = "ADM. COMMON";
      slot = -owner;
    } else {
      kind = owner == 0 ? "FREE" : "SCRATCH";
    }
    const bool idle = kind == "FREE" || kind == "SCRATCH";
    // Free and scratch frames are left out, except the last frame, whose line shows where the page
    // area ends.
    if (idle && m != qb::Frames() - 1) continue;
    const int32_t state = qb::CdPag(m);
    // Follows the page states set on saving: a changed group has -1 and gets 1 once it has been
    // written to its file page.
    const std::string_view stateKind = state == 0 ? "FREE" : state > 0 ? "CLEAN" : "DIRTY";
    Out(out, I(5, m) + I(7, owner) + " " + A(11, kind) + I(5, slot) + I(7, state) + " " + A(5, stateKind) +
                 I(7, qb::FxPag(m)) + I(14, qb::TmPag(m)));
  }
}

// K is an offset in the control data of the current directory, found through OFDCT, so the wanted
// directory must have been selected first. A stamp is 5 words, 20 characters.
std::string StampText(int k) { return qb::UnpackString(qb::Words(W(qb::kOFDCT) + k, 5), 20); }

// Mixes two sources: slot words, read by slot number, and control words, read through the offsets
// of the current directory. They belong together only because d is the current slot; Section makes
// sure there is one.
void Directory(Lines& out) {
  const int d = qb::CurrentSlot();
  Blank(out, 2);
  Title(out, "DIRECTORY", '*');
  Pairs(out, {{"ICDIR=", d}, {"UNDIR=", SlotWord(Slot::kUNDIR, d)}, {"IDDIR=", SlotWord(Slot::kIDDIR, d)}}, 12);
  Pairs(out,
        {{"DOSTA=", SlotWord(Slot::kDOSTA, d)},
         {"XXUNI=", SlotWord(Slot::kXXUNI, d)},
         {"PMDIR=", SlotWord(Slot::kPMDIR, d)}},
        12);
  Pairs(out,
        {{"NEDIR=", SlotWord(Slot::kNEDIR, d)},
         {"CMDIR=", SlotWord(Slot::kCMDIR, d)},
         {"DBDIR=", SlotWord(Slot::kDBDIR, d)}},
        12);
  Pairs(out,
        {{"SZDDT=", SlotWord(Slot::kSZDDT, d)},
         {"MSDIR=", SlotWord(Slot::kMSDIR, d)},
         {"LSTRC=", SlotWord(Slot::kLSTRC, d)}},
        12);
  Out(out, "TXDIR= " + qb::UnpackString(qb::Words(qb::SlotIndex(Slot::kTXDIR, d), 20), 80));
  Out(out, "ITIME= " + StampText(qb::kDcITIME));
  Out(out, "CTIME= " + StampText(qb::kDcCTIME));
  Out(out, "WTIME= " + StampText(qb::kDcWTIME));
  Out(out, "RTIME= " + StampText(qb::kDcRTIME));
  Pairs(out, {{"MXTAB=", Dir(qb::kDcMXTAB)}, {"MXFLD=", Dir(qb::kDcMXFLD)}}, 12);
  Pairs(out, {{"IDTBC=", Dir(qb::kDcIDTBC)}, {"IDFLC=", Dir(qb::kDcIDFLC)}}, 12);
  Pairs(out, {{"SZDIR=", Dir(qb::kDcSZDIR)}, {"SDDIR=", Dir(qb::kDcSDDIR)}, {"NDDIR=", Dir(qb::kDcNDDIR)}}, 12);
  Pairs(out, {{"SZMIN=", Dir(qb::kDcSZMIN)}, {"MXDEL=", Dir(qb::kDcMXDEL)}, {"IADEL=", Dir(qb::kDcIADEL)}}, 12);
}

void Tables(Lines& out) {
  Blank(out, 2);
  Title(out, "TABLES TABLE", '=');
  const std::string rule = Heading(out, "IDTAB NMTAB        INIST ICODE ILTAB IFFLD IVFLD NOKEY IFKEY");
  Out(out, rule);
  for (int t = 1; t <= Dir(qb::kDcMXTAB); ++t) {
    if (Tab(t, qb::kTbINIST) == 0) continue;
    std::string line = I(5, t) + " " + TableName(t, 12);
    // Words 1 to 7 of the table block, in the order of the heading from INIST to IFKEY. A new
    // column needs both the heading and this bound changed.
    for (int k = 1; k <= 7; ++k) line += I(6, Tab(t, k));
    Out(out, line);
  }
}

void Fields(Lines& out) {
  Blank(out, 2);
  Title(out, "FIELDS TABLE", '=');
  const std::string rule = Heading(out, "IDFLD NMFLD        KDFLD IOFLD IPFLD INFLD IDTBF LAFLD LSFLD IKTAB LBLCK");
  Out(out, rule);
  for (int f = 1; f <= Dir(qb::kDcMXFLD); ++f) {
    if (Fld(f, qb::kFdKDFLD) == 0) continue;
    std::string line = I(5, f) + " " + A(12, FieldName(f));
    // Words 1 to 9 of the field block, in heading order from KDFLD to LBLCK.
    for (int k = 1; k <= 9; ++k) line += I(6, Fld(f, k));
    Out(out, line);
  }
}

// Prints the ten state words of each table in two parts: words 1 to 6 for the records, then words
// 7 to 10 for the key index.
void RecordAccess(Lines& out) {
  Blank(out, 2);
  Title(out, "RECORD ACCESS TABLE", '=');
  std::string rule = Heading(out, "IDTAB   NMTAB         NOREC    IAFST     IALST     SZREC     NDREC     NAREC");
  Out(out, rule);
  const int mxtab = Dir(qb::kDcMXTAB);
  for (int t = 1; t <= mxtab; ++t) {
    if (Tab(t, qb::kTbINIST) == 0) continue;
    std::string line = I(5, t) + "  " + TableName(t, 12) + I(8, Rca(t, 1));
    for (int k = 2; k <= 6; ++k) line += I(10, Rca(t, k));
    Out(out, line);
  }
  Blank(out, 2);
  Title(out, "RECORD ACCESS TABLE  -  KEY INFORMATION", '=');
  rule = Heading(out, "IDTAB   NMTAB         ISKEY   NLEVL    IATBL     IATB2 ");
  Out(out, rule);
  for (int t = 1; t <= mxtab; ++t) {
    // An ISKEY of -1 keeps a table out of the key part, though it still appears in the record part
    // above.
    if (Tab(t, qb::kTbINIST) == 0 || Rca(t, qb::kStISKEY) == -1) continue;
    Out(out,
        I(5, t) + "  " + TableName(t, 12) + I(8, Rca(t, 7)) + I(8, Rca(t, 8)) + I(10, Rca(t, 9)) + I(10, Rca(t, 10)));
  }
}

// Resident position of word address a of the current directory, or -1.
int64_t Resident(int64_t a) {
  const int64_t p = a / kPageWords;
  if (p < 0 || p >= qb::PagesOfSlot(qb::CurrentSlot())) return -1;
  const int64_t mapped = W(W(qb::kOFCMA) + p);
  return mapped >= 1 ? mapped + a % kPageWords : -1;
}

// The three block tests of the walks.
std::string BlockError(int64_t pos, int64_t a) {
  const int64_t head = W(pos) < 0 ? -int64_t{W(pos)} : W(pos);
  const int64_t length = qb::Blk(pos, qb::kBkLW);
  if (head / 8 != a) return "HEAD-ADR";
  if (length < 6) return "ALLO-LEN";
  if (!qb::InArea(pos + length - 1) || W(pos + length - 1) != W(pos)) return "TAIL-ADR";
  return "";
}

void AddressSpace(Lines& out) {
  Blank(out, 2);
  Title(out, "VIRTUAL DATA ARRAY", '=');
  Out(out, "VIRTUAL   IARR                  ALLOC.            PREV.     NEXT      ERROR");
  const std::string rule = Heading(out, "INDEX     INDEX     ADDRESS  G  LENGTH    TABLE   ADDRESS   ADDRESS   TEXT");
  Out(out, rule);
  // Computed in 64 bits; a directory with SZDIR 0 gives -1 and the walk does not start.
  const int64_t end = int64_t{Dir(qb::kDcSZDIR)} - 1;
  for (int64_t a = 0; a < end;) {
    const int64_t pos = Resident(a);
    // The header takes the words pos to pos + 4, so its last word must be in the area before any
    // of them is read.
    if (pos < 0 || !qb::InArea(pos + 4)) {
      a += kPageWords;
      continue;
    }
    const int64_t head = W(pos) < 0 ? -int64_t{W(pos)} : W(pos);
    const int64_t length = qb::Blk(pos, qb::kBkLW);
    // A block with a negative head is shown without a table name, whatever its table number says.
    const std::string name = W(pos) < 0 ? A(6, "######") : TableName(qb::Blk(pos, qb::kBkIDTAB), 6);
    Out(out, I(8, a) + I(10, pos) + I(10, head) + I(2, head % 8) + I(10, length) + "  " + name +
                 I(10, qb::Blk(pos, qb::kBkPREV)) + I(10, qb::Blk(pos, qb::kBkNEXT)) + "  " + A(8, BlockError(pos, a)));
    // The length is the only way to the next block. A length of 0 or less would keep the walk from
    // ever advancing, so it ends here, after the bad block has been printed with its error text.
    if (length < 6 || !qb::InArea(pos + length - 1)) break;
    a += length;
  }
}

void FreeList(Lines& out) {
  Blank(out, 2);
  Title(out, "DELETED AREA LIST", '=');
  Pairs(out,
        {{"IADEL=", Dir(qb::kDcIADEL)},
         {"SDDIR=", Dir(qb::kDcSDDIR)},
         {"NDDIR=", Dir(qb::kDcNDDIR)},
         {"MXDEL=", Dir(qb::kDcMXDEL)}},
        12);
  Blank(out);
  Out(out, "HEAD      PREC.     SUCC.     TABLE         ALLOC.    TAIL      ERROR");
  const std::string rule = Heading(out, "ADDRESS   ADDRESS   ADDRESS   IDENT.        LENGTH    ADDRESS   TEXT ");
  Out(out, rule);
  const int32_t first = Dir(qb::kDcIADEL);
  // -1 is the empty list, as set when a directory is created.
  if (first == -1) return;
  int32_t at = first;
  // The list is a ring whose last block points back to the first. NDDIR bounds the walk as well,
  // so that damaged links which never return to the start cannot make it endless.
  for (int n = 0; n < Dir(qb::kDcNDDIR); ++n) {
    int address = at;
    const int64_t pos = QBIPAD(address, 1, 0);
    if (!qb::InArea(pos) || !qb::InArea(pos + 4)) break;
    const int64_t length = qb::Blk(pos, qb::kBkLW);
    // The tail is read only where the length leads to a word in the area; otherwise 0 is shown.
    const int64_t tail = length >= 1 && qb::InArea(pos + length - 1) ? W(pos + length - 1) : 0;
    Out(out, I(8, W(pos)) + I(10, qb::Blk(pos, qb::kBkPREV)) + I(10, qb::Blk(pos, qb::kBkNEXT)) + "  " +
                 TableName(qb::Blk(pos, qb::kBkIDTAB), 12) + I(10, length) + I(10, tail) + "  " +
                 A(8, BlockError(pos, address / 8)));
    // The sign of a link is dropped before it is followed or compared with the first one.
    const int32_t next = qb::Blk(pos, qb::kBkNEXT) < 0 ? -qb::Blk(pos, qb::kBkNEXT) : qb::Blk(pos, qb::kBkNEXT);
    if (next == first) break;
    at = next;
  }
}

void Names(Lines& out) {
  Blank(out, 2);
  Title(out, "NAME and DESCRIPTION", '=');
  Out(out, "NMTAB            TXTAB");
  // Heading adds its own line while the argument is evaluated, before Out adds the dashes, so the
  // order comes out right.
  Out(out, Heading(out, "    NMFLD        TXFLD"));
  int previous = 0;
  for (int f = 1; f <= Dir(qb::kDcMXFLD); ++f) {
    if (Fld(f, qb::kFdKDFLD) == 0) continue;
    const int t = Fld(f, qb::kFdIDTBF);
    // A table line is written whenever the table number differs from that of the field before, so
    // a table whose fields are not consecutive appears more than once. A number outside 1 .. MXTAB
    // gives an empty table line.
    if (t != previous) {
      Blank(out);
      std::string text;
      if (t >= 1 && t <= Dir(qb::kDcMXTAB)) {
        text = A(17, qb::UnpackString(qb::Words(qb::TableIndex(t, qb::kTbNMTAB), 4), 16)) +
               qb::UnpackString(qb::Words(qb::TableIndex(t, qb::kTbTXTAB), 18), 72);
      }
      Out(out, text);
      previous = t;
    }
    // 4 blanks and 13 name columns make 17, the width of the table name above, so both
    // descriptions start in the same column.
    Out(out, "    " + A(13, FieldName(f)) + qb::UnpackString(qb::Words(qb::FieldIndex(f, qb::kFdTXFLD), 18), 72));
  }
}

// Guards all sections: nothing is written before the library is initialised, and apart from
// section 1 nothing without a current directory. The section functions rely on this and do not
// check again. An unknown code adds no lines.
void Section(Lines& out, int code) {
  if (!qb::Initialised()) return;
  if (code == 1) return Library(out);
  if (qb::CurrentSlot() < 1) return;
  switch (code) {
    case 2: return Directory(out);
    case 3: return Tables(out);
    case 4: return Fields(out);
    case 5: return RecordAccess(out);
    case 6: return AddressSpace(out);
    case 7: return FreeList(out);
    case 8: return Names(out);
    default: return;
  }
}

void FullDump(Lines& out) {
  Section(out, 1);
  if (!qb::Initialised()) return;
  // The sections read the current directory, so each open slot is selected in turn. The caller's
  // selection has to be restored at the end, or its next record calls would work on the last
  // directory dumped.
  const int remembered = qb::CurrentSlot();
  int seen = 0;
  // Stops once as many open slots were seen as NODIR counts, without looking at the free slots
  // behind them.
  for (int d = 1; d <= qb::Slots() && seen < W(qb::kNODIR); ++d) {
    if (SlotWord(Slot::kIDDIR, d) == 0) continue;
    ++seen;
    QBISCD(d);
    // The deleted area list, section 7, is not part of a full dump and has to be asked for by its
    // code.
    for (int code : {2, 3, 4, 5, 6, 8}) Section(out, code);
  }
  QBISCD(remembered);
}

void WriteFailed(int ios) {
  std::array<char, 61> text{};
  QBIIOS(ios, text);
  qb::IssueLine("%QB--------INFORMATION", 0);
  qb::IssueLine("           Failed to write to QBDUMP file", 0);
  qb::IssueLine("           " + std::string(PaddedTrim({text.data(), text.size()})), 0);
}

// Writes the lines to an open unit; the first failing I/O status, or 0.
int WriteLines(int unit, const Lines& lines) {
  for (const std::string& line : lines) {
    if (const int ios = UnitWriteLine(unit, line); ios != 0) return ios;
  }
  return 0;
}

}  // namespace

std::vector<std::string> QbDumpLines(int CODE) {
  Lines out;
  if (CODE > 0) {
    Section(out, CODE);
  } else {
    FullDump(out);
  }
  return out;
}

void QBDUMP(int UNIT, int CODE) {
  // Code 0, the full dump, is refused here and can be had through QBIDMP or QbFullDump.
  if (CODE < 1 || CODE > 8) return;
  // The minus sign makes QBIDMP write to the caller's open unit; a positive number would select
  // the dump file.
  QBIDMP(-UNIT, CODE);
}

// The sign of UNIT chooses the target: 0 or below writes to the open unit -UNIT, above 0 to the
// dump file on a unit found here. All lines are collected before any output, so opening or writing
// the file cannot change the state being shown.
void QBIDMP(int UNIT, int CODE) {
  const Lines lines = QbDumpLines(CODE);
  if (UNIT <= 0) {
    if (const int ios = WriteLines(-UNIT, lines); ios != 0) WriteFailed(ios);
    return;
  }
  // The dump file: folder + "qbdump" + ".dmp", a new file each time (an
  // existing one is kept as a backup).
  // Split into folder (with its separator), name and extension; '/' and '\\'
  // both separate folders, as in every file name the system is given.
  const std::string& path = State().path;
  // For example "logs/run.v2.txt" gives folder "logs/", name "run.v2" and extension ".txt". The
  // dot is searched in the name alone, so a dot in a folder name does not count.
  const size_t cut = path.find_last_of("/\\");
  const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  const std::string file = cut == std::string::npos ? path : path.substr(cut + 1);
  size_t dot = file.find_last_of('.');
  // A name without a dot, or with its only dot in front as in ".dmp", is taken whole, with an
  // empty extension.
  if (dot == 0 || dot == std::string::npos) dot = file.size();
  // The file gets a unit of its own: the unit given is often the console
  // (6), which must stay connected to standard output after the dump.
  const int unit = UnitFindFree();
  if (unit < 0) return;
  int ios = 0;
  OPNFIL(unit, folder, file.substr(0, dot), file.substr(dot), "NEW", "FORMATTED", ios);
  if (ios != 0) {
    CLSUNI(unit, ios);  // a failing open writes nothing
    return;
  }
  ios = WriteLines(unit, lines);
  // The close has a status of its own, so that it cannot overwrite a write error, which is
  // reported after the unit is closed.
  int closed = 0;
  CLSUNI(unit, closed);
  if (ios != 0) WriteFailed(ios);
}

void QbFullDump() {
  if (!qb::Initialised()) return;
  // Only the sign of the unit matters to QBIDMP here: 1 stands in when IDUNI is not positive, so
  // the output goes to the dump file in either case.
  QBIDMP(W(qb::kIDUNI) > 0 ? W(qb::kIDUNI) : 1, 0);
}

// Takes effect at the next dump to the file. The text is copied, so the caller's buffer need not
// outlive the call.
void QbSetDumpFile(std::string_view path) { State().path = std::string(path); }

void QbResetDump() { ModuleState<DumpState, Lifetime::Program, ResetLayer::Database>::Reset(); }

}  // namespace korvel
