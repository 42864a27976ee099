// Node results of load cases and their combination rules.
#include "frame/noderesults.h"

#include <array>
#include <cmath>
#include <cstddef>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "frame/fields.h"
#include "frame/resrecord.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "resfile/records/gres.h"
#include "resfile/records/records.h"

namespace korvel {

namespace {

// Turns the 1-based positions used throughout the record layouts into array indices. The argument
// must be at least 1, since 0 would wrap to a huge index.
std::size_t At(int i) { return static_cast<std::size_t>(i - 1); }

}  // namespace

// Adds FAC times X, turned by PHASE in radians, to S without clearing it, so the caller must zero
// S before the first term. KIN and KOUT give the layout: 0 real, 1 complex as (re, im) pairs, 2
// complex with the N real parts followed by the N imaginary parts. For N = 6, component 2 has its
// imaginary part at position 4 in layout 1 and at 8 in layout 2.
void YXCMBR(int N, int KIN, std::span<const float> X, float FAC, float PHASE, int KOUT, std::span<float> S, int& IERR) {
  IERR = 0;
  if (N < 1) {
    IERR = -1;
    return;
  }
  if (KIN < 0 || KIN > 2) {
    IERR = -2;
    return;
  }
  if (KOUT < 0 || KOUT > 2) {
    IERR = -3;
    return;
  }
  const std::size_t nin = static_cast<std::size_t>(KIN == 0 ? N : 2 * N);
  const std::size_t nout = static_cast<std::size_t>(KOUT == 0 ? N : 2 * N);
  if (X.size() < nin || S.size() < nout) {
    IERR = -1;
    return;
  }
  const float cs = std::cos(PHASE), sn = std::sin(PHASE);
  for (int i = 1; i <= N; ++i) {
    // The input as a complex number (re, im).
    float re = 0.0f, im = 0.0f;
    if (KIN == 0) {
      re = X[At(i)];
    } else if (KIN == 1) {
      re = X[At(2 * i - 1)];
      im = X[At(2 * i)];
    } else {
      re = X[At(i)];
      im = X[At(N + i)];
    }
    // This is the product of (re, im) with (cos, sin). For the input (3, 4) and a phase of pi/2 it
    // gives (-4, 3); with FAC 2 a real output then receives -8 and the 3 is dropped.
    const float rr = cs * re - sn * im, ri = sn * re + cs * im;
    if (KOUT == 0) {
      S[At(i)] += FAC * rr;
    } else if (KOUT == 1) {
      S[At(2 * i - 1)] += FAC * rr;
      S[At(2 * i)] += FAC * ri;
    } else {
      S[At(i)] += FAC * rr;
      S[At(N + i)] += FAC * ri;
    }
  }
}

// Works in place on V, whose k-th value belongs to component ICOMP(k). The matrix is found in two
// steps: word 3 of the node's BNDOF record is the reference of the BNTRCOS record that holds it.
void TRNDIS(int NODE, int MODE, std::span<const int> ICOMP, int N, std::span<float> V, int& STATUS) {
  STATUS = 0;
  std::array<float, 30> record{};
  int nw = 0;
  const int dof = YxReadRecord("BNDOF", NODE, record, nw);
  int ref = 0;
  bool ok = YxRecordDelivered(dof) && nw >= 3;
  if (ok) {
    ref = YxWordInt(record, nw, 3);
    ok = YxRecordDelivered(YxReadRecord("BNTRCOS", ref, record, nw)) && nw >= 11;
  }
  if (!ok) {
    // A node flagged as transformed without its transformation: the caller
    // gets an error status in place of a stop of the program.
    MSGPUT("Transformation of node $$$$$$$$ not found.");
    MSGINT(NODE);
    MSGUSE(3);
    STATUS = -1;
    return;
  }
  float t[3][3];
  // The nine values are words 3 to 11, row by row, hence the test for at least 11 words above. For
  // example t[1][0] is index 5, which is word 6.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t[i][j] = record[static_cast<std::size_t>(2 + 3 * i + j)];
  // MODE 0 means one value per component; otherwise V holds (re, im) pairs and the two parts are
  // turned separately. In pairs, the imaginary part of the second component (k = 2, part = 1) is
  // at position 2 * 1 + 1 + 1 = 4.
  const int width = MODE == 0 ? 1 : 2;
  if (N < 1 || ICOMP.size() < static_cast<std::size_t>(N) || V.size() < static_cast<std::size_t>(width * N)) return;
  for (int part = 0; part < width; ++part) {
    float in[6] = {}, out[6] = {};
    for (int k = 1; k <= N; ++k) {
      const int c = ICOMP[At(k)];
      // Components without a value enter the product as zero, and codes outside 1 to 6 are passed
      // over.
      if (c >= 1 && c <= 6) in[c - 1] = V[At(width * (k - 1) + 1 + part)];
    }
    // Components 1 to 3 and 4 to 6 are two separate vectors, both turned by the same matrix.
    for (int block = 0; block < 2; ++block)
      for (int i = 0; i < 3; ++i) {
        float sum = 0.0f;
        for (int j = 0; j < 3; ++j) sum += t[i][j] * in[3 * block + j];
        out[3 * block + i] = sum;
      }
    // Results go back only to the components that are listed; what the turn produces for an
    // unlisted component is dropped.
    for (int k = 1; k <= N; ++k) {
      const int c = ICOMP[At(k)];
      if (c >= 1 && c <= 6) V[At(width * (k - 1) + 1 + part)] = out[c - 1];
    }
  }
}

}  // namespace korvel

