// One pass over the records of a table reading integer fields in place.
#include "qb/src/gather.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <optional>
#include <span>

#include "qb/src/access.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/pagefile.h"
#include "qb/src/records.h"
#include "qb/src/records_internal.h"

namespace korvel {
namespace {

using qb::Dir;
using qb::Fld;
using qb::W;

// A field read in place: where it starts in the record, whether it is an
// array and whether its length is held in the record.
struct Column {
  int idfld = 0;
  int32_t offset = 0;
  bool array = false, variable = false;
  int32_t length = 1;  // of a fixed array
};

bool InPlace(int kind) {
  switch (kind) {
    case JIVAR:
    case JIKEY:
    case JAVAR:
    case JAKEY:
    case JIARF:
    case JIARV:
    case JIAKY:
    case JIAK2:
    case JAARF:
    case JAARV:
    case JAAKY:
    case JAAK2: return true;
    default: return false;
  }
}

// The columns of FIELDS when every one is an integer field of IDTAB that
// can be read in place and the checks of the accessors would pass for
// them; false otherwise.
bool Columns(int IDTAB, std::span<const int> FIELDS, std::vector<Column>& columns) {
  if (!qb::HaveDirectory()) return false;
  const int level = W(qb::kICHCK);
  if (level < 1 || level > 5) return false;
  if (IDTAB < 1 || IDTAB > Dir(qb::kDcMXTAB) || qb::Tab(IDTAB, qb::kTbICODE) == 0) return false;
  for (const int idfld : FIELDS) {
    if (idfld < 1 || idfld > Dir(qb::kDcMXFLD)) return false;
    const int kind = Fld(idfld, qb::kFdKDFLD);
    if (!InPlace(kind) || Fld(idfld, qb::kFdIDTBF) != IDTAB) return false;
    Column c;
    c.idfld = idfld;
    c.offset = Fld(idfld, qb::kFdIOFLD);
    c.array = FieldClassOf(kind) == kClassIA;
    c.variable = kind == JIARV || kind == JAARV;
    c.length = c.array ? Fld(idfld, qb::kFdLAFLD) : 1;
    columns.push_back(c);
  }
  return true;
}

// The field read through the accessor.
QbFirstValue Read(int idtab, int iarec, const Column& c) {
  QbFirstValue v;
  if (!c.array) {
    QBFI1(JGET, idtab, iarec, c.idfld, v.value);
    v.length = 1;
    return v;
  }
  std::array<int32_t, 1> first{};
  int n = 0;
  QBFIA1(JGET, idtab, iarec, c.idfld, first, 1, n);
  v.length = n;
  v.value = n >= 1 ? first[0] : 0;
  return v;
}

// The field read in place from the block at P, as the accessor reads it.
QbFirstValue ReadInPlace(int64_t p, const Column& c) {
  const int64_t start = p + c.offset;
  if (!c.array) return {1, W(start)};
  int32_t length = c.length;
  int64_t data = start;
  if (c.variable) {
    const int32_t current = W(start + 1);
    length = current < 0 ? W(start) : current;
    data = start + W(start + 2);
  }
  return {length, length >= 1 && qb::InArea(data) ? W(data) : 0};
}

// A field of QbGatherFirstWords: where it starts in the record, how its
// length and first entry are found, how many words are taken.
struct WordsColumn {
  int32_t offset = 0;
  bool variable = false;  // a header of capacity, length and place
  int32_t length = 1;     // of a fixed field
  int entry = 1;          // words of one entry
  int words = 1;          // words taken
  bool text = false;      // words past the entry are blanks (else zeros)
  int taken = 1;          // of a fixed field, the words of its entry taken
};

// The words of a fixed field taken from its entry, once for every record.
void SetTaken(WordsColumn& c) { c.taken = !c.variable && c.length >= 1 ? std::min(c.words, c.entry) : 0; }

bool WordsColumns(int IDTAB, std::span<const QbWordsColumn> COLUMNS, std::vector<WordsColumn>& columns) {
  if (!qb::HaveDirectory()) return false;
  const int level = W(qb::kICHCK);
  if (level < 1 || level > 5) return false;
  if (IDTAB < 1 || IDTAB > Dir(qb::kDcMXTAB) || qb::Tab(IDTAB, qb::kTbICODE) == 0) return false;
  for (const QbWordsColumn& want : COLUMNS) {
    const int idfld = want.idfld;
    if (idfld < 1 || idfld > Dir(qb::kDcMXFLD) || Fld(idfld, qb::kFdIDTBF) != IDTAB || want.words < 1) return false;
    const int kind = Fld(idfld, qb::kFdKDFLD);
    WordsColumn c;
    c.offset = Fld(idfld, qb::kFdIOFLD);
    c.words = want.words;
    const int32_t lsfld = Fld(idfld, qb::kFdLSFLD);
    if (InPlace(kind)) {
      c.variable = kind == JIARV || kind == JAARV;
      c.length = FieldClassOf(kind) == kClassIA && !c.variable ? Fld(idfld, qb::kFdLAFLD) : 1;
      c.entry = 1;
    } else if (kind == JCVAF) {
      if (lsfld < 1) return false;
      c.length = lsfld;
      c.entry = qb::TextWords(lsfld);
      c.text = true;
    } else if (kind == JCAFF || kind == JCAVF) {
      if (lsfld < 1) return false;
      c.variable = kind == JCAVF;
      c.length = c.variable ? 1 : Fld(idfld, qb::kFdLAFLD);
      c.entry = qb::TextWords(lsfld);
      c.text = true;
    } else {
      return false;
    }
    SetTaken(c);
    columns.push_back(c);
  }
  return true;
}

// The words a block is read from in place: the page area's, or those of
// a page of the file looked at in its view. Word I is the I-th (from 1).
struct AreaSource {
  const int32_t* words = nullptr;  // words[0] is word 1
  int64_t size = 0;
  static AreaSource Now() {
    const qb::AreaWords& a = qb::Area();
    return {a.words, a.size};
  }
  int32_t operator[](int64_t i) const { return words[i - 1]; }
  bool Inside(int64_t i) const { return static_cast<uint64_t>(i - 1) < static_cast<uint64_t>(size); }
};
struct PageSource {
  const std::byte* bytes = nullptr;  // the page's little-endian words
  int64_t size = 0;
  int32_t operator[](int64_t i) const {
    int32_t v = 0;
    std::memcpy(&v, bytes + 4 * (i - 1), sizeof v);
    return v;
  }
  bool Inside(int64_t i) const { return static_cast<uint64_t>(i - 1) < static_cast<uint64_t>(size); }
};

// The field C of the block at P of W: its length into LENGTH, its first
// words into OUT (C.words of them); false when its words lie outside W.
template <typename Source>
bool ReadWordsInPlace(const Source& w, int64_t p, const WordsColumn& c, int32_t& length, int32_t* out) {
  const int64_t start = p + c.offset;
  int64_t data = start;
  int taken = c.taken;
  length = c.length;
  if (c.variable) {
    if (!w.Inside(start) || !w.Inside(start + 2)) return false;
    const int32_t current = w[start + 1];
    length = current < 0 ? w[start] : current;
    data = start + w[start + 2];
    taken = length >= 1 ? std::min(c.words, c.entry) : 0;
  }
  if (taken > 0 && (!w.Inside(data) || !w.Inside(data + taken - 1))) return false;
  constexpr int32_t kBlanks = 0x20202020;
  int k = 0;
  for (; k < taken; ++k) out[k] = w[data + k];
  const int32_t rest = c.text ? kBlanks : 0;
  for (; k < c.words; ++k) out[k] = rest;
  return true;
}

// The columns of a gather arranged for its record loop. Every word a
// record's fields are read from at fixed offsets (the single words of
// fixed fields, most fields; the words of the other fixed fields; the
// headers of the variable ones) lies between two offsets, which are
// checked once a record; the lengths of the fixed fields are the same in
// every record.
class ColumnPlan {
 public:
  explicit ColumnPlan(std::span<const WordsColumn> columns) {
    std::size_t word = 0;
    bool any = false;
    const auto reach = [&](int32_t from, int32_t to) {
      if (!any || from < low_) low_ = from;
      if (!any || to > high_) high_ = to;
      any = true;
    };
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const WordsColumn& c = columns[k];
      constexpr int32_t kBlanks = 0x20202020;
      const Place at{c.offset, k, word, c.words, c.text ? kBlanks : 0};
      if (c.variable) {
        reach(c.offset, c.offset + 2);
        variables_.push_back({at, std::min(c.words, c.entry)});
      } else {
        if (c.taken > 0) reach(c.offset, c.offset + c.taken - 1);
        if (c.taken == 1 && c.words == 1) singles_.push_back(at);
        else fixed_.push_back({at, c.taken});
      }
      lengths_.push_back(c.length);
      word += static_cast<std::size_t>(c.words);
    }
    stride_ = word;
    checked_ = any;
  }
  std::size_t Width() const { return lengths_.size(); }
  std::size_t Stride() const { return stride_; }
  // The lengths of the fixed fields into LENGTHS, room for RECORDS records.
  void FillLengths(int32_t* lengths, std::size_t records) const {
    for (std::size_t r = 0; r < records; ++r, lengths += lengths_.size())
      std::copy(lengths_.begin(), lengths_.end(), lengths);
  }
  // The columns of the block at P of W into LENGTHS (those of the variable
  // fields) and WORDS; its next record into NEXT. False when a field's
  // words lie outside W.
  template <typename Source>
  bool Read(const Source& w, int64_t p, int32_t* lengths, int32_t* words, int& next) const {
    if (checked_ && (!w.Inside(p + low_) || !w.Inside(p + high_))) return false;
    for (const Place& s : singles_) words[s.word] = w[p + s.offset];
    for (const Taken& f : fixed_) Copy(w, p + f.at.offset, f.taken, f.at, words);
    for (const Taken& v : variables_) {
      const int64_t start = p + v.at.offset;
      const int32_t current = w[start + 1];
      const int32_t length = current < 0 ? w[start] : current;
      const int64_t data = start + w[start + 2];
      lengths[v.at.column] = length;
      const int taken = length >= 1 ? v.taken : 0;
      if (taken > 0 && (!w.Inside(data) || !w.Inside(data + taken - 1))) return false;
      Copy(w, data, taken, v.at, words);
    }
    next = w[p + 2];
    return true;
  }

