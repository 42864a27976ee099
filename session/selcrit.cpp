// Element selection criteria of SELECT ELEMENTS.
#include "session/selcrit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/geometry.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "frame/fields.h"
#include "frame/frameview.h"
#include "frame/lookup.h"
#include "frame/resrecord.h"
#include "frame/selection.h"
#include "qb/src/accessors.h"
#include "qb/src/gather.h"
#include "qb/src/jcon.h"
#include "qb/src/kept.h"
#include "qb/src/keylookup.h"
#include "qb/src/objset.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/element_type.h"
#include "resfile/records/eltypes.h"
#include "resfile/records/gres.h"
#include "resfile/records/generation.h"
#include "resfile/records/wordint.h"
#include "modeldir/records.h"
#include "platform/bigarray.h"
#include "session/element_rows.h"
#include "ui/xs.h"

namespace korvel {
namespace {

constexpr int kNameLength = 8;
constexpr int kMaxTypes = 200;
constexpr int kMaxNodes = 20;           // node addresses of one element
constexpr int kMaxElementWords = 1100;  // an element record of the results file
constexpr int kMaxNodeWords = 500;      // a node record
constexpr int kMaxConnected = 5000;     // elements listed at one node
constexpr int kMaxNames = 5;            // material or S-N curve names of one element
constexpr float kPlaneAngle = 0.05f;    // smallest usable sine between two edges

// The operation and the set an element that passes is added to or removed
// from.
struct Target {
  std::string_view operation;
  int set, dir, subdir, table;

  // Adds IAREC to the set or removes it; true when the operation is one
  // of the three that change the set.
  bool Apply(int iarec) const {
    const std::string_view op = PaddedTrim(operation);
    if (op == "Include" || op == "Only") {
      DMADDO(set, dir, subdir, table, iarec);
    } else if (op == "Exclude") {
      DMREMO(set, dir, subdir, table, iarec);
    } else {
      return false;
    }
    return true;
  }
};

// The elements a scan passes, given to the set in one call (DmIncludeMany,
// DmExcludeMany) when the scan ends or is about to report, in the order
// they passed: the set ends as the target's call for each would leave it.
// For scans that do nothing else with the set meanwhile.
class CollectedTarget {
 public:
  explicit CollectedTarget(const Target& t) : t_(t) {
    const std::string_view op = PaddedTrim(t.operation);
    include_ = op == "Include" || op == "Only";
    exclude_ = op == "Exclude";
  }
  ~CollectedTarget() { Flush(); }
  CollectedTarget(const CollectedTarget&) = delete;
  CollectedTarget& operator=(const CollectedTarget&) = delete;
  void Apply(int iarec) {
    if (include_ || exclude_) chosen_.push_back(iarec);
  }
  void Flush() {
    if (include_) DmIncludeMany(t_.set, t_.dir, t_.subdir, t_.table, chosen_);
    if (exclude_) DmExcludeMany(t_.set, t_.dir, t_.subdir, t_.table, chosen_);
    chosen_.clear();
  }

 private:
  const Target& t_;
  bool include_ = false, exclude_ = false;
  std::vector<int32_t> chosen_;
};

// A target whose added and removed elements are also shown on the member
// display, in the colours of the operation. When the display fails (it
// reports why), the rest of the scan is selected without being shown, and
// the selection ends with STATUS 1.
class ShownTarget {
 public:
  ShownTarget(const Target& t, int& STATUS) : t_(t), status_(STATUS) {}
  void Apply(int iarec) {
    if (!t_.Apply(iarec) || failed_) return;
    int shown = 0;
    YsShowMember(t_.operation, iarec, shown);
    if (shown != 0) {
      failed_ = true;
      if (status_ == 0) status_ = 1;
    }
  }

 private:
  const Target& t_;
  int& status_;
  bool failed_ = false;
};

Target MemberTarget(std::string_view operation, int set, int dir, int subdir) {
  return {operation, set, dir, subdir, YxResolve("MEM.NAM").tab};
}

// Calls F for every live element: a MEM record whose session index is not
// negative.
template <typename F>
void ForEachLiveElement(F&& f) {
  const YxField nam = YxResolve("MEM.NAM");
  const YxField key = YxResolve("MEM.KEY");
  if (!nam.ok) return;
  for (int iarec = JNOADR;;) {
    QBADAD(nam.tab, JALLNX, iarec);
    if (iarec == JNOADR) return;
    if (key.ok && YxGetInt(key, iarec, 0) < 0) continue;
    if (!f(iarec)) return;
  }
}

// The element types the program handles: entry t of "KORVEL ELEMENTS"
// equals t.
class HandledTypes {
 public:
  HandledTypes() {
    int n = 0, ierr = 0;
    settings::kKorvelElements.get(kMaxTypes, 1, n, marks_, ierr);
    if (ierr < 0) marks_.fill(0);
  }
  bool operator()(int type) const { return type >= 1 && type <= kMaxTypes && marks_[type - 1] == type; }

