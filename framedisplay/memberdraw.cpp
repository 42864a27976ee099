// The member drawing: its frame, labels, undisplaced and displaced phases,
// result values and local-axis marker.
#include "framedisplay/memberdraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "frame/elementlengths.h"
#include "frame/fields.h"
#include "frame/lookup.h"
#include "frame/shapes.h"
#include "framedisplay/colourcoding.h"
#include "framedisplay/memberdata.h"
#include "framedisplay/memberelements.h"
#include "framedisplay/surfaces.h"
#include "graphics/kernel/attributes.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "drawing/elements.h"
#include "drawing/members.h"
#include "drawing/primitives.h"
#include "drawing/drawing.h"

namespace korvel {
namespace {

constexpr int kMaxEntries = 150;
constexpr int kMaxValues = 300;
constexpr int32_t kBeam = 15;
constexpr std::size_t kLine = 72;

using Vec = std::array<float, 3>;
using Text = Chars<kLine>;

// Looks at the lowest bit alone, so 1 and -1 are on while 0 and 2 are off.
bool On(int32_t logical) { return (logical & 1) != 0; }

// The field handles of the member drawing and the directory they hold for.
struct Handles {
  // The value 0 stands for handles not resolved yet.
  int directory = 0;
  YxField nam, jnt, sec, len, se2, mat, cos, jnam, jxyz;
};

struct Segment {
  // Element number from MEM.CON, 0 when that array is shorter than the lengths.
  int element = 0;
  float length = 0;
  // The 1-based position in the member's arrays, not in this table: the two differ as soon as an
  // entry without length has been dropped. Section and material names are looked up by it.
  int entry = 0;
  Chars<8> type;
  std::array<float, kYgMaxValues> geo{};
  // Positive for a pipe and -1 for other sections; the drawing chooses between tube and plates by
  // this sign. radius2 is positive only for a segment whose second section is a pipe.
  float radius = -1.0f;
  float radius2 = -1.0f;
};

// The member frame of one call.
struct Frame {
  // DSPMEM fills this once per call and the phases below share it. The order matters: the joints
  // come first, then the end points with their eccentricities, then the vector between them, and
  // the segments last.
  int member = JNOADR;
  std::array<int32_t, 2> joints{};
  // The joints themselves, without eccentricities. Joint markers and joint names are placed here,
  // whereas the member runs between the points in ends.
  std::array<Vec, 2> jointAt{};
  std::array<float, 6> ends{};  // x, y, z of end point 1, then of end point 2
  Vec vector{};
  std::array<float, 12> cosines{};
  Vec orientation{};
  std::array<bool, 2> endSegment{};
  bool undisplaced = false, displaced = false;
  std::string_view kind = "TOTAL   ";
  // Points per element of a displaced line: 15 give 14 chords. The rigid kinds reduce it to 2,
  // since a rigid member stays straight.
  int points = 15;
  int32_t loadCaseNames = 1;
  // Label lines.
  std::array<Text, 4> memberLines;
  int memberCount = 0;
  std::array<Text, 2> end1, end2;
  int end1Count = 0, end2Count = 0;
  // The 1-based label lines reserved for section and material name, 0 when not wanted.
  // LabelledEdges fills them anew for each segment.
  int sectionLine = 0, materialLine = 0;
  // Segments.
  int segments = 0;
  std::array<float, kMaxEntries + 1> rpos{};
  std::vector<Segment> table;
  // The outline last made for a swept beam.
  int outline = 0;
  std::array<float, 8> oy{}, oz{};
  std::array<float, 4> ot{};
};

struct DrawingState {
  Handles handles;
  // The drawing goes through this table, so SetYxDrawingRoutines can put other routines in place
  // of the drawing module's.
  YxMemberDrawing routines{SKDTUB, SKDTUC, SKDSEC, SKDELE, SKDLIN, SK3TXT, SKDPOL, SKDEPL};
};
using Store = ModuleState<DrawingState, Lifetime::Model, ResetLayer::Frame>;
DrawingState& State() { return Store::Get(); }
const YxMemberDrawing& Draw() { return State().routines; }

// The drawing stops: a routine of the drawing module failed.
struct Stop {};

void Colour(std::string_view object, std::string_view name) {
  // SKOCOL works on a writable buffer for "PUT" as for "GET", so the name is copied into one.
  Chars<kLine> c(name);
  SKOCOL("PUT", object, 0, c.span());
}

void Check(int32_t status) {
  // Only -1 stops the drawing; other statuses pass. The exception leads to the handler in DSPMEM,
  // after which the saved colours are put back.
  if (status == -1) throw Stop{};
}

const Handles& Resolve() {
  Handles& h = State().handles;
  int dir = 0;
  RSCURD(dir);
  // The handles are resolved again only when the current directory is another one, or when there
  // is none. SectionData may work in other directories meanwhile, but YGTMRM restores the current
  // one, so the reference that DSPMEM holds remains good.
  if (dir != h.directory || dir == 0) {
    h.directory = dir;
    h.nam = YxResolve("MEM.NAM");
    h.jnt = YxResolve("MEM.JNT");
    h.sec = YxResolve("MEM.SEC");
    h.len = YxResolve("MEM.LEN");
    h.se2 = YxResolve("MEM.SE2");
    h.mat = YxResolve("MEM.MAT");
    h.cos = YxResolve("MEM.COS");
    h.jnam = YxResolve("JNT.NAM");
    h.jxyz = YxResolve("JNT.XYZ");
  }
  return h;
}

// Has no test for JNOADR, unlike its namesake in memberdata.cpp: the record must have been checked
// first, as DSPMEM does for the member and its joints.
int ReadReals(const YxField& f, int iarec, std::span<float> out) {
  if (!f.ok) return 0;
  int n = static_cast<int>(out.size());
  QBFRA1(JGET, f.tab, iarec, f.fld, out, static_cast<int>(out.size()), n);
  return std::clamp(n, 0, static_cast<int>(out.size()));
}

// Up to 150 names of 8 characters of character array field F.
std::vector<Chars<8>> ReadNames(const YxField& f, int iarec) {
  std::vector<Chars<8>> names;
  if (!f.ok) return names;
  std::vector<char> texts(static_cast<std::size_t>(kMaxEntries * 8), ' ');
  int nval = 0, nch = 0;
  QBFCA1(JGET, f.tab, iarec, f.fld, texts, kMaxEntries, nval, nch, 8);
  nval = std::clamp(nval, 0, kMaxEntries);
  // Blank names are kept, so that the index of a name remains the position of its entry. Name K,
  // counted from 0, starts at character 8 K.
  for (int k = 0; k < nval; ++k)
    names.emplace_back(std::string_view(texts.data() + static_cast<std::ptrdiff_t>(k) * 8, 8));
  return names;
}

Chars<8> ReadName(const YxField& f, int iarec) {
  Chars<8> name;
  if (!f.ok) return name;
  int n = 8;
  QBFC1(JGET, f.tab, iarec, f.fld, name.span(), n);
  return name;
}

// One blank, then NAME left-justified.
Text Named(std::string_view name) {
  // A blank name still gives a line, holding a single blank, so the numbering of the label lines
  // does not depend on the names.
  std::string_view n = PaddedTrim(name);
  while (!n.empty() && n.front() == ' ') n.remove_prefix(1);
  return Text(" " + std::string(n));
}

// The point at the fraction T of the member: 0 gives the first end point, and 1 adds the whole
// vector.
Vec At(const Frame& f, float t) {
  return {f.ends[0] + t * f.vector[0], f.ends[1] + t * f.vector[1], f.ends[2] + t * f.vector[2]};
}

// ---- labels ----------------------------------------------------------------

// Adds load-case TEXT to LINES.
template <std::size_t N>
void AddLoadCase(const Frame& f, std::string_view text, std::array<Text, N>& lines, int& count) {
  // COUNT is read once, before the loop adds to it, so the split into two lines depends on the
  // lines there were before. Lines beyond the array are dropped.
  for (const std::string& line : YxLoadCaseLines(text, f.loadCaseNames, count)) {
    if (count < static_cast<int>(N)) lines[static_cast<std::size_t>(count++)] = Text(line);
  }
}

void BuildLabels(Frame& f, const Handles& h, std::span<const int32_t, 3> LMLAB, std::span<const int32_t, 5> LJOPT,
                 std::span<const int32_t, 3> LLCLAB, std::span<const std::string_view, 3> LCTEXT, int IRSMOD) {
  // The order of the member's lines is name, section, material, load case. With the first three
  // switched on, sectionLine is 2 and materialLine 3, which leaves one line for the load case.
  if (On(LMLAB[0])) f.memberLines[static_cast<std::size_t>(f.memberCount++)] = Named(ReadName(h.nam, f.member).view());
  if (On(LJOPT[0])) {
    // Both ends get their name line together, so without load-case texts each count is exactly 1.
    // PlainMember recognises this case and draws the names as separate texts.
    f.end1[static_cast<std::size_t>(f.end1Count++)] = Named(ReadName(h.jnam, f.joints[0]).view());
    f.end2[static_cast<std::size_t>(f.end2Count++)] = Named(ReadName(h.jnam, f.joints[1]).view());
  }
  if (On(LMLAB[1])) {
    f.memberLines[static_cast<std::size_t>(f.memberCount++)] = Text();
    f.sectionLine = f.memberCount;
  }
  if (On(LMLAB[2])) {
    f.memberLines[static_cast<std::size_t>(f.memberCount++)] = Text();
    f.materialLine = f.memberCount;
  }
  if (On(LLCLAB[0]) && IRSMOD == 0) AddLoadCase(f, LCTEXT[0], f.memberLines, f.memberCount);
  if (On(LLCLAB[1])) AddLoadCase(f, LCTEXT[1], f.end1, f.end1Count);
  if (On(LLCLAB[2])) AddLoadCase(f, LCTEXT[2], f.end2, f.end2Count);
}

template <std::size_t N>
void Attach(int id, int place, const std::array<Text, N>& lines, int count) {
  std::array<std::string_view, N> texts{};
  // The views point into LINES, so the lines have to stay unchanged until SKSLAB has returned.
  for (std::size_t i = 0; i < N; ++i) texts[i] = lines[i].view();
  SKSLAB(id, place, count, std::span<const std::string_view>(texts.data(), static_cast<std::size_t>(count)));
}

// ---- segments ----------------------------------------------------------------

void BuildSegments(Frame& f) {
  std::array<int, kMaxEntries> ele{}, idx{};
  std::array<float, kMaxEntries> len{};
  YGTSEG(f.member, f.segments, ele, len, f.rpos, idx);
  f.table.assign(static_cast<std::size_t>(f.segments), Segment{});
  for (int i = 0; i < f.segments; ++i) {
    Segment& s = f.table[static_cast<std::size_t>(i)];
    s.element = ele[static_cast<std::size_t>(i)];
    s.length = len[static_cast<std::size_t>(i)];
    s.entry = idx[static_cast<std::size_t>(i)];
  }
}

// The section data of the segments: the section's type and geometry, and
// the tube radius of a pipe.
void SectionData(Frame& f, const Handles& h) {
  // The segments come first, because the loop below finds the names of each one by its entry
  // number.
  BuildSegments(f);
  const std::vector<Chars<8>> first = ReadNames(h.sec, f.member);
  const std::vector<Chars<8>> second = ReadNames(h.se2, f.member);
  // A name that leads to no record leaves the type blank. Such a segment has no radius and YXSOUT
  // finds no outline for it.
  auto section = [](const Chars<8>& name, Chars<8>& type, std::span<float> geo, int& dir, int& rec, int& flag) {
    YGCADR("SEC", name.view(), dir, rec, flag);
    int n = 0;
    YGTMRM("GEO", rec, dir, type.span(), geo, n);
  };
  for (Segment& s : f.table) {
    const auto k = static_cast<std::size_t>(s.entry - 1);
    int dir = 0, rec = JNOADR, flag = 0;
    if (k < first.size()) section(first[k], s.type, s.geo, dir, rec, flag);
    // The second geometry value of a pipe is halved to get the radius: 0.5 becomes 0.25.
    s.radius = PaddedTrim(s.type.view()) == "GPIPE" ? s.geo[1] / 2.0f : -1.0f;
    s.radius2 = -1.0f;
    // A blank second name means that the section does not change along the segment. A name that is
    // given counts only if its record is found and is a pipe.
    if (k < second.size() && !second[k].trimmed().empty()) {
      YGCADR("SEC", second[k].view(), dir, rec, flag);
      if (rec != JNOADR && flag == 0) {
        Chars<8> type;
        std::array<float, kYgMaxValues> geo{};
        int n = 0;
        YGTMRM("GEO", rec, dir, type.span(), geo, n);
        if (PaddedTrim(type.view()) == "GPIPE") s.radius2 = geo[1] / 2.0f;
      }
    }
  }
}

struct Ends {
  std::array<float, 2> x{}, y{}, z{};
};
Ends SegmentEnds(const Frame& f, int i) {
  // rpos holds one value more than there are segments, so I + 1 is valid for the last one, where
  // it is 1.0.
  const Vec a = At(f, f.rpos[static_cast<std::size_t>(i)]), b = At(f, f.rpos[static_cast<std::size_t>(i + 1)]);
  return {{a[0], b[0]}, {a[1], b[1]}, {a[2], b[2]}};
}

// True for the first or last segment when the member's own first or last length entry is not
// practically zero; such segments are drawn in another colour.
bool EndSegment(const Frame& f, int i) {
  return (i == 0 && f.endSegment[0]) || (i == f.segments - 1 && f.endSegment[1]);
}

// ---- undisplaced ---------------------------------------------------------------

void BySections(const Frame& f, std::span<const std::string_view, 5> COLNAM) {
  // This is the resting colour of the loop. A branch that needs another one sets it and puts this
  // one back before the status is checked, so the next segment starts from a known state.
  Colour("POLYGON-SURFACE", COLNAM[0]);
  for (int i = 0; i < f.segments; ++i) {
    const Segment& s = f.table[static_cast<std::size_t>(i)];
    const Ends e = SegmentEnds(f, i);
    int32_t st = 0;
    if (!(s.radius > 0.0f)) {
      int n = 0, flag = 0;
      std::array<float, 8> ys{}, zs{};
      std::array<float, 4> ts{};
      // The segment length goes in as REF, the greatest size for the cross of a section known by
      // its properties. For a type without an outline N is 0.
      YXSOUT(s.type.view(), s.geo, s.length, n, ys, zs, ts, flag);
      Draw().section(f.member, e.x, e.y, e.z, f.orientation, n, ys, zs, ts, st);
    } else if (s.radius2 > 0.0f) {
      // The second radius is tested before the end segment, so a cone at a member's end has the
      // colour of cones.
      Colour("POLYGON-SURFACE", COLNAM[4]);
      Draw().cone(f.member, e.x, e.y, e.z, s.radius, s.radius2, st);
      Colour("POLYGON-SURFACE", COLNAM[0]);
    } else if (EndSegment(f, i)) {
      Colour("POLYGON-SURFACE", COLNAM[2]);
      Draw().tube(f.member, e.x, e.y, e.z, s.radius, st);
      Colour("POLYGON-SURFACE", COLNAM[0]);
    } else {
      Draw().tube(f.member, e.x, e.y, e.z, s.radius, st);
    }
    Check(st);
  }
}

void LabelledEdges(Frame& f, const Handles& h, std::span<const std::string_view, 5> COLNAM) {
  BuildSegments(f);
  const std::vector<Chars<8>> sections = ReadNames(h.sec, f.member);
  const std::vector<Chars<8>> materials = ReadNames(h.mat, f.member);
  for (int i = 0; i < f.segments; ++i) {
    const Ends e = SegmentEnds(f, i);
    // A copy of its own for each segment, so the element routine can change it without touching
    // the member's end points.
    std::array<float, 6> xyz{e.x[0], e.y[0], e.z[0], e.x[1], e.y[1], e.z[1]};
    Colour("ELEMENT-EDGE", EndSegment(f, i) ? COLNAM[2] : COLNAM[0]);
    // Goes by the entry and not by the loop index: if entry 1 has no length, the first segment
    // drawn is entry 2 and takes the second name.
    const auto k = static_cast<std::size_t>(f.table[static_cast<std::size_t>(i)].entry - 1);
    if (f.sectionLine > 0)
      f.memberLines[static_cast<std::size_t>(f.sectionLine - 1)] =
          Named(k < sections.size() ? sections[k].view() : std::string_view());
    if (f.materialLine > 0)
      f.memberLines[static_cast<std::size_t>(f.materialLine - 1)] =
          Named(k < materials.size() ? materials[k].view() : std::string_view());
    // The labels have to be set before the element is drawn, after the reserved lines have been
    // filled for this segment. Joint labels are set just at the outer ends.
    Attach(f.member, 0, f.memberLines, f.memberCount);
    if (i == 0) Attach(f.member, 1, f.end1, f.end1Count);
    if (i == f.segments - 1) Attach(f.member, 2, f.end2, f.end2Count);
    // Inner segment boundaries are no joints and get the number 0.
    const std::array<int32_t, 2> ids{i == 0 ? f.joints[0] : 0, i == f.segments - 1 ? f.joints[1] : 0};
    int32_t st = 0;
    Draw().element(f.member, 2, ids, xyz, kBeam, st);
    Check(st);
  }
}

struct Coding {
  // These values matter when colour coding is off, since "GET" then returns without touching the
  // rest.
  int on = 0, levels = 9, showValues = 1, legend = 1;
  std::array<YxColourName, 9> colours{};
  std::array<float, 8> limits{};
  float width = 3.0f;
};

// The text of a result value.
Chars<8> ValueText(float v, bool reverse) {
  std::string_view form = "Pretty";
  int digits = 2, width = 8;
  // Chooses the form by size. In the reverse case 3.14 takes one decimal and 250 none, and from
  // 10000 on the general form is used. Otherwise a value between 1 and 10, both excluded, gets two
  // decimals in four characters, and the rest the general form.
  if (reverse) {
    if (v < 10.0f) {
      form = "(F4.1)", digits = 0;
    } else if (v < 10000.0f) {
      form = "(F6.0)", digits = 0;
    }
  } else if (v > 1.0f && v < 10.0f) {
    form = "(F4.2)", width = 4;
  }
  Chars<8> text;
  int lout = 0;
  RTOCHR(v, "Left", form, digits, text.span(), width, lout);
  return text;
}

// Writes the values at their positions along the member and, with colour coding on, draws the
// member itself as a chain of coloured pieces.
void ResultValues(Frame& f, int mode, bool reverse, Coding& cc, std::span<const std::string_view, 5> COLNAM, int NRSVAL,
                  std::span<const float> RSPOS, std::span<const float> RSVAL) {
  if (mode == 0) return;
  if (cc.on == 0) {
    const std::string_view c = PaddedTrim(COLNAM[0]);
    // Without colour coding the member's colour decides: mode 1 writes values on members that are
    // not green, mode 2 on green ones and mode 3 on yellow ones.
    if ((mode == 1 && c == "GREEN") || (mode == 2 && c != "GREEN") || (mode == 3 && c != "YELLOW")) return;
  }
  const int n = std::clamp(NRSVAL, 0, static_cast<int>(std::min({RSPOS.size(), RSVAL.size(), std::size_t{300}})));
  // The limits travel behind the 300 value slots of RSVAL. A shorter array gives 0 for them.
  const float lower = RSVAL.size() > 300 ? RSVAL[300] : 0.0f, upper = RSVAL.size() > 301 ? RSVAL[301] : 0.0f;
  float angle = 0.0f;
  // The text attributes are set for the direction of this member and reset after the loop. Both
  // early returns lie above, so they leave nothing set.
  SKSTXA(f.ends, 0, angle, 0.5f, -0.3f, 1);
  Vec start{f.ends[0], f.ends[1], f.ends[2]};
  bool merged = false;
  auto pos = [&](int j) { return RSPOS[static_cast<std::size_t>(j - 1)]; };
  for (int j = 1; j <= n; ++j) {
    if (merged) {
      merged = false;
      continue;
    }
    float v = RSVAL[static_cast<std::size_t>(j - 1)];
    // Two points closer than 0.05 would write over each other, so they share one text with the
    // larger value, or the smaller one in the reverse case. Values 3 and 5 at 0.48 and 0.50 give 5
    // at 0.48, and the second point is skipped in the next round.
    if (j < n && pos(j + 1) - pos(j) < 0.05f) {
      const float w = RSVAL[static_cast<std::size_t>(j)];
      v = reverse ? std::min(v, w) : std::max(v, w);
      merged = true;
    }
    const Chars<8> text = ValueText(v, reverse);
    float t = pos(j);
    // Moves a text away from the member's ends, where the joints are: 0 becomes 0.025 and 1
    // becomes 0.975. The second test includes point n - 1, which may stand for a merged last pair.
    if (j == 1 && t < 0.01f) t += 0.025f;
    if (j >= n - 1 && t > 0.99f) t -= 0.025f;
    // Mode 1 writes values from the lower limit up, mode 2 those up to it, mode 3 those between
    // both limits, the limits included each time.
    if (cc.showValues == 1 &&
        ((mode == 1 && v >= lower) || (mode == 2 && v <= lower) || (mode == 3 && v >= lower && v <= upper))) {
      const std::array<std::string_view, 1> texts{text.view()};
      int32_t st = 0;
      Draw().text(0, At(f, t), texts, 1, st);
    }
    if (cc.on != 0) {
      Vec end{};
      if (j < n) {
        // A piece reaches halfway to the next point, so positions 0, 0.5 and 1 give pieces 0 to
        // 0.25, 0.25 to 0.75 and 0.75 to 1. After a merge the next point is the one after the
        // skipped one.
        const float e = merged && j < n - 1 ? (pos(j) + pos(j + 2)) / 2.0f : (pos(j) + pos(j + 1)) / 2.0f;
        end = At(f, e);
      } else {
        end = {f.ends[3], f.ends[4], f.ends[5]};
      }
      int on = 0, showValues = 0, legend = 0;
      float width = 0.0f;
      YxColourName colour;
      // Called for its effect on the line colour, which SETLINE 1 asks for, so it has to come
      // before the line is drawn. The settings it takes by reference are dummies here.
      YXCCOD("PUT", v, on, cc.levels, showValues, legend, cc.colours, cc.limits, 1, width, colour.span());
      LINWID(cc.width);
      const std::array<float, 2> x{start[0], end[0]}, y{start[1], end[1]}, z{start[2], end[2]};
      int32_t st = 0;
      Draw().line(0, x, y, z, 1, st);
      LINWID(1.0f);
      start = end;
    }
  }
  float zero = 0.0f;
  SKSTXA(f.ends, 1, zero, 0.0f, 0.0f, 0);
}

void PlainMember(Frame& f, std::span<const int32_t, 5> LJOPT, std::span<const std::string_view, 5> COLNAM, int& IRSMOD,
                 int NRSVAL, std::span<const float> RSPOS, std::span<const float> RSVAL, int32_t LAXIS, float AXSIZE) {
  const bool reverse = IRSMOD > 3;
  // Modes 4 to 6 are modes 1 to 3 in reverse: 5 becomes mode 2 with reverse set. The variable of
  // DSPMEM's caller is changed with it.
  if (reverse) IRSMOD -= 3;
  Coding cc;
  YxColourName unused;
  YXCCOD("GET", 0.0f, cc.on, cc.levels, cc.showValues, cc.legend, cc.colours, cc.limits, 0, cc.width, unused.span());
  // With colour coding on and result values wanted, this step is left out: the coloured pieces
  // drawn by ResultValues are the member.
  if (IRSMOD == 0 || cc.on == 0) {
    Colour("ELEMENT-EDGE", COLNAM[0]);
    if (!(cc.on == 1 && cc.showValues == 0)) {
      Attach(f.member, 0, f.memberLines, f.memberCount);
      // When each end has nothing but its joint name, the names are not attached to the element
      // but drawn as texts of their own at the end of this routine.
      if (!(f.end1Count == 1 && f.end2Count == 1 && On(LJOPT[0]))) {
        Attach(f.member, 1, f.end1, f.end1Count);
        Attach(f.member, 2, f.end2, f.end2Count);
      }
    }
    const std::array<int32_t, 2> ids{f.joints[0], f.joints[1]};
    int32_t st = 0;
    // The end points are shrunk in place: what follows starts from them.
    if (cc.on == 1) {
      YXDELE(f.member, 2, ids, f.ends, kBeam, cc.width, st);
    } else {
      Draw().element(f.member, 2, ids, f.ends, kBeam, st);
    }
    Check(st);
  }
  ResultValues(f, IRSMOD, reverse, cc, COLNAM, NRSVAL, RSPOS, RSVAL);
  if (On(LJOPT[4])) {
    YXDMRK(f.jointAt[0]);
    YXDMRK(f.jointAt[1]);
  }
  if (On(LAXIS)) {
    const Vec a = At(f, 0.25f);
    // The marker starts a quarter of the way along the member and points along the orientation
    // axis; an AXSIZE of 4 makes it 0.3 long.
    const float l = 0.075f * AXSIZE;
    const std::array<float, 2> x{a[0], a[0] + l * f.orientation[0]}, y{a[1], a[1] + l * f.orientation[1]},
        z{a[2], a[2] + l * f.orientation[2]};
    Colour("LINE", "ANTI-BACKGROUND");
    int32_t st = 0;
    Draw().line(0, x, y, z, 1, st);
  }
  if (f.end1Count == 1 && f.end2Count == 1 && On(LJOPT[0])) {
    float zero = 0.0f;
    // The offset set for the two joint names is taken back after them, since it would apply to
    // later texts as well.
    SKSTXA(f.ends, 1, zero, 0.0f, -0.3f, 1);
    int32_t st = 0;
    const std::array<std::string_view, 1> t1{f.end1[0].view()}, t2{f.end2[0].view()};
    Draw().text(0, f.jointAt[0], t1, 1, st);
    Draw().text(0, f.jointAt[1], t2, 1, st);
    SKSTXA(f.ends, 1, zero, 0.0f, 0.0f, 0);
  }
}

// ---- displaced --------------------------------------------------------------

// Displacements of NPOS points on elements ELEM of lengths LEN at XI: the
// six global components per point, the complex parts combined at the
// phase. False when they could not be had (the values then as far as the
// retrieval gave them).
bool Displacements(const Frame& f, int lc, std::span<const int> elem, std::span<const float> len,
                   std::span<const float> xi, float c, float s, bool rotations, std::vector<float>& d) {
  const auto n = xi.size();
  // D holds six values per point and DC twelve, the six real parts followed by the six imaginary
  // parts.
  d.assign(6 * n, 0.0f);
  std::vector<float> dc(12 * n, 0.0f);
  int cal = 0, cpx = 0, st = 0;
  Chars<16> name;
  YXMDSP(static_cast<int>(n), elem, len, xi, lc, 1, "GLOBAL", f.kind, std::span<const float>(f.cosines.data(), 9), cal,
         cpx, name.span(), d, dc, st);
  if (cpx != 0) {
    for (std::size_t p = 0; p < n; ++p) {
      for (std::size_t k = 0; k < (rotations ? 6u : 3u); ++k)
        d[6 * p + k] += dc[12 * p + k] * c - dc[12 * p + 6 + k] * s;
    }
  }
  return st >= 0;
}

void Displaced(Frame& f, int IDRTYP, std::span<const std::string_view, 5> COLNAM, std::span<const int, 2> IDSPLC,
               std::span<const float, 2> DISSCL, float BEDFIN, int& ISTAT) {
  // The second word of DISSCL is the phase in radians and the first the scale. Both are constant
  // for the member, so sine and cosine are taken once.
  const float c = std::cos(DISSCL[1]), s = std::sin(DISSCL[1]), scale = DISSCL[0];
  std::array<int, kMaxEntries> ids{}, idx{};
  std::array<float, kMaxEntries> lens{};
  std::array<float, kMaxEntries + 1> q{};
  int n = 0;
  GTELEN(f.member, "BY-ELE", n, ids, lens, q, idx);
  std::vector<float> d;
  if (IDRTYP == 2) {
    Colour("POLYGON-SURFACE", COLNAM[1]);
    for (int i = 0; i < f.segments; ++i) {
      const Segment& sg = f.table[static_cast<std::size_t>(i)];
      const bool end = EndSegment(f, i);
      if (end) Colour("POLYGON-SURFACE", COLNAM[3]);
      const std::array<int, 2> elem{sg.element, sg.element};
      const std::array<float, 2> len{sg.length, sg.length};
      // Runs along the segment in the element's own coordinate, from -1 to 1 for a positive
      // element number and the other way round for the rest.
      const std::array<float, 2> xi =
          sg.element < 1 ? std::array<float, 2>{1.0f, -1.0f} : std::array<float, 2>{-1.0f, 1.0f};
      // A failed retrieval does not end the drawing: it goes on with the values there are, and
      // ISTAT tells the caller.
      if (!Displacements(f, IDSPLC[1], elem, len, xi, c, s, true, d)) ISTAT = -4;
      std::array<float, 12> ed{};
      // Rotations are scaled along with the displacements, six components for each of the two
      // ends.
      for (std::size_t k = 0; k < 12; ++k) ed[k] = d[k] * scale;
      float r1 = sg.radius, r2 = sg.radius2;
      if (!(sg.radius > 0.0f)) {
        r1 = r2 = -1.0f;
        int flag = 0;
        // Made only for segments without a radius, so f.outline may still be that of an earlier
        // segment when a pipe is drawn. The test below therefore asks for the radius first.
        YXSOUT(sg.type.view(), sg.geo, sg.length, f.outline, f.oy, f.oz, f.ot, flag);
      }
      const Ends e = SegmentEnds(f, i);
      // A beam whose section gives no outline has no surface to sweep, as
      // its undisplaced drawing has none.
      if (r1 > 0.0f || f.outline > 0) {
        int st = 0;
        YXDBED(f.member, e.x, e.y, e.z, f.orientation, r1, r2, f.outline, f.oy, f.oz, f.ot, f.kind, xi, ed, BEDFIN, st);
        Check(st);
      }
      if (end) Colour("POLYGON-SURFACE", COLNAM[1]);
    }
    return;
  }
  Colour("LINE", COLNAM[1]);
  for (int k = 0; k < n; ++k) {
    const int element = ids[static_cast<std::size_t>(k)];
    const int points = element < 0 ? 2 : f.points;
    std::vector<int> elem(static_cast<std::size_t>(points), element);
    std::vector<float> len(static_cast<std::size_t>(points), lens[static_cast<std::size_t>(k)]);
    std::vector<float> xi(static_cast<std::size_t>(points));
    for (int m = 1; m <= points; ++m) {
      // Runs evenly from 0 to 2 and includes both ends: with 15 points the step is 1/7, with 2
      // points it is 2. At least two points are needed for the division.
      const float u = 2.0f * static_cast<float>(m - 1) / static_cast<float>(points - 1);
      xi[static_cast<std::size_t>(m - 1)] = element > 0 ? u - 1.0f : 1.0f - u;
    }
    const float q0 = q[static_cast<std::size_t>(k)], dq = q[static_cast<std::size_t>(k + 1)] - q0;
    const Vec ev{f.vector[0] * dq, f.vector[1] * dq, f.vector[2] * dq};
    if (!Displacements(f, IDSPLC[1], elem, len, xi, c, s, false, d)) ISTAT = -4;
    auto point = [&](int m) {
      const Vec base = At(f, q0);
      // Turns the element coordinate, -1 to 1, into the share of this element's stretch, 0 to 1.
      // Taking it from xi keeps each base point together with the displacement computed for the
      // same xi.
      const float w = (xi[static_cast<std::size_t>(m - 1)] + 1.0f) / 2.0f;
      const auto p = 6 * static_cast<std::size_t>(m - 1);
      return Vec{base[0] + w * ev[0] + scale * d[p], base[1] + w * ev[1] + scale * d[p + 1],
                 base[2] + w * ev[2] + scale * d[p + 2]};
    };
    for (int m = 1; m < points; ++m) {
      const Vec a = point(m), b = point(m + 1);
      const std::array<float, 2> x{a[0], b[0]}, y{a[1], b[1]}, z{a[2], b[2]};
      int32_t st = 0;
      Draw().line(0, x, y, z, 4, st);
      Check(st);
    }
  }
}

void Refused(std::string_view line, int IARMEM) {
  MSGPUT("Error in DSPMEM: Member address illegal");
  MSGPUT(line);
  MSGINT(IARMEM);
  MSGUSE(1);
}

}  // namespace

std::vector<std::string> YxLoadCaseLines(std::string_view text, int setting, int count) {
  // Trailing blanks and NULs are skipped just to find the closing bracket; a text that is not
  // split goes back whole.
  std::size_t last = text.size();
  while (last > 0 && (text[last - 1] == ' ' || text[last - 1] == '\0')) --last;
  if (count == 0 && setting == 2 && last > 0 && text[last - 1] == ')') {
    // K the 1-based position of the first "(" (0 none), L that of the ")".
    const std::size_t open = text.find('(');
    const std::size_t k = open == std::string_view::npos ? 0 : open + 1;
    const std::size_t l = last;
    // "WIND (10 YR)" has k = 6 and l = 12 and gives "WIND " and "10 YR". Without an opening
    // bracket the first line is empty and the second holds all but the last bracket; "()" gives
    // two empty lines.
    return {k >= 2 ? std::string(text.substr(0, k - 1)) : std::string(),
            l - 1 > k ? std::string(text.substr(k, l - 1 - k)) : std::string()};
  }
  return {std::string(text)};
}

YxMemberDrawing YxDrawingRoutines() { return State().routines; }
// The routines remain in place for later calls, not just for the next one.
void SetYxDrawingRoutines(const YxMemberDrawing& routines) { State().routines = routines; }
void ResetMemberDrawingState() { Store::Reset(); }

void DSPMEM(int IARMEM, int IDRTYP, std::span<const int32_t, 3> LMLAB, std::span<const int32_t, 5> LJOPT,
            std::span<const int32_t, 3> LLCLAB, std::span<const std::string_view, 3> LCTEXT,
            std::span<const std::string_view, 5> COLNAM, std::span<const int, 2> IDSPLC,
            std::span<const float, 2> DISSCL, float BEDFIN, int& IRSMOD, int NRSVAL, std::span<const float> RSPOS,
            std::span<const float> RSVAL, int32_t LAXIS, float AXSIZE, int& ISTAT) {
  ISTAT = 0;
  Frame f;
  f.member = IARMEM;
  std::array<Text, 3> saved;
  static constexpr std::array<std::string_view, 3> kSaved = {"ELEMENT-EDGE", "POLYGON-SURFACE", "LINE"};
  // Saved before any colour is changed. The two refusals below return without putting them back,
  // which is sound because nothing has been set by then.
  for (std::size_t i = 0; i < 3; ++i) SKOCOL("GET", kSaved[i], 0, saved[i].span());
  if (settings::kLoadcaseName.exists()) settings::kLoadcaseName.get(f.loadCaseNames);
  // Chooses the phases: 1 displaced rigid, 2 both with rigid displacements, 3 displaced, 4 both.
  // Another value leaves both off, though a drawing by sections still shows the undisplaced member
  // then.
  switch (IDSPLC[0]) {
    case 0: f.undisplaced = true; break;
    case 1: f.displaced = true, f.kind = "RIGID   ", f.points = 2; break;
    case 2: f.undisplaced = f.displaced = true, f.kind = "RIGID   ", f.points = 2; break;
    case 3: f.displaced = true; break;
    case 4: f.undisplaced = f.displaced = true; break;
    default: break;
  }
  const Handles& h = Resolve();
  if (IARMEM == JNOADR) {
    Refused("IARMEM=$$$$$$$$", IARMEM);
    ISTAT = -1;
    return;
  }
  std::array<int32_t, 20> joints{};
  joints.fill(JNOADR);
  if (h.jnt.ok) {
    int n = 20;
    QBFIA1(JGET, h.jnt.tab, IARMEM, h.jnt.fld, joints, 20, n);
    // If fewer than two joints were read, the missing ones are marked, so a member with a single
    // joint is refused below with ISTAT -2.
    for (int i = std::max(n, 0); i < 2; ++i) joints[static_cast<std::size_t>(i)] = JNOADR;
  }
  f.joints = {joints[0], joints[1]};
  if (f.joints[0] == JNOADR || f.joints[1] == JNOADR) {
    MSGPUT("Error in DSPMEM: Joint address illegal");
    MSGPUT("IARMEM=$$$$$$$$, IARJNT=($$$$$$$$,$$$$$$$$) ");
    MSGINT(IARMEM);
    MSGINT(f.joints[0]);
    MSGINT(f.joints[1]);
    MSGUSE(1);
    ISTAT = -2;
    return;
  }
  for (std::size_t e = 0; e < 2; ++e) {
    ReadReals(h.jxyz, f.joints[e], f.jointAt[e]);
    std::copy(f.jointAt[e].begin(), f.jointAt[e].end(), f.ends.begin() + static_cast<std::ptrdiff_t>(3 * e));
  }
  std::array<float, kMaxEntries> len{};
  const int nlen = ReadReals(h.len, IARMEM, len);
  // Lengths 0.5, 5, 0 mark the first end and not the last. The entries are taken as stored, before
  // YGTSEG drops those without length.
  if (nlen > 0) f.endSegment = {len[0] > 1.0e-5f, len[static_cast<std::size_t>(nlen - 1)] > 1.0e-5f};
  std::array<float, 6> ecc{};
  int est = 0;
  // The status needs no test: it reports an illegal member address, which has been refused above.
  YGTECC(IARMEM, ecc, est);
  for (std::size_t i = 0; i < 6; ++i) f.ends[i] += ecc[i];
  // Has to follow the eccentricities, since the member runs between the shifted points and not
  // between the joints.
  for (std::size_t i = 0; i < 3; ++i) f.vector[i] = f.ends[3 + i] - f.ends[i];
  BuildLabels(f, h, LMLAB, LJOPT, LLCLAB, LCTEXT, IRSMOD);
  ReadReals(h.cos, IARMEM, f.cosines);
  f.orientation = {f.cosines[6], f.cosines[7], f.cosines[8]};
  if (IDRTYP == 2) {
    // Surfaces are drawn in one state only: when the displaced form is wanted, the undisplaced one
    // is left out, even for the settings that ask for both.
    f.undisplaced = !f.displaced;
    SectionData(f, h);
  }
  try {
    if (f.undisplaced) {
      if (IDRTYP == 2) {
        BySections(f, COLNAM);
      } else if (f.sectionLine > 0 || f.materialLine > 0) {
        LabelledEdges(f, h, COLNAM);
      } else {
        PlainMember(f, LJOPT, COLNAM, IRSMOD, NRSVAL, RSPOS, RSVAL, LAXIS, AXSIZE);
      }
    }
    // Comes second because PlainMember may have moved the end points, and the displaced line
    // starts from where they are now.
    if (f.displaced) Displaced(f, IDRTYP, COLNAM, IDSPLC, DISSCL, BEDFIN, ISTAT);
  } catch (const Stop&) {
    // Takes the place of a -4 set earlier in the call, as the drawing is incomplete.
    ISTAT = -3;
  }
  // Reached after a stop as well, so the display's colours are the caller's again however far the
  // drawing got.
  for (std::size_t i = 0; i < 3; ++i) SKOCOL("PUT", kSaved[i], 0, saved[i].span());
}

}  // namespace korvel
