// A model of frame members for the frame display: directory 1 with the
// common data and directory 2 as FILE TRANSFER leaves it, with a table of
// cross-sections (which no routine of the program defines) and helpers to
// add joints and members; the drawing module initialised with a 3D display
// "Model" being drawn on the kernel's recorder (device 90), window 0 to 10
// under the identity view; and a recorder of what the member drawing draws,
// each call with the display's colour of its kind at that moment.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/state/reset.h"
#include "framedisplay/memberdraw.h"
#include "graphics/drivers/install.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/recorder.h"
#include "graphics/kernel/transform.h"
#include "graphics/kernel/vrax.h"
#include "qb/src/dynarray.h"
#include "drawing/elements.h"
#include "drawing/state.h"
#include "drawing/drawing.h"
#include "tests/frame/beam_fixture.h"
#include "tests/session/transfer_directory.h"

namespace korvel::framedisplaytest {

using frametest::Field;
using frametest::Id;
using frametest::IssuedMessages;

// One call of a drawing routine: its kind, the colour it was drawn in, the
// object, the end points (x1, y1, z1, x2, y2, z2) or the text, and counts.
struct Drawn {
  std::string kind;  // "tube", "cone", "section", "element", "line", "text", "polygon", "face"
  // Read just before the call is forwarded, so it is the colour the routine found, not one it may
  // set itself.
  std::string colour;
  int32_t id = 0;
  // A text fills the first three with its position and leaves the rest 0; a polygon or face leaves
  // all six 0.
  std::array<float, 6> ends{};
  std::string text;
  // The meaning follows the kind: a section's outline lines, an element's node identifiers, a
  // polygon's edges, a face's vertices. It stays 0 for a tube, cone or line.
  int32_t count = 0;   // outline lines, node identifiers, texts, vertices
  int32_t ids = 0;     // identifiers handed on
  int32_t labels = 0;  // label lines waiting at the element's centre
};

// Fills what the kinds have in common; text, count, ids and labels keep their defaults until the
// caller sets them.
inline Drawn Make(std::string kind, std::string colour, int32_t id, std::array<float, 6> ends = {}) {
  Drawn d;
  d.kind = std::move(kind);
  d.colour = std::move(colour);
  d.id = id;
  d.ends = ends;
  return d;
}

// One list for the whole process, reachable from the recorder's lambdas, which capture nothing. It
// outlives a test, so SetUp empties it, and a test that draws several times clears it before each
// drawing it wants to look at alone.
inline std::vector<Drawn>& DrawnCalls() {
  static std::vector<Drawn> calls;
  return calls;
}

// Asks the drawing module for the current colour of OBJECT, so the answer depends on when it is
// called. The tests also use it to check that a drawing leaves the colours as it found them.
inline std::string ColourOf(std::string_view object) {
  Chars<20> c;
  SKOCOL("GET", object, 0, c.span());
  return std::string(c.trimmed());
}

class FrameDisplayTest : public frametest::BeamFileTest {
 protected:
  // Builds the model first, then the display on top of it. Record is not called here: a test that
  // wants the drawing calls listed must call it after this set-up.
  void SetUp() override {
    ModelSetUp();
    // A fatal assertion in a helper only returns from that helper, so each caller has to check
    // before going on.
    if (HasFatalFailure()) return;
    int32_t status = 0;
    SKINIT("KORVEL", "1.0", "VANTO PROG VERS DATE", 8, status);
    ASSERT_EQ(status, 0);
    SKNDIS("3D", "Model", status);
    drawing::Module& m = drawing::State();
    m.selectedType = drawing::k3D;
    m.selectedId = 1;
    m.drawingType = drawing::k3D;
    // The window, the display's frame and temp, and WINDW3 below all get the same 0 to 10 limits;
    // change them together.
    m.window = {0, 10, 0, 10, 0, 10};
    drawing::Display& d = drawing::DisplayOf(drawing::k3D, 1);
    d.frame = m.window;
    d.temp = m.window;
    RecorderAnswers answers;
    answers.capability = 1 | 2;
    // The recorder goes in after ModelSetUp has installed the drivers and before NITDEV names
    // device 90.
    slot_ = GraphicsSlotOf(90);
    RecorderInstall(slot_, answers);
    NITDEV(90);
    WINDW3(0, 10, 0, 10, 0, 10);
    BGNPIC(1);
    // Emptied last, so that a test sees only the calls and messages it causes itself.
    DrawnCalls().clear();
    IssuedMessages().clear();
  }
  void TearDown() override {
    BeamFileTest::TearDown();
    ResetAllState();
  }
  // The model and the drawing module's devices, without a display.
  void ModelSetUp() {
    // The state is reset here as well as in TearDown, so the model does not depend on what ran
    // before it.
    ResetAllState();
    BeamFileTest::SetUp();
    CommonData();
    DefineSuperelementDirectory();
    if (HasFatalFailure()) return;
    DefineSections();
    GrInstallDrivers();
  }