 private:
  std::array<int32_t, kMaxTypes> marks_{};
};

void Say(std::string_view line, int severity) {
  MSGPUT(line);
  MSGUSE(severity);
}

void SayName(std::string_view line, std::string_view name, std::string_view after, int severity) {
  MSGPUT(line);
  MSGADD(1, PaddedTrim(name.substr(std::min(name.find_first_not_of(' '), name.size()))));
  if (!after.empty()) MSGADD(1, after);
  MSGUSE(severity);
}

void SayStatus(std::string_view line, int status) {
  MSGPUT(line);
  MSGADD(1, std::to_string(status));
  MSGUSE(2);
}

// NAME right-adjusted in the 8 characters the model's names are stored in.
std::string RightAdjusted(std::string_view name) {
  const std::size_t first = std::min(name.find_first_not_of(' '), name.size());
  std::string trimmed(PaddedTrim(name.substr(first)));
  if (trimmed.size() >= kNameLength) return trimmed.substr(0, kNameLength);
  return std::string(kNameLength - trimmed.size(), ' ') + trimmed;
}

int FindByName(std::string_view field, std::string_view name) {
  const YxField f = YxResolve(field);
  if (!f.ok) return JNOADR;
  int pos = 0, iarec = JNOADR;
  QBKCH1(f.tab, f.fld, RightAdjusted(name), pos, iarec);
  return iarec;
}

bool Coordinates(int joint, std::array<float, 3>& xyz) {
  const YxField f = YxResolve("JNT.XYZ");
  if (!f.ok || joint == JNOADR) return false;
  int n = 3;
  QBFRA1(JGET, f.tab, joint, f.fld, xyz, 3, n);
  return n == 3;
}

// The names of text-array field FIELD of record IAREC (8 characters each).
std::vector<std::string> Names(std::string_view field, int iarec) {
  const YxField f = YxResolve(field);
  std::vector<std::string> out;
  if (!f.ok || iarec == JNOADR) return out;
  std::array<char, kMaxNames * kNameLength> texts{};
  texts.fill(' ');
  int nval = 0, nch = 0;
  QBFCA1(JGET, f.tab, iarec, f.fld, texts, kMaxNames, nval, nch, kNameLength);
  for (int i = 0; i < nval && i < kMaxNames; ++i) out.emplace_back(texts.data() + i * kNameLength, kNameLength);
  return out;
}

// A list of one name, or of three or more, holds NAME. Lists of two names
// are searched the same way: an element that carries two names is as much
// of that material as one that carries three.
bool Holds(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& n : names) {
    if (PaddedTrim(n) == PaddedTrim(name)) return true;
  }
  return false;
}

// A text dialog key: 0 read, or the failure answered (STATUS set).
bool ReadText(std::string_view key, std::span<char> text, std::string_view missing, std::string_view routine,
              int& STATUS) {
  int xs = 0;
  XSGTXT(key, text, xs);
  if (xs == 0 || xs == -4) return true;
  if (xs == 1) {
    Say(missing, 1);
    STATUS = 1;
  } else {
    SayStatus(std::string(routine) + " Error from Wendix  ISTAT:", xs);
    STATUS = xs;
  }
  return false;
}

// ---- by element type, material, S-N curve, thickness ----------------------

struct TypeName {
  std::string_view name;
  int type;
};
constexpr std::array<TypeName, 10> kTypeNames{{
    {"IHEX20", kSolidBrick20},
    {"LHEX21", kSolidBrick8},
    {"FQUS24", kThinShellQuad4},
    {"FTRS25", kThinShellTriangle3},
    {"SCTS26", kThickShellTriangle6},
    {"SCQS28", kThickShellQuad8},
    {"IPRI30", kSolidPrism15},
    {"ITET31", kSolidTetrahedron10},
    {"TPRI32", kSolidPrism6},
    {"TETR33", kSolidTetrahedron4},
}};

void ByType(ShownTarget& t, int& STATUS) {
  Chars<kNameLength> name;
  if (!ReadText("Typ", name.span(), "Element Type is not specified.", "KVMTYP", STATUS)) return;
  const HandledTypes handled;
  int type = 0;
  const std::string_view typed =
      PaddedTrim(name.view().substr(std::min(name.view().find_first_not_of(' '), name.view().size())));
  for (const TypeName& n : kTypeNames) {
    if (n.name == typed) type = n.type;
  }
  if (type == 0) {
    SayName("Element type", typed, "is not a Korvel element.", 1);
    STATUS = 1;
    return;
  }
  const YxField typ = YxResolve("MEM.TYP");
  ForEachLiveElement([&](int iarec) {
    const int t2 = YxGetInt(typ, iarec, 0);
    if (handled(t2) && t2 == type) t.Apply(iarec);
    return true;
  });
}

// Material ("Mat", MEM.MAT) or S-N curve ("Snc", the check positions' or
// the element's own names).
void ByName(std::string_view what, ShownTarget& t, int& STATUS) {
  const bool material = what == "Mat";
  Chars<kNameLength> typed;
  if (!ReadText(what, typed.span(), material ? "Material Name is not specified." : "SN curve is not specified.",
                "KVMTYP", STATUS)) {
    return;
  }
  const std::string name = material ? RightAdjusted(typed.view()) : std::string(typed.view());
  int dir = 0, iarec = JNOADR, found = 0;
  KVCADR(material ? "MAT" : "SNC", name, dir, iarec, found);
  if (found != 0) {
    SayName(material ? "Material" : "SN curve", name, "does not exist.", 1);
    STATUS = 1;
    // A hidden object is reported as missing, and its elements are still
    // selected.
    if (found == -2) return;
  }
  const YxField fck = YxResolve("MEM.FCK");
  ForEachLiveElement([&](int element) {
    std::vector<std::string> names;
    if (material) {
      names = Names("MEM.MAT", element);
    } else if (fck.ok) {
      const int positions = YxGetInt(fck, element, JNOADR);
      if (positions < 1) return true;
      names = Names("POS.SNC", positions);
    } else {
      names = Names("MEM.SNC", element);
    }
    if (Holds(names, name)) t.Apply(element);
    return true;
  });
}

void ByThickness(ShownTarget& t, int& STATUS) {
  float thickness = 0.0f;
  int xs = 0;
  XSGREA("Thc", thickness, xs);
  if (xs == 1) {
    Say("Element thickness is not specified.", 1);
    STATUS = 1;
    return;
  }
  if (xs != 0) {
    SayStatus("KVMTYP Error from Wendix  ISTAT:", xs);
    STATUS = xs;
    return;
  }
  const HandledTypes handled;
  std::int32_t count = 0, nref = 0, ierr = 0;
  std::array<std::int32_t, 3> used{};
  GNRC73("GELMNT1", count, used, nref, ierr);
  if (ierr != 0) return;
  std::vector<float> element(kMaxElementWords), ref(kMaxElementWords), geometry(kMaxNodeWords);
  const YxField key = YxResolve("MEM.KEY");
  for (int i = 1; i <= count; ++i) {
    int nw = 0;
    if (YxReadRecord("GELMNT1", i, element, nw) != 0) break;
    const int type = YxWordInt(element, nw, 4);
    int category = 0, e = 0;
    if (!handled(type)) continue;
    ELCATG(type, category, e);
    if (e != 0 || category != 2) continue;
    int nref2 = 0;
    if (!YxRecordDelivered(YxReadRecord("GELREF1", YxWordInt(element, nw, 3), ref, nref2))) continue;
    int ngeo = 0;
    if (!YxRecordDelivered(YxReadRecord("GELTH", YxWordInt(ref, nref2, 10), geometry, ngeo))) continue;
    if (ngeo < 3 || geometry[2] != thickness) continue;
    const int member = FindByName("MEM.NAM", std::to_string(YxWordInt(element, nw, 2)));
    if (member == JNOADR || (key.ok && YxGetInt(key, member, 0) < 0)) continue;
    t.Apply(member);
  }
}

// The node references of elements: every entry is written before it is read.
using References = std::vector<int32_t, platform::UnclearedArrayAllocator<int32_t>>;

// The element and node geometry of the input results file's selected
// superelement as the box selection reads it: each element's node
// references (GELMNT1) and each node's coordinates (GCOORD), read from the
// file the first time the element or node is asked for and kept in arrays
// indexed by the internal numbers while the record layer reports no change
// (no file opened, closed or written, no superelement selected), so that a
// selection after the first reads no record. A record that could not be
// used is not kept: it is read again, so each selection that reaches it
// fails on it with the same messages.
class BoxGeometry {
 public:
  struct Point {
    std::array<float, 3> xyz{};
  };

