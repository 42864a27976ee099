// Accessors of matrices, workability analyses, speed-reduction curves,
// specific points and wave directions.
#include "respstat/matrices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "respstat/rows.h"

namespace korvel {
namespace {

using respstat::Fld;
using respstat::Say;

// Reads and writes the database records of matrices, workability analyses, speed-reduction curves,
// specific points and wave directions. The accessors share one pattern: look up the fields, find
// the record by its key, then read, or create the record if needed and write. A matrix has a
// control row with parallel lists of frequencies and data-row addresses, and one data row per
// frequency; ACCMAC makes the control row, which PUTMAD needs before it can add data. GETMAD goes
// through both levels on each call, while MatrixIndex keeps what it has read between calls and
// drops it in Renew. Pair matrices are held in directory 1, one-body matrices in the current
// directory.
struct Kind {
  const char* prefix;
  const char* control;  // words of a missing control row
  const char* data;     // words of missing data
};
// The array size has to equal the number of rows: a row left without initialisers would have a
// null prefix, which FindKind would compare as a string.
constexpr std::array<Kind, 7> kKinds{{
    {"BOD", "Body mass matrix", "Body mass matrix"},
    {"ADD", "Added mass matrix", "Added mass matrix"},
    {"POT", "Potential damping matrix", "Potential damping matrix"},
    {"DAM", "Total damping matrix", "Total damping matrix"},
    {"VIS", "Viscous damping matrix", "Viscous damping matrix"},
    {"RES", "Hydrostatic restoring matrix", "Restoring matrix"},
    {"ANC", "Anchoring restoring matrix", "Anchoring matrix"},
}};

// Compares the first three letters, so a shorter kind matches nothing. The result points into the
// constant table and is null for an unknown kind, which callers must allow for.
const Kind* FindKind(std::string_view kind) {
  const std::string_view p = kind.substr(0, std::min<std::size_t>(3, kind.size()));
  for (const Kind& k : kKinds) {
    if (p == k.prefix) return &k;
  }
  return nullptr;
}

// A pair code has a point as its third character, as in "01.02"; other texts, an empty one
// included, mean a one-body matrix.
bool IsPair(std::string_view pair) { return pair.size() >= 3 && pair[2] == '.'; }

// The record name of a matrix: the kind, or for a pair the kind's first
// three letters and the pair code.
std::string MatrixName(std::string_view pair, std::string_view kind) {
  // The kind is padded to eight characters first, so taking three is possible for a short one too.
  // Pair "01.02" with a kind beginning "ADD" gives "ADD01.02", which fills the eight-character key
  // exactly.
  const Chars<8> k(kind);
  if (!IsPair(pair)) return std::string(k.view());
  return std::string(k.view().substr(0, 3)) + std::string(Chars<5>(pair).view());
}

// Directory 1 for a pair, else the current one; the caller's directory is
// selected again when this goes.
struct MatrixDirectory {
  explicit MatrixDirectory(std::string_view pair) {
    if (IsPair(pair)) {
      int st = 0;
      RSSELD(1, st);
    }
  }
  // As a member it is constructed before the constructor's body runs, so it holds the caller's
  // directory and not the directory 1 selected there.
  ScopedDirectory kept;
};

}  // namespace

// An OPER other than "PUT" reads. Both directions use the same calls with a different operation
// code, and a PUT creates the control row when the name is new. NPAR is set on return and not read
// on entry.
void ACCMAC(std::string_view OPER, std::string_view PAIR, std::string_view KIND, std::span<char> TEXT, int LEN,
            int& NPAR, std::span<float> PAR, int& STATUS) {
  STATUS = 0;
  const bool put = respstat::SameText(OPER, "PUT");
  const int op = put ? JPUT : JGET;
  const ScopedDirectory kept;
  if (IsPair(PAIR)) {
    int st = 0;
    RSSELD(1, st);
  }
  const std::string name = MatrixName(PAIR, KIND);
  const auto f = respstat::Fields("ACCMAC", {"MAC.NAM", "MAC.TXT", "MAC.PAR"});
  int rec = f.empty() ? JNOADR : respstat::FindKey(f[0], name, 8);
  // A missing row is an error for reading; for writing it is one just when the fields themselves
  // could not be found, as there is then nowhere to create the row.
  if (rec == JNOADR && (!put || f.empty())) {
    const Kind* k = FindKind(KIND);
    if (k != nullptr) {
      MSGPUT(k->control);
    } else {
      MSGPUT("Matrix named");
      MSGADD(1, name);
    }
    MSGADD(1, "does not exist");
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  if (rec == JNOADR) {
    rec = respstat::NewRecord(f[0]);
    if (rec == JNOADR) {
      STATUS = -1;
      return;
    }
    Chars<8> key(name);
    int len = 8;
    QBFC1(JPUT, f[0].tab, rec, f[0].fld, key.span(), len);
  }
  // The text is two lines of LEN characters, 144 for LEN 72. With LEN 0 or a smaller buffer it is
  // passed over and just the parameters are transferred.
  if (LEN > 0 && TEXT.size() >= static_cast<std::size_t>(2 * LEN)) {
    int nv = 2, nc = LEN;
    QBFCA1(op, f[1].tab, rec, f[1].fld, TEXT.first(static_cast<std::size_t>(2 * LEN)), 2, nv, nc, LEN);
  }
  // The local array lets PAR be shorter than eight: a PUT then writes zeros for the values not
  // given, and a read copies back as many as fit.
  std::array<float, 8> par{};
  std::copy_n(PAR.begin(), std::min<std::size_t>(8, PAR.size()), par.begin());
  int n = 8;
  QBFRA1(op, f[2].tab, rec, f[2].fld, par, 8, n);
  if (!put) std::copy_n(par.begin(), std::min<std::size_t>(8, PAR.size()), PAR.begin());
  NPAR = n;
}

namespace {

// The control row of a matrix and its frequencies; false after the
// message of a missing row.
struct MatrixRows {
  std::span<const Fld> f;
  int ctl = JNOADR;
  std::vector<float> frq;
  std::vector<int32_t> adr;
  int match = -1;
};

// The first stored frequency within TOL of FREQ, or -1.
int MatchOf(const std::vector<float>& frq, const std::vector<int32_t>& adr, float FREQ, float tol) {
  const std::size_t n = std::min(frq.size(), adr.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The first hit in stored order wins, not the nearest. With 0.5004 and 0.5 stored in that
    // order, a request for 0.5 at tolerance 0.001 gives position 0.
    if (respstat::Near(frq[i], FREQ, tol)) return static_cast<int>(i);
  }
  return -1;
}

float MatrixTolerance() { return respstat::RealSetting(settings::kToleranceFr.key, 0.001f); }

// The control row of a matrix, its frequencies and data-row addresses;
// false when there is none.
bool ReadMatrixRows(const char* routine, std::string_view PAIR, std::string_view KIND, MatrixRows& m) {
  // The order of these names fixes the indices used by MatrixData, PUTMAD and MatrixIndex, such as
  // f[3] for the dimensions and f[4] for the values. A new field belongs at the end.
  m.f = respstat::Fields(routine, {"MAC.NAM", "MAC.FRQ", "MAC.MAD", "MAD.DIM", "MAD.MAT"});
  m.ctl = m.f.empty() ? JNOADR : respstat::FindKey(m.f[0], MatrixName(PAIR, KIND), 8);
  if (m.ctl == JNOADR) return false;
  m.frq = respstat::Reals(m.f[1], m.ctl, kRsMaxMatrixFrequencies);
  // Addresses beyond the frequencies read are never taken.
  m.adr = respstat::Ints(m.f[2], m.ctl, kRsMaxMatrixFrequencies);
  return true;
}

// True means that the control row exists, even when FREQ is not stored; the caller has to look at
// m.match for that.
bool FindMatrix(const char* routine, std::string_view PAIR, std::string_view KIND, float FREQ, MatrixRows& m) {
  const float tol = MatrixTolerance();
  if (!ReadMatrixRows(routine, PAIR, KIND, m)) return false;
  m.match = MatchOf(m.frq, m.adr, FREQ, tol);
  return true;
}

// GETMAD's answer once the matrix's control row is found (its fields F):
// REC the data row of FREQ, or none when FOUND is false. Returns the number
// of values put in MATRIX.
int MatrixData(std::span<const Fld> f, bool found, int rec, std::string_view PAIR, std::string_view KIND, float FREQ,
               int& NR, int& NC, std::span<float> MATRIX, int& STATUS) {
  const std::string prefix(Chars<3>(KIND).view());
  // Kinds other than these three get no message for a missing frequency, but STATUS is -2 for them
  // as well.
  if (!found) {
    const char* line = prefix == "POT"   ? "Potential damping for frequency $$$$G$$$ does not exist."
                       : prefix == "DAM" ? "Total damping matrix for frequency $$$$G$$$ does not exist."
                       : prefix == "ADD" ? "Added mass matrix for frequency $$$$G$$$ does not exist."
                                         : nullptr;
    if (line != nullptr) Say({{line, {}, {FREQ}}}, 1);
    STATUS = -2;
    return 0;
  }
  std::array<int32_t, 2> dim{0, 0};
  int nd = 2;
  QBFIA1(JGET, f[3].tab, rec, f[3].fld, dim, 2, nd);
  // NR and NC are the dimensions the caller expects on entry. Both must agree with the stored
  // ones, so a 3 by 6 matrix is refused when 6 by 3 is asked for, though the number of values is
  // the same.
  if (dim[0] != NR || dim[1] != NC) {
    MSGPUT("Matrix $$$$$$$$, for frequency $$$$G$$$ has the dimension");
    MSGCHR(MatrixName(PAIR, KIND));
    MSGREA(FREQ);
    MSGPUT("MATRIX($$,$$) stored. This does not match requested");
    MSGINT(dim[0]);
    MSGINT(dim[1]);
    MSGPUT("dimension MATRIX($$,$$). No matrix data returned");
    MSGINT(NR);
    MSGINT(NC);
    MSGUSE(2);
    STATUS = -3;
    return 0;
  }
  // The count is also bounded by the caller's room: a 6 by 6 matrix asks for 36 values, or for
  // fewer if MATRIX is shorter.
  const int want = std::min({kRsMaxMatrixValues, dim[0] * dim[1], static_cast<int>(MATRIX.size())});
  const std::vector<float> values = respstat::Reals(f[4], rec, want);
  std::copy(values.begin(), values.end(), MATRIX.begin());
  NR = dim[0];
  NC = dim[1];
  return static_cast<int>(values.size());
}

}  // namespace

bool MatrixExists(std::string_view PAIR, std::string_view KIND) {
  const MatrixDirectory where(PAIR);
  MatrixRows m;
  // The frequency 0 is a mere placeholder, as the answer does not depend on a match. A matrix with
  // a control row but no data yet therefore counts as existing.
  return FindMatrix("MatrixExists", PAIR, KIND, 0.0f, m);
}

// STATUS tells the failures apart: -1 for no such matrix, -2 for a frequency not stored, -3 for
// other dimensions. MATRIX, NR and NC keep the caller's values in these cases.
void GETMAD(std::string_view PAIR, std::string_view KIND, float FREQ, int& NR, int& NC, std::span<float> MATRIX,
            int& STATUS) {
  STATUS = 0;
  const MatrixDirectory where(PAIR);
  MatrixRows m;
  if (!FindMatrix("GETMAD", PAIR, KIND, FREQ, m)) {
    const Kind* k = FindKind(KIND);
    if (k != nullptr) MSGPUT(std::string(k->data) + " does not exist");
    MSGPUT("No matrix data returned");
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  const bool found = m.match >= 0;
  MatrixData(m.f, found, found ? m.adr[static_cast<std::size_t>(m.match)] : JNOADR, PAIR, KIND, FREQ, NR, NC, MATRIX,
             STATUS);
}

// What is kept of one matrix: its control-row lists from the start, and the values of each
// frequency from its first successful read. The entry owns it through a unique_ptr, and the
// handles given out are plain pointers to it, valid until the entry is erased.
struct MatrixIndex::Rows {
  std::string key;  // its entry's
  std::array<respstat::Fld, 5> fields{};
  std::vector<float> frq;
  std::vector<int32_t> adr;
  // The tolerance the frequencies are matched with. Find reads the matrix again when the setting
  // has changed since.
  float tol = 0.0f;
  // The matrix of each stored frequency once read: the dimensions and room
  // it was asked with, its dimensions and values, and the accesses its
  // reading counted.
  struct Read {
    bool done = false;
    int askedRows = 0, askedColumns = 0;
    std::size_t room = 0;
    int rows = 0, columns = 0;
    std::vector<float> values;
    Tally tally;
  };
  std::vector<Read> read;
  // The frequencies compared (those with an address), ascending, each with
  // its position; none when any is NaN (then every one is compared).
  std::vector<std::pair<float, int>> sorted;

  // Must run once, after frq and adr are filled, since it appends to sorted. A NaN has no place in
  // the ordering std::sort needs, so the list is then left empty and Match falls back on the plain
  // search.
  void Sort() {
    const std::size_t n = std::min(frq.size(), adr.size());
    if (std::any_of(frq.begin(), frq.begin() + static_cast<std::ptrdiff_t>(n), [](float v) { return std::isnan(v); }))
      return;
    for (std::size_t i = 0; i < n; ++i) sorted.emplace_back(frq[i], static_cast<int>(i));
    std::sort(sorted.begin(), sorted.end());
  }

  // MatchOf: the first stored frequency within tol of FREQ, or -1. Only
  // the frequencies about FREQ are compared: a value within tol lies within
  // tol of it plus a margin far above the rounding of the difference.
  int Match(float FREQ) const {
    // These cases would make the window below meaningless, so the plain search decides them and
    // the answer stays the same as GETMAD's.
    if (sorted.empty() || !std::isfinite(FREQ) || !(tol >= 0.0f) || !std::isfinite(tol))
      return MatchOf(frq, adr, FREQ, tol);
    const double f = FREQ, t = tol, margin = 1e-12 * (std::fabs(f) + t) + 1e-300;
    const double lo = f - t - margin, hi = f + t + margin;
    auto it = std::lower_bound(sorted.begin(), sorted.end(), lo, [](const std::pair<float, int>& e, double v) {
      return static_cast<double>(e.first) < v;
    });
    int first = -1;
    // The whole window is walked because the smallest stored position is wanted, not the smallest
    // frequency. Stored 0.5004, 0.3, 0.5 and a request for 0.5 at tolerance 0.001 meet position 2
    // first, then 0, and return 0 as MatchOf does.
    for (; it != sorted.end() && static_cast<double>(it->first) <= hi; ++it)
      if (respstat::Near(it->first, FREQ, tol) && (first < 0 || it->second < first)) first = it->second;
    return first;
  }
};

MatrixIndex::MatrixIndex() = default;
// The destructor and the moves are defaulted here, after Rows is defined, because a unique_ptr to
// an incomplete type cannot be destroyed.
MatrixIndex::~MatrixIndex() = default;
MatrixIndex::MatrixIndex(MatrixIndex&&) noexcept = default;
MatrixIndex& MatrixIndex::operator=(MatrixIndex&&) noexcept = default;

// Starts a new round. The asked list goes first, since it holds plain pointers to entries that may
// be erased below. Handles obtained earlier should be asked for again through Find.
void MatrixIndex::Renew() {
  asked_.clear();
  ++round_;
  // A matrix not found is looked for again in every round.
  std::erase_if(matrices_, [](const auto& e) { return e.second.rows == nullptr; });
  // An empty key from the check drops every matrix, any other key just its own.
  kept_.Check([&](const std::string& key) {
    if (key.empty()) {
      matrices_.clear();
    } else {
      matrices_.erase(key);
    }
  });
}

// Looks in three places in turn: the requests of this round, the entries kept by directory and
// name, and the database. A matrix that does not exist gives a null handle, which is remembered
// for the rest of the round; Get accepts it.
MatrixIndex::Handle MatrixIndex::Find(std::string_view PAIR, std::string_view KIND) {
  // A one-body matrix is in the current directory: it is neither kept nor
  // selected again (each selection makes the database forget the pages it
  // found), as nothing here selects another.
  std::optional<MatrixDirectory> where;
  if (IsPair(PAIR)) where.emplace(PAIR);
  // Read after the pair's directory is selected, so a pair is kept under directory 1 wherever the
  // caller stands, with a key such as "1/ADD01.02".
  const int dir = respstat::CurrentDir();
  for (const Asked& a : asked_)
    if (a.dir == dir && a.pair == PAIR && a.kind == KIND) return a.rows;
  const std::string key = std::to_string(dir) + "/" + MatrixName(PAIR, KIND);
  auto it = matrices_.find(key);
  if (it != matrices_.end() && it->second.round != round_) {
    // Kept from an earlier round: the reads of its first look-up in this
    // one are counted (the tolerance read as GETMAD reads it, then for the
    // matching); matched under another tolerance, it is read again.
    MatrixTolerance();
    const float tol = MatrixTolerance();
    // The rows cannot be null here: an entry from an earlier round has been through Renew, which
    // erases those without rows.
    if (it->second.rows->tol == tol) {
      QbKeptReads::Use(it->second.tally);
      it->second.round = round_;
    } else {
      matrices_.erase(it);
      it = matrices_.insert_or_assign(key, ReadEntry(key, PAIR, KIND, tol)).first;
    }
  } else if (it == matrices_.end()) {
    // This is the first of two tolerance reads. ReadEntry makes the second when it is given no
    // value, whereas the branch above passes the one it has just read.
    MatrixTolerance();
    it = matrices_.insert_or_assign(key, ReadEntry(key, PAIR, KIND, std::nullopt)).first;
  }
  asked_.push_back({dir, std::string(PAIR), std::string(KIND), it->second.rows.get()});
  return it->second.rows.get();
}

MatrixIndex::Entry MatrixIndex::ReadEntry(const std::string& key, std::string_view PAIR, std::string_view KIND,
                                          std::optional<float> tol) {
  Entry e;
  e.round = round_;
  // The tally covers the control-row reads alone. The tolerance is read outside it because Find
  // reads that setting itself before it uses a kept entry, and it would otherwise be counted
  // twice.
  const QbKeptReads::Tally tally;
  MatrixRows m;
  const bool found = ReadMatrixRows("MatrixIndex", PAIR, KIND, m);
  e.tally = tally.Counted();
  if (!found) return e;
  e.rows = std::make_unique<Rows>();
  e.rows->key = key;
  std::copy_n(m.f.begin(), std::min(m.f.size(), e.rows->fields.size()), e.rows->fields.begin());
  e.rows->frq = std::move(m.frq);
  e.rows->adr = std::move(m.adr);
  e.rows->tol = tol ? *tol : MatrixTolerance();
  // One slot for each frequency that has an address, the same bound MatchOf and Sort use, so a
  // matched position is a valid index into both adr and read.
  e.rows->read.resize(std::min(e.rows->frq.size(), e.rows->adr.size()));
  e.rows->Sort();
  kept_.From(key, m.ctl);
  return e;
}

// Gives what GETMAD would give, from kept data where possible. PAIR and KIND must be those the
// handle was found with: they select the directory and appear in messages, while the data comes
// from the handle.
void MatrixIndex::Get(Handle held, std::string_view PAIR, std::string_view KIND, float FREQ, int& NR, int& NC,
                      std::span<float> MATRIX, int& STATUS) {
  STATUS = 0;
  // For a matrix that was not found GETMAD is called, which looks again and gives the message and
  // STATUS if it is still missing.
  if (held == nullptr) return GETMAD(PAIR, KIND, FREQ, NR, NC, MATRIX, STATUS);
  std::optional<MatrixDirectory> where;
  if (IsPair(PAIR)) where.emplace(PAIR);
  const int match = held->Match(FREQ);
  if (match < 0) {
    MatrixData(held->fields, false, JNOADR, PAIR, KIND, FREQ, NR, NC, MATRIX, STATUS);
    return;
  }
  // A matrix read before with the same dimensions and room asked for is
  // given as read; only a read that succeeded is kept.
  Rows::Read& r = held->read[static_cast<std::size_t>(match)];
  if (r.done && r.askedRows == NR && r.askedColumns == NC && r.room == MATRIX.size()) {
    QbKeptReads::Use(r.tally);
    std::copy(r.values.begin(), r.values.end(), MATRIX.begin());
    NR = r.rows;
    NC = r.columns;
    return;
  }
  // Saved before the call, because MatrixData takes NR and NC by reference and the comparison
  // above needs them as they were asked.
  const int askedRows = NR, askedColumns = NC;
  const int32_t rec = held->adr[static_cast<std::size_t>(match)];
  const QbKeptReads::Tally tally;
  const int n = MatrixData(held->fields, true, rec, PAIR, KIND, FREQ, NR, NC, MATRIX, STATUS);
  if (STATUS != 0) return;
  r = Rows::Read{true,
                 askedRows,
                 askedColumns,
                 MATRIX.size(),
                 NR,
                 NC,
                 std::vector<float>(MATRIX.begin(), MATRIX.begin() + n),
                 tally.Counted()};
  // The data row is registered under the same key as the control row, so when Check reports that
  // key the lists and the values go together.
  kept_.From(held->key, rec);
}

void PUTMAD(std::string_view PAIR, std::string_view KIND, float FREQ, int NR, int NC, std::span<const float> MATRIX,
            int& STATUS) {
  STATUS = 0;
  const MatrixDirectory where(PAIR);
  MatrixRows m;
  const std::string name = MatrixName(PAIR, KIND);
  const auto missing = [&] {
    Say({{"Matrix named $$$$$$$$ does not exist", {name}}, {"No matrix data stored"}}, 2);
    STATUS = -1;
  };
  if (!FindMatrix("PUTMAD", PAIR, KIND, FREQ, m)) return missing();
  // Negative sizes are raised to 0 so that -2 by -3 does not pass as 6 values, and the product is
  // formed in long long, since 100000 by 100000 would overflow an int.
  const long long count = static_cast<long long>(std::max(NR, 0)) * std::max(NC, 0);
  if (NR < 1 || NC < 1 || count > kRsMaxMatrixValues || count > static_cast<long long>(MATRIX.size())) {
    MSGPUT("Matrix $$$$$$$$: a matrix of $$$$$$ rows and $$$$$$ columns");
    MSGCHR(name);
    MSGINT(NR);
    MSGINT(NC);
    MSGPUT("cannot be stored (at least 1 and at most 10000 values, as many as given).");
    MSGPUT("No matrix data stored");
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  int rec = JNOADR;
  bool replace = false;
  // A frequency within the tolerance of a stored one overwrites that one's data row, and the
  // stored frequency itself is not changed.
  if (m.match >= 0) {
    rec = m.adr[static_cast<std::size_t>(m.match)];
    replace = respstat::Count(m.f[4], rec) > 0;
  } else {
    if (static_cast<int>(m.frq.size()) >= kRsMaxMatrixFrequencies) {
      Say({{"Matrix $$$$$$$$ holds the most frequencies, 360, already.", {name}}, {"No matrix data stored"}}, 2);
      STATUS = -1;
      return;
    }
    // The data row is made before either list grows, so a failure here leaves them as they were.
    // Frequency and address are then appended together, because they are matched by position.
    rec = respstat::NewRecord(m.f[3]);
    if (rec == JNOADR) {
      STATUS = -1;
      return;
    }
    respstat::AppendReal(m.f[1], m.ctl, FREQ);
    respstat::AppendInt(m.f[2], m.ctl, rec);
  }
  // The dimensions are written every time, so that a matrix stored again
  // with other dimensions is read back with its own.
  std::array<int32_t, 2> dim{NR, NC};
  int nd = 2;
  QBFIA1(JPUT, m.f[3].tab, rec, m.f[3].fld, dim, 2, nd);
  respstat::WriteReals(m.f[4], rec, MATRIX.first(static_cast<std::size_t>(count)), replace);
}

// Directions are in degrees for the caller and in radians in the record. NDIR is the number given
// on a PUT and the room on a read; on return it is the number stored or read.
void ACCWAC(std::string_view OPER, std::string_view NAME, std::span<char> TEXT, int& NDIR, std::span<float> DIRS,
            std::span<char> SCA, std::span<float> OCC, int& STATUS) {
  STATUS = 0;
  const bool put = respstat::SameText(OPER, "PUT");
  const auto f = respstat::Fields("ACCWAC", {"WAC.NAM", "WAC.TXT", "WAC.DIR", "WAC.SCA", "WAC.OCC"});
  int rec = f.empty() ? JNOADR : respstat::FindKey(f[0], NAME, 8);
  if (rec == JNOADR && (!put || f.empty())) {
    Say({{"Workability analysis named $$$$$$$$ does not exist", {std::string(Chars<8>(NAME).view())}},
         {"No workability analysis control data returned"}},
        2);
    STATUS = -1;
    return;
  }
  // The three arrays run in parallel with eight characters of SCA per direction, so the shortest
  // sets the limit: 10 directions need 80 characters.
  const std::size_t room = std::min({DIRS.size(), OCC.size(), SCA.size() / 8});
  const int n = std::clamp(NDIR, 0, static_cast<int>(room));
  if (put) {
    if (rec == JNOADR) {
      rec = respstat::NewRecord(f[0]);
      if (rec == JNOADR) {
        STATUS = -1;
        return;
      }
      Chars<8> key(NAME);
      int len = 8;
      QBFC1(JPUT, f[0].tab, rec, f[0].fld, key.span(), len);
    }
    Chars<72> text(std::string_view(TEXT.data(), TEXT.size()));
    int lt = 72;
    QBFC1(JPUT, f[1].tab, rec, f[1].fld, text.span(), lt);
    // A copy is converted, so the caller's DIRS stays in degrees; 90 is stored as about 1.5708.
    std::vector<float> rad(DIRS.begin(), DIRS.begin() + n);
    for (float& d : rad) d *= respstat::kRadPerDeg;
    respstat::WriteReals(f[2], rec, rad, respstat::Count(f[2], rec) > 0);
    // The names are written by appending, so the old list has to go first or the new names would
    // follow it. With no directions the list stays deleted.
    if (respstat::Count(f[3], rec) > 0) DEDYDL(f[3].tab, rec, f[3].fld);
    if (n > 0) {
      std::string sca(SCA.data(), static_cast<std::size_t>(8 * n));
      int nn = n;
      DEDYAC(JAPP, f[3].tab, rec, f[3].fld, 1, nn, sca, 8);
    }
    respstat::WriteReals(f[4], rec, OCC.first(static_cast<std::size_t>(n)), respstat::Count(f[4], rec) > 0);
    NDIR = n;
    return;
  }
  int lt = static_cast<int>(TEXT.size());
  if (lt > 0) QBFC1(JGET, f[1].tab, rec, f[1].fld, TEXT, lt);
  std::vector<float> dirs = respstat::Reals(f[2], rec, n);
  for (std::size_t i = 0; i < dirs.size(); ++i) DIRS[i] = dirs[i] * respstat::kDegPerRad;
  int ns = std::min(n, respstat::Count(f[3], rec));
  if (ns > 0) DEDYAC(JGET, f[3].tab, rec, f[3].fld, 1, ns, SCA.first(static_cast<std::size_t>(8 * ns)), 8);
  const std::vector<float> occ = respstat::Reals(f[4], rec, n);
  std::copy(occ.begin(), occ.end(), OCC.begin());
  NDIR = static_cast<int>(occ.size());
}

namespace {

struct Analysis {
  std::span<const Fld> f;
  int rec = JNOADR;
};
bool FindAnalysis(const char* routine, std::string_view NAME, Analysis& a) {
  a.f = respstat::Fields(routine, {"WAC.NAM", "WAC.RVA", "WAC.RMS", "WAC.WAD", "WAD.WAM"});
  a.rec = a.f.empty() ? JNOADR : respstat::FindKey(a.f[0], NAME, 8);
  return a.rec != JNOADR;
}

// The 0-based entry of response variable RVA in the analysis, -1 if none.
int FindVariable(const Analysis& a, std::string_view RVA, int& count) {
  // Names, levels and addresses are parallel lists in the analysis record. The search stops at the
  // shorter of names and addresses, so an index found here has an address the callers can use
  // without a further check.
  const std::vector<int32_t> adr = respstat::Ints(a.f[3], a.rec, respstat::kWorkRows);
  count = static_cast<int>(adr.size());
  const int names = respstat::Count(a.f[1], a.rec);
  for (int i = 0; i < std::min(count, names); ++i) {
    // TextAt counts from 1, hence i + 1, while the index returned counts from 0.
    if (respstat::SameText(respstat::TextAt(a.f[1], a.rec, i + 1, 8), Chars<8>(RVA).view())) return i;
  }
  return -1;
}

std::string Name8(std::string_view n) { return std::string(Chars<8>(n).view()); }

}  // namespace

void GETWRV(std::string_view NAME, int& N, std::span<char> RVA, int& STATUS) {
  STATUS = 0;
  Analysis a;
  if (!FindAnalysis("GETWRV", NAME, a)) {
    Say({{"Workability analysis named $$$$$$$$ does not exist", {Name8(NAME)}}}, 2);
    STATUS = -1;
    return;
  }
  // N is the caller's room on entry. With N = 20, 12 names stored and 80 characters in RVA, 10
  // names are returned.
  int n = std::clamp(std::min(N, respstat::Count(a.f[1], a.rec)), 0, static_cast<int>(RVA.size() / 8));
  if (n > 0) DEDYAC(JGET, a.f[1].tab, a.rec, a.f[1].fld, 1, n, RVA.first(static_cast<std::size_t>(8 * n)), 8);
  N = std::max(n, 0);
}

void GETWAD(std::string_view NAME, std::string_view RVA, float& RMS, int& N, std::span<float> WAM, int& STATUS) {
  STATUS = 0;
  Analysis a;
  if (!FindAnalysis("GETWAD", NAME, a)) {
    Say({{"Workability analysis named $$$$$$$$ does not exist", {Name8(NAME)}},
         {"No workability analysis data returned"}},
        2);
    N = 0;
    STATUS = -1;
    return;
  }
  int count = 0;
  const int i = FindVariable(a, RVA, count);
  if (i < 0) {
    Say({{"Workability analysis named $$$$$$$$ for response", {Name8(NAME)}},
         {"variable $$$$$$$$ does not exist", {Name8(RVA)}},
         {"No workability analysis data returned"}},
        2);
    N = 0;
    STATUS = -1;
    return;
  }
  const std::vector<float> rms = respstat::Reals(a.f[2], a.rec, i + 1);
  // RMS keeps the caller's value when no level is stored at this position.
  if (static_cast<int>(rms.size()) > i) RMS = rms[static_cast<std::size_t>(i)];
  const int rec = respstat::Ints(a.f[3], a.rec, i + 1)[static_cast<std::size_t>(i)];
  const std::vector<float> wam = respstat::Reals(a.f[4], rec, std::clamp(N, 0, static_cast<int>(WAM.size())));
  std::copy(wam.begin(), wam.end(), WAM.begin());
  N = static_cast<int>(wam.size());
}

// Replaces the values of a variable already in the analysis, or adds the variable. The analysis
// itself must exist, as ACCWAC creates it and this does not.
void PUTWAD(std::string_view NAME, std::string_view RVA, float RMS, int& N, std::span<const float> WAM, int& STATUS) {
  STATUS = 0;
  Analysis a;
  if (!FindAnalysis("PUTWAD", NAME, a)) {
    Say({{"Workability analysis named $$$$$$$$ does not exist", {Name8(NAME)}},
         {"No workability analysis data stored"}},
        2);
    N = 0;
    STATUS = -1;
    return;
  }
  const int n = std::clamp(N, 0, static_cast<int>(WAM.size()));
  int count = 0;
  const int i = FindVariable(a, RVA, count);
  int rec = JNOADR;
  bool replace = false;
  if (i >= 0) {
    rec = respstat::Ints(a.f[3], a.rec, i + 1)[static_cast<std::size_t>(i)];
    replace = respstat::Count(a.f[4], rec) > 0;
    // The level stored again is the new one.
    if (respstat::Count(a.f[2], a.rec) > i) respstat::PutRealAt(a.f[2], a.rec, i + 1, RMS);
  } else {
    // As in PUTMAD, the row comes before the three appends, so that a failure does not leave a
    // name without its level and address.
    rec = respstat::NewRecord(a.f[4]);
    if (rec == JNOADR) {
      STATUS = -1;
      return;
    }
    respstat::AppendText(a.f[1], a.rec, RVA, 8);
    respstat::AppendReal(a.f[2], a.rec, RMS);
    respstat::AppendInt(a.f[3], a.rec, rec);
  }
  respstat::WriteReals(a.f[4], rec, WAM.first(static_cast<std::size_t>(n)), replace);
  N = n;
}

// An OPER other than "GET" writes, unlike ACCMAC and ACCWAC, where anything but "PUT" reads. The
// curves are in directory 1 for both operations.
void ACCSPD(std::string_view OPER, std::string_view NAME, std::span<char> TEXT, int LEN, int& N, std::span<float> HS,
            std::span<float> FRO, int& STATUS) {
  STATUS = 0;
  const bool get = respstat::SameText(OPER, "GET");
  const ScopedDirectory kept(1);
  const auto f = respstat::Fields("ACCSPD", {"SPD.NAM", "SPD.TXT", "SPD.HS", "SPD.FRO"});
  int rec = f.empty() ? JNOADR : respstat::FindKey(f[0], NAME, 8);
  if (rec == JNOADR && (get || f.empty())) {
    Say({{"Speed-reduction curve named $$$$$$$$ does not exist", {Name8(NAME)}}, {"No speed reduction data returned"}},
        2);
    STATUS = -1;
    return;
  }
  if (rec == JNOADR) {
    rec = respstat::NewRecord(f[0]);
    if (rec == JNOADR) {
      STATUS = -1;
      return;
    }
    Chars<8> key(NAME);
    int len = 8;
    QBFC1(JPUT, f[0].tab, rec, f[0].fld, key.span(), len);
  }
  const int op = get ? JGET : JPUT;
  // Three lines of LEN characters are needed here; otherwise the text is passed over and the
  // curve's values are still transferred.
  if (LEN > 0 && TEXT.size() >= static_cast<std::size_t>(3 * LEN)) {
    int nv = 3, nc = LEN;
    QBFCA1(op, f[1].tab, rec, f[1].fld, TEXT.first(static_cast<std::size_t>(3 * LEN)), 3, nv, nc, LEN);
  }
  // N is the room of the caller's arrays on reading as on writing.
  const int room = std::clamp(N, 0, static_cast<int>(std::min(HS.size(), FRO.size())));
  if (get) {
    const std::vector<float> hs = respstat::Reals(f[2], rec, room), fro = respstat::Reals(f[3], rec, room);
    std::copy(hs.begin(), hs.end(), HS.begin());
    std::copy(fro.begin(), fro.end(), FRO.begin());
    // N reports the number of FRO values read, so the HS list is expected to have the same length,
    // as the write below gives it.
    N = static_cast<int>(fro.size());
    return;
  }
  respstat::WriteReals(f[2], rec, HS.first(static_cast<std::size_t>(room)), respstat::Count(f[2], rec) > 0);
  respstat::WriteReals(f[3], rec, FRO.first(static_cast<std::size_t>(room)), respstat::Count(f[3], rec) > 0);
  N = room;
}

void GETSPP(std::string_view NAME, std::span<char> TEXT, std::span<float> PAR, int& STATUS) {
  STATUS = 0;
  const auto f = respstat::Fields("GETSPP", {"SPP.NAM", "SPP.TXT", "SPP.PAR"});
  const int rec = f.empty() ? JNOADR : respstat::FindKey(f[0], NAME, 8);
  if (rec == JNOADR) {
    Say({{"Specific point: $$$$$$$$ does not exist", {Name8(NAME)}}}, 2);
    STATUS = -1;
    return;
  }
  // The text goes through a buffer of the record's length, so TEXT may have another size. Likewise
  // PAR receives at most three coordinates, fewer if it is shorter.
  Chars<72> text;
  int lt = 72;
  QBFC1(JGET, f[1].tab, rec, f[1].fld, text.span(), lt);
  PadInto(TEXT, text.view());
  std::array<float, 3> xyz{};
  int n = 3;
  QBFRA1(JGET, f[2].tab, rec, f[2].fld, xyz, 3, n);
  std::copy_n(xyz.begin(), std::min<std::size_t>(3, PAR.size()), PAR.begin());
}

// An integer key in hundredths of a degree, which avoids comparing floats: 45.25 gives 40525 and
// -90 gives 27000. Adding 360 keeps angles down to -360 from going negative. Angles are not
// reduced to one turn, so 0 and 360 have different keys.
int32_t FwdKey(float ANGLE) { return static_cast<int32_t>(std::lround(100.0 * (360.0 + static_cast<double>(ANGLE)))); }

void ACCFWD(std::string_view OPER, float ANGLE, std::span<char> TEXT, float& PRB, std::span<char> STA, int& STATUS) {
  STATUS = 0;
  const ScopedDirectory kept(1);
  const auto f =
      respstat::Fields("ACCFWD", {"FWD.DIR", "FWD.TXT", "FWD.ANG", "FWD.PRB", "FWD.STA", "FWD.OMG", "FWD.RES"});
  if (f.empty()) {
    STATUS = -1;
    return;
  }
  int pos = 0, rec = JNOADR;
  QBKIN1(f[0].tab, f[0].fld, FwdKey(ANGLE), pos, rec);
  if (respstat::SameText(OPER, "GET")) {
    if (rec == JNOADR) {
      // A direction that is not stored gives STATUS -1 without a message, so a caller can use this
      // to test for one.
      STATUS = -1;
      return;
    }
    QBFR1(JGET, f[3].tab, rec, f[3].fld, PRB);
    Chars<72> text;
    Chars<8> sta;
    int lt = 72, ls = 8;
    QBFC1(JGET, f[1].tab, rec, f[1].fld, text.span(), lt);
    QBFC1(JGET, f[4].tab, rec, f[4].fld, sta.span(), ls);
    PadInto(TEXT, text.view());
    PadInto(STA, sta.view());
    return;
  }
  // A direction already stored is left as it is, with STATUS 0: its text, probability and
  // statistics name are not updated.
  if (rec != JNOADR) return;
  const std::array<int32_t, 2> sizes{1, 1}, fields{f[5].fld, f[6].fld};
  int st = 0;
  QBRECV(f[0].tab, 2, sizes, fields, rec, st);
  if (st != 0 || rec == JNOADR) {
    STATUS = -1;
    return;
  }
  int32_t key = FwdKey(ANGLE);
  QBFI1(JPUT, f[0].tab, rec, f[0].fld, key);
  // The angle is stored in radians beside the key, which is rounded to hundredths of a degree and
  // serves the look-up.
  float angle = ANGLE * respstat::kRadPerDeg;
  QBFR1(JPUT, f[2].tab, rec, f[2].fld, angle);
  QBFR1(JPUT, f[3].tab, rec, f[3].fld, PRB);
  Chars<72> text(std::string_view(TEXT.data(), TEXT.size()));
  Chars<8> sta(std::string_view(STA.data(), STA.size()));
  int lt = 72, ls = 8;
  QBFC1(JPUT, f[1].tab, rec, f[1].fld, text.span(), lt);
  QBFC1(JPUT, f[4].tab, rec, f[4].fld, sta.span(), ls);
}

}  // namespace korvel