// ---------------------------------------------------------------- node results

namespace korvel {

namespace {

// What the node-result routines keep between calls. Every cache is keyed by
// what its record depends on (record kind, results file and reference), and
// "nothing kept" is -1, so that file 0 is selected like any other.
struct NodeResultsState {
  // The load case read last by YXNRES.
  int lcrec = -1, cpx = 0, cal = 0, cnb = 0, rif = 0, irs = 0;
  Chars<8> name;
  // The results file selected last.
  int file = -1;
  // The result case whose result-case record was read last, on file caseFile.
  int caseFile = -1, caseIrs = -1, caseCpx = -1;
  // The component definition read last: its record kind (4 reactions, 1
  // node results), file and reference, with the positions of components 1
  // to 6.
  int defKind = -1, defFile = -1, defRef = -1;
  // Indexed by component: the place of component c in the stored vector, counted from 1, or 0 when
  // the definition does not contain it.
  std::array<int, 6> positions{};
  // Not a cache: it is set from each node record read, and kept here so that RecordReport can
  // print it.
  int transformed = 0;
};

NodeResultsState& NodeState() { return ModuleState<NodeResultsState, Lifetime::Model, ResetLayer::Frame>::Get(); }

// The two references go to GRES73 in the order given. The size of rec is the limit for the read,
// and nw receives the number of words reported, which callers need for their bounds checks.
int Read2(std::string_view type, int a, int b, std::span<float> rec, int& nw) {
  const std::array<std::int32_t, 2> iref{a, b};
  std::int32_t n = 0, ierr = 0;
  GRES73(type, n, iref, 2, rec, static_cast<std::int32_t>(rec.size()), ierr);
  nw = n;
  return ierr;
}

// A word beyond the record or the buffer reads as 0, so a vector shorter than its definition
// promises yields zeros for the components it lacks.
float Word(std::span<const float> r, int nw, int w) {
  if (w < 1 || w > nw || static_cast<std::size_t>(w) > r.size()) return 0.0f;
  return r[At(w)];
}

// The record layer's report after LINE: its text for STATUS, then the node,
// file and result case, then the kept definition and indicator.
void RecordReport(std::string_view line, int status, int node, int file, int irs) {
  const NodeResultsState& s = NodeState();
  Chars<72> text;
  GERR73(status, text.span());
  MSGPUT(line);
  MSGPUT(text.view());
  MSGUSE(3);
  MSGPUT("Node $$$$$$$ ");
  MSGPUT("Result file $$$$$$$$$.");
  MSGPUT("Result case $$$$$$$$$.");
  // The integers fill the placeholders in the order of the lines above, so lines and values must
  // be changed together.
  MSGINT(node);
  MSGINT(file);
  MSGINT(irs);
  MSGUSE(0);
  MSGPUT("Displacement component definition $$$$$$$$$.");
  MSGPUT("Transformation $$$$$$$$$.");
  MSGINT(s.defRef);
  MSGINT(s.transformed);
  MSGUSE(0);
}

void DirectoryMessage(int status) {
  MSGPUT("Error setting QB Directory, Status $$$$$$$$ ");
  MSGINT(status);
  MSGUSE(3);
}

void IdentifierMessage(int status) {
  MSGPUT("Error getting QB Identifier, Status $$$$$$$$ ");
  MSGINT(status);
  MSGUSE(3);
}

// Indexed by MTYP - 1: displacements, velocities, accelerations and reactions. MTYP has to be
// checked before this is used.
const char* const kNodeRecords[] = {"RVNODDIS", "RVNODVEL", "RVNODACC", "RVNODREA"};

void MtypMessage(int mtyp) {
  MSGPUT("Error in input argument MTYP: $$$$ ");
  MSGINT(mtyp);
  MSGUSE(3);
}

// Selects the remembered directory again when it goes out of scope.
class DirectoryGuard {
 public:
  DirectoryGuard() { RSCURD(dir_); }
  ~DirectoryGuard() { Restore(); }
  DirectoryGuard(const DirectoryGuard&) = delete;
  DirectoryGuard& operator=(const DirectoryGuard&) = delete;
  // Leaves the remembered directory alone, so several selections in a row still end at the
  // directory that was current when the guard was made.
  int Select(int dir) {
    int st = 0;
    RSSELD(dir, st);
    return st;
  }
  // May be called before the scope ends and more than once; the destructor then just selects the
  // same directory again.
  void Restore() {
    int st = 0;
    RSSELD(dir_, st);
  }

