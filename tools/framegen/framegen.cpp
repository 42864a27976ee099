// korvel_framegen: a small frame of beams for the frame-structure selections
// of the demo, in two steps around the program's FILE TRANSFER:
//
//   korvel_framegen FRAME.VKB            writes the results file
//   korvel_framegen --members FRAME.MOD  makes the transferred elements 11 to
//                                        15 two-joint members with sections
//
// The results file holds joints along x and four-node shells on them (the
// transfer takes no beam types):
//
//   joint 1 (0,0,0)   2 (1,0,0)   3 (2,0,0)   4 (2.15,0,0)   5 (0,1,0)
//   joint 6 (2.05,0.05,0)   7, 8 off the line at z = 5
//   11: 1-2   12: 2-3   13: 3-4   14: 1-5   15: 3-6  (each with 8, 7)
//   16: 1, 2, 3, 5
//
// After the transfer, --members cuts the joint lists of 11 to 15 to their
// first two joints, as a beam's are, defines the section table SEC of the
// superelement with the sections PIPE1 and HEB300 and names them in the
// members: 11, 12 and 13 PIPE1 (the chord along x), 14 and 15 HEB300 (the
// braces). Element 16 stays a shell with four joints and no section.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/accessors.h"
#include "qb/src/dbfile.h"
#include "qb/src/directory.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/pagearea.h"
#include "qb/src/qb.h"
#include "qb/src/records.h"
#include "qb/src/schema.h"
#include "qb/src/store.h"
#include "resfile/builder/results_builder.h"
#include "session/kvsession.h"

