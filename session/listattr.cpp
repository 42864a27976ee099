// The element and hot-spot attribute lists (element types, materials, shell
// thicknesses, S-N curves, weld normal lines, hot spots, the hot spots of
// the current run, wave-direction texts), the stress-component names of the
// transfer-function display and its stress-point list.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "frame/fields.h"
#include "frame/resrecord.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/checks.h"
#include "qb/src/dynarray.h"
#include "qb/src/fieldname.h"
#include "qb/src/gather.h"
#include "qb/src/jcon.h"
#include "qb/src/kept.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/element_type.h"
#include "resfile/records/eltypes.h"
#include "resfile/records/gres.h"
#include "session/element_rows.h"
#include "session/listfill.h"
#include "session/selcrit.h"
#include "ui/xs.h"

namespace korvel {
namespace {

constexpr int kMaxTypes = 200;
constexpr int kTypeLength = 8, kCurveLength = 16, kEntryLength = 12, kMaterialLength = 8;
constexpr int kElementWords = 1100, kGeometryWords = 500;
constexpr int kShellCategory = 2;
constexpr int kHotBlock = 5000;
constexpr int kMaxStressPoints = 10;

// ---- stress-component name sets ----

constexpr std::array<std::string_view, 15> kNames15{"Sp1",    "Sp2",    "Sp3",    "Seq",    "SxxRe",
                                                    "SxxIm",  "SyyRe",  "SyyIm",  "SxyRe",  "SxyIm",
                                                    "PhaSp1", "PhaSeq", "PhaSxx", "PhaSyy", "PhaSxy"};
constexpr std::array<std::string_view, 21> kNames21{
    "Sp1",   "Sp2",   "Sp3",   "Seq",    "SxxRe",  "SxxIm",  "SyyRe",  "SyyIm",  "SxyRe",  "SxyIm", "SzxRe",
    "SzxIm", "SyzRe", "SyzIm", "PhaSp1", "PhaSeq", "PhaSxx", "PhaSyy", "PhaSxy", "PhaSzx", "PhaSyz"};
constexpr std::array<std::string_view, 24> kNames24{
    "Sp1",   "Sp2",   "Sp3",   "Seq",   "SxxRe",  "SxxIm",  "SyyRe",  "SyyIm",  "SzzRe",  "SzzIm",  "SxyRe",  "SxyIm",
    "SzxRe", "SzxIm", "SyzRe", "SyzIm", "PhaSp1", "PhaSeq", "PhaSxx", "PhaSyy", "PhaSzz", "PhaSxy", "PhaSzx", "PhaSyz"};

struct AttrState {
  std::span<const std::string_view> lastSet;  // the set used last; empty before any
  int charactersCut = 0;
  // The element records ThicknessesQuiet counted (0 for none or an error),
  // for the charge made next; -1 when none is kept.
  int thicknessElements = -1;
};

AttrState& State() { return ModuleState<AttrState, Lifetime::Model, ResetLayer::Session>::Get(); }

std::array<int32_t, kMaxTypes> HandledTypes() {
  std::array<int32_t, kMaxTypes> marks{};
  int n = 0, ierr = 0;
  settings::kKorvelElements.get(kMaxTypes, 1, n, marks, ierr);
  if (ierr < 0) marks.fill(0);
  return marks;
}

bool Handled(const std::array<int32_t, kMaxTypes>& marks, int type) {
  return type >= 1 && type <= kMaxTypes && marks[static_cast<std::size_t>(type - 1)] == type;
}

std::string FirstText(const YxField& f, int iarec, int length) {
  std::string t(static_cast<std::size_t>(length), ' ');
  if (!f.ok || iarec < 1) return t;
  std::array<char, 5 * kCurveLength> texts{};
  texts.fill(' ');
  int nval = 0, nch = 0;
  QBFCA1(JGET, f.tab, iarec, f.fld, std::span<char>(texts.data(), 5 * static_cast<std::size_t>(length)), 5, nval, nch,
         length);
  if (nval >= 1) t.assign(texts.data(), static_cast<std::size_t>(length));
  return t;
}

std::string Text(const YxField& f, int iarec, int length) {
  std::string t(static_cast<std::size_t>(length), ' ');
  if (!f.ok) return t;
  int n = length;
  QBFC1(JGET, f.tab, iarec, f.fld, std::span<char>(t), n);
  return t;
}

template <typename F>
void ForEachRecord(const YxField& f, F&& fn) {
  if (!f.ok) return;
  for (int iarec = JNOADR;;) {
    QBADAD(f.tab, JALLNX, iarec);
    if (iarec == JNOADR) return;
    fn(iarec);
  }
}

template <typename F>
void ForEachLiveElement(F&& fn) {
  const YxField key = YxResolve("MEM.KEY");
  ForEachRecord(YxResolve("MEM.TYP"), [&](int iarec) {
    if (key.ok && YxGetInt(key, iarec, 0) < 0) return;
    fn(iarec);
  });
}

// A whole list as the option gives it, before it is cut to the caller's
// room.
struct Built {
  std::vector<std::string> texts;
  std::vector<float> reals;
  std::vector<int32_t> ints;
  int status = 0;
  bool textsOut = true;  // the texts are delivered (else the reals)
};

void AddNew(std::vector<std::string>& v, const std::string& t) {
  if (std::find(v.begin(), v.end(), t) == v.end()) v.push_back(t);
}

// The element rows kept for the lists when they stand for the records the
// walk of ForEachLiveElement would step through (the same table); nullptr
// to read as that walk reads.
const KvElementRows* RowsFor(const YxField& type) {
  if (!type.ok) return nullptr;
  const KvElementRows* rows = KvCurrentElementRows();
  return rows != nullptr && rows->table == type.tab ? rows : nullptr;
}

// Whether row I of ROWS is a live element; CALLS counts the key read.
bool LiveRow(const KvElementRows& rows, std::size_t i, int& calls) {
  if (!rows.key.ok) return true;
  ++calls;
  return rows.keys[i] >= 0;
}

void Types(Built& b) {
  const auto marks = HandledTypes();
  const YxField typ = YxResolve("MEM.TYP");
  const auto add = [&](int t) {
    if (!Handled(marks, t)) return;
    Chars<kTypeLength> name;
    name = KvElementTypeName(t);
    AddNew(b.texts, std::string(name.view()));
  };
  if (const KvElementRows* rows = RowsFor(typ); rows != nullptr && YxResolve("MEM.KEY").ok == rows->key.ok) {
    // The key of each record and the type of each live one, as read.
    int calls = 0, last = 0;
    bool any = false;
    for (std::size_t i = 0; i < rows->records.size(); ++i) {
      if (!LiveRow(*rows, i, calls)) continue;
      ++calls;
      const int t = rows->types[i];
      if (any && t == last) continue;  // a run of one type adds nothing new
      any = true;
      last = t;
      add(t);
    }
    QbKept::CountCalls(rows->table, calls);
    return;
  }
  ForEachLiveElement([&](int iarec) { add(YxGetInt(typ, iarec, 0)); });
}

// The material number of a first material text, as CHRTOI reads it once
// left-justified.
int32_t MaterialNumber(std::string_view text) {
  const std::size_t first = std::min(text.find_first_not_of(' '), text.size());
  int istat = 0;
  return CHRTOI(text.substr(first), istat);
}

void Materials(Built& b) {
  const YxField mat = YxResolve("MEM.MAT");
  const auto add = [&](int32_t number) {
    if (std::find(b.ints.begin(), b.ints.end(), number) == b.ints.end()) b.ints.push_back(number);
  };
  const YxField typ = YxResolve("MEM.TYP");
  if (const KvElementRows* rows = RowsFor(typ);
      rows != nullptr && YxResolve("MEM.KEY").ok == rows->key.ok && mat.ok == rows->material.ok) {
    int calls = 0;
    // The names of the live elements, each read as a number once.
    std::vector<uint8_t> named(rows->materialNames.size(), 0);
    bool blank = false;
    for (std::size_t i = 0; i < rows->records.size(); ++i) {
      if (!LiveRow(*rows, i, calls)) continue;
      if (!mat.ok) {
        blank = true;
        continue;
      }
      ++calls;
      named[static_cast<std::size_t>(rows->materials[i])] = 1;
    }
    if (blank) add(MaterialNumber(std::string(kMaterialLength, ' ')));
    for (std::size_t k = 0; k < named.size(); ++k) {
      const std::array<char, kMaterialLength>& text = rows->materialNames[k];
      if (named[k] != 0) add(MaterialNumber(std::string_view(text.data(), text.size())));
    }
    QbKept::CountCalls(rows->table, calls);
  } else {
    ForEachLiveElement([&](int iarec) { add(MaterialNumber(FirstText(mat, iarec, kMaterialLength))); });
  }
  std::sort(b.ints.begin(), b.ints.end());
  for (const int32_t n : b.ints) b.texts.push_back(std::to_string(n));
}

// YxWordInt without the library call: a float plus one half is exact in
// double below 2^31, so truncating it rounds half away from zero.
int WordInt(std::span<const float> record, int nw, int w) {
  if (w < 1 || w > nw || static_cast<std::size_t>(w) > record.size()) return 0;
  const float v = record[static_cast<std::size_t>(w - 1)];
  if (!(std::fabs(v) < 2147483647.0f)) return static_cast<int>(std::lround(v));
  const double d = static_cast<double>(v);
  return static_cast<int>(static_cast<long>(d < 0 ? d - 0.5 : d + 0.5));
}

// The words a thickness walk takes from each record of one type, read in
// long runs of the file: for each reference value delivered whole, the
// integer word asked for (half away from zero, 0 beyond the record) or,
// for GELTH, the thickness. A reference the run passed over (or a type the
// runs cannot read) is not held, and is read one by one as before.
class RecordWords {
 public:
  // WORD: the word taken (0 for none); THICKNESS: whether the third word is
  // taken as the thickness.
  RecordWords(std::string_view type, int room, int word, bool thickness) : word_(word), thickness_(thickness) {
    int nrec = 0;
    held_ = ReadRecordRuns(type, room, nrec, [&](std::span<const RunRecord> run) {
      for (const RunRecord& r : run) {
        if (r.ref < 1 || r.ref > nrec) continue;
        const auto at = static_cast<std::size_t>(r.ref);
        if (have_.empty()) {
          have_.assign(static_cast<std::size_t>(nrec) + 1, 0);
          if (word_ > 0) values_.assign(static_cast<std::size_t>(nrec) + 1, 0);
          if (thickness_) reals_.assign(static_cast<std::size_t>(nrec) + 1, 0.0f);
        }
        const int nw = static_cast<int>(r.words.size());
        if (word_ > 0) values_[at] = WordInt(r.words, nw, word_);
        // A thickness record shorter than three words adds nothing.
        if (!thickness_) {
          have_[at] = 1;
        } else if (nw < 3) {
          have_[at] = 2;
        } else {
          have_[at] = 1;
          reals_[at] = r.words[2];
        }
      }
    });
  }
  // Whether reference REF was delivered whole by the run; USABLE then says
  // whether it holds the thickness (for GELTH).
  bool Held(int ref, bool& usable) const {
    if (!held_ || ref < 1 || static_cast<std::size_t>(ref) >= have_.size() || have_[static_cast<std::size_t>(ref)] == 0)
      return false;
    usable = have_[static_cast<std::size_t>(ref)] == 1;
    return true;
  }
  int Word(int ref) const { return values_[static_cast<std::size_t>(ref)]; }
  float Thickness(int ref) const { return reals_[static_cast<std::size_t>(ref)]; }

