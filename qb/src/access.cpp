// The record-field access engine: checks of one accessor call by the check
// level, location of the record and its fields in the page area, and the
// transfer of each field by its class, including the key rule that keeps a
// key's sorted index in step with a changed key value.
#include "qb/src/access.h"

#include "foundation/state/module_state.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "qb/src/checks.h"
#include "qb/src/keyindex.h"
#include "qb/src/pagearea.h"
#include "qb/src/qbint.h"
#include "qb/src/records_internal.h"

namespace korvel {
namespace {

using qb::Dir;
using qb::Fld;
using qb::Rca;
using qb::Report;
using qb::W;

constexpr const char* kName = "QBXXXX";
constexpr int kKeyWords = 20;  // key working copy: 80 characters, 20 elements

struct EngineState {
  std::array<int32_t, kKeyWords> key{};  // key working copy
};
EngineState& State() { return ModuleState<EngineState, Lifetime::Program, ResetLayer::Database>::Get(); }

// 8-byte unit u covers page-area words 2u - 1 and 2u.
double GetUnit(int64_t u) {
  const int32_t w[2] = {W(2 * u - 1), W(2 * u)};
  double v = 0;
  std::memcpy(&v, w, sizeof v);
  return v;
}
void PutUnit(int64_t u, double v) {
  int32_t w[2];
  std::memcpy(w, &v, sizeof v);
  W(2 * u - 1) = w[0];
  W(2 * u) = w[1];
}
float GetReal(int64_t i) { return std::bit_cast<float>(W(i)); }
void PutReal(int64_t i, float v) { W(i) = std::bit_cast<int32_t>(v); }

int32_t Nearest(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) return 0;
  return static_cast<int32_t>(std::lround(v));
}

bool IsVariable(int kind) {
  return kind == JIARV || kind == JAARV || kind == JRARV || kind == JDARV || kind == JCVAV || kind == JCAVF;
}
bool IsArrayKey(int kind) { return kind == JIAKY || kind == JIAK2 || kind == JAAKY || kind == JAAK2; }

// One field of the current call, located in the record.
struct Place {
  int idtab;
  int iarec;
  int idfld;
  int kind;
  int64_t r;      // page-area word of the record's first word
  int64_t start;  // word of the field's start (8-byte unit for D kinds)
};

bool DoubleKind(int kind) { return kind == JDVAR || kind == JDARF || kind == JDARV; }

// The field's start from its offset IOFLD in the record.
int64_t StartAt(int64_t r, int64_t iofld, int kind) { return DoubleKind(kind) ? (r - 1) / 2 + iofld + 1 : r + iofld; }
int64_t FieldStart(int64_t r, int idfld, int kind) { return StartAt(r, Fld(idfld, qb::kFdIOFLD), kind); }
// Word k of the field definition whose word 1 is W(def).
int32_t FieldWord(int64_t def, qb::FieldWord k) { return W(def + (k - 1)); }

// Variable-field header entries (capacity, current length, place of the
// first element) in the field's own unit and number type.
int32_t HeaderEntry(const Place& p, int e) {
  if (p.kind == JRARV) return Nearest(GetReal(p.start + e));
  if (p.kind == JDARV) return Nearest(GetUnit(p.start + e));
  return W(p.start + e);
}
void SetLength(const Place& p, int32_t n) {
  if (p.kind == JRARV) {
    PutReal(p.start + 1, static_cast<float>(n));
  } else if (p.kind == JDARV) {
    PutUnit(p.start + 1, static_cast<double>(n));
  } else {
    W(p.start + 1) = n;
  }
}
// First element (text word) of the field.
int64_t DataStart(const Place& p) { return IsVariable(p.kind) ? p.start + HeaderEntry(p, 2) : p.start; }
// The field's length on a read.
int32_t ReadLength(const Place& p) {
  if (IsVariable(p.kind)) {
    const int32_t cur = HeaderEntry(p, 1);
    return cur < 0 ? HeaderEntry(p, 0) : cur;
  }
  const int cls = FieldClassOf(p.kind);
  if (cls == kClassC) return Fld(p.idfld, qb::kFdLSFLD);
  return Fld(p.idfld, qb::kFdLAFLD);
}

void LengthError(QbStatus ierr, int32_t value, int32_t low, int32_t high, const Place& p) {
  Report(ierr, kName, {value, low, high, p.idtab, p.idfld});
}

// The key rule: the record's entry in the key's sorted index moves before
// the K new words are stored. The page may change frames meanwhile, so the
// field is located again afterwards.
void StoreKey(Place& p, const int32_t* words, int k) {
  const int iktab = Fld(p.idfld, qb::kFdIKTAB);
  const bool sorted = iktab >= 1 && Rca(iktab, qb::kStISKEY) > 0;
  if (sorted) {
    bool same = true;
    for (int n = 0; n < k && same; ++n) same = W(p.start + n) == words[n];
    if (same) return;
    int status = 0;
    QBIKYX(p.idtab, p.iarec, p.start, p.idfld, k, words, false, status);
    p.r = qb::Locate(p.iarec);
    p.start = FieldStart(p.r, p.idfld, p.kind);
    QBPAGE(JPDT, p.iarec);
  }
  for (int n = 0; n < k; ++n) W(p.start + n) = words[n];
}

// Four characters from text[first] as a stored word: the first in the
// most significant byte, 7-bit, blanks past `length`.
uint32_t TextWord(const char* text, int first, int length) {
  if (first + 4 <= length) {
    uint32_t v = 0;
    std::memcpy(&v, text + first, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    return v & 0x7F7F7F7Fu;
  }
  uint32_t word = 0;
  for (int b = 0; b < 4; ++b) {
    const unsigned char c = first + b < length ? static_cast<unsigned char>(text[first + b]) : ' ';
    word = (word << 8) | (c & 0x7Fu);
  }
  return word;
}

void PackWords(int64_t at, const char* text, int nchar) {
  const int nw = nchar <= 0 ? 1 : qb::TextWords(nchar);
  if (qb::InArea(at) && qb::InArea(at + nw - 1)) {
    // Straight into the area, as PackText packs them.
    int32_t* out = &W(at);
    const int length = std::max(nchar, 0);
    // Two whole words of characters a step, then the rest word by word.
    int k = 0;
    if constexpr (std::endian::native == std::endian::little) {
      for (; k + 2 <= nw && 4 * k + 8 <= length; k += 2) {
        uint64_t v = 0;
        std::memcpy(&v, text + 4 * k, sizeof v);
        v = __builtin_bswap64(v) & 0x7F7F7F7F7F7F7F7Fu;
        // The swap leaves the second word in the low half.
        const auto pair = static_cast<uint64_t>(v >> 32 | v << 32);
        std::memcpy(out + k, &pair, sizeof pair);
      }
    }
    for (; k < nw; ++k) out[k] = static_cast<int32_t>(TextWord(text, 4 * k, length));
    return;
  }
  std::array<int32_t, 256> buffer;  // filled by PackText before use
  for (int done = 0; done < nw; done += 256) {
    const int n = std::min(256, nw - done);
    const int from = done * 4;
    const int len = std::clamp(nchar - from, 0, n * 4);
    qb::PackText(std::span<int32_t>(buffer.data(), static_cast<size_t>(n)),
                 std::string_view(text + from, static_cast<size_t>(len)));
    for (int k = 0; k < n; ++k) W(at + done + k) = buffer[static_cast<size_t>(k)];
  }
}

void UnpackWords(int64_t at, int nwords, char* text, int length) {
  std::fill(text, text + length, ' ');
  const int n = std::min(nwords, (length + 3) / 4);
  if (n <= 0) return;
  qb::UnpackText(std::span<char>(text, static_cast<size_t>(length)), qb::Words(at, n));
}

template <typename T>
T GetElement(int64_t at);
template <>
int32_t GetElement<int32_t>(int64_t at) {
  return W(at);
}
template <>
float GetElement<float>(int64_t at) {
  return GetReal(at);
}
template <>
double GetElement<double>(int64_t at) {
  return GetUnit(at);
}
void PutElement(int64_t at, int32_t v) { W(at) = v; }
void PutElement(int64_t at, float v) { PutReal(at, v); }
void PutElement(int64_t at, double v) { PutUnit(at, v); }

template <typename T>
void MoveArray(bool put, int level, Place& p, const ValueSlots::Array<T>& a) {
  if (put) {
    const int32_t nval = *a.nval;
    if (level >= 3) {
      const bool var = IsVariable(p.kind);
      const int32_t high = var ? HeaderEntry(p, 0) : Fld(p.idfld, qb::kFdLAFLD);
      const int32_t low = var ? 0 : 1;
      if (nval < low || nval > high) LengthError(QbStatus::kArrayLengthOutOfRange, nval, low, high, p);
    }
    if (IsVariable(p.kind)) SetLength(p, nval);
    if constexpr (std::is_same_v<T, int32_t>) {
      if (IsArrayKey(p.kind)) {
        const int k = std::clamp<int>(Fld(p.idfld, qb::kFdLAFLD), 1, kKeyWords);
        auto& key = State().key;
        std::copy(a.data, a.data + k, key.begin());
        StoreKey(p, key.data(), k);
        return;
      }
    }
    const int m = std::min(a.ndim, nval);
    const int64_t first = DataStart(p);
    if constexpr (sizeof(T) == 4) {
      // Whole words: one copy when the field lies in the area.
      if (m > 0 && qb::InArea(first) && qb::InArea(first + m - 1)) {
        std::memcpy(&W(first), a.data, sizeof(T) * static_cast<size_t>(m));
        return;
      }
    }
    for (int n = 0; n < m; ++n) PutElement(first + n, a.data[n]);
    return;
  }
  const int32_t l = ReadLength(p);
  const int m = std::min(a.ndim, l);
  const int64_t first = DataStart(p);
  if constexpr (sizeof(T) == 4) {
    if (m > 0 && qb::InArea(first) && qb::InArea(first + m - 1)) {
      std::memcpy(a.data, &W(first), sizeof(T) * static_cast<size_t>(m));
      *a.nval = l;
      return;
    }
  }
  for (int n = 0; n < m; ++n) a.data[n] = GetElement<T>(first + n);
  *a.nval = l;
}

void MoveText(bool put, int level, Place& p, const ValueSlots::Text& t) {
  const int32_t lsfld = Fld(p.idfld, qb::kFdLSFLD);
  if (put) {
    const int32_t nchar = *t.nchar;
    if (level >= 3) {
      const bool var = p.kind == JCVAV;
      const int32_t high = var ? HeaderEntry(p, 0) : lsfld;
      const int32_t low = var ? 0 : 1;
      if (nchar < low || nchar > high) LengthError(QbStatus::kTextLengthOutOfRange, nchar, low, high, p);
    }
    if (p.kind == JCVAV) SetLength(p, nchar);
    if (p.kind == JCKEY) {
      char buffer[80];
      std::fill(buffer, buffer + 80, ' ');
      std::copy(t.data, t.data + std::min(t.length, 80), buffer);
      const int n = std::clamp(nchar, 0, 80);
      const int k = std::clamp(qb::TextWords(lsfld), 1, kKeyWords);
      auto& key = State().key;
      qb::PackText(std::span<int32_t>(key.data(), static_cast<size_t>(k)),
                   std::string_view(buffer, static_cast<size_t>(std::min(n, k * 4))));
      StoreKey(p, key.data(), k);
      return;
    }
    PackWords(DataStart(p), t.data, std::min(nchar, t.length));
    return;
  }
  const int32_t l = ReadLength(p);
  UnpackWords(DataStart(p), l <= 0 ? 1 : qb::TextWords(l), t.data, t.length);
  *t.nchar = l;
}

void MoveTextArray(bool put, int level, Place& p, const ValueSlots::TextArray& t) {
  const int32_t lsfld = Fld(p.idfld, qb::kFdLSFLD);
  const int e = qb::TextWords(lsfld);
  if (put) {
    const int32_t nchar = *t.nchar;
    const int32_t nval = *t.nval;
    const bool var = p.kind == JCAVF;
    if (level >= 3) {
      if (nchar < 1 || nchar > lsfld) LengthError(QbStatus::kTextLengthOutOfRange, nchar, 1, lsfld, p);
      const int32_t high = var ? HeaderEntry(p, 0) : Fld(p.idfld, qb::kFdLAFLD);
      const int32_t low = var ? 0 : 1;
      if (nval < low || nval > high) LengthError(QbStatus::kArrayLengthOutOfRange, nval, low, high, p);
    }
    if (var) SetLength(p, nval);
    const int m = std::min(t.ndim, nval);
    const int64_t first = DataStart(p);
    for (int n = 0; n < m; ++n) {
      PackWords(first + int64_t{n} * e, t.data + static_cast<ptrdiff_t>(n) * t.length, std::min(nchar, t.length));
    }
    return;
  }
  const int32_t l = ReadLength(p);
  const int m = std::min(t.ndim, l);
  const int64_t first = DataStart(p);
  for (int n = 0; n < m; ++n) {
    UnpackWords(first + int64_t{n} * e, e, t.data + static_cast<ptrdiff_t>(n) * t.length, t.length);
  }
  *t.nchar = lsfld;
  *t.nval = l;
}

// The fields, classes and slots of every entry, worked out once: the engine
// looks them up for each call.
struct EntryShape {
  int count = 0;
  std::array<int, kMaxAccessorFields> cls{};
  std::array<int, kMaxAccessorFields> slot{};  // from 0
};
constexpr std::array<EntryShape, kAccessorEntries + 1> kShapes = [] {
  std::array<EntryShape, kAccessorEntries + 1> shapes{};
  for (int e = 1; e <= kAccessorEntries; ++e) {
    EntryShape& s = shapes[static_cast<size_t>(e)];
    s.count = EntryFieldCount(e);
    for (int i = 1; i <= s.count; ++i) {
      s.cls[static_cast<size_t>(i - 1)] = PositionClass(e, i);
      s.slot[static_cast<size_t>(i - 1)] = PositionSlot(e, i) - 1;
    }
  }
  return shapes;
}();
const EntryShape& ShapeOf(int entry) {
  return kShapes[entry >= 1 && entry <= kAccessorEntries ? static_cast<size_t>(entry) : 0];
}

// The first page-area word of the frame that holds the page of record
// address IAREC when that page is resident, else kUndefined (nothing is
// brought in).
int64_t ResidentFrame(int iarec) {
  const int d = qb::CurrentSlot();
  if (iarec < 1 || d < 1) return qb::kUndefined;
  const int64_t page = iarec / 8 / qb::kPage;
  if (page >= qb::PagesOfSlot(d)) return qb::kUndefined;
  const int32_t mapped = W(W(qb::kOFCMA) + page);
  return mapped >= 1 ? mapped : qb::kUndefined;
}
// The page-area index of the word at record address IAREC in the frame
// whose first word is `mapped`.
int64_t WordInFrame(int64_t mapped, int iarec) { return mapped + int64_t{iarec} / 8 % qb::kPage; }

// True when QBICTB(1, IDTAB) passes: a defined table of the current
// directory.
bool TableDefined(int idtab) {
  return qb::HaveDirectory() && idtab >= 1 && idtab <= Dir(qb::kDcMXTAB) && qb::Tab(idtab, qb::kTbICODE) != 0;
}

// QBPAGE(JPT or JPDT) for a page resident in the frame whose first word is
// `mapped`: the frame's use stamp and, for a change, its changed mark.
void TouchFrame(bool put, int64_t mapped, int iarec) {
  const int64_t f = (mapped - 1) / qb::kPage;
  if (put) {
    qb::CdPag(f) = -1;
    qb::NoteWrite(iarec);
  }
  int32_t& clock = W(qb::kTIMEC);
  clock = clock >= qb::kMaxInt ? 1 : clock + 1;
  qb::TmPag(f) = clock;
}
// The same for any record address: a page that is not resident goes to
// QBPAGE itself.
void TouchPage(bool put, int iarec) {
  const int d = qb::CurrentSlot();
  const int64_t page = (iarec < 0 ? -int64_t{iarec} : iarec) / 8 / qb::kPage;
  const int64_t mapped = d >= 1 && page < qb::PagesOfSlot(d) ? W(W(qb::kOFCMA) + page) : qb::kUndefined;
  if (mapped < 1) {
    QBPAGE(put ? JPDT : JPT, iarec);
    return;
  }
  TouchFrame(put, mapped, iarec);
}

}  // namespace

void QBXXXX(int ENTRY, int JXXX, int IDTAB, int IAREC, const std::array<int, 6>& FIELDS, const ValueSlots& SLOTS) {
  int level = qb::Initialised() ? W(qb::kICHCK) : 0;
  if (level < 1 || level > 5) {
    Report(QbStatus::kUnexpectedBranch, kName, {});
    level = 5;
  }
  const EntryShape& shape = ShapeOf(ENTRY);
  const int n = shape.count;
  bool tableDefined = false;  // the level-5 table check passed
  if (level == 5) {
    const bool listed = JXXX == JPUT || JXXX == JGET;
    const bool insertion = (JXXX == JINS || JXXX == JREM) && (ENTRY == 10 || ENTRY == 20 || ENTRY == 40);
    if (!listed && !insertion) Report(QbStatus::kBadEntryValue, kName, {ENTRY, JXXX});
    // The table check reports only on failure: its passing case is
    // tested here, the check itself run for the report.
    tableDefined = TableDefined(IDTAB);
    if (!tableDefined) {
      int ierr = 0;
      QBICTB(1, IDTAB, ierr);
    }
    int mxfld = 0;
    bool haveMxfld = false;  // read at the first field named, once
    for (int i = 1; i <= n; ++i) {
      const int idfld = FIELDS[static_cast<size_t>(i - 1)];
      if (idfld == JNONE) continue;
      if (!haveMxfld) {
        mxfld = Dir(qb::kDcMXFLD);
        haveMxfld = true;
      }
      if (idfld < 1 || idfld > mxfld) Report(QbStatus::kFieldOutOfRange, kName, {idfld, mxfld});
      const int64_t def = qb::FieldIndex(idfld, 1);
      const int kind = FieldWord(def, qb::kFdKDFLD);
      if (kind < 101 || kind > 127) Report(QbStatus::kFieldBeforeTable, kName, {});
      if (FieldClassOf(kind) != shape.cls[static_cast<size_t>(i - 1)])
        Report(QbStatus::kWrongArgumentKind, kName, {ENTRY, idfld});
      if (FieldWord(def, qb::kFdIDTBF) != IDTAB) Report(QbStatus::kFieldNotInTable, kName, {idfld, IDTAB});
    }
  }
  // A defined table of the current directory is one of its tables.
  if (level >= 4 &&
      (tableDefined || (qb::Initialised() && qb::CurrentSlot() >= 1 && IDTAB >= 1 && IDTAB <= Dir(qb::kDcMXTAB)))) {
    ++Rca(IDTAB, qb::kStNAREC);
  }
  // The frame of the record's page once the record check has found it
  // resident (kUndefined otherwise): the record is located and its page
  // stamped from it without looking the page up again.
  int64_t frame = qb::kUndefined;
  if (level >= 2) {
    // As the table check: a resident record whose first word is its own
    // address passes; anything else goes through QBICAD (which brings the
    // page in or reports).
    frame = ResidentFrame(IAREC);
    const int64_t at = frame >= 1 ? WordInFrame(frame, IAREC) : qb::kUndefined;
    if (!qb::InArea(at) || W(at) != IAREC) {
      int ierr = 0;
      QBICAD(IDTAB, IAREC, ierr);
      frame = qb::kUndefined;
    }
  }
  const bool put = JXXX == JPUT;
  Place p{IDTAB, IAREC, 0, 0, frame >= 1 ? WordInFrame(frame, IAREC) : qb::Locate(IAREC), 0};
  if (!qb::InArea(p.r)) return;  // only below level 2, where the caller vouches for IAREC
  if (frame >= 1) {
    TouchFrame(put, frame, IAREC);
  } else {
    TouchPage(put, IAREC);
  }
  for (int i = 1; i <= n; ++i) {
    const int idfld = FIELDS[static_cast<size_t>(i - 1)];
    if (idfld == JNONE) continue;
    const int cls = shape.cls[static_cast<size_t>(i - 1)];
    const size_t k = static_cast<size_t>(shape.slot[static_cast<size_t>(i - 1)]);
    const int64_t def = qb::FieldIndex(idfld, 1);
    p.idfld = idfld;
    p.kind = FieldWord(def, qb::kFdKDFLD);
    p.start = StartAt(p.r, FieldWord(def, qb::kFdIOFLD), p.kind);
    switch (cls) {
      case kClassI: {
        int32_t* v = SLOTS.i[k];
        if (!put) {
          *v = W(p.start);
        } else if (p.kind == JIKEY || p.kind == JAKEY) {
          StoreKey(p, v, 1);
        } else {
          W(p.start) = *v;
        }
        break;
      }
      case kClassR:
        if (put) {
          W(p.start) = std::bit_cast<int32_t>(*SLOTS.r[k]);
        } else {
          *SLOTS.r[k] = GetReal(p.start);
        }
        break;
      case kClassD:
        if (put) {
          PutUnit(p.start, *SLOTS.d[k]);
        } else {
          *SLOTS.d[k] = GetUnit(p.start);
        }
        break;
      case kClassIA: MoveArray(put, level, p, SLOTS.ia[k]); break;
      case kClassRA: MoveArray(put, level, p, SLOTS.ra[k]); break;
      case kClassDA: MoveArray(put, level, p, SLOTS.da[k]); break;
      case kClassC: MoveText(put, level, p, SLOTS.c[k]); break;
      case kClassCA: MoveTextArray(put, level, p, SLOTS.ca[k]); break;
      default: Report(QbStatus::kFieldKindNotImplemented, kName, {cls, idfld}); break;
    }
  }
}

namespace {

constexpr size_t kMostPutFields = 8;

// What QbPutWords works out of the field definitions for one list of fields
// of a table (each field's number, count of words, element and joining):
// where each field's words go in the record, the words of the record they
// reach, the key tables whose sorting refuses the one go and the calls the
// list stands for. Kept in a few places for the definitions in force (the
// area's epoch and the count of definitions made name them) once every
// check of the definitions passed; what may change without a definition
// (the record, a key's sorting, the check level) is asked at every call.
struct PutPlan {
  struct Field {
    // What the list names of the field.
    int idfld = 0;
    size_t count = 0;
    int element = 0;
    bool joined = false;
    // What its definition makes of it.
    int32_t offset = 0;  // the field's first word from the record's
    int64_t stride = 0;  // words from one element to the next (a text array)
  };
  int idtab = 0;
  size_t count = 0;
  uint64_t epoch = ~uint64_t{0};
  uint64_t definitions = 0;
  const int32_t* words = nullptr;
  std::array<Field, kMostPutFields> fields{};
  // The words from the record's first word that the fields reach, first
  // and last.
  int64_t lowest = 0;
  int64_t highest = 0;
  int calls = 0;
  size_t keyTables = 0;
  std::array<int32_t, kMostPutFields> keyTable{};  // of the text keys
};

struct PutPlansState {
  static constexpr size_t kPlaces = 8;
  std::array<PutPlan, kPlaces> plans{};
};

PutPlansState& PutPlans() { return ModuleState<PutPlansState, Lifetime::Program, ResetLayer::Database>::Get(); }

// The place of the list of FIELDS of table IDTAB.
PutPlan& PutPlanPlace(int idtab, std::span<const FieldWords> fields) {
  const auto first = static_cast<uint32_t>(fields.empty() ? 0 : fields.front().idfld);
  return PutPlans().plans[(static_cast<uint32_t>(idtab) * 31u + first) % PutPlansState::kPlaces];
}

// Whether PLAN is kept for the list FIELDS of table IDTAB.
bool Holds(const PutPlan& plan, int idtab, std::span<const FieldWords> fields) {
  if (plan.idtab != idtab || plan.count != fields.size() || plan.epoch != qb::Area().epoch ||
      plan.definitions != qb::Area().definitions || plan.words != qb::Area().words)
    return false;
  for (size_t i = 0; i < fields.size(); ++i) {
    const PutPlan::Field& k = plan.fields[i];
    const FieldWords& f = fields[i];
    if (k.idfld != f.idfld || k.count != f.words.size() || k.element != f.element || k.joined != f.joined) return false;
  }
  return true;
}

// Works out the plan of the list FIELDS of table IDTAB for the record whose
// first word is W(r), checking the definitions; false when a check fails
// (nothing kept).
bool MakePlan(int idtab, std::span<const FieldWords> fields, int64_t r, PutPlan& plan) {
  PutPlan made;
  made.idtab = idtab;
  made.count = fields.size();
  made.epoch = qb::Area().epoch;
  made.definitions = qb::Area().definitions;
  made.words = qb::Area().words;
  const int mxfld = Dir(qb::kDcMXFLD);
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldWords& f = fields[i];
    if (f.idfld < 1 || f.idfld > mxfld) return false;
    // The field's definition, read in place.
    const int64_t at = qb::FieldIndex(f.idfld, 1);
    if (!qb::InArea(at) || !qb::InArea(at + qb::kFieldWords - 1)) return false;
    const int32_t* const def = &W(at);
    const auto word = [&](qb::FieldWord k) { return def[k - 1]; };
    if (word(qb::kFdIDTBF) != idtab) return false;
    const int32_t la = word(qb::kFdLAFLD), ls = word(qb::kFdLSFLD);
    const int64_t n = std::ssize(f.words);
    int64_t stride = 0;
    int64_t room = 0;
    switch (word(qb::kFdKDFLD)) {
      case JIVAR:
      case JAVAR:
      case JRVAR: room = 1; break;
      case JIARF:
      case JAARF:
      case JRARF: room = la; break;
      case JCVAF: room = ls >= 1 ? qb::TextWords(ls) : 0; break;
      case JCAFF: {
        // Whole elements, none longer than the field's.
        stride = ls >= 1 ? qb::TextWords(ls) : 0;
        if (f.element < 1 || f.element > stride || n % f.element != 0 || n / f.element > la) return false;
        room = n;
        break;
      }
      case JCKEY: {
        const int iktab = word(qb::kFdIKTAB);
        if (ls < 1 || n != std::clamp(qb::TextWords(ls), 1, kKeyWords)) return false;
        if (iktab >= 1) made.keyTable[made.keyTables++] = iktab;
        room = n;
        break;
      }
      default: return false;
    }
    if (n < 1 || n > room) return false;
    // The words the field's words reach.
    const int64_t first = word(qb::kFdIOFLD);
    const int64_t last = stride >= 1 ? first + (n / f.element - 1) * stride + f.element - 1 : first + n - 1;
    made.lowest = i == 0 ? first : std::min(made.lowest, first);
    made.highest = i == 0 ? last : std::max(made.highest, last);
    made.fields[i] = {f.idfld, f.words.size(), f.element, f.joined, word(qb::kFdIOFLD), stride};
    made.calls += f.joined ? 0 : 1;
  }
  // The words reached lie in the area (for this record; another record is
  // asked again).
  if (!fields.empty() && (!qb::InArea(r + made.lowest) || !qb::InArea(r + made.highest))) return false;
  plan = made;
  return true;
}

}  // namespace

