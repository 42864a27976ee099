// The prolog of the PostScript plot files: the document-structuring header
// and a procedure set in a private dictionary, so that the body of a file is
// a list of operands and short procedure names.
#include "graphics/drivers/postscript_prolog.h"

#include <algorithm>
#include <array>
#include <span>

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

}  // namespace

const std::vector<std::string>& PostScriptLatin1Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v(256, ".notdef");
    const char* ascii[] = {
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
    static_assert(std::size(ascii) == 95);
    for (std::size_t i = 0; i < 95; ++i) v[32 + i] = ascii[i];
    const char* accents[] = {"dotlessi", "dieresis", "ring",  "grave",     "acute",  "circumflex",
                             "tilde",    "macron",   "breve", "dotaccent", "cedilla"};
    static_assert(std::size(accents) == 11);
    for (std::size_t i = 0; i < 11; ++i) v[128 + i] = accents[i];
    const char* latin[] = {
        "space",
        "exclamdown",
        "cent",
        "sterling",
        "currency",
        "yen",
        "brokenbar",
        "section",
        "dieresis",
        "copyright",
        "ordfeminine",
        "guillemotleft",
        "logicalnot",
        "hyphen",
        "registered",
        "macron",
        "degree",
        "plusminus",
        "twosuperior",
        "threesuperior",
        "acute",
        "mu",
        "paragraph",
        "bullet",
        "cedilla",
        "onesuperior",
        "ordmasculine",
        "guillemotright",
        "onequarter",
        "onehalf",
        "threequarters",
        "questiondown",
        "Agrave",
        "Aacute",
        "Acircumflex",
        "Atilde",
        "Adieresis",
        "Aring",
        "AE",
        "Ccedilla",
        "Egrave",
        "Eacute",
        "Ecircumflex",
        "Edieresis",
        "Igrave",
        "Iacute",
        "Icircumflex",
        "Idieresis",
        "Eth",
        "Ntilde",
        "Ograve",
        "Oacute",
        "Ocircumflex",
        "Otilde",
        "Odieresis",
        "multiply",
        "Oslash",
        "Ugrave",
        "Uacute",
        "Ucircumflex",
        "Udieresis",
        "Yacute",
        "Thorn",
        "germandbls",
        "agrave",
        "aacute",
        "acircumflex",
        "atilde",
        "adieresis",
        "aring",
        "ae",
        "ccedilla",
        "egrave",
        "eacute",
        "ecircumflex",
        "edieresis",
        "igrave",
        "iacute",
        "icircumflex",
        "idieresis",
        "eth",
        "ntilde",
        "ograve",
        "oacute",
        "ocircumflex",
        "otilde",
        "odieresis",
        "divide",
        "oslash",
        "ugrave",
        "uacute",
        "ucircumflex",
        "udieresis",
        "yacute",
        "thorn",
        "ydieresis",
    };
    static_assert(std::size(latin) == 96);
    for (std::size_t i = 0; i < 96; ++i) v[160 + i] = latin[i];
    return v;
  }();
  return names;
}

