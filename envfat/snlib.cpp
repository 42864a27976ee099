// Turns the published library tables (snlib_*_data.cpp) into SNC rows and
// writes them. All arithmetic is single precision, as the stored values of
// every existing model were computed so. Published intercepts log a are for
// stresses in MPa; a stored intercept is for N/m^2: logA = log a + 6 m.
#include "envfat/snlib.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "envfat/snlib_data.h"
#include "foundation/messages/msg.h"
#include "qb/src/access.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/qbint.h"
#include "qb/src/records.h"
#include "qb/src/schema.h"

namespace korvel {
namespace {

constexpr std::string_view kHorizontal = "Horisontal tail";
constexpr std::string_view kAlignedFirst = "Aligned with first";
constexpr std::string_view kArbitrary = "Arbitrary tail";
constexpr std::string_view kAlignedSecond = "Aligned with second";

// Writes `text` into columns col .. col + width - 1 (1-based) of a
// description, cut at the width.
void PutColumns(Chars<72>& line, int col, std::string_view text, int width) {
  text.copy(line.data() + (col - 1), static_cast<size_t>(width));
}

// TO := TEXT, blank-padded or cut, as Chars assigns it, a block at a time.
template <size_t N>
void SetText(Chars<N>& to, std::string_view text) {
  PadInto(to.span(), text);
}

Chars<72> DescriptionC(std::string_view text) {
  Chars<72> d;
  PutColumns(d, 1, text, 45);
  PutColumns(d, 46, "(Units: N/m^2)", 14);
  return d;
}

Chars<72> DescriptionN(std::string_view text) {
  Chars<72> d;
  PutColumns(d, 1, text, 36);
  PutColumns(d, 38, "CN-61.4-2010", 12);
  PutColumns(d, 54, "(N/m^2)", 7);
  return d;
}

Chars<72> DescriptionR(std::string_view text) {
  Chars<72> d;
  PutColumns(d, 1, text, 36);
  PutColumns(d, 38, "YTX-RP-Q417-2010", 16);
  PutColumns(d, 55, "(N/m^2)", 7);
  return d;
}

// Two segments in MPa switching at log N = 7; logN1 holds logA1 in these
// two libraries.
SnLibraryRow SwitchRow(const SnSwitchCurve& c, std::string_view group, Chars<72> text) {
  SnLibraryRow r;
  SetText(r.name, c.name);
  r.text = text;
  SetText(r.type, group);
  const float m0 = c.m1;
  const float loga0 = c.loga1 + 6.0f * c.m1;
  const float logn0 = 7.0f;
  const float s0 = std::exp(2.3025851f * (loga0 - logn0) / m0);
  const float loga1 = c.loga2 + 6.0f * c.m2;
  r.par = {m0, s0, logn0, loga0, c.m2, 0.0f, loga1, loga1, 0.0f, 0.0f};
  SetText(r.opt1, c.tail == 1 ? kAlignedFirst : kArbitrary);
  SetText(r.opt2, kAlignedSecond);
  return r;
}

}  // namespace

SnLibraryRow ZuLibraryRowC(int index) {
  const SnSwitchCurve& c = SnLibraryC()[static_cast<size_t>(index)];
  return SwitchRow(c, "LIBRARY-YTXOLD", DescriptionC(c.text));
}

SnLibraryRow ZuLibraryRowN(int index) {
  const SnSwitchCurve& c = SnLibraryN()[static_cast<size_t>(index)];
  return SwitchRow(c, "LIBRARY-YTXCN61.4-2010", DescriptionN(c.text));
}

SnLibraryRow ZuLibraryRowS(int index) {
  const SnPointCurve& c = SnLibraryS()[static_cast<size_t>(index)];
  SnLibraryRow r;
  SetText(r.name, c.name);
  r.text = DescriptionC(c.text);
  SetText(r.type, c.group);
  const float loga0 = c.lognsw + c.m1 * std::log10(c.ssw);
  r.par = {c.m1, c.ssw, c.lognsw, loga0, 0, 0, 0, 0, 0, 0};
  SetText(r.opt2, kAlignedSecond);
  if (c.m2 <= 0.0f) {
    SetText(r.opt1, kHorizontal);
  } else if (c.lognsw > c.logn2) {
    // Free corrosion: no second point, the second segment repeats the first.
    SetText(r.opt1, kAlignedFirst);
    r.par[4] = c.m2;
    r.par[7] = loga0;
  } else {
    SetText(r.opt1, kArbitrary);
    r.par[4] = c.m2;
    r.par[7] = c.logn2 + c.m2 * std::log10(c.s2);
  }
  r.thi = {c.thi[0], c.thi[1], c.thi[2]};
  r.slk = c.slk;
  return r;
}

SnLibraryRow ZuLibraryRowR(int index) {
  const SnPracticeCurve& c = SnLibraryR()[static_cast<size_t>(index)];
  SnLibraryRow r;
  SetText(r.name, c.name);
  r.text = DescriptionR(c.text);
  SetText(r.type, "LIBRARY-YTXRPQ417-2010");
  const float loga0 = c.loga1 + 6.0f * c.m1;
  const float s0 = std::pow(10.0f, (loga0 - c.lognsw) / c.m1);
  r.par = {c.m1, s0, c.lognsw, loga0, 0, 0, 0, 0, 0, 0};
  SetText(r.opt2, kAlignedSecond);
  if (c.m2 <= 0.0f) {
    SetText(r.opt1, kHorizontal);
  } else {
    SetText(r.opt1, kArbitrary);
    r.par[4] = c.m2;
    r.par[7] = c.loga2 + 6.0f * c.m2;
  }
  r.thi = {c.thi[0], c.thi[1], c.thi[2]};
  return r;
}

namespace {

// How a library words its two failure messages.
enum class Wording { kC, kS, kNR };

struct SncFields {
  int idtab = 0;
  int nam = 0, txt = 0, typ = 0, par = 0, opt = 0, thi = 0, uts = 0, slk = 0;
  bool hasSlk = false;
  bool wholeWords = false;  // WholeWordRows
};

// Whether the fields hold a row's texts as the row writes them, with no
// length out of their range: the name a key of 16 characters, the texts of
// 72 characters and the options' elements of 20 at most as long as theirs.
bool WholeWordRows(const SncFields& f) {
  return QbTextKeyLength(f.nam) == 16 && qb::Fld(f.txt, qb::kFdLSFLD) >= 72 && qb::Fld(f.typ, qb::kFdLSFLD) >= 72 &&
         qb::Fld(f.opt, qb::kFdLSFLD) >= 20;
}

// Resolves the SNC fields of the current directory. The identifiers are
// resolved on every library call (four calls per new model) so that no
// identifier of one model is ever used in another.
SncFields ResolveSnc() {
  SncFields f;
  int kind = 0;
  int ierr = 0;
  QBGTID("SNC.NAM", f.idtab, f.nam, kind, ierr);
  QBGTID("SNC.TXT", f.idtab, f.txt, kind, ierr);
  QBGTID("SNC.TYP", f.idtab, f.typ, kind, ierr);
  QBGTID("SNC.PAR", f.idtab, f.par, kind, ierr);
  QBGTID("SNC.OPT", f.idtab, f.opt, kind, ierr);
  QBGTID("SNC.THI", f.idtab, f.thi, kind, ierr);
  QBGTID("SNC.UTS", f.idtab, f.uts, kind, ierr);
  int slkTab = 0;
  QBGTID("SNC.SLK", slkTab, f.slk, kind, ierr);
  f.hasSlk = ierr == 0;
  const int mxfld = qb::Dir(qb::kDcMXFLD);
  bool named = true;
  for (const int id : {f.nam, f.txt, f.typ, f.par, f.opt, f.thi}) named = named && id >= 1 && id <= mxfld;
  f.wholeWords = named && WholeWordRows(f);
  return f;
}

void ReportExists(Wording w, std::string_view name, std::string_view type) {
  switch (w) {
    case Wording::kC:
      MSGPUT("SN-curve $$$$$$$$ already exists");
      MSGCHR(name.substr(0, 8));
      MSGPUT("of type:");
      MSGADD(1, PaddedTrim(type));
      break;
    case Wording::kS:
      MSGPUT("SN-curve $$$$$$$$$$$$ already exists");
      MSGCHR(name.substr(0, 8));
      MSGPUT("of type: $$$$$$$$$$$$$$$$");
      MSGCHR(type);
      break;
    case Wording::kNR:
      MSGPUT("SN-curve");
      MSGADD(1, PaddedTrim(name));
      MSGADD(1, "already exists of type:");
      MSGADD(1, PaddedTrim(type));
      break;
  }
  MSGUSE(2);
}

void ReportCannotCreate(Wording w, std::string_view name, int status) {
  switch (w) {
    case Wording::kC:
      MSGPUT("Cannot establish SN-curve $$$$$$$$");
      MSGCHR(name.substr(0, 8));
      MSGADD(1, "status");
      MSGADI(1, status);
      break;
    case Wording::kS:
      MSGPUT("Cannot establish SN-curve $$$$$$$$$$$$$$$ status $$$$$$$$");
      MSGCHR(name.substr(0, 8));
      MSGINT(status);
      break;
    case Wording::kNR:
      MSGPUT("Cannot establish SN-curve");
      MSGADD(1, PaddedTrim(name));
      MSGADD(1, "status");
      MSGADI(1, status);
      break;
  }
  MSGUSE(2);
}

// The packed words of the texts that the rows of a library mostly share
// (the type and the two options), kept with the texts they were packed
// from: a row with the same texts takes the words as they are.
class SharedWords {
 public:
  const std::array<int32_t, 18>& Type(const Chars<72>& type) {
    if (!typePacked_ || type_.view() != type.view()) {
      type_ = type;
      qb::PackText(typeWords_, type.view());
      typePacked_ = true;
    }
    return typeWords_;
  }