 private:
  // A column's offset in the record, its places among a record's lengths
  // and words, the words it takes and the word past what its field holds.
  struct Place {
    int32_t offset = 0;
    std::size_t column = 0, word = 0;
    int words = 1;
    int32_t rest = 0;
  };
  struct Taken {
    Place at;
    int taken = 0;  // the words of its first entry taken (a fixed field's always)
  };
  // TAKEN words of W from FROM into the words of AT, the rest filled.
  template <typename Source>
  static void Copy(const Source& w, int64_t from, int taken, const Place& at, int32_t* words) {
    int32_t* out = words + at.word;
    int k = 0;
    for (; k < taken; ++k) out[k] = w[from + k];
    for (; k < at.words; ++k) out[k] = at.rest;
  }
  std::vector<Place> singles_;
  std::vector<Taken> fixed_, variables_;
  std::vector<int32_t> lengths_;  // of the fixed fields (a variable one's is read)
  int32_t low_ = 0, high_ = 0;    // the least and the greatest offset read at
  bool checked_ = false;          // whether any word is read at an offset
  std::size_t stride_ = 0;
};

// Blocks of records looked at in the file's view when their pages are not
// in the page area, with the checks the page area's locator makes of a
// block. The page last looked at is remembered: a table's records lie in
// long runs of one page.
class RecordPeek {
 public:
  // The block of record IAREC of table IDTAB (W and its first word P);
  // false when its page is in the area, cannot be looked at, or the block
  // does not pass.
  bool Find(int iarec, int idtab, PageSource& w, int64_t& p) {
    if (iarec < 1) return false;
    const int64_t a = iarec / 8;
    const int64_t page = a / qb::kPage;
    const int64_t o = a % qb::kPage;
    if (o + qb::kBkDATA > qb::kPage) return false;
    if (page != page_ || qb::Area().epoch != epoch_) {
      page_ = page;
      epoch_ = qb::Area().epoch;
      words_ = Look(page);
    }
    if (!words_) return false;
    w = *words_;
    p = o + 1;
    if (w[p] != iarec || w[p + 3] != idtab) return false;
    const int32_t lw = w[p + 4];
    return lw >= 6 && p + lw - 1 <= qb::kPage && w[p + lw - 1] == iarec;
  }