  // Routes the member drawing through the recorder, which then draws
  // through the drawing module's own routines.
  static void Record() {
    // Taken once, at the first call in the process. A later Record therefore still forwards to
    // these routines and not to a recorder left installed by an earlier one, which would end up
    // calling itself.
    static const YxMemberDrawing real = YxDrawingRoutines();
    static const YxMemberDrawing* forward = &real;
    YxMemberDrawing r;
    r.tube = [](int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
                float rad, int32_t& st) {
      // Listed before forwarding, here and in the other lambdas, so the list keeps the order of
      // the calls and the state is that at entry. The radius is handed on but not kept.
      DrawnCalls().push_back(Make("tube", ColourOf("POLYGON-SURFACE"), id, {x[0], y[0], z[0], x[1], y[1], z[1]}));
      forward->tube(id, x, y, z, rad, st);
    };
    r.cone = [](int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
                float r1, float r2, int32_t& st) {
      DrawnCalls().push_back(Make("cone", ColourOf("POLYGON-SURFACE"), id, {x[0], y[0], z[0], x[1], y[1], z[1]}));
      forward->cone(id, x, y, z, r1, r2, st);
    };
    r.section = [](int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
                   std::span<const float, 3> v, int32_t n, std::span<const float> ys, std::span<const float> zs,
                   std::span<const float> ts, int32_t& st) {
      Drawn d = Make("section", ColourOf("POLYGON-SURFACE"), id, {x[0], y[0], z[0], x[1], y[1], z[1]});
      d.count = n;
      DrawnCalls().push_back(d);
      forward->section(id, x, y, z, v, n, ys, zs, ts, st);
    };
    r.element = [](int32_t id, int32_t nids, std::span<const int32_t> ids, std::span<float> xyz, int32_t type,
                   int32_t& st) {
      // Only the first two points are kept, so XYZ must hold at least six values whatever the
      // number of nodes.
      Drawn d = Make("element", ColourOf("ELEMENT-EDGE"), id, {xyz[0], xyz[1], xyz[2], xyz[3], xyz[4], xyz[5]});
      d.count = nids;
      // Read before forwarding, while the lines set up for this element are still those the caller
      // left.
      d.labels = SkElementState().labelCounts[0];
      DrawnCalls().push_back(d);
      forward->element(id, nids, ids, xyz, type, st);
    };
    r.line = [](int32_t id, std::span<const float> x, std::span<const float> y, std::span<const float> z, int32_t kind,
                int32_t& st) {
      // Keeps the first two points only; each span needs at least two values.
      DrawnCalls().push_back(Make("line", ColourOf("LINE"), id, {x[0], y[0], z[0], x[1], y[1], z[1]}));
      forward->line(id, x, y, z, kind, st);
    };
    r.text = [](int32_t id, std::span<const float, 3> p, std::span<const std::string_view> texts, int32_t n,
                int32_t& st) {
      Drawn d = Make("text", ColourOf("TEXT"), id, {p[0], p[1], p[2]});
      // The texts are joined with nothing between them: "AB" and "CD" give "ABCD", with count 2 to
      // tell them from a single text.
      for (int32_t i = 0; i < n; ++i) d.text += std::string(PaddedTrim(texts[static_cast<std::size_t>(i)]));
      d.count = n;
      DrawnCalls().push_back(d);
      forward->text(id, p, texts, n, st);
    };
    r.polygon = [](int32_t id, int32_t nids, std::span<const int32_t> ids, std::span<const float> x,
                   std::span<const float> y, std::span<const float> z, int32_t nedge, int32_t mode, int32_t& st) {
      Drawn d = Make("polygon", ColourOf("POLYGON-SURFACE"), id);
      d.count = nedge;
      d.ids = nids;
      DrawnCalls().push_back(d);
      forward->polygon(id, nids, ids, x, y, z, nedge, mode, st);
    };
    r.face = [](int32_t id, int32_t nids, std::span<const int32_t> ids, std::span<const float> x,
                std::span<const float> y, std::span<const float> z, int32_t nv, int32_t mode, int32_t& st) {
      Drawn d = Make("face", ColourOf("POLYGON-SURFACE"), id);
      d.count = nv;
      d.ids = nids;
      DrawnCalls().push_back(d);
      forward->face(id, nids, ids, x, y, z, nv, mode, st);
    };
    SetYxDrawingRoutines(r);
  }
  // Copies the calls of one kind in drawing order, so a test can index them by piece and keep them
  // after the list is cleared. KIND must match the recorded word exactly; an unknown one gives an
  // empty list.
  static std::vector<Drawn> Calls(std::string_view kind) {
    std::vector<Drawn> out;
    for (const Drawn& d : DrawnCalls())
      if (d.kind == kind) out.push_back(d);
    return out;
  }

