// Transfer of materials, joints, elements and named sets from the current
// results file into the model tables of the current superelement directory.
//
// Record words arrive as reals (word 1 the word count); integers among them
// are rounded, halves away from zero. Joints and elements are read one by
// one by their internal numbers. The records of MAT, JNT and MEM are made
// through the database's bulk road (QbCreateMany): their key indexes are
// sorted once after the load instead of on every insertion; nothing looks
// the table being loaded up by key meanwhile (the element transfer looks up
// joints and materials, whose loads are complete).
#include "session/transfer_model.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/utility/units.h"
#include "frame/axes.h"
#include "frame/fields.h"
#include "frame/resrecord.h"
#include "frame/text.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/kept.h"
#include "qb/src/keylookup.h"
#include "qb/src/objset.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/eltypes.h"
#include "resfile/records/grec.h"
#include "resfile/records/gres.h"
#include "resfile/records/gtxt.h"
#include "resfile/records/records.h"
#include "session/transfer_records.h"

namespace korvel {
namespace {

// Entries of a joint's element list, and the element's joint list.
constexpr int kJointMembers = 80;
constexpr int kMemberJoints = 20;

// The MAT.PRO values are at least this many.
constexpr int kMinProperties = 8;

using Record = std::array<float, kTransferRecordWords>;

int IntWord(const Record& r, int nw, int w) { return YxWordInt(r, std::min(nw, kTransferRecordWords), w); }

// The record of TYPE with the reference values REFS; the status.
int Read(std::string_view type, std::initializer_list<int32_t> refs, Record& r, int& nw) {
  const std::vector<int32_t> iref(refs);
  int32_t n = 0, ierr = 0;
  GRES73(type, n, iref, static_cast<int32_t>(iref.size()), r, kTransferRecordWords, ierr);
  nw = std::clamp<int>(n, 0, kTransferRecordWords);
  return ierr;
}

// Number of records of TYPE on the file: at least its count and the used
// length of its first key, so that internal numbers with gaps are all
// visited. 0 when the file has none; STATUS the record layer's.
int RecordSpan(std::string_view type, int& status) {
  int32_t nrec = 0, nref = 0, ierr = 0;
  std::array<int32_t, 3> used{};
  GNRC73(type, nrec, used, nref, ierr);
  status = ierr;
  if (ierr != 0) return 0;
  return std::max<int>(nrec, used[0]);
}

// The name and description of an object from its text record.
struct TextRecord {
  Chars<8> name;
  Chars<72> text{"NONE"};
  bool named = false;
};
// Reads text record TYPE of object REF. True unless the read failed (the
// status then in STATUS); a missing record, or one without a single name,
// leaves `named` false.
bool ReadText(std::string_view type, int ref, TextRecord& out, int& status) {
  const std::array<int32_t, 1> iref{ref};
  int32_t nname = 0, nline = 0, ierr = 0;
  Chars<8> name;
  Chars<72> text;
  GTXT73(type, iref, 1, name.span(), nname, 1, text.span(), 72, nline, ierr);
  status = ierr;
  if (RecordMissing(ierr)) return true;
  if (ierr != 0 && ierr != kRecordTextCut) return false;
  status = 0;
  if (nname != 1) return true;
  out.name = name;
  out.text = nline >= 1 ? text : Chars<72>("NONE");
  out.named = true;
  return true;
}

// TEXT without its leading and trailing blanks.
std::string_view Stripped(std::string_view text) {
  const std::string_view t = PaddedTrim(text);
  const std::size_t first = t.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : t.substr(first);
}

// TEXT without its leading and trailing blanks, right-justified in 8.
Chars<8> RightAdjusted(std::string_view text) {
  const std::string_view t = Stripped(text).substr(0, 8);
  return Chars<8>(std::string(8 - t.size(), ' ') + std::string(t));
}

void UpperCase(std::span<char> text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

Chars<8> NumberName(int number) {
  Chars<8> name;
  YXRADJ(number, name.span(), 8);
  return name;
}

std::string RightJustified(long value, std::size_t width) {
  std::string s = std::to_string(value);
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}
std::string LeftJustified(long value, std::size_t width) {
  std::string s = std::to_string(value);
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

void Issue(std::string_view line, int severity = 0) {
  MSGPUT(line);
  MSGUSE(severity);
}

// A count line: TEXT and the count after one blank.
void PutCount(std::string_view text, int count) {
  MSGPUT(text);
  MSGADI(1, count);
}

// The report of a failed call in the joint and material transfers.
void ReportFailure(std::string_view first, std::string_view routine, std::string_view call, int status) {
  MSGPUT(first);
  MSGPUT("Routine " + std::string(routine) + ", Call to $$$$$$, Status = $$$$$");
  MSGCHR(call);
  MSGINT(status);
  MSGPUT("Please contact your VANTO representative");
  MSGPUT(" ");
  MSGUSE(0);
}

// Text fields are written at their declared length.
template <std::size_t N>
void PutText(const YxField& f, int iarec, const Chars<N>& text) {
  if (!f.ok) return;
  Chars<N> t = text;
  int n = static_cast<int>(N);
  QBFC1(JPUT, f.tab, iarec, f.fld, t.span(), n);
}
void PutReals(const YxField& f, int iarec, std::span<float> values) {
  if (!f.ok || values.empty()) return;
  int n = static_cast<int>(values.size());
  QBFRA1(JPUT, f.tab, iarec, f.fld, values, n, n);
}
void PutInts(const YxField& f, int iarec, std::span<int32_t> values) {
  if (!f.ok || values.empty()) return;
  int n = static_cast<int>(values.size());
  QBFIA1(JPUT, f.tab, iarec, f.fld, values, n, n);
}

// Two integer fields of one record in one call when both are in the same
// table, else one by one.
void PutIntPair(const YxField& a, int va, const YxField& b, int vb, int iarec) {
  if (a.ok && b.ok && a.tab == b.tab) {
    int32_t x = va, y = vb;
    QBFI2(JPUT, a.tab, iarec, a.fld, x, b.fld, y);
    QbKept::CountCalls(a.tab, 1);  // the two calls it stands for
    return;
  }
  YxPutInt(a, iarec, va);
  YxPutInt(b, iarec, vb);
}
// Two text fields of one record, as PutText does each.
template <std::size_t N, std::size_t M>
void PutTextPair(const YxField& a, const Chars<N>& ta, const YxField& b, const Chars<M>& tb, int iarec) {
  if (a.ok && b.ok && a.tab == b.tab) {
    Chars<N> x = ta;
    Chars<M> y = tb;
    int nx = static_cast<int>(N), ny = static_cast<int>(M);
    QBFC2(JPUT, a.tab, iarec, a.fld, x.span(), nx, b.fld, y.span(), ny);
    QbKept::CountCalls(a.tab, 1);
    return;
  }
  PutText(a, iarec, ta);
  PutText(b, iarec, tb);
}

void AddDistinct(std::vector<int32_t>& list, int32_t value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

KvModelState& KvModel() { return ModuleState<KvModelState, Lifetime::Model, ResetLayer::Session>::Get(); }

void ResetKvModelState() { ModuleState<KvModelState, Lifetime::Model, ResetLayer::Session>::Reset(); }

// ------------------------------------------------------------------ materials

void KVCMAT(int& STATUS) {
  STATUS = 0;
  KvModelState& m = KvModel();
  m.materials = 0;
  Issue("Transferring Materials............... : Please wait");

  int32_t ierr = 0;
  GTYP73("MISOSEL", 0, ierr);
  if (ierr != kRecordNoTable && ierr != kRecordEndOfGroup) {
    const YxField nam = YxResolve("MAT.NAM"), idx = YxResolve("MAT.IDX"), txt = YxResolve("MAT.TXT"),
                  typ = YxResolve("MAT.TYP"), pro = YxResolve("MAT.PRO"), vis = YxResolve("MAT.VIS"),
                  key = YxResolve("MAT.KEY"), uts = YxResolve("MAT.UTS");
    bool failed = false;
    auto load = [&] {
      Record r{};
      for (;;) {
        int32_t nw = 0;
        GREC73("MISOSEL", nw, r, kTransferRecordWords, ierr);
        if (ierr == kRecordEndOfGroup) return;
        if (ierr != 0) {
          ReportFailure("An error has occured during the transfer of materials", "KVCMAT", "GREC73", ierr);
          failed = true;
          return;
        }
        nw = std::clamp<int32_t>(nw, 0, kTransferRecordWords);
        // Words 3 to n, at least eight values: values past the record are
        // zero, never what an earlier record left in the buffer.
        std::vector<float> props(static_cast<std::size_t>(std::max(nw - 2, kMinProperties)), 0.0f);
        for (int w = 3; w <= nw; ++w) props[static_cast<std::size_t>(w - 3)] = RecordWord(r, nw, w);
        const float e = RecordWord(r, nw, 3);
        props[5] = e / 1050.0f;
        props[6] = 1.5f * e / 1050.0f;
        ++m.materials;
        int iarec = JNOADR, st = 0;
        const std::array<int32_t, 1> sizes{static_cast<int32_t>(props.size())}, fields{pro.fld};
        QBRECV(nam.tab, 1, sizes, fields, iarec, st);
        if (st != 0 || iarec == JNOADR) {
          STATUS = st != 0 ? st : -1;
          failed = true;
          return;
        }
        PutText(nam, iarec, NumberName(IntWord(r, nw, 2)));
        YxPutInt(idx, iarec, 1);
        PutText(txt, iarec, Chars<72>("NONE"));
        PutText(typ, iarec, Chars<72>("MISOSEL"));
        PutReals(pro, iarec, props);
        YxPutInt(vis, iarec, 0);
        YxPutInt(key, iarec, m.sessionIndex);
        YxPutInt(uts, iarec, m.unitsIndex);
      }
    };
    if (nam.ok && pro.ok) QbCreateMany(nam.tab, load);
    if (failed) return;
  }

  if (m.materials == 0) {
    MSGPUT("No materials found for this superelement.");
    MSGPUT(" ");
    MSGUSE(2);
    return;
  }
  PutCount("Number of Materials Transferred...... :", m.materials);
  MSGPUT("  ");
  MSGUSE(0);
}

// ---------------------------------------------------------------------- joints

void KVCJNT(int& STATUS) {
  STATUS = 0;
  KvModelState& m = KvModel();
  m.extent = {1e10f, -1e10f, 1e10f, -1e10f, 1e10f, -1e10f};
  if (m.sessionIndex < 1) m.sessionIndex = 1;
  Issue("Transferring Joints.................. : Please wait");

  auto fail = [&](std::string_view call, int status) {
    ReportFailure("An error occurred during the transfer of joints", "KVCJNT", call, status);
    STATUS = status;
  };
  int status = 0;
  const int n = RecordSpan("GNODE", status);
  if (status < 0) return fail("GNRC73", status);

  const YxField nam = YxResolve("JNT.NAM"), num = YxResolve("JNT.INT"), txt = YxResolve("JNT.TXT"),
                xyz = YxResolve("JNT.XYZ"), bco = YxResolve("JNT.BCO"), mem = YxResolve("JNT.MEM"),
                me2 = YxResolve("JNT.ME2"), cho = YxResolve("JNT.CHO"), ch2 = YxResolve("JNT.CH2"),
                key = YxResolve("JNT.KEY");
  int count = 0;
  m.jointRecords.clear();
  if (n > 0 && nam.ok) {
    // Into an empty table the records made are the only joints: the
    // element transfer finds them by internal number without the key.
    int first = JNOADR;
    QBADAD(nam.tab, JALLNX, first);
    if (first == JNOADR) m.jointRecords.assign(static_cast<std::size_t>(n + 1), JNOADR);
    bool failed = false;
    auto load = [&] {
      Record r{};
      for (int i = 1; i <= n; ++i) {
        int nw = 0;
        int st = Read("GNODE", {i}, r, nw);
        if (RecordMissing(st)) continue;
        if (!YxRecordDelivered(st)) return failed = true, fail("GRES73", st);
        const int external = IntWord(r, nw, 2);
        ++count;

        TextRecord text;
        if (!ReadText("TDNODE", i, text, st)) return failed = true, fail("GTXT73", st);
        if (text.named) {
          UpperCase(text.name.span());
        } else {
          text.name = NumberName(external);
        }

        int iarec = JNOADR;
        const std::array<int32_t, 2> sizes{kJointMembers, kJointMembers}, fields{mem.fld, me2.fld};
        QBRECV(nam.tab, 2, sizes, fields, iarec, st);
        if (st != 0 || iarec == JNOADR) return failed = true, fail("QBRECV", st != 0 ? st : -1);
        if (!m.jointRecords.empty()) m.jointRecords[static_cast<std::size_t>(i)] = iarec;
        PutTextPair(nam, text.name, txt, text.text, iarec);
        PutIntPair(num, i, key, m.sessionIndex, iarec);

        st = Read("GCOORD", {i}, r, nw);
        if (!YxRecordDelivered(st)) return failed = true, fail("GRES73", st);
        std::array<float, 3> p{RecordWord(r, nw, 3), RecordWord(r, nw, 4), RecordWord(r, nw, 5)};
        PutReals(xyz, iarec, p);
        for (std::size_t k = 0; k < 3; ++k) {
          m.extent[2 * k] = std::min(m.extent[2 * k], p[k]);
          m.extent[2 * k + 1] = std::max(m.extent[2 * k + 1], p[k]);
        }

        std::array<int32_t, 2> none{-1, -1}, none2{-1, -1};
        if (cho.ok && ch2.ok && cho.tab == ch2.tab) {
          int n1 = 2, n2 = 2;
          QBFIA2(JPUT, cho.tab, iarec, cho.fld, none, 2, n1, ch2.fld, none2, 2, n2);
          QbKept::CountCalls(cho.tab, 1);
        } else {
          PutInts(cho, iarec, none);
          PutInts(ch2, iarec, none2);
        }
        st = Read("BNBCD", {i}, r, nw);
        if (RecordMissing(st)) continue;
        if (!YxRecordDelivered(st)) return failed = true, fail("GRES73", st);
        std::array<float, 6> codes{};
        for (int w = 4; w <= 9; ++w) codes[static_cast<std::size_t>(w - 4)] = RecordWord(r, nw, w);
        PutReals(bco, iarec, codes);
      }
    };
    QbCreateMany(nam.tab, load);
    if (failed) return;
  }

  if (count == 0) {
    MSGPUT("Error......................No joints found");
    MSGPUT("Therefore..................Superelement ignored");
    MSGUSE(0);
    STATUS = 1;
    return;
  }
  PutCount("Number of Joints Transferred......... :", count);
  MSGUSE(0);
}

// -------------------------------------------------------------------- elements

namespace {

// The report of elements whose types the program does not treat: a
// heading once, then rows of up to six (external number, type) pairs with
// the running count.
class UntreatedReport {
 public:
  void Add(int external, int type) {
    ++count_;
    if (pairs_ > 0) row_ += ' ';
    row_ += RightJustified(external, 7) + ' ' + LeftJustified(type, 3);
    if (++pairs_ == 6) Flush(false);
  }
  // The last element of the file: the pending row, then a blank line.
  void Finish() {
    if (pairs_ > 0) Flush(true);
  }
  int count() const { return count_; }

 private:
  void Flush(bool last) {
    if (!headed_) {
      MSGPUT("Elements not Treated by KORVEL....... :");
      MSGPUT(" ");
      MSGPUT("Elmnt Type Elmnt Type Elmnt Type Elmnt Type Elmnt Type Elmnt Type #EleAcc");
      MSGPUT("========== ========== ========== ========== ========== ========== =======");
      headed_ = true;
    }
    MSGPUT(row_ + std::string(static_cast<std::size_t>(66 - 11 * pairs_), ' ') + RightJustified(count_, 8));
    if (last) MSGPUT(" ");
    MSGUSE(0);
    row_.clear();
    pairs_ = 0;
  }

  std::string row_;
  int pairs_ = 0;
  int count_ = 0;
  bool headed_ = false;
};

// The fields of MEM and of the tables the element transfer reads.
struct MemFields {
  YxField nam = YxResolve("MEM.NAM"), txt = YxResolve("MEM.TXT"), typ = YxResolve("MEM.TYP"),
          jnt = YxResolve("MEM.JNT"), con = YxResolve("MEM.CON"), sec = YxResolve("MEM.SEC"),
          len = YxResolve("MEM.LEN"), mat = YxResolve("MEM.MAT"), ecc = YxResolve("MEM.ECC"),
          loc = YxResolve("MEM.LOC"), cos = YxResolve("MEM.COS"), key = YxResolve("MEM.KEY"),
          fck = YxResolve("MEM.FCK"), chk = YxResolve("MEM.CHK"), nsp = YxResolve("MEM.NSP");
  YxField jntInt = YxResolve("JNT.INT"), jntMem = YxResolve("JNT.MEM");
  YxField matNam = YxResolve("MAT.NAM");
  YxField pos = YxResolve("POS.VAL");
};

// The element lists (JNT.MEM) of the joints the element transfer enters
// elements at, written once per joint when the elements are done. Each
// element goes in the first free entry of the joint's list, or is appended
// when the list is shorter than its room. A joint's list is read when the
// joint is first met; kept is only what the list held then unless it was
// the list of a new joint (every entry free, at full length), and the
// entries made. The table's access count is kept at the reads and writes
// of a list for each element.
class JointLists {
 public:
  explicit JointLists(const YxField& mem) : mem_(mem) {}
  // Enters element record MEMREC at joint record JREC of node NODE.
  void Enter(int jrec, int memrec, int node) {
    auto [at, fresh] = index_.try_emplace(jrec, static_cast<int>(joints_.size()));
    if (fresh) {
      std::array<int32_t, kJointMembers> list{};
      int count = 0;
      QBFIA1(JGET, mem_.tab, jrec, mem_.fld, list, kJointMembers, count);
      count = std::clamp(count, 0, kJointMembers);
      const auto free = std::count(list.begin(), list.begin() + count, JNOADR);
      Joint j{jrec, static_cast<int>(free) + kJointMembers - count, 0, -1};
      if (count != kJointMembers || free != kJointMembers) {
        j.held = static_cast<int>(held_.size());
        held_.push_back({list, count});
      }
      joints_.push_back(j);
    }
    ++calls_;  // the list read for the element
    Joint& j = joints_[static_cast<std::size_t>(at->second)];
    if (j.used == j.room) {
      UnitWriteLine(6, " Too many Members connected to Joint" + RightJustified(node, 8));
      return;
    }
    ++calls_;  // and written with it
    ++j.used;
    entries_.push_back({at->second, memrec});
  }
  // Writes every list that took an element, in the order first met.
  void Write() {
    std::vector<int32_t> first(joints_.size() + 1, 0);
    for (const Entry& e : entries_) ++first[static_cast<std::size_t>(e.joint) + 1];
    for (std::size_t k = 1; k < first.size(); ++k) first[k] += first[k - 1];
    std::vector<int32_t> grouped(entries_.size());
    std::vector<int32_t> next(first.begin(), first.end() - 1);
    for (const Entry& e : entries_)
      grouped[static_cast<std::size_t>(next[static_cast<std::size_t>(e.joint)]++)] = e.memrec;
    int made = static_cast<int>(joints_.size());  // the reads when first met
    for (std::size_t k = 0; k < joints_.size(); ++k) {
      if (first[k] == first[k + 1]) continue;
      Held list;
      if (joints_[k].held >= 0) {
        list = held_[static_cast<std::size_t>(joints_[k].held)];
      } else {
        list.entries.fill(JNOADR);
        list.count = kJointMembers;
      }
      for (int32_t e = first[k]; e < first[k + 1]; ++e) {
        auto freeEntry = std::find(list.entries.begin(), list.entries.begin() + list.count, JNOADR);
        if (freeEntry != list.entries.begin() + list.count) {
          *freeEntry = grouped[static_cast<std::size_t>(e)];
        } else {
          list.entries[static_cast<std::size_t>(list.count++)] = grouped[static_cast<std::size_t>(e)];
        }
      }
      QBFIA1(JPUT, mem_.tab, joints_[k].jrec, mem_.fld, list.entries, kJointMembers, list.count);
      ++made;
    }
    if (mem_.ok) QbKept::CountCalls(mem_.tab, calls_ - made);
    joints_.clear();
    held_.clear();
    entries_.clear();
    index_.clear();
    calls_ = 0;
  }

 private:
  struct Joint {
    int jrec = JNOADR;
    int room = 0;   // free entries and room to append when first met
    int used = 0;   // elements entered
    int held = -1;  // its list in held_, -1 the list of a new joint
  };
  struct Held {
    std::array<int32_t, kJointMembers> entries{};
    int count = 0;
  };
  struct Entry {
    int joint;  // index in joints_
    int32_t memrec;
  };
  const YxField& mem_;
  std::vector<Joint> joints_;
  std::vector<Held> held_;
  std::vector<Entry> entries_;
  std::unordered_map<int, int> index_;
  int calls_ = 0;  // the list reads and writes of one element at a time
};

// The first and the second POS record in table order.
std::array<int, 2> CheckPositions(const MemFields& f) {
  std::array<int, 2> recs{JNOADR, JNOADR};
  if (!f.pos.ok) return recs;
  int iarec = JNOADR;
  QBADAD(f.pos.tab, JALLNX, iarec);
  recs[0] = iarec;
  if (iarec != JNOADR) QBADAD(f.pos.tab, JALLNX, iarec);
  recs[1] = iarec;
  return recs;
}

// The first word of the node-wise list of option OPTION (0 geometry, 1
// fixation, 2 eccentricity, 3 transformation; words 10 to 13) of a
// "GELREF1" record: the lists start at word 14, one for each negative
// option before it, of (nodes) x |option| words.
int ListStart(const Record& r, int nw, int nnod, int option) {
  int start = 14;
  for (int w = 10; w < 10 + option; ++w) {
    const int o = IntWord(r, nw, w);
    if (o < 0) start += nnod * -o;
  }
  return start;
}

// Enters element MEMREC at the joints of its NODES and writes MEM.JNT
// (-1 for a node that is no joint, which is reported). JOINTS are the
// joint records by internal node number when the joint transfer made them
// all; otherwise the joint is looked up by its key.
void LinkJoints(const MemFields& f, int memrec, std::span<const int32_t> nodes, std::span<const int32_t> joints,
                JointLists& lists) {
  std::array<int32_t, kMemberJoints> records{};
  records.fill(JNOADR);
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    int jrec = JNOADR;
    if (!joints.empty()) {
      if (nodes[k] >= 1 && static_cast<std::size_t>(nodes[k]) < joints.size())
        jrec = joints[static_cast<std::size_t>(nodes[k])];
    } else {
      int pos = 0;
      QBKIN1(f.jntInt.tab, f.jntInt.fld, nodes[k], pos, jrec);
    }
    if (jrec == JNOADR) {
      MSGPUT("Node $$$$$$$$ is not Joint.");
      MSGINT(nodes[k]);
      MSGUSE(0);
      continue;
    }
    lists.Enter(jrec, memrec, nodes[k]);
    records[k] = jrec;
  }
  PutInts(f.jnt, memrec, std::span(records).first(nodes.size()));
}

// Whether MAT holds a material, by number, as the element transfer met
// them (MAT is complete and does not change meanwhile).
using MaterialsFound = std::unordered_map<int, bool>;

// MEM.MAT = the material's name three times. False, with the report, when
// MAT holds no such material.
bool WriteMaterial(const MemFields& f, int memrec, int material, const Chars<8>& element, MaterialsFound& known) {
  const Chars<8> name = NumberName(material);
  Chars<24> names;
  for (std::size_t k = 0; k < 3; ++k) std::copy_n(name.data(), 8, names.data() + 8 * k);
  if (f.mat.ok) {
    int nv = 3, nc = 8;
    QBFCA1(JPUT, f.mat.tab, memrec, f.mat.fld, names.span(), nv, nv, nc, 8);
  }
  auto [at, fresh] = known.try_emplace(material, false);
  if (fresh) at->second = YxFindKey(f.matNam, name.view(), 8) != JNOADR;
  if (at->second) return true;
  MSGPUT("Material reference number");
  MSGADI(1, material);
  MSGADD(1, "for element");
  MSGADD(1, Stripped(element.view()));
  MSGADD(1, "is not found!!");
  MSGUSE(2);
  return false;
}

// MEM.ECC and MEM.LOC from the eccentricity and transformation options of
// the "GELREF1" record R (NW words) of an element of NNOD nodes: a
// positive option itself, a negative one the node-wise list (the first
// node's value for the transformation), 0 nothing.
void WriteOptions(const MemFields& f, int memrec, const Record& r, int nw, int nnod) {
  const int ecc = IntWord(r, nw, 12);
  if (ecc > 0) {
    std::array<int32_t, 1> one{ecc};
    PutInts(f.ecc, memrec, one);
  } else if (ecc < 0 && nnod > 0) {
    const int start = ListStart(r, nw, nnod, 2);
    std::array<int32_t, kMemberJoints> list{};
    for (int k = 0; k < nnod; ++k) list[static_cast<std::size_t>(k)] = IntWord(r, nw, start + k * -ecc);
    PutInts(f.ecc, memrec, std::span(list).first(static_cast<std::size_t>(nnod)));
  }
  const int trans = IntWord(r, nw, 13);
  if (trans > 0) YxPutInt(f.loc, memrec, trans);
  if (trans < 0 && nnod > 0) YxPutInt(f.loc, memrec, IntWord(r, nw, ListStart(r, nw, nnod, 3)));
}

// Reads "RDPOINTS" of element I: MEM.NSP, and the nine direction cosines
// when its transformation indicator is 1 or more and they lie within the
// record (FROMRECORD then true). The read's status.
int ReadResultPoints(const MemFields& f, int i, int memrec, Record& r, std::array<float, 12>& cosines,
                     bool& fromRecord) {
  int nw = 0;
  const int st = Read("RDPOINTS", {1, i}, r, nw);
  if (!YxRecordDelivered(st)) return st;
  const int points = IntWord(r, nw, 6);
  YxPutInt(f.nsp, memrec, points);
  const int code = IntWord(r, nw, 7);
  const long grid = static_cast<long>(code / 10000) * ((code % 10000) / 100) * (code % 100);
  const long first = 10 + grid + 3L * points;
  if (IntWord(r, nw, 8) >= 1 && first >= 1 && first + 8 <= nw) {
    for (int k = 0; k < 9; ++k) cosines[static_cast<std::size_t>(k)] = RecordWord(r, nw, static_cast<int>(first) + k);
    fromRecord = true;
  }
  return st;
}

// Elements whose result transformation could not be formed: the one
// element's name, or their count.
void ReportNoTransformation(int count, const Chars<8>& first) {
  MSGPUT("Result transformation not defined for");
  if (count == 1) {
    MSGPUT("the member:");
    MSGADD(1, Stripped(first.view()));
  } else {
    MSGPUT("$$$$$$$$ members.");
    MSGINT(count);
  }
  MSGPUT("Using element transformation failed.");
  MSGPUT(" ");
  MSGUSE(2);
}

void ReportErroneousMaterials(int count) {
  MSGPUT("Erroneus material reference number for");
  MSGADI(1, count);
  MSGADD(1, "elements read by Korvel.");
  MSGPUT("Note that Korvel");
  MSGPUT("reads only the MISOSEL material");
  MSGPUT("records on the VKB file, i.e.");
  MSGPUT("linear elastic isotropic");
  MSGPUT("materials. NO OTHER material types");
  MSGPUT("can be applied in Korvel.");
  MSGUSE(2);
}

// What the transfer of the elements counts as it goes, for its reports.
struct MemberTransfer {
  explicit MemberTransfer(const YxField& jntMem) : lists(jntMem) {}
  UntreatedReport untreated;
  JointLists lists;
  MaterialsFound materials;
  int count = 0, erroneous = 0, noTransformation = 0;
  Chars<8> noTransformationName;  // the first element without a transformation
  bool rdpointsMissing = false;
  bool failed = false;
};

// The element types the program treats, from the store's "KORVEL ELEMENTS".
struct TreatedTypes {
  std::array<int32_t, 200> types{};
  int count = 0;
  bool Has(int type) const {
    return type >= 1 && type <= std::min(count, 200) && types[static_cast<std::size_t>(type - 1)] == type;
  }
};

TreatedTypes ReadTreatedTypes() {
  TreatedTypes t;
  int ierr = 0;
  settings::kKorvelElements.get(200, 1, t.count, t.types, ierr);
  return t;
}

// The session's element lists emptied before a transfer.
void ClearElementLists(KvModelState& m) {
  m.types.clear();
  m.materialNumbers.clear();
  m.elementTypes = 0;
  m.planeStrain = false;
  m.elementRecords.clear();
  if (m.sessionIndex < 1) m.sessionIndex = 1;
}

// The number of thickness records (GELTH) of the results file.
int ThicknessRecords() {
  int32_t nrec = 0, nref = 0, st = 0;
  std::array<int32_t, 3> used{};
  GNRC73("GELTH", nrec, used, nref, st);
  return st == 0 ? nrec : 0;
}

void RecordLayerFailure(MemberTransfer& t, int st, int& STATUS) {
  MSGPUT("KVCMEM Error from RADEZED:");
  MSGADI(1, st);
  STATUS = -1;
  t.failed = true;
}

// The element's direction cosines: from its result points, else from the
// element's own transformation; the last three words are zero.
bool ElementCosines(const MemFields& f, int i, int memrec, Record& r, const Chars<8>& name, MemberTransfer& t,
                    std::array<float, 12>& cosines, int& STATUS) {
  bool fromRecord = false;
  const int st = ReadResultPoints(f, i, memrec, r, cosines, fromRecord);
  if (RecordMissing(st)) {
    t.rdpointsMissing = true;
  } else if (!YxRecordDelivered(st)) {
    RecordLayerFailure(t, st, STATUS);
    return false;
  }
  if (!fromRecord) {
    std::array<float, 12> transformation{};
    int est = 0;
    YXELEM(i, transformation, est);
    if (est == 0) {
      std::copy_n(transformation.begin(), 9, cosines.begin());
      t.rdpointsMissing = false;
    } else {
      if (t.noTransformation == 0) t.noTransformationName = name;
      ++t.noTransformation;
    }
  }
  for (std::size_t k = 9; k < 12; ++k) cosines[k] = 0.0f;
  return true;
}

// Transfers element record I (GELMNT1, its text, GELREF1 and its result
// points) to a new member record, reading through R. False when the
// transfer must stop.
bool TransferElement(int i, const MemFields& f, const std::array<int, 2>& positions, const TreatedTypes& treated,
                     Record& r, KvModelState& m, MemberTransfer& t, int& STATUS) {
  int nw = 0;
  int st = Read("GELMNT1", {i}, r, nw);
  if (RecordMissing(st)) return true;
  if (!YxRecordDelivered(st)) {
    RecordLayerFailure(t, st, STATUS);
    return false;
  }
  const int external = IntWord(r, nw, 2);
  const int type = IntWord(r, nw, 4);
  if (!treated.Has(type)) {
    t.untreated.Add(external, type);
    return true;
  }
  AddDistinct(m.types, type);
  int nnod = 0, eerr = 0;
  ELNNOD(type, nnod, eerr);
  // The nodes the record holds, at most the room of MEM.JNT.
  nnod = std::clamp(std::min(nnod, nw - 5), 0, kMemberJoints);
  std::array<int32_t, kMemberJoints> nodes{};
  for (int k = 0; k < nnod; ++k) nodes[static_cast<std::size_t>(k)] = IntWord(r, nw, 6 + k);
  if (IntWord(r, nw, 5) == 1) m.planeStrain = true;

  TextRecord text;
  if (!ReadText("TDELEMNT", i, text, st)) {
    RecordLayerFailure(t, st, STATUS);
    return false;
  }
  if (!text.named) text.name = NumberName(external);

  int memrec = JNOADR;
  const std::array<int32_t, 5> sizes{3, 3, 3, 3, 12};
  const std::array<int32_t, 5> fields{f.con.fld, f.sec.fld, f.len.fld, f.mat.fld, f.cos.fld};
  QBRECV(f.nam.tab, 5, sizes, fields, memrec, st);
  if (st != 0 || memrec == JNOADR) {
    MSGPUT("KVCMEM: Error from QBRECV:");
    MSGADI(1, st);
    STATUS = -1;
    t.failed = true;
    return false;
  }
  ++t.count;
  m.elementRecords[static_cast<std::size_t>(i)] = memrec;
  PutTextPair(f.nam, text.name, f.txt, text.text, memrec);
  PutIntPair(f.typ, type, f.key, m.sessionIndex, memrec);
  std::array<int32_t, 3> con{i, i, i};
  PutInts(f.con, memrec, con);

  if (nnod > 0 && f.jntInt.ok)
    LinkJoints(f, memrec, std::span(nodes).first(static_cast<std::size_t>(nnod)), m.jointRecords, t.lists);

  st = Read("GELREF1", {i}, r, nw);
  if (!YxRecordDelivered(st)) {
    RecordLayerFailure(t, st, STATUS);
    return false;
  }
  const int material = IntWord(r, nw, 3);
  if (!WriteMaterial(f, memrec, material, text.name, t.materials)) ++t.erroneous;
  AddDistinct(m.materialNumbers, material);

  WriteOptions(f, memrec, r, nw, nnod);

  std::array<float, 12> cosines{};
  if (!ElementCosines(f, i, memrec, r, text.name, t, cosines, STATUS)) return false;
  PutReals(f.cos, memrec, cosines);
  if (nnod > 0) {
    PutIntPair(f.chk, positions[0], f.fck, positions[1], memrec);
  }
  return true;
}

// The reports at the end of a transfer that did not fail: elements without
// a transformation, missing result points, and the counts.
void ReportMemberTransfer(const KvModelState& m, const MemberTransfer& t, int& STATUS) {
  if (t.noTransformation > 0) ReportNoTransformation(t.noTransformation, t.noTransformationName);
  if (t.rdpointsMissing) {
    MSGPUT("KVCMEM: RDPOINTS missing on VKB-file.");
    MSGPUT("Please read TALMERING status list.");
    MSGUSE(2);
  }
  if (t.count == 0) {
    Issue("No Elements Transferred");
    STATUS = 1;
    return;
  }
  PutCount("Number of Elements Transferred....... :", t.count);
  if (t.untreated.count() > 0) PutCount("Number of Non Korvel Elements........ :", t.untreated.count());
  if (m.planeStrain) {
    MSGPUT(" ");
    MSGPUT("Note! The Model has PLANE STRAIN Elements");
  }
  MSGPUT(" ");
  MSGUSE(0);
}

}  // namespace

void KVCMEM(int& STATUS) {
  STATUS = 0;
  KvModelState& m = KvModel();
  ClearElementLists(m);
  const TreatedTypes treated = ReadTreatedTypes();
  Issue("Transferring Members................. : Please wait");
  const MemFields f;
  const std::array<int, 2> positions = CheckPositions(f);
  m.thicknesses = ThicknessRecords();
  int status = 0;
  const int n = RecordSpan("GELMNT1", status);
  m.elementRecords.assign(static_cast<std::size_t>(n + 1), JNOADR);

  MemberTransfer t(f.jntMem);
  auto load = [&] {
    Record r{};
    for (int i = 1; i <= n; ++i) {
      if (!TransferElement(i, f, positions, treated, r, m, t, STATUS)) break;
    }
    t.lists.Write();
    if (!t.failed) t.untreated.Finish();
  };
  if (n > 0 && f.nam.ok) QbCreateMany(f.nam.tab, load);
  m.elementTypes = static_cast<int>(m.types.size());
  if (!t.failed) ReportMemberTransfer(m, t, STATUS);
  if (t.erroneous > 0) {
    ReportErroneousMaterials(t.erroneous);
    STATUS = -1;
  }
}

// ------------------------------------------------------------------------ sets

namespace {

// Members of one set of one kind: how many the file lists, how many were
// found in the model.
struct SetTally {
  int total = 0, found = 0;
};

void ReportSet(const Chars<8>& name, const SetTally& t, bool joints) {
  if (t.total == 0) return;
  MSGPUT("Set " + std::string(name.view()) + " has " + RightJustified(t.total, 6));
  if (!joints) {
    if (t.found == t.total) {
      MSGADD(1, "elements. All elements are transferred");
    } else if (t.found > 0) {
      MSGADD(1, "elements.");
      MSGADI(1, t.found);
      MSGADD(1, "elements are transferred");
    } else {
      MSGADD(1, "elements. No  elements are transferred");
    }
  } else if (t.found == t.total) {
    MSGADD(1, "joints.   All joints   are transferred");
  } else if (t.found > 0) {
    // The message module drops trailing blanks: the two of "joints.  "
    // go in front of the number.
    MSGADD(1, "joints.");
    MSGADI(3, t.found);
    MSGADD(1, "joints   are transferred");
  } else {
    MSGADD(1, "joints.   No  joints   are transferred");
  }
  MSGUSE(0);
}

}  // namespace

void KVCSET(int& STATUS) {
  STATUS = 0;
  KvModelState& m = KvModel();
  int dir = 0;
  RSCURD(dir);
  const YxField setNam = YxResolve("SET.NAM"), memNam = YxResolve("MEM.NAM"), jntNam = YxResolve("JNT.NAM"),
                jntInt = YxResolve("JNT.INT");
  Issue("Transferring Named Sets.............. : Please wait");

  auto failure = [&](int st) {
    MSGPUT("KVCSET Error from RADEZED: Status = $$$$$$$$");
    MSGINT(st);
    MSGUSE(1);
    STATUS = -1;
  };

  int elementSets = 0, jointSets = 0;
  int32_t nrec = 0, nref = 0, ierr = 0;
  std::array<int32_t, 3> used{};
  GNRC73("GSETMEMB", nrec, used, nref, ierr);
  if (ierr == 0 && nrec > 0) {
    GTYP73("GSETMEMB", 0, ierr);
    if (ierr < 0) return failure(ierr);
    Record r{}, member{};
    int named = -1;    // the set number whose name was read last
    int current = -1;  // the set number of the records being read
    Chars<8> name;
    SetTally elements, joints;
    auto endSet = [&] {
      if (current < 0) return;
      ReportSet(name, elements, false);
      ReportSet(name, joints, true);
      elements = joints = SetTally{};
    };
    for (;;) {
      int32_t nw = 0;
      GREC73("GSETMEMB", nw, r, kTransferRecordWords, ierr);
      if (ierr == kRecordEndOfGroup) break;
      if (ierr != 0) {
        failure(ierr);
        return;
      }
      nw = std::clamp<int32_t>(nw, 0, kTransferRecordWords);
      const int number = IntWord(r, nw, 2);
      if (number != current) {
        endSet();
        current = -1;
      }
      if (number != named) {
        TextRecord text;
        int st = 0;
        if (!ReadText("TDSETNAM", number, text, st)) return failure(st);
        if (!text.named) {
          MSGPUT("Missing name for set number");
          MSGADI(1, number);
          MSGADD(0, ", set will not be stored.");
          MSGPUT(" ");
          MSGUSE(1);
          continue;
        }
        named = number;
        UpperCase(text.name.span());
        // Set names are kept right-justified, as names are looked up.
        name = RightAdjusted(text.name.view());
      }
      current = number;

      const int kind = IntWord(r, nw, 4);
      if (kind != 1 && kind != 2) continue;
      const bool isJoint = kind == 1;
      const YxField& table = isJoint ? jntNam : memNam;
      SetTally& tally = isJoint ? joints : elements;
      const int last = std::min(IntWord(r, nw, 1), nw);
      int set = JNOADR;
      bool haveSet = false;
      for (int w = 6; w <= last; ++w) {
        const int internal = IntWord(r, nw, w);
        ++tally.total;
        int mw = 0;
        const int st = Read(isJoint ? "GNODE" : "GELMNT1", {internal}, member, mw);
        if (!YxRecordDelivered(st)) {
          MSGPUT(std::string("KVCSET: ") + (isJoint ? "joint" : "element") + " $$$$$$$$ of set number $$$$$$$$" +
                 " cannot be read.");
          MSGINT(internal);
          MSGINT(number);
          MSGPUT("Call to GRES73, Status = $$$$$$$$");
          MSGINT(st);
          MSGUSE(2);
          STATUS = -1;
          return;
        }
        // The member's record: a joint by its internal number, an element
        // by the record the element transfer made for it, else by the
        // external number as its name.
        int rec = JNOADR;
        if (isJoint && !m.jointRecords.empty()) {
          if (internal >= 1 && static_cast<std::size_t>(internal) < m.jointRecords.size())
            rec = m.jointRecords[static_cast<std::size_t>(internal)];
        } else if (isJoint && jntInt.ok) {
          int pos = 0;
          QBKIN1(jntInt.tab, jntInt.fld, internal, pos, rec);
        } else if (!isJoint && internal >= 1 && static_cast<std::size_t>(internal) < m.elementRecords.size()) {
          rec = m.elementRecords[static_cast<std::size_t>(internal)];
        }
        if (rec == JNOADR) rec = YxFindKey(table, NumberName(IntWord(member, mw, 2)).view(), 8);
        if (rec == JNOADR || !table.ok) continue;
        ++tally.found;
        if (!haveSet) {
          bool found = false;
          DMFNAM(name.view(), table.tab, set, found);
          if (!found) {
            DMNEWS(set);
            if (setNam.ok) PutText(setNam, set, name);
            DMADDT(set, dir, 0, table.tab);
            ++(isJoint ? jointSets : elementSets);
          }
          haveSet = true;
        }
        DMADDO(set, dir, 0, table.tab, rec);
      }
    }
    endSet();
  } else if (ierr < 0) {
    return failure(ierr);
  }

  if (elementSets + jointSets == 0) {
    MSGPUT("No Sets Transferred");
    MSGPUT(" ");
    MSGUSE(0);
    return;
  }
  PutCount("Number of Member Sets Transferred.... :", elementSets);
  PutCount("Number of Joint Sets Transferred..... :", jointSets);
  MSGPUT(" ");
  MSGUSE(0);
}

}  // namespace korvel
