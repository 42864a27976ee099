// The run-name lists: the runs of the RUN table by kind (all, saved, with
// long-term stress, element or hot-spot checks), their count, and the
// long-term settings of the current run.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "frame/fields.h"
#include "qb/src/accessors.h"
#include "qb/src/checks.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "modeldir/records.h"
#include "session/listfill.h"
#include "session/run_positions.h"

namespace korvel {
namespace {

constexpr int kNameLength = 8;
constexpr int kScratchLogicals = kRunLogicals;  // RUN.LRS elements read for the saved test
// RUN.LRS: runlog::kSaveResults is 1 when the run kept no results;
// runlog::kLongTermStress is 0 when the run was computed with long-term
// stress. The codes listed are those of the viewer file's long-term group.
constexpr int kCodeCount = 10;

struct Kind {
  bool known = false, saved = false, longTerm = false;
  std::string_view check;  // "ELEMENT", "HOTSPOT" or any
};

// Looks the code up in a fixed table. An unknown code gives a Kind whose known is false, and
// RunsOf then takes no run, so the caller gets an empty list and not an error.
Kind KindOf(std::string_view k, bool counting) {
  struct Row {
    std::string_view code;
    bool saved, longTerm;
    std::string_view check;
  };
  static constexpr std::array<Row, 9> kKinds{{{"Exe", false, false, ""},
                                              {"SEx", true, false, ""},
                                              {"SEr", true, true, ""},
                                              {"Ele", false, false, "ELEMENT"},
                                              {"SEl", true, false, "ELEMENT"},
                                              {"SEt", true, true, "ELEMENT"},
                                              {"Hot", false, false, "HOTSPOT"},
                                              {"SHo", true, false, "HOTSPOT"},
                                              {"SHt", true, true, "HOTSPOT"}}};
  for (const Row& r : kKinds) {
    // The count knows no long-term kind: it counts none of them.
    if (r.code == k) return {!(counting && r.longTerm), r.saved, r.longTerm, r.check};
  }
  return {};
}

struct RunFields {
  YxField nam, chk, irz, lrs;
};

int Resolve(RunFields& f) {
  f.nam = YxResolve("RUN.NAM");
  f.chk = YxResolve("RUN.CHK");
  f.irz = YxResolve("RUN.IRZ");
  f.lrs = YxResolve("RUN.LRS");
  return f.nam.ok && f.chk.ok && f.lrs.ok ? 0 : -1;
}

// Returns exactly LENGTH characters, trailing blanks included; the text starts out blank, so
// whatever the read leaves untouched stays blank.
std::string Text(const YxField& f, int iarec, int length) {
  std::string t(static_cast<std::size_t>(length), ' ');
  int n = length;
  QBFC1(JGET, f.tab, iarec, f.fld, std::span<char>(t), n);
  return t;
}

// Whether the run at IAREC is one of KIND.
bool Taken(const RunFields& f, const Kind& kind, int iarec) {
  if (!kind.check.empty()) {
    // Text returns 8 characters, so the 7-letter kind goes through an 8-character Chars; compared
    // directly, strings of unequal length could never match.
    Chars<kNameLength> want;
    want = kind.check;
    if (Text(f.chk, iarec, kNameLength) != want.view()) return false;
  }
  if (!kind.saved) return true;
  std::array<int32_t, kScratchLogicals> scratch{};
  // Flags the read does not deliver stay 1, which here means no results kept, so a short record
  // fails the saved test.
  scratch.fill(1);
  int n = 0;
  QBFIA1(JGET, f.lrs.tab, iarec, f.lrs.fld, scratch, kScratchLogicals, n);
  if (n < runlog::kSaveResults || scratch[runlog::kSaveResults - 1] == 1) return false;
  if (!kind.longTerm) return true;
  std::array<int32_t, 4> sizes{};
  QBFIA1(JGET, f.irz.tab, iarec, f.irz.fld, sizes, 4, n);
  // The third size is the stated length of RUN.LRS. The clamp turns a negative value into 0 and
  // keeps a corrupt one from asking for more than 65536 elements.
  const int length = std::clamp(sizes[2], 0, 1 << 16);
  if (length < runlog::kLongTermStress) return false;
  // Logicals are stored inverted, 0 for true, so the default of 1 makes unread elements count as
  // no long-term stress.
  std::vector<int32_t> all(static_cast<std::size_t>(length), 1);
  QBFIA1(JGET, f.lrs.tab, iarec, f.lrs.fld, all, length, n);
  return n >= runlog::kLongTermStress && all[runlog::kLongTermStress - 1] == 0;
}

// The names of the runs of KIND in stepping order.
std::vector<std::string> RunsOf(const RunFields& f, const Kind& kind) {
  std::vector<std::string> names;
  // JNOADR serves both as the start value and as the end mark: QBADAD replaces IAREC with the next
  // record's address. The continue below is therefore enough to step on.
  for (int iarec = JNOADR;;) {
    QBADAD(f.nam.tab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    if (!kind.known || !Taken(f, kind, iarec)) continue;
    const std::string name = Text(f.nam, iarec, kNameLength);
    // Leading blanks are cut. For an all-blank name the search gives npos, which min brings down
    // to the size, so substr yields an empty name instead of throwing; the run keeps its place in
    // the list.
    const std::size_t first = std::min(name.find_first_not_of(' '), name.size());
    names.push_back(name.substr(first));
  }
  return names;
}

}  // namespace

void KVLRNC(std::string_view KIND, int NDIM, int& NOUT, std::span<char> NAMES, int LTEXT, int& STATUS) {
  STATUS = 0;
  const ScopedDirectory in(2);
  RunFields f;
  if ((STATUS = Resolve(f)) != 0) return;
  const int width = std::max(LTEXT, 0);
  // The room is the smaller of NDIM and the whole texts NAMES can hold: with NDIM 10, LTEXT 8 and
  // 60 characters, 60 / 8 gives 7. A width of 0 is handled first to avoid dividing by zero.
  const int room =
      width == 0 ? 0 : std::clamp(NDIM, 0, static_cast<int>(NAMES.size() / static_cast<std::size_t>(width)));
  // Blanked before the early return below, so a model without runs leaves blank texts and not old
  // names.
  std::fill_n(NAMES.begin(), static_cast<std::size_t>(room) * static_cast<std::size_t>(width), ' ');
  NOUT = 0;
  int nrun = 0;
  QBNREC(f.nam.tab, nrun);
  if (nrun <= 0) return;
  const std::vector<std::string> names = RunsOf(f, KindOf(KIND, false));
  const int m = static_cast<int>(names.size());
  // Last taken first; what does not fit is dropped and said.
  for (int k = 0; k < m && k < room; ++k) {
    // Reads the names backwards: with 5 names and room for 3, entries 4, 3 and 2 are written, the
    // two stored first are dropped, and the message reports 2.
    PadInto(
        NAMES.subspan(static_cast<std::size_t>(k) * static_cast<std::size_t>(width), static_cast<std::size_t>(width)),
        std::string_view(names[static_cast<std::size_t>(m - 1 - k)]).substr(0, kNameLength));
  }
  NOUT = std::min(m, room);
  if (m > room) {
    MSGPUT("Message from subroutine KVLRNC. Vector too");
    MSGADD(1, "small to take all fill-in values of run names.");
    MSGADI(1, m - room);
    MSGADD(1, "values ignored.");
    MSGUSE(2);
  }
}

void KVLRNS(std::string_view KIND, int& NRUN, int& STATUS) {
  STATUS = 0;
  NRUN = 0;
  const ScopedDirectory in(2);
  RunFields f;
  if ((STATUS = Resolve(f)) != 0) return;
  int nrec = 0;
  QBNREC(f.nam.tab, nrec);
  if (nrec <= 0) return;
  // Counts by the same walk KVLRNC uses, but with counting set: "SEr", "SEt" and "SHt" give 0 here
  // even where KVLRNC would list runs.
  NRUN = static_cast<int>(RunsOf(f, KindOf(KIND, true)).size());
}

void KVLRUN(std::string_view OPTION, int& STATUS) {
  // Another option, a hook not installed, an unresolved field or no current run all end the
  // routine quietly, with STATUS and the engine's settings untouched.
  if (OPTION != "GET") return;
  const KvListHooks& h = KvListEngine();
  if (h.currentRunRecord == nullptr || h.applyRunLongTerm == nullptr) return;
  const ScopedDirectory in(2);
  const YxField irz = YxResolve("RUN.IRZ"), irs = YxResolve("RUN.IRS"), rrs = YxResolve("RUN.RRS"),
                lrs = YxResolve("RUN.LRS"), trs = YxResolve("RUN.TRS");
  if (!irz.ok || !irs.ok || !rrs.ok || !lrs.ok || !trs.ok) return;
  const int iarec = h.currentRunRecord();
  if (iarec <= 0) return;
  KvRunLongTerm run;
  int n = 0;
  QBFIA1(JGET, irz.tab, iarec, irz.fld, run.sizes, 4, n);
  // Each area is read no further than the record holds it.
  const auto length = [](int32_t stated, int a, int b, int c) {
    // A stated 120 with 80 elements held gives 80, and a negative one gives 0. The zeros passed
    // along with the held count keep the upper bound from going below the lower one, which clamp
    // requires.
    return std::clamp<int>(stated, 0, std::max({a, b, c}));
  };
  int na = 0, namax = 0, ns = 0, nsmax = 0;
  QBFLDL(irs.tab, iarec, irs.fld, na, namax, ns, nsmax);
  const int nints = length(run.sizes[0], 0, na, 0);
  std::vector<int32_t> ints;
  try {
    // One element more than is read, so that the 1-based positions index directly; element 0 stays
    // unused.
    ints.assign(static_cast<std::size_t>(nints) + 1, 0);
  } catch (const std::bad_alloc&) {
    MSGPUT("/KVLRUN/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    STATUS = -6;
    return;
  }
  QBFIA1(JGET, irs.tab, iarec, irs.fld, std::span<int32_t>(ints).subspan(1), nints, n);
  // Positions outside 1 to nints read as 0, so a short record or a wild block position cannot
  // index past the array.
  const auto at = [&](int p) { return p >= 1 && p <= nints ? ints[static_cast<std::size_t>(p)] : 0; };
  run.components = at(runint::kSummaryLtVtfGroup);
  const int p = at(runint::kSummaryLtVtfGroupAt);
  // With p = 40 and 45 integers held, the block gets elements 41 to 45 followed by five zeros.
  for (int k = 0; k < 10; ++k) run.block[static_cast<std::size_t>(k)] = at(p + 1 + k);

  QBFLDL(rrs.tab, iarec, rrs.fld, na, namax, ns, nsmax);
  const int nreals = length(run.sizes[1], 0, na, 0);
  run.reals.assign(static_cast<std::size_t>(nreals) + 1, 0.0f);
  QBFRA1(JGET, rrs.tab, iarec, rrs.fld, std::span<float>(run.reals).subspan(1), nreals, n);

  QBFLDL(lrs.tab, iarec, lrs.fld, na, namax, ns, nsmax);
  const int nlog = length(run.sizes[2], 0, na, 0);
  // Filled with 1, not 0, because 0 would mean true for any element the read does not deliver.
  run.logicals.assign(static_cast<std::size_t>(nlog) + 1, 1);
  QBFIA1(JGET, lrs.tab, iarec, lrs.fld, std::span<int32_t>(run.logicals).subspan(1), nlog, n);

  QBFLDL(trs.tab, iarec, trs.fld, na, namax, ns, nsmax);
  const int ntxt = length(run.sizes[3], 0, na, 0);
  std::string texts(static_cast<std::size_t>(ntxt) * kRunTextWidth, ' ');
  int nch = 0;
  if (ntxt > 0) QBFCA1(JGET, trs.tab, iarec, trs.fld, texts, ntxt, n, nch, kRunTextWidth);
  for (int k = 0; k < kCodeCount; ++k) {
    const int t = runtxt::kLtVtfCodes + k;
    // Texts lie end to end at a fixed width and t counts from 1, so text t starts at (t - 1) *
    // kRunTextWidth. A code beyond the texts held becomes three blanks.
    run.codes[static_cast<std::size_t>(k)] =
        t <= ntxt ? texts.substr(static_cast<std::size_t>(t - 1) * kRunTextWidth, 3) : std::string(3, ' ');
  }
  // Handed over only once every area is read. RUN is local, so the engine must copy what it wants
  // to keep.
  h.applyRunLongTerm(run);
}

}  // namespace korvel