  // Forgets everything when the record layer has changed since the arrays
  // were filled; fills the element arrays, and with NODES the node arrays,
  // when not yet filled.
  void Check(bool nodes) {
    const std::uint64_t now = RecordLayerGeneration();
    if (now != generation_) {
      generation_ = now;
      elements_.clear();
      references_.clear();
      nodes_.clear();
      elementsFilled_ = nodesFilled_ = false;
    }
    if (!elementsFilled_) FillElements();
    if (nodes && !nodesFilled_) FillNodes();
  }

  // Words 4 (the type) and 3 (the internal number) of each element record
  // the run delivered whole, by reference value.
  std::span<const KvResultElement> Words() const { return elements_; }

  // The node references of element INTERNAL; false when its record is
  // missing or gives an unusable type or node count.
  bool Nodes(int internal, std::span<const int32_t>& nodes) {
    Element* e = Slot(elements_, internal, elementLimit_);
    const bool kept = e != nullptr;
    if (!kept) {
      freshElement_ = Element{};
      e = &freshElement_;
    }
    if (e->boxState == kUnread && !Read(internal, *e, kept ? references_ : fresh_)) return false;
    nodes = std::span<const int32_t>(kept ? references_ : fresh_).subspan(e->boxFirst, e->boxNodes);
    return true;
  }

  // Each kept node's place against BOUNDS, for KeptInside: every node is
  // tested once, not once for each element it belongs to.
  void Place(std::span<const float, 6> bounds) {
    places_.resize(nodes_.size());
    for (std::size_t r = 0; r < nodes_.size(); ++r) {
      const Node& n = nodes_[r];
      std::uint8_t place = kNotKept;
      if (n.state == kUsable) {
        place = kInside;
        for (std::size_t c = 0; c < 3; ++c) {
          const float x = n.point.xyz[c];
          if (!(bounds[2 * c] <= x && x <= bounds[2 * c + 1])) place = kOutside;
        }
      }
      places_[r] = place;
    }
  }

  // Whether element INTERNAL lies inside the bounds Place was given, from
  // the arrays alone: 1 inside, 0 outside, -1 when the element or a node
  // the test reaches is not kept as usable (the caller then takes the
  // reading path, which reaches the same nodes in the same order).
  int KeptInside(int internal) const {
    if (internal < 0 || static_cast<std::size_t>(internal) >= elements_.size()) return -1;
    const Element& e = elements_[static_cast<std::size_t>(internal)];
    if (e.boxState != kUsable) return -1;
    const int32_t* reference = references_.data() + e.boxFirst;
    const std::size_t held = places_.size();
    const std::uint8_t* places = places_.data();
    for (std::uint32_t k = 0; k < e.boxNodes; ++k) {
      const auto r = static_cast<std::size_t>(static_cast<std::uint32_t>(reference[k]));
      const std::uint8_t place = r < held ? places[r] : std::uint8_t{kNotKept};
      if (place != kInside) return place == kOutside ? 0 : -1;
    }
    return 1;
  }

  // The coordinates of node REFERENCE, nullptr when its record is missing
  // or short.
  const Point* Coordinates(int reference) {
    Node* n = Slot(nodes_, reference, nodeLimit_);
    if (n == nullptr) {
      freshNode_ = Node{};
      n = &freshNode_;
    }
    if (n->state == kUnread) {
      int nn = 0;
      if (!YxRecordDelivered(YxReadRecord("GCOORD", reference, node_, nn)) || nn < 5) return nullptr;
      n->state = kUsable;
      std::copy_n(node_.begin() + 2, 3, n->point.xyz.begin());
    }
    return &n->point;
  }

