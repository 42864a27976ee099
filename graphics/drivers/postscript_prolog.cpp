// The prolog of the PostScript plot files: the document-structuring header
// and a procedure set in a private dictionary, so that the body of a file is
// a list of operands and short procedure names.
#include "graphics/drivers/postscript_prolog.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "graphics/kernel/gs.h"

namespace korvel {
namespace {

// A header text of the kernel's header-text service, cut to 40 characters.
std::string HeaderText(int32_t kind) {
  std::array<char, 40> field{};
  int32_t n = 0;
  G2HTXT(kind, field, n);
  n = std::clamp(n, int32_t{0}, int32_t{40});
  return std::string(field.data(), static_cast<std::size_t>(n));
}

std::string Int(int32_t v) { return std::to_string(v) + " "; }

// The 26 built-in 8-by-8 patterns.
constexpr const char* kPatterns[26] = {
    "77afddaf77ffddff", "0777777707fffdff", "efd7bb6dbbd7effe", "70afdfaf70777777", "f7f7c1dd1cddc1f7",
    "e3ddbe7f7f7fbedd", "e7dbbd7ee7dbbd7e", "77bbddeeeeddbb77", "e0eeeeee0eeeeeee", "007f7f7f00f7f7f7",
    "eef5fbf7efdfbf5f", "77afdfeff7fbfdfa", "8850225088002200", "f8888888f8000200", "1028449244281001",
    "8f5020508f888888", "08083e22e3223e08", "1c22418080804122", "1824428118244281", "8844221111224488",
    "1f111111f1111111", "ff808080ff080808", "110a0408102040a0", "8850201008040205", "0000000000000000",
    "ffffffffffffffff",
};

// The glyph names of the printable ASCII codes 32 to 126.
constexpr std::array<std::string_view, 95> kAsciiNames = {
    "space",       "exclam",
    "quotedbl",    "numbersign",
    "dollar",      "percent",
    "ampersand",   "quoteright",
    "parenleft",   "parenright",
    "asterisk",    "plus",
    "comma",       "hyphen",
    "period",      "slash",
    "zero",        "one",
    "two",         "three",
    "four",        "five",
    "six",         "seven",
    "eight",       "nine",
    "colon",       "semicolon",
    "less",        "equal",
    "greater",     "question",
    "at",          "A",
    "B",           "C",
    "D",           "E",
    "F",           "G",
    "H",           "I",
    "J",           "K",
    "L",           "M",
    "N",           "O",
    "P",           "Q",
    "R",           "S",
    "T",           "U",
    "V",           "W",
    "X",           "Y",
    "Z",           "bracketleft",
    "backslash",   "bracketright",
    "asciicircum", "underscore",
    "quoteleft",   "a",
    "b",           "c",
    "d",           "e",
    "f",           "g",
    "h",           "i",
    "j",           "k",
    "l",           "m",
    "n",           "o",
    "p",           "q",
    "r",           "s",
    "t",           "u",
    "v",           "w",
    "x",           "y",
    "z",           "braceleft",
    "bar",         "braceright",
    "asciitilde",
};

// The accents at codes 128 to 138.
constexpr std::array<std::string_view, 11> kAccentNames = {
    "dotlessi", "dieresis", "ring", "grave", "acute", "circumflex", "tilde", "macron", "breve", "dotaccent", "cedilla",
};

// The glyph names of the Latin-1 codes 160 to 255.
constexpr std::array<std::string_view, 96> kLatin1Names = {
    "space",       "exclamdown",  "cent",          "sterling",     "currency",      "yen",           "brokenbar",
    "section",     "dieresis",    "copyright",     "ordfeminine",  "guillemotleft", "logicalnot",    "hyphen",
    "registered",  "macron",      "degree",        "plusminus",    "twosuperior",   "threesuperior", "acute",
    "mu",          "paragraph",   "bullet",        "cedilla",      "onesuperior",   "ordmasculine",  "guillemotright",
    "onequarter",  "onehalf",     "threequarters", "questiondown", "Agrave",        "Aacute",        "Acircumflex",
    "Atilde",      "Adieresis",   "Aring",         "AE",           "Ccedilla",      "Egrave",        "Eacute",
    "Ecircumflex", "Edieresis",   "Igrave",        "Iacute",       "Icircumflex",   "Idieresis",     "Eth",
    "Ntilde",      "Ograve",      "Oacute",        "Ocircumflex",  "Otilde",        "Odieresis",     "multiply",
    "Oslash",      "Ugrave",      "Uacute",        "Ucircumflex",  "Udieresis",     "Yacute",        "Thorn",
    "germandbls",  "agrave",      "aacute",        "acircumflex",  "atilde",        "adieresis",     "aring",
    "ae",          "ccedilla",    "egrave",        "eacute",       "ecircumflex",   "edieresis",     "igrave",
    "iacute",      "icircumflex", "idieresis",     "eth",          "ntilde",        "ograve",        "oacute",
    "ocircumflex", "otilde",      "odieresis",     "divide",       "oslash",        "ugrave",        "uacute",
    "ucircumflex", "udieresis",   "yacute",        "thorn",        "ydieresis",
};

// The private dictionary of the procedure set, opened.
constexpr std::array<std::string_view, 5> kDictionaryStart = {
    "/Vx$Ps save def", "/Vx$Sta { Vx$Dict begin } def", "/Vx$Dict 52 dict def", "Vx$Dict begin", "/Vx$End { end } def",
};

// Fonts: twenty font slots, and the procedures that select a slot, fill one with a
// re-encoded font (Cfont) or with an outlined copy of another slot (MfO).
constexpr std::array<std::string_view, 21> kFontProcedures = {
    "/Fdict 20 dict def",
    "/FdB { Fdict begin } def",
    "Fdict begin",
    "/Gfont 20 array def",
    "0 1 19 { Gfont exch /Courier put } for",
    "/fnum 0 def /nnam /Courier def /bfd 0 def /nfd 0 def /dlen 0 def /uniqid 0 def",
    "end",
    "/Sfont { Fdict begin Gfont exch get end findfont exch makefont setfont } def",
    "/Cfont { Fdict begin /fnum exch def /nnam exch def findfont /bfd exch def",
    " /nfd bfd length dict def",
    " bfd { 1 index /FID ne { nfd 3 1 roll put } { pop pop } ifelse } forall",
    " nfd /FontName nnam put nfd /Encoding ISO-Latin-1 put",
    " nnam nfd definefont pop Gfont fnum nnam put end } def",
    "/MfO { Fdict begin /bnum exch def /fnum exch def /nnam exch def",
    " /bfd Gfont bnum get findfont def /dlen bfd length 1 add def",
    " /nfd dlen dict def",
    " bfd { 1 index /FID ne { nfd 3 1 roll put } { pop pop } ifelse } forall",
    " nfd /FontName nnam put nfd /PaintType 2 put nfd /StrokeWidth 50 put",
    " bfd /UniqueID known { /uniqid bfd /UniqueID get 1 add def } { /uniqid 1 def } ifelse",
    " nfd /UniqueID uniqid put",
    " nnam nfd definefont pop Gfont fnum nnam put end } def",
};

// Text: shown at a point, continued where the last text ended, or justified.
constexpr std::array<std::string_view, 9> kTextProcedures = {
    "/xnxt 0 def /ynxt 0 def /XjF 0 def /XoF 0 def /siz 0 def /wid 0 def /PwS 0 def /vxag 0 def",
    "/NxtP { currentpoint /ynxt exch def /xnxt exch def grestore } def",
    "/GtX { moveto gsave rotate show NxtP } def",
    "/GaX { moveto gsave rotate 0 exch ashow NxtP } def",
    "/Gtx2 { gsave rotate xnxt ynxt moveto rotate show NxtP } def",
    "/Gax2 { gsave rotate xnxt ynxt moveto rotate 0 exch ashow NxtP } def",
    "/GtxJ { moveto gsave exch rotate 1 index stringwidth pop mul neg 0 rmoveto show grestore } def",
    "/GaxJ { moveto gsave /XjF exch def /XoF exch def rotate",
    " dup stringwidth pop XoF add XjF mul neg 0 rmoveto 0 exch ashow grestore } def",
};

// Line types: solid, or a dash array made from the pattern size and the line width.
constexpr std::array<std::string_view, 9> kDashProcedures = {
    "/Lt1 { [] 0 setdash } def",
    "/Ldef { /siz exch def /wid currentlinewidth def",
    " dup 3 eq { pop [ wid siz wid sub ] } {",
    " dup 4 eq { pop [ siz ] } {",
    " dup 5 eq { pop [ siz siz wid sub 2 div wid siz wid sub 2 div ] } {",
    " dup 7 eq { pop siz wid 2 mul sub 3 div /XoF exch def [ siz XoF wid XoF wid XoF ] } {",
    " 8 eq { [ siz 2 div siz 4 div siz 2 div siz 3 mul 4 div ] } {",
    " [ siz 1.5 mul siz 0.5 mul ] } ifelse } ifelse } ifelse } ifelse } ifelse",
    " [ exch { dup 0.01 lt { pop 0.01 } if } forall ] 0 setdash } def",
};

// Paths: polylines, filled polygons, dots and arcs.
constexpr std::array<std::string_view, 7> kPathProcedures = {
    "/VxS { newpath moveto } def",
    "/VxV { { rlineto } repeat 1 eq { stroke } if } def",
    "/VxP { { rlineto } repeat 1 eq { closepath eofill } if } def",
    "/VxR { rmoveto { rlineto } repeat 1 eq { stroke } if } def",
    "/Vx2 { 0 0 rlineto { rmoveto 0 0 rlineto } repeat stroke } def",
    "/VxE { stroke } def",
    "/GcA { 1 eq { newpath } if 0 eq { arc } { arcn } ifelse } def",
};

// Markers on the square from -2 to 2.
constexpr std::array<std::string_view, 13> kMarkerProcedure = {
    "/Mark { gsave [] 0 setdash translate 2 div dup scale 0.2 setlinewidth newpath",
    " dup 0 eq { 1 setlinecap 2 setlinewidth 0 0 moveto 0 0 lineto } if",
    " dup 1 eq { 0 2 moveto -2 -2 lineto 2 -2 lineto closepath } if",
    " dup 2 eq { 0 -2 moveto 2 2 lineto -2 2 lineto closepath } if",
    " dup 3 eq { 2 0 moveto -2 0 lineto 0 2 moveto 0 -2 lineto } if",
    " dup 4 eq { 2 -2 moveto -2 2 lineto 2 2 moveto -2 -2 lineto } if",
    " dup 5 eq { -2 -2 moveto 2 -2 lineto 2 2 lineto -2 2 lineto closepath } if",
    " dup 6 eq { -2 0 moveto 0 -2 lineto 2 0 lineto 0 2 lineto closepath } if",
    " dup 7 eq { -1 -2 moveto 1 -2 lineto 2 -1 lineto 2 1 lineto 1 2 lineto -1 2 lineto",
    " -2 1 lineto -2 -1 lineto closepath } if",
    " dup 8 ge exch 0 lt or { 2 -2 moveto -2 2 lineto 2 2 moveto -2 -2 lineto",
    " 2 0 moveto -2 0 lineto 0 2 moveto 0 -2 lineto } if",
    " stroke grestore } def",
};

// The dictionary of the pattern and image procedures, opened.
constexpr std::array<std::string_view, 8> kPatternDictionary = {
    "/Pdict 32 dict def",
    "/PdB { Pdict begin } def",
    "/ClP { closepath gsave eoclip newpath Pdict begin } def",
    "/PxS { /PwS save def Pdict begin } def",
    "/PsS { PxS /SmX matrix currentmatrix def } def",
    "/PhS { PxS /phn exch def translate scale } def",
    "/UdP { Pdict begin UdPx end } def",
    "Pdict begin",
};

// Colour images: three channels, each run-length coded; UnC unpacks one channel of
// one pixel, keeping its run counter and last level by name.
constexpr std::array<std::string_view, 9> kColourUnpack = {
    "/gpat 1024 string def /bpat 1024 string def",
    "/ncr 1 def /ncg 1 def /ncb 1 def /lsr 0 def /lsg 0 def /lsb 0 def /nx 0 def /hx () def /hi 0 def",
    "/GiM { true 3 colorimage } def",
    "/UnC { /cs exch def /cl exch def /cn exch def",
    " cn load 1 eq { hx hi get /hi hi 1 add def dup 128 gt { 127 and cn exch def cl load }",
    " { 2 mul dup 128 gt { 1 add } if dup cl exch def } ifelse }",
    " { cn cn load 1 sub def cl load } ifelse cs exch px exch put } def",
    "/UnP { /hx exch def /hi 0 def 0 1 nx 1 sub { /px exch def",
    " /ncr /lsr rpat UnC /ncg /lsg gpat UnC /ncb /lsb bpat UnC } for } def",
};

// Grey images: one run-length coded channel.
constexpr std::array<std::string_view, 5> kGreyUnpack = {
    "/lsr 0 def /ix 0 def /nx 0 def",
    "/GiM { image } def",
    "/UnP { /ix 0 def { dup 128 gt { 127 and { rpat ix lsr put /ix ix 1 add def } repeat }",
    " { 2 mul dup 128 gt { 1 add } if dup /lsr exch def rpat ix 3 -1 roll put /ix ix 1 add def } ifelse",
    " } forall } def",
};

// Built-in pattern fill: n columns of 8-pixel cells from (x0, y0).
constexpr std::array<std::string_view, 4> kColourPatternFill = {
    "/Fpdf { /prow exch def /pb exch def /pg exch def /pr exch def translate /pn exch def",
    " PmX 3 prow put PxR 8 mul PxR prow mul scale",
    " pn { 8 prow 1 PmX { Ppat pr get } { Ppat pg get } { Ppat pb get } true 3 colorimage 1 0 translate }",
    " repeat end grestore } def",
};

constexpr std::array<std::string_view, 3> kGreyPatternFill = {
    "/Fpdf { /prow exch def /pp exch def translate /pn exch def",
    " PmX 3 prow put PxR 8 mul PxR prow mul scale",
    " pn { 8 prow 1 PmX { Ppat pp get } image 1 0 translate } repeat end grestore } def",
};

// User pattern fill: rows run downwards from (x0, y0).
constexpr std::array<std::string_view, 2> kUserFillStart = {
    "/Fudf { /urow exch def /ucol exch def /us exch def translate /un exch def",
    " UmX 0 ucol put UmX 3 urow neg put ucol PxR mul urow PxR mul scale",
};

constexpr std::array<std::string_view, 3> kColourUserFill = {
    " un { ucol urow 8 UmX { Urp us get 0 Upl us get getinterval }",
    " { Urp us 5 add get 0 Upl us get getinterval } { Urp us 10 add get 0 Upl us get getinterval }",
    " true 3 colorimage 1 0 translate } repeat end grestore } def",
};

constexpr std::array<std::string_view, 2> kGreyUserFill = {
    " un { ucol urow 8 UmX { Urp us get 0 Upl us get getinterval } image 1 0 translate } repeat",
    " end grestore } def",
};

// User pattern upload into slot 0 to 4.
constexpr std::array<std::string_view, 4> kColourUpload = {
    "/UdPx { /ucn exch def /nx ucn def UnP /us exch def",
    " Urp us get 0 rpat 0 ucn getinterval putinterval",
    " Urp us 5 add get 0 gpat 0 ucn getinterval putinterval",
    " Urp us 10 add get 0 bpat 0 ucn getinterval putinterval Upl us ucn put } def",
};

constexpr std::array<std::string_view, 2> kGreyUpload = {
    "/UdPx { /ucn exch def UnP /us exch def",
    " Urp us get 0 rpat 0 ucn getinterval putinterval Upl us ucn put } def",
};

// Pixel rows, after PxE: a row scaled to the pixel size (PxW), a row of a
// hatched image (PhP).
constexpr std::array<std::string_view, 5> kColourPixelRows = {
    "/PxW { /pxn exch def /nx pxn def UnP translate pxn PxR mul PxR scale",
    " pxn 1 8 [ pxn 0 0 1 0 0 ] { rpat 0 pxn getinterval } { gpat 0 pxn getinterval }",
    " { bpat 0 pxn getinterval } GiM SmX setmatrix } def",
    "/PhP { /nx phn def UnP phn 1 8 [ phn 0 0 1 0 0 ] { rpat 0 phn getinterval }",
    " { gpat 0 phn getinterval } { bpat 0 phn getinterval } GiM 0 -1 translate } def",
};

constexpr std::array<std::string_view, 3> kGreyPixelRows = {
    "/PxW { /pxn exch def UnP translate pxn PxR mul PxR scale",
    " pxn 1 8 [ pxn 0 0 1 0 0 ] { rpat 0 pxn getinterval } GiM SmX setmatrix } def",
    "/PhP { UnP phn 1 8 [ phn 0 0 1 0 0 ] { rpat 0 phn getinterval } GiM 0 -1 translate } def",
};

// Both dictionaries closed, the private one opened for the body.
constexpr std::array<std::string_view, 4> kPrologEnd = {
    "end",
    "end",
    "Vx$Sta",
    "%%EndProlog",
};

// The procedures that differ between colour files (three channels) and grey
// ones.
struct ChannelProcedures {
  std::span<const std::string_view> unpack, patternFill, userFill, upload, pixelRows;
};
constexpr ChannelProcedures kColourProcedures{kColourUnpack, kColourPatternFill, kColourUserFill, kColourUpload,
                                              kColourPixelRows};
constexpr ChannelProcedures kGreyProcedures{kGreyUnpack, kGreyPatternFill, kGreyUserFill, kGreyUpload, kGreyPixelRows};

using Lines = std::vector<std::string>;

// The sheet's width and height in points, each followed by a blank.
std::string SheetSize(const PostScriptPrologOptions& o) {
  return o.landscape ? Int(o.sheetLong) + Int(o.sheetShort) : Int(o.sheetShort) + Int(o.sheetLong);
}

void Add(Lines& l, std::span<const std::string_view> lines) {
  for (const std::string_view line : lines) l.emplace_back(line);
}

// The document-structuring comments.
// Only the encapsulated variant calls itself EPSF; its bounding box is in
// the header, where importers look for it. A page file declares its sheet
// as it is drawn (a landscape sheet wider than high) and that its pages
// are upright on it: "Portrait" in the orientation comments, which
// viewers and converters read as "show the page as it is drawn" (with
// "Landscape" they would turn it a quarter; without a comment a PDF
// converter guesses from the direction of the text, which the turned
// labels of an axis lead astray).
void AddHeader(Lines& l, const PostScriptPrologOptions& o) {
  l.emplace_back(o.encapsulated ? "%!PS-Adobe-2.0 EPSF-1.2" : "%!PS-Adobe-2.0");
  l.emplace_back("%%Title: VRAX-F PostScript file");
  l.push_back("%%Creator: " + HeaderText(1));
  l.push_back("%%CreationDate: " + HeaderText(5));
  l.push_back("%%For: " + HeaderText(2));
  l.emplace_back("%%Pages: (atend)");
  l.push_back(o.encapsulated && !o.boundingBox.empty() ? o.boundingBox : std::string("%%BoundingBox: (atend)"));
  if (!o.encapsulated) {
    l.emplace_back("%%Orientation: Portrait");
    l.push_back("%%DocumentMedia: " + o.sheetName + " " + SheetSize(o) + "0 () ()");
  }
  l.emplace_back("%%EndComments");
}

// The sheet for the page device, as it is drawn: a printer feeds the
// sheet that matches and turns it itself where it must.
void AddSetup(Lines& l, const PostScriptPrologOptions& o) {
  l.emplace_back("%%BeginSetup");
  l.push_back("/setpagedevice where { pop << /PageSize [ " + SheetSize(o) + "] >> setpagedevice } if");
  l.emplace_back("%%EndSetup");
}

// Pages: the origin at the margins, 1/300 inch units.
void AddPageProcedures(Lines& l, const PostScriptPrologOptions& o) {
  l.push_back("/PgSta { /vxag save def " + Int(o.left) + Int(o.bottom) + "translate 0.24 0.24 scale } def");
  l.emplace_back(o.encapsulated ? "/PgEnd { vxag restore } def" : "/PgEnd { vxag restore showpage } def");
}

// The encoding vector, eight names a line.
void AddEncoding(Lines& l) {
  l.emplace_back("/ISO-Latin-1 [");
  const std::vector<std::string>& names = PostScriptLatin1Names();
  for (std::size_t i = 0; i < names.size(); i += 8) {
    std::string line;
    for (std::size_t j = i; j < i + 8; ++j) line += "/" + names[j] + (j + 1 < i + 8 ? " " : "");
    l.push_back(line);
  }
  l.emplace_back("] def");
}

// Line width, cap, miter and join, the colour or grey operator, the dashes.
void AddLineProcedures(Lines& l, const PostScriptPrologOptions& o) {
  l.emplace_back(
      "/SlW { setlinewidth } def /SlC { setlinecap } def /SmL { setmiterlimit } def /SlJ { setlinejoin } def");
  l.emplace_back(o.colour ? "/RGB { setrgbcolor } def" : "/Gv { setgray } def");
  Add(l, kDashProcedures);
}

// The pattern dictionary's contents: the pixel ratio, the built-in
// patterns, the image matrices and buffers, and the fill procedures.
void AddPatternProcedures(Lines& l, const PostScriptPrologOptions& o) {
  const ChannelProcedures& c = o.colour ? kColourProcedures : kGreyProcedures;
  Add(l, kPatternDictionary);
  l.push_back("/PxR 300 " + Int(o.dpi) + "div def");
  l.emplace_back("/Ppat [");
  for (const char* p : kPatterns) l.push_back("<" + std::string(p) + ">");
  l.emplace_back("] def");
  l.emplace_back("/PmX [ 8 0 0 1 0 0 ] def /UmX [ 1 0 0 -1 0 0 ] def /ImX [ 1 0 0 1 0 0 ] def /SmX matrix def");
  const int strings = o.colour ? 15 : 5;
  l.push_back("/Urp [ " + std::to_string(strings) + " { 1024 string } repeat ] def");
  l.emplace_back("/Upl [ 0 0 0 0 0 ] def");
  l.emplace_back("/rpat 1024 string def");
  Add(l, c.unpack);
  Add(l, c.patternFill);
  Add(l, kUserFillStart);
  Add(l, c.userFill);
  Add(l, c.upload);
  l.emplace_back("/PxE { end PwS restore } def");
  Add(l, c.pixelRows);
}

}  // namespace

const std::vector<std::string>& PostScriptLatin1Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v(256, ".notdef");
    std::copy(kAsciiNames.begin(), kAsciiNames.end(), v.begin() + 32);
    std::copy(kAccentNames.begin(), kAccentNames.end(), v.begin() + 128);
    std::copy(kLatin1Names.begin(), kLatin1Names.end(), v.begin() + 160);
    return v;
  }();
  return names;
}

std::vector<std::string> PostScriptProlog(const PostScriptPrologOptions& o) {
  Lines l;
  AddHeader(l, o);
  Add(l, kDictionaryStart);
  AddPageProcedures(l, o);
  AddEncoding(l);
  Add(l, kFontProcedures);
  Add(l, kTextProcedures);
  AddLineProcedures(l, o);
  Add(l, kPathProcedures);
  Add(l, kMarkerProcedure);
  AddPatternProcedures(l, o);
  Add(l, kPrologEnd);
  if (!o.encapsulated) AddSetup(l, o);
  return l;
}

}  // namespace korvel