 private:
  static std::optional<PageSource> Look(int64_t page) {
    const int d = qb::CurrentSlot();
    if (d < 1 || page >= qb::PagesOfSlot(d)) return std::nullopt;
    if (W(W(qb::kOFCMA) + page) >= 0) return std::nullopt;  // in the page area
    const int unit = qb::SlotWord(qb::Slot::kUNDIR, d);
    const int32_t filePage = W(W(qb::kOFDBA) + page);
    if (unit < 1 || filePage < 1) return std::nullopt;
    const std::span<const std::byte> bytes = PageFilePeek(unit, filePage);
    if (bytes.size() < static_cast<std::size_t>(4 * qb::kPage)) return std::nullopt;
    return PageSource{bytes.data(), static_cast<int64_t>(bytes.size() / 4)};
  }
  int64_t page_ = -1;
  uint64_t epoch_ = 0;
  std::optional<PageSource> words_;
};

// The page of the block at P touched by READS reads, as the accessors
// touch it.
void Touch(int64_t p, int32_t reads) {
  if (reads <= 0) return;
  int32_t& clock = W(qb::kTIMEC);
  clock = clock > qb::kMaxInt - reads ? reads - (qb::kMaxInt - clock) : clock + reads;
  W(W(qb::kTMPAGStart) + (p - 1) / qb::kPage) = clock;
}

}  // namespace