std::vector<std::string> PostScriptProlog(const PostScriptPrologOptions& o) {
  std::vector<std::string> l;
  const auto add = [&l](std::string line) { l.push_back(std::move(line)); };
  add("%!PS-Adobe-2.0 EPSF-1.2");
  add("%%Title: VRAX-F PostScript file");
  add("%%Creator: " + HeaderText(1));
  add("%%CreationDate: " + HeaderText(5));
  add("%%For: " + HeaderText(2));
  add("%%Pages: (atend)");
  add("%%BoundingBox: (atend)");
  add("%%EndComments");

  add("/Vx$Ps save def");
  add("/Vx$Sta { Vx$Dict begin } def");
  add("/Vx$Dict 52 dict def");
  add("Vx$Dict begin");
  add("/Vx$End { end } def");
  // Pages: the origin at the margins, 1/300 inch units.
  if (o.landscape) {
    add("/PgSta { /vxag save def " + Int(o.left) + Int(o.bottom + o.width) +
        "translate -90 rotate 0.24 0.24 scale } def");
  } else {
    add("/PgSta { /vxag save def " + Int(o.left) + Int(o.bottom) + "translate 0.24 0.24 scale } def");
  }
  add(o.encapsulated ? "/PgEnd { vxag restore } def" : "/PgEnd { vxag restore showpage } def");
  // The encoding vector, eight names a line.
  add("/ISO-Latin-1 [");
  const std::vector<std::string>& names = PostScriptLatin1Names();
  for (std::size_t i = 0; i < names.size(); i += 8) {
    std::string line;
    for (std::size_t j = i; j < i + 8; ++j) line += "/" + names[j] + (j + 1 < i + 8 ? " " : "");
    add(line);
  }
  add("] def");
  // Fonts.
  add("/Fdict 20 dict def");
  add("/FdB { Fdict begin } def");
  add("Fdict begin");
  add("/Gfont 20 array def");
  add("0 1 19 { Gfont exch /Courier put } for");
  add("/fnum 0 def /nnam /Courier def /bfd 0 def /nfd 0 def /dlen 0 def /uniqid 0 def");
  add("end");
  add("/Sfont { Fdict begin Gfont exch get end findfont exch makefont setfont } def");
  add("/Cfont { Fdict begin /fnum exch def /nnam exch def findfont /bfd exch def");
  add(" /nfd bfd length dict def");
  add(" bfd { 1 index /FID ne { nfd 3 1 roll put } { pop pop } ifelse } forall");
  add(" nfd /FontName nnam put nfd /Encoding ISO-Latin-1 put");
  add(" nnam nfd definefont pop Gfont fnum nnam put end } def");
  add("/MfO { Fdict begin /bnum exch def /fnum exch def /nnam exch def");
  add(" /bfd Gfont bnum get findfont def /dlen bfd length 1 add def");
  add(" /nfd dlen dict def");
  add(" bfd { 1 index /FID ne { nfd 3 1 roll put } { pop pop } ifelse } forall");
  add(" nfd /FontName nnam put nfd /PaintType 2 put nfd /StrokeWidth 50 put");
  add(" bfd /UniqueID known { /uniqid bfd /UniqueID get 1 add def } { /uniqid 1 def } ifelse");
  add(" nfd /UniqueID uniqid put");
  add(" nnam nfd definefont pop Gfont fnum nnam put end } def");
  // Text.
  add("/xnxt 0 def /ynxt 0 def /XjF 0 def /XoF 0 def /siz 0 def /wid 0 def /PwS 0 def /vxag 0 def");
  add("/NxtP { currentpoint /ynxt exch def /xnxt exch def grestore } def");
  add("/GtX { moveto gsave rotate show NxtP } def");
  add("/GaX { moveto gsave rotate 0 exch ashow NxtP } def");
  add("/Gtx2 { gsave rotate xnxt ynxt moveto rotate show NxtP } def");
  add("/Gax2 { gsave rotate xnxt ynxt moveto rotate 0 exch ashow NxtP } def");
  add("/GtxJ { moveto gsave exch rotate 1 index stringwidth pop mul neg 0 rmoveto show grestore } def");
  add("/GaxJ { moveto gsave /XjF exch def /XoF exch def rotate");
  add(" dup stringwidth pop XoF add XjF mul neg 0 rmoveto 0 exch ashow grestore } def");
  // Lines.
  add("/SlW { setlinewidth } def /SlC { setlinecap } def /SmL { setmiterlimit } def /SlJ { setlinejoin } def");
  add(o.colour ? "/RGB { setrgbcolor } def" : "/Gv { setgray } def");
  add("/Lt1 { [] 0 setdash } def");
  add("/Ldef { /siz exch def /wid currentlinewidth def");
  add(" dup 3 eq { pop [ wid siz wid sub ] } {");
  add(" dup 4 eq { pop [ siz ] } {");
  add(" dup 5 eq { pop [ siz siz wid sub 2 div wid siz wid sub 2 div ] } {");
  add(" dup 7 eq { pop siz wid 2 mul sub 3 div /XoF exch def [ siz XoF wid XoF wid XoF ] } {");
  add(" 8 eq { [ siz 2 div siz 4 div siz 2 div siz 3 mul 4 div ] } {");
  add(" [ siz 1.5 mul siz 0.5 mul ] } ifelse } ifelse } ifelse } ifelse } ifelse");
  add(" [ exch { dup 0.01 lt { pop 0.01 } if } forall ] 0 setdash } def");
  // Paths.
  add("/VxS { newpath moveto } def");
  add("/VxV { { rlineto } repeat 1 eq { stroke } if } def");
  add("/VxP { { rlineto } repeat 1 eq { closepath eofill } if } def");
  add("/VxR { rmoveto { rlineto } repeat 1 eq { stroke } if } def");
  add("/Vx2 { 0 0 rlineto { rmoveto 0 0 rlineto } repeat stroke } def");
  add("/VxE { stroke } def");
  add("/GcA { 1 eq { newpath } if 0 eq { arc } { arcn } ifelse } def");
  // Markers on the square from -2 to 2.
  add("/Mark { gsave [] 0 setdash translate 2 div dup scale 0.2 setlinewidth newpath");
  add(" dup 0 eq { 1 setlinecap 2 setlinewidth 0 0 moveto 0 0 lineto } if");
  add(" dup 1 eq { 0 2 moveto -2 -2 lineto 2 -2 lineto closepath } if");
  add(" dup 2 eq { 0 -2 moveto 2 2 lineto -2 2 lineto closepath } if");
  add(" dup 3 eq { 2 0 moveto -2 0 lineto 0 2 moveto 0 -2 lineto } if");
  add(" dup 4 eq { 2 -2 moveto -2 2 lineto 2 2 moveto -2 -2 lineto } if");
  add(" dup 5 eq { -2 -2 moveto 2 -2 lineto 2 2 lineto -2 2 lineto closepath } if");
  add(" dup 6 eq { -2 0 moveto 0 -2 lineto 2 0 lineto 0 2 lineto closepath } if");
  add(" dup 7 eq { -1 -2 moveto 1 -2 lineto 2 -1 lineto 2 1 lineto 1 2 lineto -1 2 lineto");
  add(" -2 1 lineto -2 -1 lineto closepath } if");
  add(" dup 8 ge exch 0 lt or { 2 -2 moveto -2 2 lineto 2 2 moveto -2 -2 lineto");
  add(" 2 0 moveto -2 0 lineto 0 2 moveto 0 -2 lineto } if");
  add(" stroke grestore } def");
  // Patterns and images.
  add("/Pdict 32 dict def");
  add("/PdB { Pdict begin } def");
  add("/ClP { closepath gsave eoclip newpath Pdict begin } def");
  add("/PxS { /PwS save def Pdict begin } def");
  add("/PsS { PxS /SmX matrix currentmatrix def } def");
  add("/PhS { PxS /phn exch def translate scale } def");
  add("/UdP { Pdict begin UdPx end } def");
  add("Pdict begin");
  add("/PxR 300 " + Int(o.dpi) + "div def");
  add("/Ppat [");
  for (const char* p : kPatterns) add("<" + std::string(p) + ">");
  add("] def");
  add("/PmX [ 8 0 0 1 0 0 ] def /UmX [ 1 0 0 -1 0 0 ] def /ImX [ 1 0 0 1 0 0 ] def /SmX matrix def");
  const int strings = o.colour ? 15 : 5;
  add("/Urp [ " + std::to_string(strings) + " { 1024 string } repeat ] def");
  add("/Upl [ 0 0 0 0 0 ] def");
  add("/rpat 1024 string def");
  if (o.colour) {
    add("/gpat 1024 string def /bpat 1024 string def");
    add("/ncr 1 def /ncg 1 def /ncb 1 def /lsr 0 def /lsg 0 def /lsb 0 def /nx 0 def /hx () def /hi 0 def");
    add("/GiM { true 3 colorimage } def");
    // One channel of one pixel: run counter and last level by name.
    add("/UnC { /cs exch def /cl exch def /cn exch def");
    add(" cn load 1 eq { hx hi get /hi hi 1 add def dup 128 gt { 127 and cn exch def cl load }");
    add(" { 2 mul dup 128 gt { 1 add } if dup cl exch def } ifelse }");
    add(" { cn cn load 1 sub def cl load } ifelse cs exch px exch put } def");
    add("/UnP { /hx exch def /hi 0 def 0 1 nx 1 sub { /px exch def");
    add(" /ncr /lsr rpat UnC /ncg /lsg gpat UnC /ncb /lsb bpat UnC } for } def");
  } else {
    add("/lsr 0 def /ix 0 def /nx 0 def");
    add("/GiM { image } def");
    add("/UnP { /ix 0 def { dup 128 gt { 127 and { rpat ix lsr put /ix ix 1 add def } repeat }");
    add(" { 2 mul dup 128 gt { 1 add } if dup /lsr exch def rpat ix 3 -1 roll put /ix ix 1 add def } ifelse");
    add(" } forall } def");
  }
  // Built-in pattern fill: n columns of 8-pixel cells from (x0, y0).
  if (o.colour) {
    add("/Fpdf { /prow exch def /pb exch def /pg exch def /pr exch def translate /pn exch def");
    add(" PmX 3 prow put PxR 8 mul PxR prow mul scale");
    add(" pn { 8 prow 1 PmX { Ppat pr get } { Ppat pg get } { Ppat pb get } true 3 colorimage 1 0 translate }");
    add(" repeat end grestore } def");
  } else {
    add("/Fpdf { /prow exch def /pp exch def translate /pn exch def");
    add(" PmX 3 prow put PxR 8 mul PxR prow mul scale");
    add(" pn { 8 prow 1 PmX { Ppat pp get } image 1 0 translate } repeat end grestore } def");
  }
  // User pattern fill: rows run downwards from (x0, y0).
  add("/Fudf { /urow exch def /ucol exch def /us exch def translate /un exch def");
  add(" UmX 0 ucol put UmX 3 urow neg put ucol PxR mul urow PxR mul scale");
  if (o.colour) {
    add(" un { ucol urow 8 UmX { Urp us get 0 Upl us get getinterval }");
    add(" { Urp us 5 add get 0 Upl us get getinterval } { Urp us 10 add get 0 Upl us get getinterval }");
    add(" true 3 colorimage 1 0 translate } repeat end grestore } def");
  } else {
    add(" un { ucol urow 8 UmX { Urp us get 0 Upl us get getinterval } image 1 0 translate } repeat");
    add(" end grestore } def");
  }
  // User pattern upload into slot 0 to 4.
  if (o.colour) {
    add("/UdPx { /ucn exch def /nx ucn def UnP /us exch def");
    add(" Urp us get 0 rpat 0 ucn getinterval putinterval");
    add(" Urp us 5 add get 0 gpat 0 ucn getinterval putinterval");
    add(" Urp us 10 add get 0 bpat 0 ucn getinterval putinterval Upl us ucn put } def");
  } else {
    add("/UdPx { /ucn exch def UnP /us exch def");
    add(" Urp us get 0 rpat 0 ucn getinterval putinterval Upl us ucn put } def");
  }
  add("/PxE { end PwS restore } def");
  if (o.colour) {
    add("/PxW { /pxn exch def /nx pxn def UnP translate pxn PxR mul PxR scale");
    add(" pxn 1 8 [ pxn 0 0 1 0 0 ] { rpat 0 pxn getinterval } { gpat 0 pxn getinterval }");
    add(" { bpat 0 pxn getinterval } GiM SmX setmatrix } def");
    add("/PhP { /nx phn def UnP phn 1 8 [ phn 0 0 1 0 0 ] { rpat 0 phn getinterval }");
    add(" { gpat 0 phn getinterval } { bpat 0 phn getinterval } GiM 0 -1 translate } def");
  } else {
    add("/PxW { /pxn exch def UnP translate pxn PxR mul PxR scale");
    add(" pxn 1 8 [ pxn 0 0 1 0 0 ] { rpat 0 pxn getinterval } GiM SmX setmatrix } def");
    add("/PhP { UnP phn 1 8 [ phn 0 0 1 0 0 ] { rpat 0 phn getinterval } GiM 0 -1 translate } def");
  }
  add("end");
  add("end");
  add("Vx$Sta");
  add("%%EndProlog");
  return l;
}

}  // namespace korvel