namespace {

using korvel::ResultsFileSpec;

ResultsFileSpec Frame() {
  ResultsFileSpec spec;
  spec.superelement = 1;
  const std::vector<std::vector<float>> xyz{{1, 0, 0, 0}, {2, 1, 0, 0},         {3, 2, 0, 0}, {4, 2.15f, 0, 0},
                                            {5, 0, 1, 0}, {6, 2.05f, 0.05f, 0}, {7, 0, 1, 5}, {8, 1, 1, 5}};
  std::vector<std::vector<float>> gnode;
  for (const auto& p : xyz) gnode.push_back({p[0], p[0], 6.0f, 123456.0f});
  const std::vector<std::vector<float>> ends{{1, 2}, {2, 3}, {3, 4}, {1, 5}, {3, 6}};
  std::vector<std::vector<float>> gelmnt, gelref;
  // External numbers 11 to 16; the internal numbers, which key the element
  // records that the displays read, run 1 to 6 as on every results file.
  for (std::size_t k = 0; k < ends.size(); ++k) {
    const float e = static_cast<float>(11 + k), internal = static_cast<float>(1 + k);
    gelmnt.push_back({e, internal, 24, 0, ends[k][0], ends[k][1], 8, 7});
  }
  gelmnt.push_back({16, 6, 24, 0, 1, 2, 3, 5});
  for (int e = 1; e <= 6; ++e) gelref.push_back({static_cast<float>(e), 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
  spec.groups = {
      {"IDENT", 20, {{1, 1, 3}}},
      {"MISOSEL", 20, {{1, 2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f}}},
      {"GELTH", 21, {{1, 0.02f, 5}}},
      {"GNODE", 31, gnode},
      {"GCOORD", 21, xyz},
      {"GELMNT1", 31, gelmnt},
      {"GELREF1", 21, gelref},
      {"RDRESREF", 21, {{1, 0, 0, 2, 1, 2, 5, 0, 0.0f, 7, 0, 0.5f}}},
  };
  return spec;
}

constexpr int kUnit = 11;

bool Field(std::string_view name, int& tab, int& fld) {
  int kind = 0, ierr = 0;
  korvel::QBGTID(name, tab, fld, kind, ierr);
  return ierr == 0 && tab > 0 && fld > 0;
}

// A record of SEC named NAME (right-adjusted in 8 characters), visible.
bool AddSection(std::string_view name) {
  int tab = 0, nam = 0, vis = 0;
  if (!Field("SEC.NAM", tab, nam) || !Field("SEC.VIS", tab, vis)) return false;
  int iarec = korvel::JNOADR, ierr = 0;
  korvel::QBRECN(tab, iarec, ierr);
  if (ierr != 0 || iarec == korvel::JNOADR) return false;
  korvel::Chars<8> key(std::string(8 - name.size(), ' ') + std::string(name));
  int n = 8;
  korvel::QBFC1(korvel::JPUT, tab, iarec, nam, key.span(), n);
  int32_t visible = 0;
  korvel::QBFI1(korvel::JPUT, tab, iarec, vis, visible);
  return true;
}

int Members(const std::string& model) {
  using namespace korvel;
  int stars = 5, highest = 2;
  TIDMEL(0, stars, highest);
  QBINIT(33, 4, 4, 8, 5, 6, 6, kKvPageArea);
  int mxdir = 0, ierr = 0;
  QBDBFO(kUnit, JOLD, model, mxdir, ierr);
  if (ierr != 0) {
    std::fprintf(stderr, "korvel_framegen: cannot open the model file %s\n", model.c_str());
    return 1;
  }
  Chars<80> text;
  int mxtab = 0, mxfld = 0, msdir = 0;
  QBDIRO(kUnit, 1, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  if (ierr == 0) DEDIDT(ierr);
  if (ierr == 0) DEDYDT(ierr);
  if (ierr == 0) QBDIRO(kUnit, 2, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  int memTab = 0, jnt = 0, sec = 0, nam = 0;
  if (ierr != 0 || !Field("MEM.JNT", memTab, jnt) || !Field("MEM.SEC", memTab, sec) || !Field("MEM.NAM", memTab, nam)) {
    std::fprintf(stderr, "korvel_framegen: %s holds no transferred superelement\n", model.c_str());
    return 1;
  }
  // The section table of the superelement.
  int secTab = 0, fld = 0, iktab = 0, none = JNONE;
  QBTAB(secTab, "SEC", JINIT, "Section table");
  QBFLD(fld, "SEC.NAM", JCKEY, iktab, 1000, JNONE, 8, "Section name (JCKEY)");
  fld = 0;
  QBFLD(fld, "SEC.VIS", JIVAR, none, JNONE, JNONE, JNONE, "Section visibility (JIVAR)");
  DEDCID(ierr);
  if (ierr != 0 || !AddSection("PIPE1") || !AddSection("HEB300")) {
    std::fprintf(stderr, "korvel_framegen: the section table cannot be made in %s\n", model.c_str());
    return 1;
  }
  int cut = 0;
  for (int iarec = JNOADR;;) {
    QBADAD(memTab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    Chars<8> name;
    int n = 8;
    QBFC1(JGET, memTab, iarec, nam, name.span(), n);
    // Names are kept right-adjusted: "      11".
    std::string_view member = PaddedTrim(name.view());
    member.remove_prefix(std::min(member.find_first_not_of(' '), member.size()));
    if (member == "16") continue;
    std::array<int32_t, 20> joints{};
    int nval = 20;
    QBFIA1(JGET, memTab, iarec, jnt, joints, 20, nval);
    joints[2] = joints[3] = JNOADR;
    QBFIA1(JPUT, memTab, iarec, jnt, joints, 20, nval);
    const bool chord = member == "11" || member == "12" || member == "13";
    Chars<8> section(chord ? "   PIPE1" : "  HEB300");
    int one = 1, nch = 8;
    QBFCA1(JPUT, memTab, iarec, sec, section.span(), one, one, nch, 8);
    ++cut;
  }
  QBDIRC(kUnit, 2, ierr);
  QBDBFS(kUnit, 1, ierr);
  if (cut != 5) {
    std::fprintf(stderr, "korvel_framegen: %d members made in place of 5\n", cut);
    return 1;
  }
  std::printf("members 11 to 15 made two-joint members: 11, 12, 13 of section PIPE1, 14, 15 of HEB300\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--members") return Members(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvel_framegen FRAME.VKB | korvel_framegen --members FRAME.MOD\n");
    return 2;
  }
  if (!korvel::BuildResultsFile(Frame(), argv[1])) {
    std::fprintf(stderr, "korvel_framegen: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("frame results file %s: 8 joints, elements 11 to 16\n", argv[1]);
  return 0;
}