bool QbGatherFirstWords(int IDTAB, std::span<const QbWordsColumn> COLUMNS, const QbWordsVisit& VISIT) {
  std::vector<WordsColumn> columns;
  if (!WordsColumns(IDTAB, COLUMNS, columns)) return false;
  const ColumnPlan plan(columns);
  const std::size_t width = plan.Width(), stride = plan.Stride();
  // The records are handed on in batches.
  constexpr std::size_t kBatch = 512;
  std::vector<int32_t> records, lengths(kBatch * width), words(kBatch * stride);
  plan.FillLengths(lengths.data(), kBatch);
  records.reserve(kBatch);
  const auto hand = [&] {
    if (!records.empty()) VISIT(records, lengths.data(), words.data());
    records.clear();
  };
  qb::BlockLocator locator;
  RecordPeek peek;
  const auto reads = static_cast<int32_t>(width);
  int iarec = JNOADR;
  QBADAD(IDTAB, JALLNX, iarec);
  while (iarec != JNOADR) {
    const std::size_t at = records.size();
    int32_t* length = lengths.data() + at * width;
    int32_t* out = words.data() + at * stride;
    int next = JNOADR;
    // A record whose page is not in the page area is looked at in the
    // file: the pages of a large table are not brought in (and others not
    // put out) for a few words of each.
    PageSource page;
    int64_t p = 0;
    if (peek.Find(iarec, IDTAB, page, p)) {
      if (!plan.Read(page, p, length, out, next)) return false;
    } else {
      p = locator.Live(iarec, IDTAB);
      if (p == qb::kUndefined || !plan.Read(AreaSource::Now(), p, length, out, next)) return false;
      Touch(p, reads);
    }
    records.push_back(iarec);
    if (records.size() == kBatch) hand();
    iarec = next;
  }
  hand();
  return true;
}

bool QbWordsColumnsReadable(int IDTAB, std::span<const QbWordsColumn> COLUMNS) {
  std::vector<WordsColumn> columns;
  return WordsColumns(IDTAB, COLUMNS, columns);
}

struct QbFirstWordsReader::State {
  int idtab = 0;
  bool usable = false;
  WordsColumn column;
  qb::BlockLocator locator;
  RecordPeek peek;
};