  const std::array<int32_t, 10>& Options(const Chars<20>& opt1, const Chars<20>& opt2) {
    if (!optionsPacked_ || opt1_.view() != opt1.view() || opt2_.view() != opt2.view()) {
      opt1_ = opt1;
      opt2_ = opt2;
      qb::PackText(std::span(optionWords_).first(5), opt1.view());
      qb::PackText(std::span(optionWords_).last(5), opt2.view());
      optionsPacked_ = true;
    }
    return optionWords_;
  }

 private:
  Chars<72> type_;
  Chars<20> opt1_, opt2_;
  std::array<int32_t, 18> typeWords_{};
  std::array<int32_t, 10> optionWords_{};
  bool typePacked_ = false;
  bool optionsPacked_ = false;
};

// Writes the row's fields in one go where the record allows it (see
// QbPutWords), with the words the field writes below store.
// PACKED: the name's key words where the caller packed them already.
bool PutRowWords(const SncFields& f, int iarec, const SnLibraryRow& r, const std::array<int32_t, 4>* packed,
                 SharedWords& shared) {
  std::array<int32_t, 4> name;
  std::array<int32_t, 18> text;
  if (packed != nullptr) {
    name = *packed;
  } else {
    qb::PackText(name, r.name);
  }
  qb::PackText(text, r.text);
  const std::array<int32_t, 18>& type = shared.Type(r.type);
  const std::array<int32_t, 10>& opts = shared.Options(r.opt1, r.opt2);
  std::array<int32_t, 10> par;
  std::array<int32_t, 3> thi;
  for (size_t i = 0; i < par.size(); ++i) par[i] = std::bit_cast<int32_t>(r.par[i]);
  for (size_t i = 0; i < thi.size(); ++i) thi[i] = std::bit_cast<int32_t>(r.thi[i]);
  const int32_t slk = std::bit_cast<int32_t>(r.slk);
  const FieldWords fields[] = {{f.nam, name, 0},
                               {f.txt, text, 0},
                               {f.typ, type, 0},
                               {f.opt, opts, 5},
                               {f.par, par, 0},
                               {f.thi, thi, 0},
                               {f.slk, std::span(&slk, 1), 0}};
  return QbPutWords(f.idtab, iarec, std::span(fields).first(f.hasSlk ? 7 : 6));
}

void WriteRow(const SncFields& f, int iarec, SnLibraryRow& r, const std::array<int32_t, 4>* packed,
              SharedWords& shared) {
  if (f.wholeWords && PutRowWords(f, iarec, r, packed, shared)) return;
  int nch = 16;
  QBFC1(JPUT, f.idtab, iarec, f.nam, r.name.span(), nch);
  nch = 72;
  QBFC1(JPUT, f.idtab, iarec, f.txt, r.text.span(), nch);
  nch = 72;
  QBFC1(JPUT, f.idtab, iarec, f.typ, r.type.span(), nch);
  std::array<char, 40> opts{};
  std::copy_n(r.opt1.data(), 20, opts.data());
  std::copy_n(r.opt2.data(), 20, opts.data() + 20);
  int nval = 2;
  nch = 20;
  QBFCA1(JPUT, f.idtab, iarec, f.opt, opts, 2, nval, nch, 20);
  nval = 10;
  QBFRA1(JPUT, f.idtab, iarec, f.par, r.par, 10, nval);
  nval = 3;
  QBFRA1(JPUT, f.idtab, iarec, f.thi, r.thi, 3, nval);
  if (f.hasSlk) QBFR1(JPUT, f.idtab, iarec, f.slk, r.slk);
}

// The packed key words of a row's name, as its SNC.NAM holds them.
using NameWords = std::array<int32_t, 4>;
NameWords PackedName(const SnLibraryRow& r) {
  NameWords w{};
  qb::PackText(w, r.name);
  return w;
}

// The rows a batch of libraries made, by their names' key words, with
// their records: a batch looks a name up here instead of in the key index,
// which is not in order while the batch runs. An open-addressed table for
// at most ROWS rows, kept at most half full so that a look-up reads one or
// two slots.
class MadeRows {
 public:
  explicit MadeRows(size_t rows) : slots_(std::bit_ceil(2 * rows + 2)) {}