bool QbPutWords(int IDTAB, int IAREC, std::span<const FieldWords> FIELDS) {
  if (!qb::Initialised() || FIELDS.size() > kMostPutFields) return false;
  const int level = W(qb::kICHCK);
  if (level < 2 || level > 5 || !TableDefined(IDTAB)) return false;
  if (!FIELDS.empty() && FIELDS.front().joined) return false;
  const int64_t frame = ResidentFrame(IAREC);
  const int64_t r = frame >= 1 ? WordInFrame(frame, IAREC) : qb::kUndefined;
  if (!qb::InArea(r) || W(r) != IAREC) return false;
  // The list's plan: as kept for the definitions in force, else worked out
  // (and kept) now.
  PutPlan& plan = PutPlanPlace(IDTAB, FIELDS);
  if (Holds(plan, IDTAB, FIELDS)) {
    if (!FIELDS.empty() && (!qb::InArea(r + plan.lowest) || !qb::InArea(r + plan.highest))) return false;
  } else if (!MakePlan(IDTAB, FIELDS, r, plan)) {
    return false;
  }
  // A text key whose index is kept sorted is written by the calls, which
  // move the record in it.
  for (size_t k = 0; k < plan.keyTables; ++k) {
    if (Rca(plan.keyTable[k], qb::kStISKEY) > 0) return false;
  }
  // Each call counts its access and stamps the record's page: the counts
  // and the clock move on by the number of calls, the page takes the last
  // stamp and its changed mark, as the calls one after another leave them.
  const int calls = plan.calls;
  if (calls > 0) {
    if (level >= 4) Rca(IDTAB, qb::kStNAREC) += calls;
    const int64_t page = (frame - 1) / qb::kPage;
    qb::CdPag(page) = -1;
    qb::NoteWrite(IAREC);
    int32_t& clock = W(qb::kTIMEC);
    // The clock turns over from its largest value to 1, as each call
    // turns it.
    if (clock >= 0 && clock <= qb::kMaxInt - calls) {
      clock += calls;
    } else {
      for (int c = 0; c < calls; ++c) clock = clock >= qb::kMaxInt ? 1 : clock + 1;
    }
    qb::TmPag(page) = clock;
  }
  // The words, in place (the area holds every word the fields reach).
  int32_t* const record = qb::Area().words + (r - 1);
  for (size_t i = 0; i < FIELDS.size(); ++i) {
    const FieldWords& f = FIELDS[i];
    const PutPlan::Field& k = plan.fields[i];
    int32_t* const first = record + k.offset;
    if (k.stride < 1) {
      const int32_t* from = f.words.data();
      // The few words of a field one by one.
      switch (f.words.size()) {
        case 4: first[3] = from[3]; [[fallthrough]];
        case 3: first[2] = from[2]; [[fallthrough]];
        case 2: first[1] = from[1]; [[fallthrough]];
        case 1: first[0] = from[0]; break;
        default: std::copy(f.words.begin(), f.words.end(), first);
      }
      continue;
    }
    const auto element = static_cast<size_t>(f.element);
    for (size_t e = 0; e * element < f.words.size(); ++e) {
      const auto piece = f.words.subspan(e * element, element);
      std::copy(piece.begin(), piece.end(), first + static_cast<int64_t>(e) * k.stride);
    }
  }
  return true;
}

void QbResetAccess() { ModuleState<EngineState, Lifetime::Program, ResetLayer::Database>::Reset(); }

}  // namespace korvel