  // The table of sections in directory 2: name, visibility, type, the
  // geometry as a dynamic array and the properties.
  static void DefineSections() {
    int idtab = 0, idfld = 0, iktab = 0, none = JNONE;
    QBTAB(idtab, Chars<8>("SEC").view(), JINIT, Chars<72>("Test-only table of sections").view());
    QBFLD(idfld, Chars<16>("SEC.NAM").view(), JCKEY, iktab, 1000, JNONE, 8, Chars<72>("name").view());
    // QBFLD takes the identifier by reference, so it is set back to 0 before each new field and
    // the previous field's value is not passed in.
    idfld = 0;
    QBFLD(idfld, Chars<16>("SEC.VIS").view(), JIVAR, none, JNONE, JNONE, JNONE, Chars<72>("hidden").view());
    idfld = 0;
    QBFLD(idfld, Chars<16>("SEC.TYP").view(), JCVAF, none, JNONE, JNONE, 8, Chars<72>("type").view());
    idfld = 0;
    QBFLDY(idfld, Chars<16>("SEC.GEO").view(), JRARD, Chars<72>("geometry").view());
    idfld = 0;
    QBFLD(idfld, Chars<16>("SEC.PRO").view(), JRARF, none, JNONE, 20, JNONE, Chars<72>("properties").view());
    int ierr = 0;
    // Comes after the table and its fields are defined; AddSection then looks the fields up by
    // name.
    DEDCID(ierr);
    EXPECT_EQ(ierr, 0);
  }
  // Returns the record's address. NAME may have at most 8 characters, as the padding is 8 less its
  // length.
  static int AddSection(std::string_view name, std::string_view type, std::vector<float> geo,
                        std::vector<float> pro = {}) {
    // Right-adjusted like the names AddBeam stores: "PIPE1" becomes three blanks and "PIPE1". A
    // different adjustment would keep a member's section name from matching.
    const int rec = AddNamed("SEC.NAM", Chars<8>(std::string(8 - name.size(), ' ') + std::string(name)).view());
    const Field typ = Id("SEC.TYP"), g = Id("SEC.GEO"), p = Id("SEC.PRO");
    Chars<8> t(type);
    int nc = 8;
    QBFC1(JPUT, typ.tab, rec, typ.fld, t.span(), nc);
    int n = static_cast<int>(geo.size());
    // Writes elements 1 to n of the dynamic array; an empty geometry writes nothing.
    if (n > 0) DEDYAR(JPUT, g.tab, rec, g.fld, 1, n, geo);
    if (!pro.empty()) {
      int np = static_cast<int>(pro.size());
      QBFRA1(JPUT, p.tab, rec, p.fld, pro, np, np);
    }
    return rec;
  }

  // A joint NAME at (X, Y, Z).
  static int Joint(std::string_view name, float x, float y, float z) {
    const Field nam = Id("JNT.NAM");
    // Both variable-length fields start with size 0, and AddBeam does not fill them: a member
    // knows its joints, but the joint does not list its members.
    const std::vector<int32_t> sizes{0, 0}, fields{Id("JNT.MEM").fld, Id("JNT.ME2").fld};
    int iarec = JNOADR, ierr = 0;
    QBNEWV(nam.tab, 2, sizes, fields, iarec, ierr);
    EXPECT_EQ(ierr, 0);
    Chars<8> text(std::string(8 - name.size(), ' ') + std::string(name));
    int nc = 8;
    QBFC1(JPUT, nam.tab, iarec, nam.fld, text, nc);
    const Field xyz = Id("JNT.XYZ");
    std::array<float, 3> v{x, y, z};
    int n = 3;
    QBFRA1(JPUT, xyz.tab, iarec, xyz.fld, v, 3, n);
    return iarec;
  }