  // The record made for the name KEY, JNOADR when none was.
  int Find(const NameWords& key) const {
    for (size_t s = Home(key);; s = (s + 1) & (slots_.size() - 1)) {
      if (slots_[s].record == JNOADR) return JNOADR;
      if (slots_[s].key == key) return slots_[s].record;
    }
  }

  // Enters the row KEY made as RECORD; KEY is not in the table.
  void Add(const NameWords& key, int record) {
    assert(2 * (count_ + 1) <= slots_.size());
    size_t s = Home(key);
    while (slots_[s].record != JNOADR) s = (s + 1) & (slots_.size() - 1);
    slots_[s] = {key, record};
    ++count_;
  }

 private:
  struct Slot {
    NameWords key{};
    int record = JNOADR;
  };

  size_t Home(const NameWords& key) const {
    uint64_t h = 0;
    for (const int32_t w : key) h = (h ^ static_cast<uint32_t>(w)) * 0x9E3779B97F4A7C15u;
    return static_cast<size_t>(h >> 32) & (slots_.size() - 1);
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
};

// MADE: null outside a batch.
// RESOLVED: the SNC fields a batch resolved for all its libraries (null
// outside a batch, where each library resolves them).
void WriteLibrary(int count, SnLibraryRow (*row)(int), Wording wording, int& STATUS, MadeRows* made = nullptr,
                  const SncFields* resolved = nullptr) {
  const SncFields f = resolved != nullptr ? *resolved : ResolveSnc();
  SharedWords shared;
  STATUS = 0;
  for (int i = 0; i < count; ++i) {
    SnLibraryRow r = row(i);
    int pos = 0;
    int iarec = JNOADR;
    NameWords key{};
    if (made != nullptr) {
      key = PackedName(r);
      iarec = made->Find(key);
    } else {
      QBKCH1(f.idtab, f.nam, r.name, pos, iarec);
    }
    if (iarec != JNOADR) {
      Chars<72> type;
      int nch = 72;
      QBFC1(JGET, f.idtab, iarec, f.typ, type.span(), nch);
      ReportExists(wording, r.name, type);
      STATUS = -1;
      return;
    }
    int status = 0;
    QBRECN(f.idtab, iarec, status);
    if (status != 0) {
      ReportCannotCreate(wording, r.name, status);
      STATUS = -1;
      return;
    }
    if (made != nullptr) made->Add(key, iarec);
    WriteRow(f, iarec, r, made != nullptr ? &key : nullptr, shared);
  }
}

}  // namespace

void ZULIBC(int& STATUS) { WriteLibrary(static_cast<int>(SnLibraryC().size()), &ZuLibraryRowC, Wording::kC, STATUS); }

void ZULIBS(int& STATUS) { WriteLibrary(static_cast<int>(SnLibraryS().size()), &ZuLibraryRowS, Wording::kS, STATUS); }

void ZULIBN(int& STATUS) { WriteLibrary(static_cast<int>(SnLibraryN().size()), &ZuLibraryRowN, Wording::kNR, STATUS); }

void ZULIBR(int& STATUS) { WriteLibrary(static_cast<int>(SnLibraryR().size()), &ZuLibraryRowR, Wording::kNR, STATUS); }

void ZuWriteLibraries(int& STATUS) {
  const SncFields f = ResolveSnc();
  // An empty SNC whose names are keys of 16 characters (a new model) gets
  // the four libraries as one batch of records: its name index is sorted
  // once after them, and a name is looked for among the rows the batch
  // made. The names are distinct, so the index ends as entering each row
  // in its place would leave it.
  int n = 0;
  const bool batch = f.idtab >= 1 && f.nam >= 1 && QBNREC(f.idtab, n) == 0 && QbTextKeyLength(f.nam) == 16;
  if (!batch) {
    ZULIBC(STATUS);
    ZULIBS(STATUS);
    ZULIBN(STATUS);
    ZULIBR(STATUS);
    return;
  }
  MadeRows made(SnLibraryC().size() + SnLibraryS().size() + SnLibraryN().size() + SnLibraryR().size());
  QbCreateMany(f.idtab, [&] {
    WriteLibrary(static_cast<int>(SnLibraryC().size()), &ZuLibraryRowC, Wording::kC, STATUS, &made, &f);
    WriteLibrary(static_cast<int>(SnLibraryS().size()), &ZuLibraryRowS, Wording::kS, STATUS, &made, &f);
    WriteLibrary(static_cast<int>(SnLibraryN().size()), &ZuLibraryRowN, Wording::kNR, STATUS, &made, &f);
    WriteLibrary(static_cast<int>(SnLibraryR().size()), &ZuLibraryRowR, Wording::kNR, STATUS, &made, &f);
  });
}

}  // namespace korvel