 private:
  // The arrays of the geometry, of a results file's elements and nodes.
  template <typename T>
  using Array = platform::BigVector<T>;
  enum State : std::uint8_t { kUnread, kUsable };
  enum NodePlace : std::uint8_t { kOutside, kInside, kNotKept };
  // An element's entry: the words the runs delivered, and its node
  // references when they are usable. A node count is below the record's
  // length, which fits the entry's count.
  using Element = KvResultElement;
  static_assert(kMaxElementWords <= 0xFFFF);
  struct Node {
    State state = kUnread;
    Point point;
  };
  // The arrays are indexed by internal number up to the count of records of
  // the type on the file; a record of a number past it is read each time.
  template <typename T>
  static T* Slot(Array<T>& v, int index, int limit) {
    if (index < 0 || index > limit) return nullptr;
    if (static_cast<std::size_t>(index) >= v.size()) {
      v.resize(std::min(std::max<std::size_t>(index + 1, 2 * v.size()), static_cast<std::size_t>(limit) + 1));
    }
    return &v[static_cast<std::size_t>(index)];
  }

  static int RecordCount(std::string_view type) {
    std::int32_t count = 0, nref = 0, ierr = 0;
    std::array<std::int32_t, 3> used{};
    GNRC73(type, count, used, nref, ierr);
    return ierr == 0 && count > 0 ? count : 0;
  }

  // The arrays filled with every element and node record, read in long
  // runs of the file in one pass each; the records such a run passes over
  // are left unread, for Nodes and Coordinates to read one by one (and
  // report). A type the runs cannot read is counted by GNRC73 and left to
  // those reads whole.
  void FillElements() {
    elementsFilled_ = true;
    referencesUsed_ = references_.size();
    if (!ReadRecordRuns("GELMNT1", kMaxElementWords, elementLimit_, [this](std::span<const RunRecord> run) {
          for (const RunRecord& r : run) {
            if (r.ref > elementLimit_) continue;
            if (elements_.empty()) {
              elements_.resize(static_cast<std::size_t>(elementLimit_) + 1);
              // Room for four nodes an element, as most shell models have.
              references_.resize(referencesUsed_ + 4 * static_cast<std::size_t>(elementLimit_));
            }
            const int nw = static_cast<int>(r.words.size());
            const int type = WordInt(r.words, nw, 4);
            Element& e = elements_[static_cast<std::size_t>(r.ref)];
            e.held = true;
            e.type = type;
            e.number = WordInt(r.words, nw, 3);
            KeepRun(e, r.words, nw, type);
          }
        })) {
      elementLimit_ = RecordCount("GELMNT1");
    }
    references_.resize(referencesUsed_);
  }

  // Keep for the run of FillElements: the references go to the end of
  // references_, grown by doubling and cut to referencesUsed_ once the run
  // is over, rather than resized for each element.
  void KeepRun(Element& e, std::span<const float> record, int nw, int type) {
    const int nnod = NodeCount(type);
    if (nnod < 1 || 5 + nnod > nw) return;
    const std::size_t at = referencesUsed_, n = static_cast<std::size_t>(nnod);
    if (at + n > references_.size()) references_.resize(std::max(2 * references_.size(), at + n));
    int32_t* out = references_.data() + at;
    // Words 6 to 5 + NNOD, all within the record (5 + NNOD <= NW).
    const float* in = record.data() + 5;
    if (record.size() >= 5 + n) {
      RoundRecordWords(in, n, out);
    } else {
      for (int k = 0; k < nnod; ++k) out[k] = WordInt(record, nw, 6 + k);
    }
    referencesUsed_ = at + n;
    e.boxFirst = static_cast<std::uint32_t>(at);
    e.boxNodes = static_cast<std::uint16_t>(nnod);
    e.boxState = kUsable;
  }
  void FillNodes() {
    nodesFilled_ = true;
    if (!ReadRecordRuns("GCOORD", kMaxNodeWords, nodeLimit_, [this](std::span<const RunRecord> run) {
          for (const RunRecord& r : run) {
            if (r.ref > nodeLimit_ || r.words.size() < 5) continue;
            if (nodes_.empty()) nodes_.resize(static_cast<std::size_t>(nodeLimit_) + 1);
            Node& n = nodes_[static_cast<std::size_t>(r.ref)];
            n.state = kUsable;
            std::copy_n(r.words.begin() + 2, 3, n.point.xyz.begin());
          }
        })) {
      nodeLimit_ = RecordCount("GCOORD");
    }
  }

  bool Read(int internal, Element& e, References& to) {
    int nw = 0;
    if (!YxRecordDelivered(YxReadRecord("GELMNT1", internal, element_, nw))) return false;
    if (&to == &fresh_) to.clear();
    return Keep(e, element_, nw, to);
  }

  // The node count of element type TYPE, 0 for a type of unknown count or
  // dimension; the type last asked for is remembered, as a model's
  // elements come in long runs of one type.
  int NodeCount(int type) {
    if (lastNodes_ >= 0 && lastType_ == type) return lastNodes_;
    int nnod = 0, dim = 0, e1 = 0, e2 = 0;
    ELNNOD(type, nnod, e1);
    ELDIMN(type, dim, e2);
    lastType_ = type;
    lastNodes_ = e1 != 0 || e2 != 0 ? 0 : nnod;
    return lastNodes_;
  }

  // YxWordInt without the library call: a float plus one half is exact in
  // double below 2^31, so truncating it rounds half away from zero.
  static int WordInt(std::span<const float> record, int nw, int w) {
    if (w < 1 || w > nw || static_cast<std::size_t>(w) > record.size()) return 0;
    return Rounded(record[static_cast<std::size_t>(w - 1)]);
  }
  static int Rounded(float v) { return static_cast<int>(RecordWordRounded(v)); }

  // The node references of the element record RECORD (NW words) kept in E
  // and TO; false when it gives an unusable type or node count.
  bool Keep(Element& e, std::span<const float> record, int nw, References& to) {
    const int nnod = NodeCount(WordInt(record, nw, 4));
    if (nnod < 1 || 5 + nnod > nw) return false;
    const std::size_t at = to.size(), n = static_cast<std::size_t>(nnod);
    e.boxFirst = static_cast<std::uint32_t>(at);
    e.boxNodes = static_cast<std::uint16_t>(nnod);
    to.resize(at + n);
    int32_t* out = to.data() + at;
    if (record.size() >= 5 + n) {
      // Words 6 to 5 + NNOD, all within the record (5 + NNOD <= NW).
      RoundRecordWords(record.data() + 5, n, out);
    } else {
      for (int k = 0; k < nnod; ++k) out[k] = WordInt(record, nw, 6 + k);
    }
    e.boxState = kUsable;
    return true;
  }