 private:
  int word_ = 0;
  bool thickness_ = false;
  bool held_ = false;
  std::vector<uint8_t> have_;
  std::vector<int32_t> values_;
  std::vector<float> reals_;
};

// The thicknesses found, each once, in the order found.
class FoundThicknesses {
 public:
  explicit FoundThicknesses(std::vector<float>& reals) : reals_(reals) {}
  void Add(float thickness) {
    // A run of elements of one thickness finds it as the one added last.
    if (!reals_.empty() && thickness == last_) return;
    if (std::find(reals_.begin(), reals_.end(), thickness) == reals_.end()) reals_.push_back(thickness);
    last_ = thickness;
  }

 private:
  std::vector<float>& reals_;
  float last_ = 0.0f;
};

void Thicknesses(Built& b) {
  b.textsOut = false;
  const auto marks = HandledTypes();
  std::int32_t count = 0, nref = 0, ierr = 0;
  std::array<std::int32_t, 3> used{};
  GNRC73("GELMNT1", count, used, nref, ierr);
  if (ierr != 0 || count <= 0) return;
  // The three types read in runs (the element records as the box
  // selection keeps them); what a run did not deliver is read one
  // record at a time, as is the last record of each type the walk reads,
  // so that each type's reading cursor is left where single reads leave it.
  const std::span<const KvResultElement> kept = KvResultElements();
  const RecordWords refs("GELREF1", kElementWords, 10, false);
  const RecordWords geometries("GELTH", kGeometryWords, 0, true);
  std::vector<float> element(kElementWords), ref(kElementWords), geometry(kGeometryWords);
  FoundThicknesses found(b.reals);
  int lastElement = 0, lastRef = 0, lastGeometry = 0;
  int lastType = -1;
  bool shell = false;
  for (int i = 1; i <= count; ++i) {
    lastElement = i;
    bool usable = true;
    int type = 0, number = 0;
    if (static_cast<std::size_t>(i) < kept.size() && kept[static_cast<std::size_t>(i)].held) {
      type = kept[static_cast<std::size_t>(i)].type;
      number = kept[static_cast<std::size_t>(i)].number;
    } else {
      int nw = 0;
      if (YxReadRecord("GELMNT1", i, element, nw) != 0) {
        lastElement = 0;  // this read is the last and left the cursor
        break;
      }
      type = YxWordInt(element, nw, 4);
      number = YxWordInt(element, nw, 3);
    }
    // The category of the type asked for last is remembered: a model's
    // elements come in long runs of one type.
    if (type != lastType) {
      shell = false;
      if (Handled(marks, type)) {
        int category = 0, e = 0;
        ELCATG(type, category, e);
        shell = e == 0 && category == kShellCategory;
      }
      lastType = type;
    }
    if (!shell) continue;
    lastRef = number;
    int property = 0;
    if (refs.Held(number, usable)) {
      property = refs.Word(number);
    } else {
      lastRef = 0;
      int nr = 0;
      if (!YxRecordDelivered(YxReadRecord("GELREF1", number, ref, nr))) continue;
      property = YxWordInt(ref, nr, 10);
    }
    lastGeometry = property;
    float thickness = 0.0f;
    if (geometries.Held(property, usable)) {
      if (!usable) continue;
      thickness = geometries.Thickness(property);
    } else {
      lastGeometry = 0;
      int ng = 0;
      if (!YxRecordDelivered(YxReadRecord("GELTH", property, geometry, ng)) || ng < 3) continue;
      thickness = geometry[2];
    }
    found.Add(thickness);
  }
  // The last reads of the walk that the runs stood for, made once more.
  int nw = 0;
  if (lastElement > 0) YxReadRecord("GELMNT1", lastElement, element, nw);
  if (lastRef > 0) YxReadRecord("GELREF1", lastRef, ref, nw);
  if (lastGeometry > 0) YxReadRecord("GELTH", lastGeometry, geometry, nw);
  std::sort(b.reals.begin(), b.reals.end());
}

// Whether every read the thickness walk makes writes no line and its
// element records are all kept, so that its reads can be stood for: the
// list's own count (made before the walk) and the element count quiet,
// every element held, every reference and geometry record read whole.
bool ThicknessesQuiet() {
  State().thicknessElements = -1;
  std::int32_t count = 0, nref = 0, ierr = 0;
  std::array<std::int32_t, 3> used{};
  if (!GNRC73Quiet("GELTH", count, used, nref, ierr)) return false;
  if (!GNRC73Quiet("GELMNT1", count, used, nref, ierr)) return false;
  State().thicknessElements = ierr != 0 ? 0 : std::max(count, 0);
  if (ierr != 0 || count <= 0) return true;
  const std::span<const KvResultElement> kept = KvResultElements();
  if (kept.size() <= static_cast<std::size_t>(count)) return false;
  for (int i = 1; i <= count; ++i)
    if (!kept[static_cast<std::size_t>(i)].held) return false;
  return RecordsReadQuietly("GELREF1", kElementWords) && RecordsReadQuietly("GELTH", kGeometryWords);
}

// A read of TYPE's reference REF into ROOM; whether it moved the type's
// cursor (a reference outside the table leaves it).
bool ReadMoves(std::string_view type, int ref, std::vector<float>& room, int& nw, int& status) {
  RecordCursorWords before{};
  if (!RecordCursor(type, before)) {
    status = YxReadRecord(type, ref, room, nw);
    return false;
  }
  RecordCursorWords marked = before;
  marked[0] = -1;
  SetRecordCursor(type, marked);
  status = YxReadRecord(type, ref, room, nw);
  RecordCursorWords after{};
  RecordCursor(type, after);
  if (after[0] != -1) return true;
  SetRecordCursor(type, before);
  return false;
}

// What Thicknesses leaves when ThicknessesQuiet holds, without its walk:
// the calls it counts, and each type's reading cursor where the walk
// leaves it. The walk reads one by one only the records its runs did not
// hold (here: those not found) and, at its end, the last shell element's
// records once more if they were held; so a cursor is left by the last
// shell element's record if it was found, else by the last record read
// that moved it (a reference outside the table moves none).
void ChargeThicknesses() {
  const auto marks = HandledTypes();
  std::int32_t count = std::exchange(State().thicknessElements, -1), nref = 0, ierr = 0;
  std::array<std::int32_t, 3> used{};
  if (count < 0 && (!GNRC73Quiet("GELMNT1", count, used, nref, ierr) || ierr != 0)) return;
  if (count <= 0) return;
  const std::span<const KvResultElement> kept = KvResultElements();
  std::vector<float> element(kElementWords), ref(kElementWords), geometry(kGeometryWords);
  RecordCursorWords refAt{}, geometryAt{};
  const bool refKept = RecordCursor("GELREF1", refAt), geometryKept = RecordCursor("GELTH", geometryAt);
  bool refDone = false, geometryDone = false, refLast = true, geometryLast = true;
  int lastType = -1;
  bool shell = false;
  // Backwards from the last element, as far as both cursors are found.
  for (int i = count; i >= 1 && !(refDone && geometryDone); --i) {
    const KvResultElement& e = kept[static_cast<std::size_t>(i)];
    if (e.type != lastType) {
      shell = false;
      if (Handled(marks, e.type)) {
        int category = 0, err = 0;
        ELCATG(e.type, category, err);
        shell = err == 0 && category == kShellCategory;
      }
      lastType = e.type;
    }
    if (!shell) continue;
    int nr = 0, status = 0;
    const bool refMoved = ReadMoves("GELREF1", e.number, ref, nr, status);
    const bool found = YxRecordDelivered(status);
    if (!refDone && refMoved && (refLast || !found)) {
      refDone = true;
      refAt[0] = e.number;
    }
    refLast = false;
    if (!found || geometryDone) continue;
    int ng = 0;
    const int property = YxWordInt(ref, nr, 10);
    if (ReadMoves("GELTH", property, geometry, ng, status) && (geometryLast || !YxRecordDelivered(status))) {
      geometryDone = true;
      geometryAt[0] = property;
    }
    geometryLast = false;
  }
  if (refKept) SetRecordCursor("GELREF1", refAt);
  if (geometryKept) SetRecordCursor("GELTH", geometryAt);
  int nw = 0;
  YxReadRecord("GELMNT1", count, element, nw);
}

void Curves(Built& b) {
  const YxField fck = YxResolve("MEM.FCK"), pos = YxResolve("POS.SNC"), snc = YxResolve("MEM.SNC");
  const YxField typ = YxResolve("MEM.TYP");
  const KvElementRows* rows = RowsFor(typ);
  const KvElementCurveNames* names = nullptr;
  if (rows != nullptr && YxResolve("MEM.KEY").ok == rows->key.ok && fck.ok == rows->check.ok &&
      snc.ok == rows->curve.ok) {
    if (fck.ok && pos.ok) names = KvElementCurves(*rows, pos);
    if (fck.ok && pos.ok && names == nullptr) rows = nullptr;
  } else {
    rows = nullptr;
  }
  if (rows != nullptr) {
    // The reads of each record as the walk below makes them, counted; each
    // name looked at where a live element names it first.
    int calls = 0, positions = 0;
    std::vector<uint8_t> seen(fck.ok ? (pos.ok ? names->names.size() : 0) : rows->curveNames.size(), 0);
    for (std::size_t i = 0; i < rows->records.size(); ++i) {
      if (!LiveRow(*rows, i, calls)) continue;
      std::size_t k = 0;
      const std::array<char, kCurveLength>* name = nullptr;
      if (fck.ok) {
        ++calls;
        if (rows->checks[i] < 1 || !pos.ok) continue;
        ++positions;
        k = static_cast<std::size_t>(names->index[i]);
        name = &names->names[k];
      } else if (snc.ok) {
        ++calls;
        k = static_cast<std::size_t>(rows->curves[i]);
        name = &rows->curveNames[k];
      } else {
        continue;
      }
      if (seen[k] != 0) continue;
      seen[k] = 1;
      AddNew(b.texts, std::string(name->data(), name->size()));
    }
    QbKept::CountCalls(rows->table, calls);
    if (positions > 0) QbKept::CountCalls(pos.tab, positions);
    return;
  }
  ForEachLiveElement([&](int iarec) {
    if (fck.ok) {
      const int p = YxGetInt(fck, iarec, 0);
      if (p < 1 || !pos.ok) return;
      AddNew(b.texts, FirstText(pos, p, kCurveLength));
    } else if (snc.ok) {
      AddNew(b.texts, FirstText(snc, iarec, kCurveLength));
    }
  });
}

// The accessor calls Types, Materials or Curves (OPTION) counts as it
// reads the element rows, counted from the marks of the rows alone.
void ChargeElements(std::string_view option, const KvElementMarks& m) {
  const int keys = m.key.ok ? m.records : 0;
  if (option == "Typ") {
    (void)HandledTypes();
    QbKept::CountCalls(m.table, keys + m.live);
  } else if (option == "Mat") {
    QbKept::CountCalls(m.table, keys + (YxResolve("MEM.MAT").ok ? m.live : 0));
  } else if (option == "Snc") {
    const YxField pos = YxResolve("POS.SNC");
    const bool named = m.check.ok || YxResolve("MEM.SNC").ok;
    QbKept::CountCalls(m.table, keys + (named ? m.live : 0));
    if (m.check.ok && pos.ok && m.liveChecked > 0) QbKept::CountCalls(pos.tab, m.liveChecked);
  }
}

// Weld normal lines ("WNL") or hot spots ("HOT"), all or the active ones.
void Entries(std::string_view table, bool activeOnly, std::string_view none, Built& b) {
  const YxField nme = YxResolve(std::string(table) + ".NME"), sta = YxResolve(std::string(table) + ".STA");
  int n = 0;
  if (nme.ok) QBNREC(nme.tab, n);
  if (n <= 0) {
    b.status = 1;
    return;
  }
  ForEachRecord(nme, [&](int iarec) {
    if (activeOnly && PaddedTrim(Text(sta, iarec, kEntryLength)) != "ACTIVE") return;
    b.texts.push_back(Text(nme, iarec, kEntryLength));
  });
  if (b.texts.empty()) b.texts.emplace_back(none);
}

void SetRunStates(bool hotspot) {
  int xs = 0;
  int32_t nput = 0;
  Chars<12> set, clear;
  set = hotspot ? "HotspotRun" : "ElementRun";
  clear = hotspot ? "ElementRun" : "HotspotRun";
  XSPTVC("SetAppState", set.view(), 1, nput, xs, 12);
  XSPTVC("ClrAppState", clear.view(), 1, nput, xs, 12);
}

void RunHotspots(Built& b) {
  const KvListHooks& h = KvListEngine();
  if (h.currentRunName == nullptr || h.setCurrentRunName == nullptr || h.loadRun == nullptr) {
    b.status = 1;
    return;
  }
  const YxField nme = YxResolve("HOT.NME"), nam = YxResolve("RUN.NAM"), hot = YxResolve("RUN.HOT");
  int nhot = 0;
  if (nme.ok) QBNREC(nme.tab, nhot);
  if (nhot <= 0 || !nam.ok) {
    b.status = 1;
    return;
  }
  int last = JNOADR;
  QBADAD(nam.tab, JALLPV, last);
  if (last == JNOADR) {
    b.status = 1;
    return;
  }
  if (PaddedTrim(h.currentRunName()).empty()) h.setCurrentRunName(Text(nam, last, 8));
  std::string check;
  int entries = 0;
  const std::string name = h.currentRunName();
  const bool loaded = h.loadRun(name, check, entries);
  if (!loaded || PaddedTrim(check) != "HOTSPOT") {
    SetRunStates(false);
    return;
  }
  const int run = [&] {
    Chars<8> want;
    want = name;
    int found = JNOADR;
    ForEachRecord(nam, [&](int iarec) {
      if (Text(nam, iarec, 8) == want.view()) found = iarec;
    });
    return found;
  }();
  if (run != JNOADR && hot.ok) {
    std::vector<int32_t> block(kHotBlock);
    int32_t before = 0;
    for (int from = 1; from <= entries; from += kHotBlock) {
      int n = std::min(kHotBlock, entries - from + 1);
      DEDYIA(JGET, hot.tab, run, hot.fld, from, n, block);
      for (int k = 0; k < n; ++k) {
        const int32_t address = block[static_cast<std::size_t>(k)];
        if (address < 1) break;
        if (address == before) continue;
        before = address;
        // A hot spot deleted after the run leaves its address in the list.
        if (!QBRECX(address, nme.tab)) continue;
        const std::string t = Text(nme, address, kEntryLength);
        AddNew(b.texts, t);
      }
    }
  }
  if (b.texts.empty()) b.texts.emplace_back(kEntryLength, ' ');
  SetRunStates(true);
}

void DirectionTexts(int given, std::span<const float> rval, Built& b) {
  b.texts.emplace_back("ALL");
  const int n = std::clamp(given, 0, static_cast<int>(rval.size()));
  for (int k = 0; k < n; ++k) {
    Chars<8> t;
    int lout = 0;
    RTOCHR(rval[static_cast<std::size_t>(k)], "Left", "Pretty", 3, t.span(), 8, lout);
    b.texts.emplace_back(t.view());
  }
}

// Builds OPTION into B; false for an option that builds nothing.
bool Build(std::string_view option, int given, std::span<const float> rval, Built& b) {
  if (option == "WUS" || option == "WRS") {
    DirectionTexts(given, rval, b);
    return true;
  }
  const ScopedDirectory in(2);
  if (option == "Typ") Types(b);
  else if (option == "Mat") Materials(b);
  else if (option == "Thc") Thicknesses(b);
  else if (option == "Snc") Curves(b);
  else if (option == "Wnl" || option == "AWn") Entries("WNL", option == "Wnl", "NONE", b);
  else if (option == "Hot" || option == "AHt") Entries("HOT", option == "Hot", "", b);
  else if (option == "RHt") RunHotspots(b);
  else return false;
  return true;
}

void SayCut(std::string_view routine, std::string_view what, int ignored) {
  MSGPUT("Message from subroutine " + std::string(routine) + ". Vector too");
  MSGADD(1, "small to take all fill-in values of");
  MSGADD(1, what);
  MSGADI(1, ignored);
  MSGADD(1, "values ignored.");
  MSGUSE(2);
}

std::string_view WhatOf(std::string_view option) {
  if (option == "Typ") return "element types.";
  if (option == "Mat") return "materials.";
  if (option == "Thc") return "thicknesses.";
  if (option == "Snc") return "SN curves.";
  if (option == "Wnl" || option == "AWn") return "weld normal lines.";
  if (option == "WUS" || option == "WRS") return "wave directions.";
  return "hotspots.";
}

// The entries of B delivered into room for NDIM entries, TEXTROOM texts,
// REALROOM reals and INTROOM integers: the count, and the count of all
// into ALL.
int Delivered(std::string_view OPTION, const Built& b, int NDIM, int textRoom, std::size_t realRoom,
              std::size_t intRoom, int& all) {
  const int room = std::max(NDIM, 0);
  if (!b.textsOut) {
    all = static_cast<int>(b.reals.size());
    return std::min({all, room, static_cast<int>(realRoom)});
  }
  all = static_cast<int>(b.texts.size());
  const int n = std::min(all, std::min(room, textRoom));
  return OPTION == "Mat" ? std::min(n, static_cast<int>(intRoom)) : n;
}

}  // namespace

void KVLATC(std::string_view OPTION, int NDIM, int& NOUT, std::span<char> TEXTS, int LTEXT, std::span<float> RVAL,
            std::span<int32_t> IVAL, int& STATUS) {
  STATUS = 0;
  const int given = NOUT;
  Built b;
  try {
    if (!Build(OPTION, given, RVAL, b)) return;
  } catch (const std::bad_alloc&) {
    STATUS = 2;
    return;
  }
  const int width = std::max(LTEXT, 0);
  const int textRoom = width == 0 ? 0 : static_cast<int>(TEXTS.size() / static_cast<std::size_t>(width));
  const int room = std::max(NDIM, 0);
  const auto slot = [&](int k) {
    return TEXTS.subspan(static_cast<std::size_t>(k) * static_cast<std::size_t>(width),
                         static_cast<std::size_t>(width));
  };
  // What the option clears before it fills: the texts, and the reals
  // ("Thc") or the integers ("Mat").
  const int texts = std::min(room, textRoom);
  if (OPTION != "Thc")
    std::fill_n(TEXTS.begin(), static_cast<std::size_t>(texts) * static_cast<std::size_t>(width), ' ');
  if (OPTION == "Thc")
    std::fill_n(RVAL.begin(), std::min<std::size_t>(static_cast<std::size_t>(room), RVAL.size()), 0.0f);
  if (OPTION == "Mat") std::fill_n(IVAL.begin(), std::min<std::size_t>(static_cast<std::size_t>(room), IVAL.size()), 0);
  STATUS = b.status;
  int all = 0;
  const int n = Delivered(OPTION, b, NDIM, textRoom, RVAL.size(), IVAL.size(), all);
  if (b.textsOut) {
    for (int k = 0; k < n; ++k) {
      PadInto(slot(k), b.texts[static_cast<std::size_t>(k)]);
      if (OPTION == "Mat") IVAL[static_cast<std::size_t>(k)] = b.ints[static_cast<std::size_t>(k)];
    }
  } else {
    std::copy_n(b.reals.begin(), n, RVAL.begin());
  }
  NOUT = n;
  if (all > n) SayCut("KVLATC", WhatOf(OPTION), all - n);
}

void KvAttributeList(std::string_view OPTION, int NDIM, int LTEXT, std::vector<char>& TEXTS, std::vector<float>& RVAL,
                     std::vector<int32_t>& IVAL, int& NOUT, int& STATUS) {
  STATUS = 0;
  Built b;
  try {
    if (OPTION == "WUS" || OPTION == "WRS" || !Build(OPTION, 0, {}, b)) return;
  } catch (const std::bad_alloc&) {
    STATUS = 2;
    return;
  }
  const int width = std::max(LTEXT, 0);
  const int room = std::max(NDIM, 0);
  STATUS = b.status;
  int all = 0;
  const int n = Delivered(OPTION, b, NDIM, width == 0 ? 0 : room, static_cast<std::size_t>(room),
                          static_cast<std::size_t>(room), all);
  const auto count = static_cast<std::size_t>(n);
  if (b.textsOut) {
    TEXTS.resize(count * static_cast<std::size_t>(width));
    for (std::size_t k = 0; k < count; ++k)
      PadInto(std::span<char>(TEXTS).subspan(k * static_cast<std::size_t>(width), static_cast<std::size_t>(width)),
              b.texts[k]);
    if (OPTION == "Mat") IVAL.assign(b.ints.begin(), b.ints.begin() + n);
  } else {
    RVAL.assign(b.reals.begin(), b.reals.begin() + n);
  }
  NOUT = n;
  if (all > n) SayCut("KVLATC", WhatOf(OPTION), all - n);
}

bool KvAttributeChargeable(std::string_view OPTION) {
  if (OPTION != "Typ" && OPTION != "Mat" && OPTION != "Snc" && OPTION != "Thc") return false;
  const ScopedDirectory in(2);
  if (OPTION == "Thc") return ThicknessesQuiet();
  if (KvCurrentElementMarks() == nullptr) return false;
  if (OPTION != "Snc") return true;
  // The curve names of the check positions are read in place, or the list
  // reads every element through the accessors.
  const YxField fck = YxResolve("MEM.FCK"), pos = YxResolve("POS.SNC");
  if (!fck.ok || !pos.ok) return true;
  return QbFirstWordsReader(pos.tab, {pos.fld, 4}).Usable();
}

void KvAttributeCharge(std::string_view OPTION) {
  const ScopedDirectory in(2);
  if (OPTION == "Thc") {
    ChargeThicknesses();
    return;
  }
  if (const KvElementMarks* m = KvCurrentElementMarks()) ChargeElements(OPTION, *m);
}

void KVLATT(std::string_view OPTION, int& NOUT, int& STATUS) {
  NOUT = 0;
  STATUS = 0;
  Built b;
  try {
    if (OPTION == "WUS" || OPTION == "WRS" || !Build(OPTION, 0, {}, b)) return;
  } catch (const std::bad_alloc&) {
    MSGPUT(" ");
    MSGUSE(0);
    MSGPUT("Error in dynamic allocation of arrays. Subroutine");
    MSGADD(1, "Kvclst");
    MSGUSE(2);
    STATUS = 2;
    return;
  }
  STATUS = b.status;
  NOUT = static_cast<int>(b.textsOut ? b.texts.size() : b.reals.size());
}

void KVFTXT(std::string_view OPTION, int LTXT, int MAXN, int& N, std::span<char> TEXTS, int& STATUS) {
  if (OPTION != "Str") return;
  STATUS = 0;
  AttrState& s = State();
  const KvStressDisplay d =
      KvListEngine().stressDisplay != nullptr ? KvListEngine().stressDisplay() : KvStressDisplay{};
  std::span<const std::string_view> set;
  int n = N;
  if (d.selectionState == 2) {
    set = kNames24;
  } else if (d.elementType == 0) {
    set = s.lastSet;
  } else if (d.fullSet) {
    set = kNames24;
  } else if (d.elementType == kThinShellQuad4 || d.elementType == kThinShellTriangle3) {
    set = kNames15;
  } else if (d.elementType == kThickShellTriangle6 || d.elementType == kThickShellQuad8) {
    set = kNames21;
  } else {
    set = kNames24;
  }
  const int width = std::max(LTXT, 0);
  const int room =
      std::clamp(MAXN, 0, width == 0 ? 0 : static_cast<int>(TEXTS.size() / static_cast<std::size_t>(width)));
  if (set.empty()) {
    N = 0;
    std::fill_n(TEXTS.begin(), static_cast<std::size_t>(room) * static_cast<std::size_t>(width), ' ');
    return;
  }
  const bool usedLast = d.selectionState != 2 && d.elementType == 0;
  s.lastSet = set;
  if (!usedLast) n = static_cast<int>(set.size());
  n = std::clamp(n, 0, static_cast<int>(set.size()));
  const int cutNames = n > room ? n - room : 0;
  if (cutNames > 0) {
    STATUS = cutNames;
    n = room;
  }
  const int copied = std::min(width, 8);
  for (int k = 0; k < n; ++k) {
    PadInto(
        TEXTS.subspan(static_cast<std::size_t>(k) * static_cast<std::size_t>(width), static_cast<std::size_t>(width)),
        set[static_cast<std::size_t>(k)].substr(0, static_cast<std::size_t>(copied)));
  }
  N = n;
  if (cutNames > 0) {
    MSGPUT(" ");
    MSGUSE(1);
    MSGPUT("Message from subroutine KVFTXT. Text vector too");
    MSGADD(1, "small to take all fill-in values of");
    MSGADD(1, "stress component names.");
    MSGADI(1, cutNames);
    MSGADD(1, "values ignored.");
    MSGUSE(0);
  }
  s.charactersCut = width < 8 ? 8 - width : 0;
  if (s.charactersCut > 0) {
    MSGPUT(" ");
    MSGUSE(1);
    MSGPUT("Message from subroutine KVFTXT. Character");
    MSGADD(1, "length of text vector too small to take");
    MSGADD(1, "whole length of");
    MSGADD(1, "stress component names.");
    MSGADI(1, s.charactersCut);
    MSGADD(1, "characters ignored.");
    MSGUSE(0);
    if (STATUS == 0) STATUS = s.charactersCut;
  }
}

void KVLSPT(int& STATUS) {
  STATUS = 0;
  const int n = KvListEngine().stressPoints != nullptr ? KvListEngine().stressPoints() : 0;
  int xs = 0;
  if (n <= 0) {
    XSPUND("ElStrPnt", xs);
    return;
  }
  // The list holds the points 1 to 10; a larger count is cut and said.
  std::array<int32_t, kMaxStressPoints> points{};
  for (int k = 0; k < kMaxStressPoints; ++k) points[static_cast<std::size_t>(k)] = k + 1;
  const int m = std::min(n, kMaxStressPoints);
  int32_t nput = 0;
  XSPIVC("ElStrPnt", points, m, nput, xs);
  if (n > m) SayCut("KVLSPT", "stress points.", n - m);
}

}  // namespace korvel