 private:
  int dir_ = 0;
};

// Selects the file, reads the node's vector, finds out whether the case is real or complex and
// where each component sits, and then unpacks into VR or VC. The case and the component definition
// are normally shared by many nodes, so both are kept between calls.
void ResultsFileNode(int NODE, int MTYP, int RIF, int IRS, std::span<float> VR, std::span<float> VC, int& IERR) {
  NodeResultsState& s = NodeState();
  if (RIF != s.file) {
    std::int32_t in = RIF, out = RIF, st = 0;
    FDEF73(in, "GRAMEK", out, "GRAMEK", 0, st);
    if (st != 0) {
      RecordReport("Error changing Loadset.", st, NODE, RIF, IRS);
      IERR = st;
      return;
    }
    // Noted only after the change succeeded, so a file that could not be selected is tried again
    // on the next call.
    s.file = RIF;
  }
  if (MTYP < 1 || MTYP > 4) {
    MtypMessage(MTYP);
    IERR = -1;
    return;
  }
  std::vector<float> rec(2000, 0.0f);
  int nw = 0;
  const int st = Read2(kNodeRecords[MTYP - 1], IRS, NODE, rec, nw);
  // A positive status that delivers no record means the node has no such result, reported as 1.
  // Only velocities and accelerations also give a message; missing displacements or reactions are
  // left to the caller.
  if (st > 0 && !YxRecordDelivered(st)) {
    if (MTYP == 2 || MTYP == 3) {
      MSGPUT(MTYP == 2 ? "Node without Velocities: $$$$$$$ " : "Node without Accelerations: $$$$$$$ ");
      MSGINT(NODE);
      MSGUSE(1);
    }
    IERR = 1;
    return;
  }
  // For reactions even a failed read counts as no result, so this must come before the lines
  // table, which has no entry for MTYP 4.
  if (st < 0) {
    if (MTYP == 4) {
      IERR = 1;
      return;
    }
    const char* const lines[] = {"Error reading Node Displacements.", "Error reading Node Velocities.",
                                 "Error reading Node Accelerations."};
    RecordReport(lines[MTYP - 1], st, NODE, RIF, IRS);
    IERR = st;
    return;
  }
  std::array<float, 50> def{};
  int nd = 0;
  // Both file and case belong to the key, because the same case number can occur in several files.
  // The key is updated only after the record was delivered, so a failed read leaves no false
  // match.
  if (s.caseFile != RIF || s.caseIrs != IRS) {
    const std::array<std::int32_t, 1> iref{IRS};
    std::int32_t n = 0, rst = 0;
    GRES73("RDRESREF", n, iref, 1, def, static_cast<std::int32_t>(def.size()), rst);
    if (!YxRecordDelivered(rst)) {
      // Without its result-case record the kind of the values is unknown.
      RecordReport("Error reading Result case information.", rst, NODE, RIF, IRS);
      IERR = rst;
      return;
    }
    s.caseFile = RIF;
    s.caseIrs = IRS;
    s.caseCpx = YxWordInt(def, n, 6);
  }
  const int kind = MTYP == 4 ? 4 : 1;
  const int ref = YxWordInt(rec, nw, 4);
  // The same reference number can stand for another record in another file or record kind, so all
  // three must agree before the kept positions are used.
  if (s.defKind != kind || s.defFile != RIF || s.defRef != ref) {
    const std::array<std::int32_t, 1> iref{ref};
    std::int32_t n = 0, dst = 0;
    GRES73(MTYP == 4 ? "RDNODREA" : "RDNODRES", n, iref, 1, def, static_cast<std::int32_t>(def.size()), dst);
    nd = n;
    if (!YxRecordDelivered(dst)) {
      s.defKind = -1;
      RecordReport("Error reading Displacement component definition.", dst, NODE, RIF, IRS);
      IERR = dst;
      return;
    }
    s.defKind = kind;
    s.defFile = RIF;
    s.defRef = ref;
    s.positions.fill(0);
    // Word 3 is the number of components and their codes follow from word 4. With a count of 3 and
    // codes 1, 3 and 5, the positions of components 1, 3 and 5 become 1, 2 and 3, and the others
    // stay 0. A code outside 1 to 6 is ignored but still takes up its place in the vector.
    const int nc = YxWordInt(def, nd, 3);
    for (int k = 1; k <= nc && 3 + k <= nd; ++k) {
      const int c = YxWordInt(def, nd, 3 + k);
      if (c >= 1 && c <= 6) s.positions[At(c)] = k;
    }
  }
  // Reaction records have one more word ahead of the values, so the indicator moves from word 5 to
  // 6, and shift moves the values by the same amount.
  s.transformed = YxWordInt(rec, nw, MTYP == 4 ? 6 : 5);
  const int shift = MTYP == 4 ? 1 : 0;
  std::array<int, 6> codes{};
  // An absent component gets code 0, which makes TRNDIS take it as zero and leave its result slot
  // alone.
  for (int c = 1; c <= 6; ++c) codes[At(c)] = s.positions[At(c)] > 0 ? c : 0;
  IERR = 0;
  if (s.caseCpx == 0) {
    std::fill_n(VR.begin(), 6, 0.0f);
    for (int c = 1; c <= 6; ++c) {
      const int k = s.positions[At(c)];
      // The values start at word 6, or word 7 for reactions: a component at place 2 is word 7 or
      // 8.
      if (k > 0) VR[At(c)] = Word(rec, nw, k + 5 + shift);
    }
    if (s.transformed == 1) TRNDIS(NODE, 0, codes, 6, VR.first(6), IERR);
    // Values that could not be turned into global axes are not delivered.
    if (IERR != 0) std::fill_n(VR.begin(), 6, 0.0f);
  } else if (s.caseCpx == 1) {
    std::fill_n(VC.begin(), 12, 0.0f);
    for (int c = 1; c <= 6; ++c) {
      const int k = s.positions[At(c)];
      if (k <= 0) continue;
      // Complex values are stored in pairs but delivered as six real parts followed by six
      // imaginary parts. Component 3 at place 2 of a displacement record is read from words 8 and
      // 9 into VC(3) and VC(9).
      VC[At(c)] = Word(rec, nw, 2 * k + 4 + shift);
      VC[At(c + 6)] = Word(rec, nw, 2 * k + 5 + shift);
    }
    if (s.transformed == 1) {
      // Because VC keeps the parts in separate halves, each half is turned as a real vector with
      // MODE 0. If either turn fails, both halves are cleared.
      TRNDIS(NODE, 0, codes, 6, VC.first(6), IERR);
      if (IERR == 0) TRNDIS(NODE, 0, codes, 6, VC.subspan(6, 6), IERR);
      if (IERR != 0) std::fill_n(VC.begin(), 12, 0.0f);
    }
  }
}

// Serves load cases with a negative RIF, whose results lie in directory -RIF: -3 means directory
// 3. The case is looked up in directory 1 first, then the node's vector in the results directory.
// The guard brings back the caller's directory on every return.
void DatabaseNode(int NODE, int MTYP, int RIF, int IRS, std::span<float> VR, std::span<float> VC, int& IERR) {
  NodeResultsState& s = NodeState();
  DirectoryGuard dir;
  int st = dir.Select(1);
  if (st != 0) {
    DirectoryMessage(st);
    IERR = st;
    return;
  }
  // Forgets the kept result case, so the next read from a results file fetches its case record
  // again.
  s.caseIrs = -1;
  s.caseFile = -1;
  const YxField irs = YxResolve("RES.IRS"), cpx = YxResolve("RES.CPX");
  if (!irs.ok || !cpx.ok) {
    IdentifierMessage(-1);
    IERR = -1;
    return;
  }
  int pos = 0, iarec = JNOADR;
  QBKIN1(irs.tab, irs.fld, IRS, pos, iarec);
  if (iarec <= 0) {
    MSGPUT("Loadcase $$$$$$$$ not found. Status $$$$$$$$ ");
    MSGINT(IRS);
    MSGINT(pos);
    MSGUSE(2);
    IERR = -2;
    return;
  }
  // Has to be read before the directory changes, because both the field and the record address
  // belong to directory 1.
  const int flag = YxGetInt(cpx, iarec, 0);
  st = dir.Select(-RIF);
  if (st != 0) {
    DirectoryMessage(st);
    IERR = st;
    return;
  }
  if (MTYP == 4) {
    // Support reactions are not among a database-held load case's tables.
    IERR = 1;
    return;
  }
  if (MTYP < 1 || MTYP > 3) {
    MtypMessage(MTYP);
    IERR = -1;
    return;
  }
  const char* const tables[] = {"DIS", "VEL", "ACC"};
  const std::string table = tables[MTYP - 1];
  const YxField key = YxResolve(table + ".KEY"), vec = YxResolve(table + ".VEC");
  if (!key.ok || !vec.ok) {
    IdentifierMessage(-1);
    IERR = -1;
    return;
  }
  // The key is the pair of result case and node, in that order. When no record has it, the node
  // has no result and IERR is 1.
  const std::array<std::int32_t, 2> k{IRS, NODE};
  iarec = JNOADR;
  QBKIA1(key.tab, key.fld, JNONE, k, 2, pos, iarec);
  if (iarec <= 0) {
    IERR = 1;
    return;
  }
  // At most the six or twelve values of one vector are read.
  std::array<float, 12> values{};
  int n = 0;
  if (flag == 0) {
    // The buffer starts as zeros, so a stored vector with fewer than six values is filled up with
    // zeros. Unlike the results-file path, the values are passed on without a call of TRNDIS.
    QBFRA1(JGET, vec.tab, iarec, vec.fld, std::span<float>(values).first(6), 6, n);
    std::copy_n(values.begin(), 6, VR.begin());
  } else if (flag == 1) {
    QBFRA1(JGET, vec.tab, iarec, vec.fld, std::span<float>(values), 12, n);
    std::copy_n(values.begin(), 12, VC.begin());
  }
  IERR = 0;
}

// The fields of a load-case record that YXNRES uses.
struct LoadCase {
  Chars<8> name;
  int cpx = 0, cal = 0, cnb = 0, rif = 0, irs = 0;
};

// Must be called with directory 1 current, and the caller has to have checked that IAREC is
// positive.
LoadCase ReadLoadCase(int iarec) {
  LoadCase lc;
  const YxField nam = YxResolve("RES.NAM");
  if (nam.ok) {
    int len = 8;
    QBFC1(JGET, nam.tab, iarec, nam.fld, lc.name.span(), len);
  }
  lc.cpx = YxGetInt(YxResolve("RES.CPX"), iarec);
  lc.cal = YxGetInt(YxResolve("RES.CAL"), iarec);
  lc.cnb = YxGetInt(YxResolve("RES.CNB"), iarec);
  lc.rif = YxGetInt(YxResolve("RES.RIF"), iarec);
  lc.irs = YxGetInt(YxResolve("RES.IRS"), iarec);
  return lc;
}

// Fits the name to the caller's buffer: a shorter one gets the leading characters, a longer one is
// padded with blanks.
void CopyName(const Chars<8>& name, std::span<char> out) {
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = i < 8 ? name.view()[i] : ' ';
}

void CombinationLines(std::string_view first, const Chars<8>& combination, const Chars<8>& basic) {
  MSGPUT(first);
  MSGPUT("Load combination: $$$$$$$$$$$$");
  MSGPUT("Basic loadcase:   $$$$$$$$$$$$");
  MSGCHR(combination.view());
  MSGCHR(basic.view());
  MSGUSE(2);
}

}  // namespace

void ResetNodeResultsState() { ModuleState<NodeResultsState, Lifetime::Model, ResetLayer::Frame>::Reset(); }

// The sign of RIF chooses the source, with 0 counted as a results file. Both buffers are required
// even though just one is filled, since the kind of the values is known only after the case has
// been read.
void YXRNOD(int NODE, int MTYP, int RIF, int IRS, std::span<float> VR, std::span<float> VC, int& IERR) {
  IERR = 0;
  if (VR.size() < 6 || VC.size() < 12) {
    IERR = -1;
    return;
  }
  if (RIF < 0) {
    DatabaseNode(NODE, MTYP, RIF, IRS, VR, VC, IERR);
  } else {
    ResultsFileNode(NODE, MTYP, RIF, IRS, VR, VC, IERR);
  }
}

// Reads the load case in directory 1, then either delivers a basic case directly or adds up the
// parts of a combination. The sums grow in VR and VC as the loop runs, so after an error they may
// hold the parts added so far; a caller must look at IERR before using them.
void YXNRES(int NODE, int LCREC, int MTYP, int& CAL, int& CPX, std::span<char> NAME, std::span<float> VR,
            std::span<float> VC, int& IERR) {
  NodeResultsState& s = NodeState();
  IERR = 0;
  if (VR.size() < 6 || VC.size() < 12) {
    IERR = -1;
    return;
  }
  std::fill_n(VR.begin(), 6, 0.0f);
  std::fill_n(VC.begin(), 12, 0.0f);
  DirectoryGuard dir;
  // No load case: -1, and no record address at all (such as the stand-in
  // for every selected case) either.
  if (LCREC <= 0) {
    IERR = -1;
    return;
  }
  if (dir.Select(1) != 0) {
    IERR = -4;
    return;
  }
  // The record address is the only key, so a change to the same load-case record is not seen until
  // another case has been read or ResetNodeResultsState has been called.
  if (LCREC != s.lcrec) {
    const LoadCase lc = ReadLoadCase(LCREC);
    s.lcrec = LCREC;
    s.name = lc.name;
    s.cpx = lc.cpx;
    s.cal = lc.cal;
    s.cnb = lc.cnb;
    s.rif = lc.rif;
    s.irs = lc.irs;
  }
  CopyName(s.name, NAME);
  CAL = s.cal;
  CPX = s.cpx;
  const Chars<8> name = s.name;
  const int cal = s.cal, cpx = s.cpx, cnb = s.cnb, rif = s.rif, irs = s.irs;
  dir.Restore();
  // For displacements and reactions a node without values is an ordinary outcome, reported as 1.
  // For velocities and accelerations it becomes -4 in a basic case, or -3 when that is an
  // earthquake case.
  const bool missingIsNoError = MTYP == 1 || MTYP == 4;
  if (cnb <= 0) {
    int st = 0;
    YXRNOD(NODE, MTYP, rif, irs, VR, VC, st);
    if (st == 1 && missingIsNoError) {
      IERR = 1;
    } else if (st != 0 && cal == 10) {
      const char* const lines[] = {"No displacements found for earthquake loadcase $$$$$$$$$$$$",
                                   "No velocities found for earthquake loadcase $$$$$$$$$$$$",
                                   "No accelerations found for earthquake loadcase $$$$$$$$$$$$"};
      if (MTYP >= 1 && MTYP <= 3) {
        MSGPUT(lines[MTYP - 1]);
        MSGCHR(name.view());
        MSGUSE(2);
      }
      IERR = -3;
    } else if (st != 0) {
      IERR = -4;
    }
    return;
  }
  for (int k = 1; k <= cnb; ++k) {
    // Made new for each basic case, so no value of the previous one can be added twice.
    std::array<float, 6> wr{};
    std::array<float, 12> wc{};
    if (dir.Select(1) != 0) {
      IERR = -4;
      return;
    }
    const YxField cnm = YxResolve("RES.CNM"), cfc = YxResolve("RES.CFC"), cph = YxResolve("RES.CPH");
    std::array<int32_t, 1> basic{JNOADR};
    std::array<float, 1> factor{0.0f}, phase{0.0f};
    int n = 1;
    if (cnm.ok) DEDYIA(JGET, cnm.tab, LCREC, cnm.fld, k, n, basic);
    n = 1;
    if (cfc.ok) DEDYAR(JGET, cfc.tab, LCREC, cfc.fld, k, n, factor);
    n = 1;
    if (cph.ok) DEDYAR(JGET, cph.tab, LCREC, cph.fld, k, n, phase);
    if (basic[0] <= 0) {
      // A basic case that is not in the table cannot be combined.
      dir.Restore();
      CombinationLines("Illegal load combination detected:", name, Chars<8>(""));
      IERR = -2;
      return;
    }
    const LoadCase b = ReadLoadCase(basic[0]);
    // The combination's data have been copied by now, and YXRNOD is to run in the caller's
    // directory.
    dir.Restore();
    int st = 0;
    YXRNOD(NODE, MTYP, b.rif, b.irs, wr, wc, st);
    // One basic case without values ends the whole combination, as a sum lacking a part would look
    // like a complete result.
    if (st == 1 && missingIsNoError) {
      if (b.cal == 10) {
        CombinationLines("Support reactions not available for earthquake loadcase", name, b.name);
        IERR = -3;
      } else {
        IERR = 1;
      }
      return;
    }
    if (st != 0 && b.cal == 10) {
      const char* const lines[] = {"No displacements calculated for earthquake loadcase",
                                   "No velocities calculated for earthquake loadcase",
                                   "No accelerations calculated for earthquake loadcase"};
      CombinationLines(lines[std::clamp(MTYP, 1, 3) - 1], name, b.name);
      IERR = -3;
      return;
    }
    if (st != 0) {
      IERR = st;
      return;
    }
    const float f = factor[0], p = phase[0];
    int ierr = 0;
    // A real basic case goes to VC when it is an earthquake case, without its phase, or when the
    // combination has kind 106 and is complex; otherwise its value times f * cos(p) goes to VR.
    if (b.cpx == 0) {
      if (b.cal == 10) {
        YXCMBR(6, 0, wr, f, 0.0f, 2, VC, ierr);
      } else if (cal == 106 && cpx == 1) {
        YXCMBR(6, 0, wr, f, p, 2, VC, ierr);
      } else {
        YXCMBR(6, 0, wr, f, p, 0, VR, ierr);
      }
    } else if (b.cpx == 1) {
      // A real combination keeps only the real part after the turn: the value (3, 4) with factor 1
      // and phase pi/2 adds -4 to VR.
      if (cpx == 0 || cpx == 3) {
        YXCMBR(6, 2, wc, f, p, 0, VR, ierr);
      } else if (cpx == 1 || cpx == 2) {
        // Into a complex sum the value goes with a phase of 0, so its two parts are scaled by the
        // factor and not turned.
        YXCMBR(6, 2, wc, f, 0.0f, 2, VC, ierr);
      }
    } else {
      CombinationLines("Illegal load combination detected:", name, b.name);
      IERR = -2;
      return;
    }
  }
  IERR = 0;
}

}  // namespace korvel