  struct Member {
    std::string name;
    // Record addresses as Joint returns them, not names.
    std::vector<int32_t> joints;
    // Element numbers in order along the member; a negative one, as in {1, -2, 3}, runs against
    // the member's direction.
    std::vector<int32_t> elements;
    // One length per segment. The drawing tests use a first or last length of 0 for an end that is
    // not marked as an end segment.
    std::vector<float> lengths;
    std::vector<std::string> sections;
    std::vector<std::string> materials;
    // Nine values, by default the unit matrix, so the member's axes are the global ones.
    std::vector<float> cosines{1, 0, 0, 0, 1, 0, 0, 0, 1};
  };
  // Leaves the materials empty and the cosines at their default; set them on the result before
  // AddBeam if a test needs others.
  static Member Beam(std::string name, std::vector<int32_t> joints, std::vector<int32_t> elements,
                     std::vector<float> lengths, std::vector<std::string> sections = {}) {
    Member m;
    m.name = std::move(name);
    m.joints = std::move(joints);
    m.elements = std::move(elements);
    m.lengths = std::move(lengths);
    m.sections = std::move(sections);
    return m;
  }
  // A member record; the names right-adjusted in 8 characters.
  static int AddBeam(const Member& m) {
    // Makes one string of 8-character cells: {"BOX1", "PIPE1"} gives 16 characters, four blanks
    // and "BOX1", then three blanks and "PIPE1". Each name may have at most 8.
    auto padded = [](const std::vector<std::string>& names) {
      std::string t;
      for (const std::string& n : names) t += std::string(8 - n.size(), ' ') + n;
      return t;
    };
    // The order must be that of the sizes below, since QBNEWV gets sizes and fields as parallel
    // lists; a swap would give a field another one's length.
    const std::vector<const char*> variable{"MEM.CON", "MEM.SEC", "MEM.LEN", "MEM.MAT", "MEM.COS"};
    std::vector<int32_t> sizes{static_cast<int32_t>(m.elements.size()), static_cast<int32_t>(m.sections.size()),
                               static_cast<int32_t>(m.lengths.size()), static_cast<int32_t>(m.materials.size()),
                               static_cast<int32_t>(m.cosines.size())};
    std::vector<int32_t> fields;
    for (const char* v : variable) fields.push_back(Id(v).fld);
    const Field nam = Id("MEM.NAM");
    int iarec = JNOADR, ierr = 0;
    QBNEWV(nam.tab, static_cast<int>(fields.size()), sizes, fields, iarec, ierr);
    EXPECT_EQ(ierr, 0);
    Chars<8> text(std::string(8 - m.name.size(), ' ') + m.name);
    int nc = 8;
    QBFC1(JPUT, nam.tab, iarec, nam.fld, text, nc);
    const Field typ = Id("MEM.TYP"), key = Id("MEM.KEY"), jnt = Id("MEM.JNT"), con = Id("MEM.CON"), len = Id("MEM.LEN"),
                sec = Id("MEM.SEC"), mat = Id("MEM.MAT"), cos = Id("MEM.COS");
    int32_t t = 15, k = 1;
    QBFI1(JPUT, typ.tab, iarec, typ.fld, t);
    QBFI1(JPUT, key.tab, iarec, key.fld, k);
    std::vector<int32_t> joints = m.joints;
    int nj = static_cast<int>(joints.size());
    // MEM.JNT is not among the variable-length fields. With a single joint only the first place is
    // written, and the drawing then finds -1 as the second, which the refusal test relies on.
    QBFIA1(JPUT, jnt.tab, iarec, jnt.fld, joints, nj, nj);
    std::vector<int32_t> elements = m.elements;
    int ne = static_cast<int>(elements.size());
    // An empty list was given size 0 in the new record, so there is nothing to write; the lengths,
    // cosines and names are skipped likewise.
    if (ne > 0) QBFIA1(JPUT, con.tab, iarec, con.fld, elements, ne, ne);
    std::vector<float> lengths = m.lengths, cosines = m.cosines;
    int nl = static_cast<int>(lengths.size()), ncos = static_cast<int>(cosines.size());
    if (nl > 0) QBFRA1(JPUT, len.tab, iarec, len.fld, lengths, nl, nl);
    if (ncos > 0) QBFRA1(JPUT, cos.tab, iarec, cos.fld, cosines, ncos, ncos);
    // Sections and materials are stored the same way, N cells of 8 characters from one string.
    for (const auto& [f, names] : {std::pair{sec, m.sections}, std::pair{mat, m.materials}}) {
      std::string texts = padded(names);
      int n = static_cast<int>(names.size()), nch = 8;
      if (n > 0) QBFCA1(JPUT, f.tab, iarec, f.fld, std::span<char>(texts), n, n, nch, 8);
    }
    return iarec;
  }

  int32_t slot_ = 0;
};

}  // namespace korvel::framedisplaytest