  std::uint64_t generation_ = ~std::uint64_t{0};
  bool elementsFilled_ = false, nodesFilled_ = false;
  int elementLimit_ = 0, nodeLimit_ = 0;
  int lastType_ = 0, lastNodes_ = -1;  // the element type NodeCount last gave, and its count
  Array<Element> elements_;
  References references_;           // the node references of the elements kept
  std::size_t referencesUsed_ = 0;  // of references_, while FillElements runs
  Array<Node> nodes_;
  Array<std::uint8_t> places_;  // of each node, by the last Place
  // An element or node that is not kept, and its references.
  Element freshElement_;
  Node freshNode_;
  References fresh_;
  std::vector<float> element_ = std::vector<float>(kMaxElementWords), node_ = std::vector<float>(kMaxNodeWords);
};

struct SelectionCriteriaState {
  BoxGeometry box;
  // The element records and their fields of the last scan, kept for their
  // storage.
  std::vector<int32_t> records;
  std::vector<QbFirstValue> values;
  std::vector<int32_t> chosen;  // of the elements the arrays decided
};

SelectionCriteriaState& CriteriaState() {
  return ModuleState<SelectionCriteriaState, Lifetime::Model, ResetLayer::Session>::Get();
}

BoxGeometry& CurrentBoxGeometry() {
  BoxGeometry& g = CriteriaState().box;
  g.Check(true);
  return g;
}

}  // namespace

std::span<const KvResultElement> KvResultElements() {
  BoxGeometry& g = CriteriaState().box;
  g.Check(false);
  return g.Words();
}

void KVSPLN(std::string_view OPERATION, int SET, int DIRECTORY, int SUBDIRECTORY, int& STATUS) {
  STATUS = 0;
  const Target target = MemberTarget(OPERATION, SET, DIRECTORY, SUBDIRECTORY);
  ShownTarget t(target, STATUS);
  const HandledTypes handled;
  std::array<std::array<float, 3>, 3> p{};
  for (int k = 0; k < 3; ++k) {
    Chars<kNameLength> name;
    int xs = 0;
    XSGTXT("Pnt" + std::to_string(k + 1), name.span(), xs);
    if (xs != 0 && xs != -4) {
      Say("Node name not specified.", 1);
      STATUS = 1;
      return;
    }
    if (!Coordinates(FindByName("JNT.NAM", name.view()), p[k])) {
      SayName("No node with this name:", name.view(), "", 1);
      STATUS = 1;
      return;
    }
  }
  float tol = 1.0f;
  int xs = 0;
  XSGREA("PntTol", tol, xs);
  if (xs == 1) {
    tol = 1.0f;
  } else if (xs != 0) {
    Say("Tolerance not specified.", 1);
    STATUS = 1;
    return;
  }
  bool ok = false;
  std::array<float, 4> plane{};
  PLANE3(p[0].data(), p[1].data(), p[2].data(), tol, kPlaneAngle, ok, plane.data());
  if (!ok) {
    Say("Nodes does Not define a Plane.", 1);
    STATUS = 1;
    return;
  }
  const YxField typ = YxResolve("MEM.TYP");
  const YxField jnt = YxResolve("MEM.JNT");
  ForEachLiveElement([&](int iarec) {
    const int type = YxGetInt(typ, iarec, 0);
    if (!handled(type) || !jnt.ok) return true;
    int nnod = 0, ierr = 0;
    ELNNOD(type, nnod, ierr);
    if (ierr != 0 || nnod < 1 || nnod > kMaxNodes) return true;
    std::array<int32_t, kMaxNodes> joints{};
    int n = kMaxNodes;
    QBFIA1(JGET, jnt.tab, iarec, jnt.fld, joints, kMaxNodes, n);
    bool inside = n >= nnod;
    for (int k = 0; inside && k < nnod; ++k) {
      std::array<float, 3> x{};
      inside = Coordinates(joints[k], x) &&
               std::fabs(plane[3] - (plane[0] * x[0] + plane[1] * x[1] + plane[2] * x[2])) <= tol;
    }
    if (inside) t.Apply(iarec);
    return true;
  });
}

