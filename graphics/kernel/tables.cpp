// The kernel's two tables of texts: the routine-number table that error
// reports refer to, and the message catalogue that gives the message numbers
// of the error codes their meaning. Both are transcribed verbatim.
#include "graphics/kernel/kernel.h"

#include <algorithm>
#include <cstdio>

namespace korvel {
namespace {

// Routine number and 6-character name, right-aligned, in ascending order:
// kernel 1 to 412, presentation 600 to 699, 3-D presentation 700 to 790.
constexpr GraphicsRoutineEntry kRoutines[] = {
    {1, "NITDEV"},   {2, "RLSDEV"},   {3, "SELDEV"},   {4, "CLRDEV"},   {5, "INQDRV"},   {6, "NITBUF"},
    {7, "RLSBUF"},   {8, "SELBUF"},   {9, "ALOBUF"},   {10, "NITLIB"},  {11, "RLSLIB"},  {12, "SELLIB"},
    {13, "CLRLIB"},  {14, "NITOPT"},  {15, " UPDAT"},  {16, " DEFER"},  {17, "  VRAX"},  {18, "REDRAW"},
    {19, "DEVOPT"},  {20, " WINDW"},  {21, "WINDW3"},  {22, "CLICTL"},  {23, "MODTRN"},  {24, "  TRAN"},
    {25, "  COMP"},  {26, "  IDEN"},  {27, "  XLAT"},  {28, " XLAT3"},  {29, "  ROTA"},  {30, "  SCAL"},
    {31, "  SHEA"},  {32, "  VANS"},  {33, " ROTAD"},  {34, "SAVTRN"},  {35, "BGNTRN"},  {36, "ENDTRN"},
    {37, "  PERS"},  {38, "  AXON"},  {39, "SAVMOD"},  {40, " VPORT"},  {41, "VPORT3"},  {42, " VXLAT"},
    {43, "VXLAT3"},  {44, " VTRAN"},  {45, "VTRAN3"},  {46, " VTYPE"},  {47, " VIDEN"},  {50, "MSGLEV"},
    {51, "ERFILE"},  {52, "SETFNU"},  {53, "INQGPV"},  {54, "ERRMSG"},  {60, "BGNPIC"},  {61, "ENDPIC"},
    {62, "PRIPIC"},  {63, "BLIPIC"},  {64, "DELPIC"},  {65, "VISPIC"},  {66, "LPSPIC"},  {67, "SAVPIC"},
    {68, "RESPIC"},  {69, "HGHPIC"},  {80, "INWAIT"},  {81, "REATOL"},  {82, "WRITOL"},  {90, "SOFCHA"},
    {91, "CESCAP"},  {93, " AUTOX"},  {94, "AUTOX3"},  {96, "SOFCIR"},  {97, "CIRAPR"},  {100, " LINI3"},
    {101, "LINIR3"}, {102, "  LINI"}, {103, " LINIR"}, {104, " LINE3"}, {105, "LINER3"}, {106, "  LINE"},
    {107, " LINER"}, {108, " CIRC3"}, {109, "CIRCR3"}, {110, "  CIRC"}, {111, " CIRCR"}, {112, " CIRD3"},
    {113, "CIRDR3"}, {114, "  CIRD"}, {115, " CIRDR"}, {120, " TABI3"}, {121, "TABIR3"}, {122, "  TABI"},
    {123, " TABIR"}, {124, " TABL3"}, {125, "TABLR3"}, {126, "  TABL"}, {127, " TABLR"}, {128, " CURV3"},
    {129, "CURVR3"}, {130, "  CURV"}, {131, " CURVR"}, {132, " POLY3"}, {133, "POLYR3"}, {134, "  POLY"},
    {135, " POLYR"}, {140, " CHARS"}, {141, " CHARA"}, {142, " CHARI"}, {143, " CHARE"}, {144, " CHARF"},
    {145, " CHARC"}, {146, "MARKER"}, {160, " REFER"}, {161, "INSERT"}, {162, "INSLIB"}, {163, "INSCOL"},
    {166, "RETAIN"}, {167, "BGNBTC"}, {168, "ENDBTC"}, {170, "BACDEV"}, {171, "BACVPT"}, {172, "BACDRW"},
    {180, "LPSCTL"}, {181, "BLICTL"}, {182, "DEPCTL"}, {183, "INTENS"}, {184, "COLOUR"}, {185, "  NAME"},
    {186, "BGNNAM"}, {187, "ENDNAM"}, {188, "LINWID"}, {189, "LPSCAL"}, {190, "CSIZES"}, {191, "CSIZEL"},
    {192, " CSHEA"}, {193, " CROTA"}, {194, "CROTAD"}, {195, " CJUST"}, {196, " CFONT"}, {197, " CLANG"},
    {198, " MSIZE"}, {199, "CFPROP"}, {200, "COTIND"}, {201, "COTRGB"}, {202, "COTHLS"}, {203, "COTHSV"},
    {208, "SOFPOL"}, {209, "PATDEF"}, {210, "HTCDEF"}, {211, " PITYP"}, {212, " PISIZ"}, {213, " PIREF"},
    {214, "SOFPIX"}, {215, "PIXARR"}, {216, "PRCIND"}, {218, "HITPOL"}, {219, "NXTHIT"}, {220, "REQTXC"},
    {221, "REQHIT"}, {222, "REQVAL"}, {223, "REQLOC"}, {224, "REQBUT"}, {225, "SMPTXC"}, {226, "SMPHIT"},
    {227, "SMPVAL"}, {228, "SMPLOC"}, {229, "SMPBUT"}, {230, "GETTXC"}, {231, "GETHIT"}, {232, "GETVAL"},
    {233, "GETLOC"}, {234, "GETBUT"}, {235, "HITPOS"}, {236, "ENABLE"}, {237, "DSABLE"}, {238, " AWAIT"},
    {239, "FLUSHE"}, {240, "INPDEV"}, {241, "ECHCTL"}, {242, "ECHTOL"}, {243, "ECHTXC"}, {244, " ECHVP"},
    {245, "READWI"}, {247, "NDCWIN"}, {248, "WINNDC"}, {249, "WINUSR"}, {250, "USRWIN"}, {260, "NITHID"},
    {261, "HIDCTL"}, {262, "INSHID"}, {263, "BFACEV"}, {270, "LPPATT"}, {271, "LPVRAX"}, {272, "LPPARA"},
    {273, "LPOFFS"}, {274, "LPHOTD"}, {275, " LPSET"}, {280, "  ELIP"}, {300, "DATDEV"}, {301, "DATDNO"},
    {302, "DATPNO"}, {303, "DATBUF"}, {304, "DATLIB"}, {305, " DATVP"}, {306, "DATWIN"}, {310, "DATATR"},
    {311, "DATCIR"}, {312, "DATCLI"}, {313, "DATCHR"}, {314, "DATCXA"}, {315, "DATCXS"}, {316, "DATCXC"},
    {317, "DATCBX"}, {318, "DATMAR"}, {319, "DATPOS"}, {320, "DATUSR"}, {321, "DATPIX"}, {322, "DATHID"},
    {323, "DATPAR"}, {324, "DATFNU"}, {400, "NITDWI"}, {401, "RLSDWI"}, {402, "CLRDWI"}, {403, "SELDWI"},
    {404, "VISDWI"}, {405, "RDRDWI"}, {406, "POPDWI"}, {407, "MOVDWI"}, {408, "RSZDWI"}, {409, "RPADWI"},
    {410, "INQDWI"}, {411, "DATDWI"}, {412, "INPDWI"}, {600, "DEFPAG"}, {601, " DEFAX"}, {602, "DEFAXI"},
    {603, " SELAX"}, {605, "AXANOT"}, {606, "AXTPOS"}, {608, "AXREXP"}, {609, "PAGSIZ"}, {610, "  AXIS"},
    {611, " AXLAB"}, {612, "AXILAB"}, {613, "AXGLAB"}, {614, " AXTIT"}, {615, " AXTIC"}, {616, "AXGTIC"},
    {617, " AXGRD"}, {618, "AXGGRD"}, {619, "AXDLAB"}, {620, "AXMLAB"}, {621, "PLOTAB"}, {622, "PLOSMO"},
    {623, "PLOCUR"}, {624, "PLOMAR"}, {625, "PLOLIN"}, {626, "PLOBAR"}, {627, "HACBAR"}, {628, "AUTIND"},
    {629, "AUTINC"}, {630, "HEADNG"}, {631, "TABLEG"}, {632, "BARLEG"}, {633, " FRAME"}, {634, "LEGBOX"},
    {635, "FILLEG"}, {636, "PFRAME"}, {637, "PLOCSP"}, {638, "LSQFIT"}, {639, " PLOFX"}, {640, "MIMATB"},
    {641, "MIMACV"}, {642, "NICLAB"}, {643, "NIGLAB"}, {644, "NICFMT"}, {645, "NIGFMT"}, {646, " UNDEF"},
    {647, "FILTAB"}, {648, "HACTAB"}, {649, "FATLIN"}, {650, "PLOPAG"}, {651, "PAGPLO"}, {652, "PLOTRN"},
    {653, "BLNKNG"}, {654, " BLGID"}, {655, "BLONOF"}, {656, "BLAREC"}, {657, "BLAPOL"}, {658, "BLACIR"},
    {659, "BLAARC"}, {660, "DEFPIE"}, {661, "PIESEG"}, {662, "FILREC"}, {663, "BLAFRM"}, {664, " BLDEL"},
    {665, "PIEDEF"}, {666, "PIESET"}, {667, "HACSEG"}, {668, "FILSEG"}, {669, "DATSEG"}, {670, "DEFAXA"},
    {671, "DEFAXX"}, {672, "AXALAB"}, {673, "AXXLAB"}, {674, " PLBAR"}, {675, " PLHIS"}, {676, "PLOREC"},
    {677, "PLOSTP"}, {678, "BARGRP"}, {679, "HACDEN"}, {680, " FLBAR"}, {681, " FLHIS"}, {682, "FILBAR"},
    {683, " BAR3D"}, {684, "BARSET"}, {685, "HIGSET"}, {686, "CLPPLO"}, {687, "HIGDAT"}, {688, "PLOBAK"},
    {689, "HACREP"}, {690, "TABCHA"}, {691, "SMOCHA"}, {692, "HISCHA"}, {693, "PIECHA"}, {694, "PLARRW"},
    {695, "PLTEXT"}, {696, "DATBLA"}, {699, "MMLENG"}, {700, "PLOMA3"}, {701, " M3BOX"}, {702, " M3CON"},
    {703, " M3PTS"}, {704, "PLOMAC"}, {705, "PLOMA4"}, {706, " M3TRN"}, {707, " M3DRW"}, {708, " M3LIN"},
    {709, "M3CON4"}, {710, " AXIS3"}, {711, " AXES3"}, {712, "AXGRD3"}, {713, "M3GRID"}, {714, "M3WALL"},
    {715, " M3MRK"}, {720, " VUFOC"}, {721, " VUAXO"}, {722, " VUPER"}, {723, " VUANG"}, {724, " VUAND"},
    {725, " VUSCA"}, {726, "P3DUSR"}, {727, "USRP3D"}, {728, "PTSVIS"}, {730, "PTSMAT"}, {731, "IRRMAT"},
    {740, "PLOCON"}, {741, "SMOCON"}, {742, "PLOPOL"}, {743, "PLODCN"}, {744, "SMODCN"}, {745, "LEGTXT"},
    {746, "LEGCOL"}, {747, "POLCON"}, {748, "POLDCN"}, {750, "SETOPT"}, {751, "SRFSET"}, {752, "CONSET"},
    {759, "PLOSUP"}, {760, "PLOPOC"}, {761, "PLOPO4"}, {762, "PLOPOD"}, {770, "PLOMAD"}, {771, "M3BOXD"},
    {772, "M3COND"}, {773, "M3DRWD"}, {774, "M3GRDD"}, {775, "M3LIND"}, {776, "M3SPLD"}, {777, "M3WALD"},
    {778, "M3MRKD"}, {790, "P3TEXT"},
};
// Ties the table to the constant in the header that callers use as its length. An entry added or
// removed here without changing that constant stops the build. The check covers only the count:
// neither the ascending order nor the uniqueness of the numbers is tested, and GraphicsRoutineName
// relies on both.
static_assert(std::size(kRoutines) == kRoutineEntries);

// 127 lines of at most 63 characters: columns 1 to 3 the message number on a
// message's first line, column 4 "+" when another line of it follows,
// columns 5 to 63 the text.
constexpr std::string_view kCatalogue[] = {
    "001 End of medium - buffer limit exceeded.",
    "002 Buffer not initialized or buffer already initialized.",
    "003 No current buffer.",
    "004+No device.",
    "    Graphical output generated but no device is \"current\".",
    "005+Undefined device facility requested.",
    "    Driver cannot fulfil request.",
    "006 Segment reference not allowed for this device.",
    "007+Picture segment open.",
    "    The previous picture segment should be closed.",
    "008+No picture segment open.",
    "    Graphical output generated but no picture segment is open.",
    "009+Picture segment does not exist.",
    "    This is not a pseudo or retained segment.",
    "010+Picture segment already exist.",
    "    Identifier is used before.",
    "011+Illegal value of argument.",
    "    Argument outside allowable range.",
    "012 Illegal area - argument indicates illegal area.",
    "013 Illegal device number, unknown or not usable",
    "014 No background device has been selected.",
    "015+Undefined arithmetic operation.",
    "    Error in floating data.",
    "016 Stack error - too many nested levels or unmatched calls.",
    "017 String error - illegal character or control command.",
    "018 Too large array.",
    "019 System error. Contact system people.",
    "020 Illegal routine call. NITBUF and ALOBUF may not be mixed.",
    "021 System resources exceeded - some table has overflowed.",
    "022 Recursive picture segment reference in pseudo picture.",
    "023 Driver error. Contact system people.",
    "024 Unmatched calls - end before begin.",
    "025+Illegal command. Something is rotten in device independant",
    "                     picture code.",
    "026+Inconsistend end of picture segment. Error when fetching",
    "   +picture segment from buffer or file. May be buffer crash",
    "    or overwritten buffer. Contact system people.",
    "027+Buffer inconsistency.",
    "    Buffer area crashed, overwritten etc.",
    "030+Library not initialized.",
    "    Attempt to use library file without NITLIB.",
    "031+Library already initialized.",
    "    Attempt to NITLIB a library twice.",
    "032+Too many libraries open",
    "    Max 4 library files allowed open.",
    "033 No current library.",
    "034+File access error.",
    "   +I/O on file that is not opened, or illegal access",
    "    (read/write not permitted).",
    "035 Unexpected I/O error - contact system people.",
    "036+Library not properly closed.",
    "   +May be inconsistency in the library file because it was not",
    "    closed in last run.",
    "037 Segment table full, cannot store more segments.",
    "038 Writing past end-of-file.",
    "039 Library file not compatible with current VRAX-F version.",
    "040 No tool active - infinite wait.",
    "041 Illegal class number - input tool does not exist.",
    "042 Too many tools enabled for event input.",
    "044+Tool enabled for event input.",
    "   +Tool used in request or sample mode, or tool to be enabled",
    "    is already set to event mode.",
    "045+Tool not enabled for event input.",
    "    Tool to be disabled from event mode was not enabled.",
    "046+Current event report is of illegal type.",
    "    Data in current event report is not of the requested type.",
    "047+No current event.",
    "    Event report data requested, but no current event.",
    "050+Singular transformation matrix.",
    "    Cannot invert the matrix.",
    "051+Too many vertices in hatched or patterned polygon.",
    "    Too 'large' polygon, polygon is closed.",
    "052+Degenerate polygon.",
    "    Cannot compute the polygon plane normal.",
    "053+Too complex polygon.",
    "   +Cannot hold all intersections between line through the",
    "    polygon and vertices. Internal table overflow.",
    "054 Internal error when scanconverting the polygon.",
    "061+Missing definition of axis.",
    "   +Both axes must be defined before drawing the axis",
    "    or plotting data.",
    "062+Illegal area dimensioning.",
    "    Illegal length of axis, page etc.",
    "063+No current axis.",
    "    Drawing axis, title, ticks, grids etc. without SELAX.",
    "064+No previous axis defined when drawing axis",
    "    \"next to previous\".",
    "065+Illegal angle for axis title. Axis title must be either",
    "    parallel or perpendicular (normal) to the axis.",
    "066+Pie chart not defined. PIEDEF must be called before using",
    "    the HACSEG and FILSEG routines.",
    "067+Too many blanked areas.",
    "   +Internal storage in the blanking system has overflowed.",
    "    Either too many points or too many areas added.",
    "068+Illegal option name.",
    "   +The text string given to select an option did not match",
    "    any of the legal choises.",
    "069+One axis must be discrete.",
    "    Some of the bar plotting routines requires a discrete axis.",
    "071+Too small working array.",
    "    Working array supplied to ORVANDE must be extended.",
    "072 No viewing transformation present.",
    "073 Illegal subarea - area or subarea have min length 2.",
    "074+No 3-D surface present.",
    "    Adding features without drawing a surface.",
    "075+Singular matrix for inversion.",
    "    Transformation matrix (VRAX-F + ORVANDE) is singular.",
    "076+Undefined points mismatch.",
    "    The same points must be undefined in two surfaces.",
    "090 HLHS module has not been initiated.",
    "091 Too many polygons added to HLHS module.",
    "092 Too many vertices added to HLHS module.",
    "093 Too many vertices in polygon  added to HLHS module.",
    "094+Too complex polygon in HLHS module.",
    "    Cannot hold all intersections between two polygons.",
    "095 Internal error when splitting HLHS polygon.",
    "096 Too many lines added to HLHS module.",
    "100 Device Window does not exist.",
    "101 Device Window already exists.",
    "102+Illegal Device Window. Attempt to close Device Window 1,",
    "    or a window not created by VRAX-F.",
    "103 Parent Device Window does not exist.",
    "104+Illegal reparent command.",
    "    A top-level window may not be reparented.",
    "105 Illegal Device Window identifier.",
    "106 Illegal operation for this type of Device Window.",
    "107 Referenced Device Window does not exist.",
};
// GraphicsMessageText loops up to this constant and GraphicsCatalogueLine is indexed against it,
// so the count and the table must change together. The layout of the lines is not checked here: a
// line shorter than four characters would make the substr(4) in GraphicsMessageText throw.
static_assert(std::size(kCatalogue) == kCatalogueLines);

}  // namespace

// Takes the position in the table, counted from 0, and not the routine number. The two drift apart
// at the gaps in the numbering: index 46 is routine 47, but index 47 is routine 50, MSGLEV. The
// index is not checked, so it must lie from 0 to kRoutineEntries - 1. The reference stays valid
// for the whole run because the table is constant.
const GraphicsRoutineEntry& GraphicsRoutine(int index) { return kRoutines[index]; }

// Finds the name by routine number with a binary search. The result keeps the leading blanks of
// the table, so 17 gives "  VRAX" with two blanks in front, and a caller that wants the bare name
// has to trim it. An unknown number gives an empty view and no error.
std::string_view GraphicsRoutineName(int32_t number) {
  const auto* end = std::end(kRoutines);
  // Yields the first entry whose number is not below the one sought. This holds only while the
  // table is in ascending order; an entry put in the wrong place could make itself or its
  // neighbours impossible to find.
  const auto* it = std::lower_bound(std::begin(kRoutines), end, number,
                                    [](const GraphicsRoutineEntry& e, int32_t n) { return e.number < n; });
  // Both ways of missing are covered. For 791 the search runs past the last entry, 790, and the
  // end test must come first because that position cannot be read. For 48 it stops at 50, which is
  // a different number.
  if (it == end || it->number != number) return {};
  return it->name;
}

std::string_view GraphicsCatalogueLine(int line) { return kCatalogue[line - 1]; }

// Collects the full text of one message: finds its first line by number, then joins that line and
// its continuations with newlines and drops the first four columns. Message 4 becomes two lines,
// "No device." and the sentence after it. Message 26 becomes four. A number without an entry, such
// as 43 or 0, gives an empty string.
std::string GraphicsMessageText(int32_t message) {
  char number[8];
  // Zero padding makes the number look like the first three columns, so 4 is sought as "004". A
  // number above 999 prints with more than three characters and therefore matches no line. The
  // size argument bounds the output whatever the number is.
  std::snprintf(number, sizeof number, "%03d", static_cast<int>(message));
  std::string text;
  // A plain search from the top, since the lines of one message vary in count and continuation
  // lines carry no number to order them by. Were a number to occur twice, the first occurrence
  // would win.
  for (int k = 0; k < kCatalogueLines; ++k) {
    // Continuation lines have blanks in these three columns and a formatted number has none, so
    // the search stops only at the first line of a message, never in the middle of one.
    if (kCatalogue[k].substr(0, 3) != number) continue;
    // Starts at the matching line itself, so the first line and its continuations pass through the
    // same steps. The table bound ends the loop even if the last line were marked as continued.
    for (int j = k; j < kCatalogueLines; ++j) {
      // The newline goes in front of every line but the first, which leaves none at the end of the
      // text.
      if (!text.empty()) text += '\n';
      // Blanks beyond the fourth column belong to the text and are kept, so the second line of
      // message 25 stays indented.
      text += kCatalogue[j].substr(4);
      // The mark is tested after the line has been added, because it speaks of the line that
      // follows. In message 26 the first three lines carry it and the fourth does not, so four
      // lines are taken.
      if (kCatalogue[j][3] != '+') break;
    }
    // The message is complete, and the rest of the catalogue need not be searched.
    break;
  }
  return text;
}

}  // namespace korvel