QbFirstWordsReader::QbFirstWordsReader(int IDTAB, QbWordsColumn COLUMN) : state_(std::make_unique<State>()) {
  std::vector<WordsColumn> columns;
  state_->idtab = IDTAB;
  state_->usable = WordsColumns(IDTAB, std::span<const QbWordsColumn>(&COLUMN, 1), columns);
  if (state_->usable) state_->column = columns.front();
}

QbFirstWordsReader::~QbFirstWordsReader() = default;

bool QbFirstWordsReader::Usable() const { return state_->usable; }

bool QbFirstWordsReader::Read(int IAREC, int32_t& LENGTH, int32_t* WORDS) {
  State& s = *state_;
  if (!s.usable) return false;
  PageSource page;
  int64_t p = 0;
  if (s.peek.Find(IAREC, s.idtab, page, p)) return ReadWordsInPlace(page, p, s.column, LENGTH, WORDS);
  p = s.locator.Live(IAREC, s.idtab);
  if (p == qb::kUndefined || !ReadWordsInPlace(AreaSource::Now(), p, s.column, LENGTH, WORDS)) return false;
  Touch(p, 1);
  return true;
}

void QbGatherFirstValues(int IDTAB, std::span<const int> FIELDS, std::vector<int32_t>& RECORDS,
                         std::vector<QbFirstValue>& VALUES) {
  RECORDS.clear();
  VALUES.clear();
  std::vector<Column> columns;
  const bool quick = Columns(IDTAB, FIELDS, columns);
  if (!quick) {
    // Every field through its accessor: the array one for an array field.
    columns.clear();
    for (const int idfld : FIELDS) {
      Column c;
      c.idfld = idfld;
      c.array = qb::HaveDirectory() && idfld >= 1 && idfld <= Dir(qb::kDcMXFLD) &&
                FieldClassOf(Fld(idfld, qb::kFdKDFLD)) == kClassIA;
      columns.push_back(c);
    }
  }
  const bool counted = quick && W(qb::kICHCK) >= 4;
  if (quick) {
    // The table's record count sizes the first reservation only, and no
    // more than a count a damaged file cannot make unbounded: the vectors
    // grow past it as records are found.
    constexpr size_t kMostReserved = size_t{1} << 20;
    const auto records = std::min(static_cast<size_t>(std::max(qb::Rca(IDTAB, qb::kStNOREC), 0)), kMostReserved);
    RECORDS.reserve(records);
    VALUES.reserve(records * FIELDS.size());
  }
  qb::BlockLocator locator;
  // The words of the read count and of the pages' stamps, found again after
  // a record read through the accessors.
  const auto reads = static_cast<int32_t>(columns.size());
  int64_t narec = 0, stamps = 0;
  auto places = [&] {
    if (!quick) return;
    if (counted) narec = qb::StateIndex(IDTAB, qb::kStNAREC);
    stamps = W(qb::kTMPAGStart);
  };
  int iarec = JNOADR;
  QBADAD(IDTAB, JALLNX, iarec);
  places();
  while (iarec != JNOADR) {
    RECORDS.push_back(iarec);
    const int64_t p = quick ? locator.Live(iarec, IDTAB) : qb::kUndefined;
    if (p == qb::kUndefined) {
      for (const Column& c : columns) VALUES.push_back(Read(IDTAB, iarec, c));
      QBADAD(IDTAB, JALLNX, iarec);
      places();
      continue;
    }
    for (const Column& c : columns) VALUES.push_back(ReadInPlace(p, c));
    // What the accessors' checks count, and their touch of the page.
    if (counted) W(narec) += reads;
    if (reads > 0) {
      // The page clock advanced once a read, from 1 again past the largest
      // integer; the page stamped with it.
      int32_t& clock = W(qb::kTIMEC);
      clock = clock > qb::kMaxInt - reads ? reads - (qb::kMaxInt - clock) : clock + reads;
      W(stamps + (p - 1) / qb::kPage) = clock;
    }
    iarec = W(p + 2);
  }
}

}  // namespace korvel