void KVSVOL(std::string_view OPERATION, std::span<const float, 6> BOUNDS, int SET, int DIRECTORY, int SUBDIRECTORY) {
  const Target target = MemberTarget(OPERATION, SET, DIRECTORY, SUBDIRECTORY);
  CollectedTarget t(target);
  const YxField con = YxResolve("MEM.CON");
  BoxGeometry& g = CurrentBoxGeometry();
  g.Place(BOUNDS);
  auto fail = [&t](int internal) {
    t.Flush();
    MSGPUT("Error in KVSVOL");
    MSGPUT("Element $$$$$$$$");
    MSGINT(internal);
    MSGUSE(1);
    return false;
  };
  // Element INTERNAL inside the box: true to go on with the next one.
  auto test = [&](int iarec, int internal) {
    const int kept = g.KeptInside(internal);
    if (kept >= 0) {
      if (kept == 1) t.Apply(iarec);
      return true;
    }
    std::span<const int32_t> nodes;
    if (!g.Nodes(internal, nodes)) return fail(internal);
    bool inside = true;
    for (std::size_t k = 0; inside && k < nodes.size(); ++k) {
      const BoxGeometry::Point* x = g.Coordinates(nodes[k]);
      if (x == nullptr) return fail(internal);
      for (std::size_t c = 0; c < 3; ++c) {
        inside = inside && BOUNDS[2 * c] <= x->xyz[c] && x->xyz[c] <= BOUNDS[2 * c + 1];
      }
    }
    if (inside) t.Apply(iarec);
    return true;
  };
  const YxField nam = YxResolve("MEM.NAM");
  const YxField key = YxResolve("MEM.KEY");
  if (nam.ok && con.ok && con.tab == nam.tab && (!key.ok || key.tab == nam.tab)) {
    const std::array<int, 2> both{key.fld, con.fld};
    const std::span<const int> fields = key.ok ? std::span<const int>(both) : std::span<const int>(both).last(1);
    // The rows kept for the element dialogs' lists when they hold: the
    // reads they stand for (the fields of every record) counted.
    if (const KvElementRows* rows = KvKeptElementRows();
        rows != nullptr && rows->table == nam.tab && rows->connection.ok && rows->key.ok == key.ok) {
      QbKept::CountCalls(nam.tab, static_cast<int>(rows->records.size() * fields.size()));
      for (std::size_t r = 0; r < rows->records.size(); ++r) {
        if (key.ok && rows->keys[r] < 0) continue;
        if (rows->connectionLengths[r] < 1) continue;
        const int number = rows->connections[r];
        const int kept = g.KeptInside(number);
        if (kept == 1) t.Apply(rows->records[r]);
        if (kept < 0 && !test(rows->records[r], number)) return;
      }
      return;
    }
    // The session index and the internal number of every element in one
    // pass over the element records, each tested as its batch comes while
    // the arrays decide it; from the first element they do not decide, the
    // rest are kept and tested after the pass, in order (a test that reads
    // may end the selection, which then writes what it chose so far).
    std::vector<int32_t>& records = CriteriaState().records;
    std::vector<QbFirstValue>& values = CriteriaState().values;
    std::vector<int32_t>& chosen = CriteriaState().chosen;
    const std::size_t stride = fields.size();
    records.clear();
    values.clear();
    chosen.clear();
    std::size_t gathered = 0;
    bool undecided = false;
    std::array<QbWordsColumn, 2> columns{};
    for (std::size_t k = 0; k < stride; ++k) columns[k] = {fields[k], 1};
    // Read in place where the file holds the pages the page area does not
    // (counted as the accessors count them), else as the accessors read.
    if (QbGatherFirstWords(nam.tab, std::span<const QbWordsColumn>(columns.data(), stride),
                           [&](std::span<const int32_t> batch, const int32_t* lengths, const int32_t* words) {
                             gathered += batch.size();
                             for (std::size_t r = 0; r < batch.size(); ++r) {
                               const std::size_t at = r * stride;
                               if (!undecided) {
                                 if (key.ok && words[at] < 0) continue;
                                 if (lengths[at + stride - 1] < 1) continue;
                                 const int kept = g.KeptInside(words[at + stride - 1]);
                                 if (kept == 1) chosen.push_back(batch[r]);
                                 if (kept >= 0) continue;
                                 undecided = true;
                               }
                               records.push_back(batch[r]);
                               for (std::size_t k = 0; k < stride; ++k)
                                 values.push_back({lengths[at + k], words[at + k]});
                             }
                           })) {
      QbKept::CountCalls(nam.tab, static_cast<int>(gathered * stride));
      for (const int32_t iarec : chosen) t.Apply(iarec);
    } else {
      // The records visited before the pass gave up are read again.
      QbGatherFirstValues(nam.tab, fields, records, values);
    }
    const QbFirstValue* value = values.data();
    const int32_t* record = records.data();
    for (std::size_t r = 0; r < records.size(); ++r, value += stride) {
      if (key.ok && value[0].value < 0) continue;
      const QbFirstValue& number = value[stride - 1];
      if (number.length < 1) continue;
      // The element from the arrays when they hold it, otherwise read.
      const int kept = g.KeptInside(number.value);
      if (kept == 1) t.Apply(record[r]);
      if (kept < 0 && !test(record[r], number.value)) return;
    }
    return;
  }
  ForEachLiveElement([&](int iarec) {
    if (!con.ok) return false;
    std::array<int32_t, 20> numbers{};
    int n = 20;
    QBFIA1(JGET, con.tab, iarec, con.fld, numbers, 20, n);
    if (n < 1) return true;
    return test(iarec, numbers[0]);
  });
}

void YSMJNT(std::string_view OPERATION, int SET, int DIRECTORY, int SUBDIRECTORY, int& STATUS) {
  STATUS = 0;
  const Target target = MemberTarget(OPERATION, SET, DIRECTORY, SUBDIRECTORY);
  ShownTarget t(target, STATUS);
  Chars<kNameLength> name;
  int xs = 0;
  XSGTXT("JntCon", name.span(), xs);
  if (xs == 1) {
    name = Chars<kNameLength>("");
  } else if (xs != 0 && xs != -4) {
    SayStatus("YSMJNT Error from Wendix  STATUS:", xs);
    STATUS = xs;
    return;
  }
  int ierr = 0;
  YSJLST(RightAdjusted(name.view()), ierr);
  const YxField mem = YxResolve("JNT.MEM");
  const YxField key = YxResolve("MEM.KEY");
  bool any = false;
  if (ierr >= 0) {
    std::vector<int32_t> connected(kMaxConnected);
    for (int joint = 0;;) {
      YSJKEY(joint);
      if (joint == JNOADR) break;
      any = true;
      if (!mem.ok) continue;
      int n = kMaxConnected;
      QBFIA1(JGET, mem.tab, joint, mem.fld, connected, kMaxConnected, n);
      for (int k = 0; k < n; ++k) {
        const int element = connected[static_cast<std::size_t>(k)];
        if (element == JNOADR || (key.ok && YxGetInt(key, element, 0) < 0)) continue;
        t.Apply(element);
      }
    }
  }
  YSJREL();
  if (!any) STATUS = 1;
}

void KVMTYP(std::string_view WHAT, std::string_view OPERATION, int SET, int DIRECTORY, int SUBDIRECTORY, int& STATUS) {
  STATUS = 0;
  const Target target = MemberTarget(OPERATION, SET, DIRECTORY, SUBDIRECTORY);
  ShownTarget t(target, STATUS);
  const std::string_view what = PaddedTrim(WHAT);
  if (what == "Typ") {
    ByType(t, STATUS);
  } else if (what == "Mat" || what == "Snc") {
    ByName(what, t, STATUS);
  } else if (what == "Thc") {
    ByThickness(t, STATUS);
  }
}

std::string_view KvElementTypeName(int type) {
  for (const TypeName& n : kTypeNames) {
    if (n.type == type) return n.name;
  }
  return {};
}

// ---- frame selections of members --------------------------------------------

namespace {

constexpr int kMaxSections = 150;  // section names of one member

YsMemberShow& MemberShow() {
  static YsMemberShow show = nullptr;
  return show;
}

// Treats member IAREC, which passed the criterion: the operation, then the
// display, whatever the operation.
void Treat(const Target& t, int iarec, int& ISTAT) {
  t.Apply(iarec);
  YsShowMember(t.operation, iarec, ISTAT);
}

// The two joints of member IAREC; false for a member whose joint list is
// not exactly two joints (shells, solids) or names no joint. The list's
// unused places hold no address: it ends at its last address.
bool TwoJoints(const YxField& jnt, int iarec, std::array<int32_t, 2>& joints) {
  if (!jnt.ok) return false;
  std::array<int32_t, kMaxNodes> list{};
  int n = kMaxNodes;
  QBFIA1(JGET, jnt.tab, iarec, jnt.fld, list, kMaxNodes, n);
  n = std::clamp(n, 0, kMaxNodes);
  while (n > 0 && list[static_cast<std::size_t>(n - 1)] == JNOADR) --n;
  if (n != 2 || list[0] == JNOADR || list[1] == JNOADR) return false;
  joints = {list[0], list[1]};
  return true;
}

// The joint named under dialog key KEY and its position; false, with the
// message and ISTAT 1, when the name is missing or names no joint.
bool NamedJoint(std::string_view key, std::array<float, 3>& xyz, int& ISTAT) {
  Chars<kNameLength> name;
  int xs = 0;
  XSGTXT(key, name.span(), xs);
  if (xs != 0 && xs != -4) {
    Say("Joint name not specified.", 1);
    ISTAT = 1;
    return false;
  }
  const int joint = FindByName("JNT.NAM", name.view());
  if (joint == JNOADR || !Coordinates(joint, xyz)) {
    SayName("No Joint with this name:", name.view(), "", 1);
    ISTAT = 1;
    return false;
  }
  return true;
}

}  // namespace

void SetYsMemberShow(YsMemberShow show) { MemberShow() = show; }

void YsShowMember(std::string_view MODE, int IAREC, int& ISTAT) {
  // The mode is compared as the selection compares it, without its
  // trailing blanks.
  if (MemberShow() != nullptr) MemberShow()(PaddedTrim(MODE), IAREC, ISTAT);
}

void YSMSEC(std::string_view MODE, int ISET, int IDIR, int IDIR2, int& ISTAT) {
  Chars<kNameLength> raw;
  int xs = 0;
  XSGTXT("Sec", raw.span(), xs);
  if (xs > 0) {
    Say("Section Name is not specified.", 1);
    ISTAT = 1;
    return;
  }
  if (xs < 0 && xs != -4) {
    SayStatus("YSMSEC Error from Wendix  ISTAT:", xs);
    ISTAT = xs;
    return;
  }
  const std::string name = RightAdjusted(raw.view());
  int dirid = 0, iarec = JNOADR, flag = 0;
  YGCADR("SEC", name, dirid, iarec, flag);
  if (flag == -2) {
    SayName("Section", name, "does not exist.", 1);
    ISTAT = 1;
    return;
  }
  if (flag == -1) {
    SayName("Section", name, "has been deleted.", 1);
    ISTAT = 1;
    return;
  }
  if (flag > 0) ISTAT = 0;
  const Target t = MemberTarget(MODE, ISET, IDIR, IDIR2);
  const YxField sec = YxResolve("MEM.SEC");
  if (!sec.ok) return;
  std::vector<char> texts(static_cast<std::size_t>(kMaxSections * kNameLength), ' ');
  ForEachLiveElement([&](int member) {
    std::fill(texts.begin(), texts.end(), ' ');
    int nval = 0, nch = 0;
    QBFCA1(JGET, sec.tab, member, sec.fld, texts, kMaxSections, nval, nch, kNameLength);
    nval = std::clamp(nval, 0, kMaxSections);
    // A member with two section names is compared with none of them.
    bool passes = false;
    if (nval == 1 || nval >= 3) {
      for (int k = 0; k < nval && !passes; ++k) {
        passes = std::string_view(texts.data() + static_cast<std::ptrdiff_t>(k) * kNameLength, kNameLength) == name;
      }
    }
    if (passes) Treat(t, member, ISTAT);
    return true;
  });
}

void YSMJTL(std::string_view MODE, int ISET, int IDIR, int IDIR2, int& ISTAT) {
  std::array<float, 3> a{}, b{};
  if (!NamedJoint("Start", a, ISTAT) || !NamedJoint("End", b, ISTAT)) return;
  float tol = 1.0f;
  int xs = 0;
  XSGREA("Tolerance", tol, xs);
  // An empty tolerance is the default one; the selection goes on.
  if (xs == 1) tol = 1.0f;
  const std::array<float, 3> d{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const float dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  const float length = std::sqrt(dd);
  // The tolerance beyond the ends is a fraction of the line's length: a
  // line of no length, or no tolerance, would divide by zero.
  if (!(length > 0.0f)) {
    Say("Start and End joints are at the same place: no line.", 1);
    ISTAT = 1;
    return;
  }
  if (!(tol > 0.0f)) {
    Say("Tolerance must be greater than zero.", 1);
    ISTAT = 1;
    return;
  }
  const float rt = tol / length;
  auto near = [&](int joint) {
    std::array<float, 3> p{};
    if (!Coordinates(joint, p)) return false;
    const float t = (d[0] * (p[0] - a[0]) + d[1] * (p[1] - a[1]) + d[2] * (p[2] - a[2])) / dd;
    const float fx = a[0] + t * d[0] - p[0], fy = a[1] + t * d[1] - p[1], fz = a[2] + t * d[2] - p[2];
    const float dist = std::sqrt(fx * fx + fy * fy + fz * fz);
    return !(dist > tol || t < -rt || t > 1.0f + rt);
  };
  const Target t = MemberTarget(MODE, ISET, IDIR, IDIR2);
  const YxField jnt = YxResolve("MEM.JNT");
  ForEachLiveElement([&](int member) {
    std::array<int32_t, 2> joints{};
    if (TwoJoints(jnt, member, joints) && near(joints[0]) && near(joints[1])) Treat(t, member, ISTAT);
    return true;
  });
}

namespace {

// Window coordinates of joint JOINT under the transformation T.
bool Transformed(int joint, std::span<const float, 16> T, std::array<float, 2>& q) {
  std::array<float, 3> p{};
  if (!Coordinates(joint, p)) return false;
  for (std::size_t i = 0; i < 2; ++i) q[i] = T[i] * p[0] + T[i + 4] * p[1] + T[i + 8] * p[2] + T[i + 12];
  return true;
}

bool NoDisplay(int& ISTAT) {
  Say("Graphic display must be established.", 1);
  ISTAT = 1;
  return true;
}

// Whether the view gives the window and the matrix of a shown display.
bool Shown(const YsFrameView& view) {
  return view.window != nullptr && view.matrix != nullptr && (view.shown == nullptr || view.shown());
}

}  // namespace

bool YsDisplayReady(std::string_view OPTION) {
  const YsFrameView& view = YsFrameViewNow();
  bool ready = Shown(view);
  if (OPTION == "Graphic Pick")
    ready = ready && view.pick != nullptr && view.established != nullptr && view.established();
  int status = 0;
  if (!ready) NoDisplay(status);
  return ready;
}

void YSMCON(std::string_view MODE, int ISET, int IDIR, int IDIR2, int& ISTAT) {
  const YsFrameView& view = YsFrameViewNow();
  if (!Shown(view)) {
    NoDisplay(ISTAT);
    return;
  }
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  view.window(0.0f, 0.0f, x0, y0);
  view.window(1.0f, 1.0f, x1, y1);
  std::array<float, 16> T{};
  view.matrix(T);
  // The window's edges count as inside.
  auto inside = [&](int joint) {
    std::array<float, 2> q{};
    return Transformed(joint, T, q) && !(q[0] > x1 || q[1] > y1 || q[0] < x0 || q[1] < y0);
  };
  const Target t = MemberTarget(MODE, ISET, IDIR, IDIR2);
  const YxField jnt = YxResolve("MEM.JNT");
  ForEachLiveElement([&](int member) {
    std::array<int32_t, 2> joints{};
    if (TwoJoints(jnt, member, joints) && inside(joints[0]) && inside(joints[1])) Treat(t, member, ISTAT);
    return true;
  });
}

void YSMPCK(std::string_view MODE, int ISET, int IDIR, int IDIR2, int& ISTAT) {
  constexpr float kRelative = 0.01f;
  // The pick's upper edge lies this much below the display's top.
  constexpr float kTopCorrection = 1.029270052909851f;
  const YsFrameView& view = YsFrameViewNow();
  if (view.established == nullptr || !view.established() || !Shown(view) || view.pick == nullptr) {
    NoDisplay(ISTAT);
    return;
  }
  float tol = 1.0f;
  int xs = 0;
  XSGREA("PckTol", tol, xs);
  if (xs == 1) {
    ISTAT = 0;
    tol = 0.005f;
  }
  const Target t = MemberTarget(MODE, ISET, IDIR, IDIR2);
  const YxField jnt = YxResolve("MEM.JNT");
  const YxField nam = YxResolve("MEM.NAM");
  float xp = 0, yp = 0;
  for (;;) {
    MSGPUT("Mark a point within graphic display.");
    MSGPUT("Double click when completed.");
    MSGUSE(0);
    float x = 0, y = 0;
    if (!view.pick(x, y)) return;
    // Two picks at one place act as the closing double click.
    if (std::fabs(xp - x) < tol && std::fabs(yp - y) < tol) return;
    xp = x;
    yp = y;
    const float yc = y * kTopCorrection;
    if (yc > 1.0f) return;
    std::array<float, 2> w{};
    view.window(x, yc, w[0], w[1]);
    std::array<float, 16> T{};
    view.matrix(T);
    bool found = false;
    ForEachLiveElement([&](int member) {
      std::array<int32_t, 2> joints{};
      std::array<float, 2> a{}, b{};
      if (!TwoJoints(jnt, member, joints) || !Transformed(joints[0], T, a) || !Transformed(joints[1], T, b)) {
        return true;
      }
      const float dx = b[0] - a[0], dy = b[1] - a[1], dd = dx * dx + dy * dy;
      const float u = dd > 0.0f ? (dx * (w[0] - a[0]) + dy * (w[1] - a[1])) / dd : 0.0f;
      const float fx = a[0] + u * dx - w[0], fy = a[1] + u * dy - w[1];
      if (std::sqrt(fx * fx + fy * fy) > tol || u < -kRelative || u > 1.0f + kRelative) return true;
      Treat(t, member, ISTAT);
      Chars<kNameLength> name;
      int n = kNameLength;
      if (nam.ok) QBFC1(JGET, nam.tab, member, nam.fld, name.span(), n);
      SayName("Member", name.view(), " selected.", 0);
      found = true;
      return false;
    });
    if (!found) Say("No Members located.", 1);
  }
}

}  // namespace korvel
