// Dynamic arrays in chunk records of table "VAR".
//
// Every chain read from the file is walked and checked (live chunk records
// of "VAR", value areas inside their blocks, counts adding up to the
// descriptor's) before a value is read or written, so a damaged array is
// reported and left alone rather than half changed.
#include "qb/src/dynarray.h"

#include <algorithm>
#include <array>
#include <climits>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/utility/run.h"
#include "qb/src/checks.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/pagearea.h"
#include "qb/src/records.h"
#include "qb/src/records_internal.h"
#include "qb/src/schema.h"

namespace korvel {
namespace {

using qb::Fld;
using qb::kUndefined;
using qb::W;

constexpr int kMaxFieldSlots = 576;

void Message(std::string_view text, int severity = 2) {
  MSGPUT(text);
  MSGUSE(severity);
}

struct VarIds {
  int table = 0;
  int point = 0, integer = 0, real = 0, dbl = 0, chr = 0;
};

// The identifiers of "VAR" and its fields in the current directory, found
// by name; false when the directory has no registered "VAR".
// (QBGTID for each name in turn, up to the first that is not registered.)
// The names are a constant list, whose answer the registry keeps by its
// address.
bool Var(VarIds& v) {
  static constexpr std::array<std::string_view, 5> kNames{"VAR.POINT", "VAR.INT", "VAR.REA", "VAR.DBL", "VAR.CHR"};
  std::array<std::array<int32_t, 3>, kNames.size()> triples;
  const size_t found = qb::LookUpConstantNames(kNames, triples);
  if (found == kNames.size()) {
    v.point = triples[0][1];
    v.integer = triples[1][1];
    v.real = triples[2][1];
    v.dbl = triples[3][1];
    v.chr = triples[4][1];
  } else {
    int* const fields[] = {&v.point, &v.integer, &v.real, &v.dbl, &v.chr};
    for (size_t i = 0; i < found; ++i) *fields[i] = triples[i][1];
  }
  if (found == 0) return false;
  v.table = triples[0][0];
  return found == kNames.size() && v.table >= 1 && v.table <= qb::Dir(qb::kDcMXTAB);
}

int DataField(const VarIds& v, int kind) {
  switch (kind) {
    case JIARD: return v.integer;
    case JRARD: return v.real;
    case JDARD: return v.dbl;
    case JCARD: return v.chr;
    default: return 0;
  }
}

using Descriptor = std::array<int32_t, 6>;

bool ReadDescriptor(int idtab, int iarec, int idfld, Descriptor& d) {
  return qb::ReadFieldWords(idtab, iarec, idfld, d);
}

void WriteDescriptor(int idtab, int iarec, int idfld, const Descriptor& d) {
  qb::WriteFieldWords(idtab, iarec, idfld, d);
}

int Nearest(float v) {
  // A whole number (a count or an offset as made) is its own nearest.
  if (std::fabs(v) < 2.0e9f) {
    const auto i = static_cast<int>(v);
    if (static_cast<float>(i) == v) return i;
  }
  return std::isfinite(v) && std::fabs(v) < 2.0e9f ? static_cast<int>(std::lround(v)) : -1;
}

// One chunk: its address, the page-area index of its first value word (only
// valid until the next paging call) and its number of values.
struct Chunk {
  int32_t addr = JNOADR;
  int count = 0;
  // Where the chain walk found its first value word, trusted while the page
  // area's epoch and words are those it was found under (no frame changed
  // since) and nothing was written.
  int64_t first = 0;
  uint64_t epoch = 0;
  const int32_t* words = nullptr;
};

// The chunks of a chain, the usual few held without an allocation.
class ChunkList {
 public:
  void clear() {
    size_ = 0;
    many_.clear();
  }
  void push_back(const Chunk& c) {
    if (size_ < few_.size()) {
      few_[size_] = c;
    } else {
      if (size_ == few_.size()) many_.assign(few_.begin(), few_.end());
      many_.push_back(c);
    }
    ++size_;
  }
  size_t size() const { return size_; }
  const Chunk* begin() const { return size_ <= few_.size() ? few_.data() : many_.data(); }
  const Chunk* end() const { return begin() + size_; }
  const Chunk& operator[](size_t i) const { return begin()[i]; }

 private:
  std::array<Chunk, 4> few_{};
  std::vector<Chunk> many_;
  size_t size_ = 0;
};

// Whether a record can start at `addr`: a block of up to a page lies
// inside one page and a longer one starts a page, so no header runs over a
// page's end. A damaged address at the last words of a page is refused
// before its page is read: reading the block length of such an address
// from the file would reach past the frames read for it (past the page
// area when they are its last).
bool ChunkCanStartAt(int32_t addr) {
  return addr >= 1 && qb::WordOf(addr) % qb::kPage <= qb::kPage - (qb::kBlockHeader + 1);
}

// Index of the first value word of chunk `addr` and its count; false when
// the chunk is not a live "VAR" record with its value area inside it.
bool ChunkData(const VarIds& v, int32_t addr, int field, int64_t& first, int& count, int32_t& next) {
  if (!ChunkCanStartAt(addr)) return false;
  const int64_t r = qb::LiveBlock(addr, v.table);
  if (r == kUndefined) return false;
  // LiveBlock found the whole block in the area: its words are read in
  // place (b[k] is word r + k).
  const int32_t* const b = qb::Area().words + (r - 1);
  const int64_t lw = b[qb::kBkLW - 1];
  // The field's three descriptor words and the chain word lie inside the
  // block, or the record is not one of this table's chunks.
  const int64_t io = Fld(field, qb::kFdIOFLD);
  const int64_t link = Fld(v.point, qb::kFdIOFLD);
  if (io < 1 || io + 2 > lw - 2 || link < 1 || link > lw - 2) return false;
  const int32_t* const dsc = b + io;
  int64_t n = 0;
  int64_t off = 0;
  int64_t words = 0;
  if (field == v.real) {
    n = Nearest(std::bit_cast<float>(dsc[0]));
    off = Nearest(std::bit_cast<float>(dsc[2]));
    words = n;
  } else {
    n = dsc[0];
    off = dsc[2];
    words = field == v.chr ? (n + 3) / 4 : n;
  }
  first = r + io + off;
  if (n < 0 || off < 1 || first + words > r + lw - 1) return false;
  count = static_cast<int>(n);
  next = b[link];
  return true;
}

// Walks and checks the whole chain of a descriptor.
bool Chain(const VarIds& v, const Descriptor& d, int field, bool entries, ChunkList& out) {
  out.clear();
  if (d[1] == JNOADR) return d[5] == JNOADR && d[4] == 0;
  int64_t total = 0;
  int32_t addr = d[1];
  int32_t last = JNOADR;
  while (addr != JNOADR) {
    if (static_cast<int64_t>(out.size()) > d[4]) return false;  // a loop or a wrong count
    int64_t first = 0;
    int count = 0;
    int32_t next = JNOADR;
    if (!ChunkData(v, addr, field, first, count, next)) return false;
    out.push_back({addr, count, first, qb::Area().epoch, qb::Area().words});
    total += entries ? 1 : count;
    last = addr;
    addr = next;
  }
  return total == d[4] && last == d[5];
}

// ChunkData for a chunk of a chain just walked, for a read: what the walk
// found when no frame changed since, else the chunk checked again.
bool WalkedChunkData(const VarIds& v, const Chunk& c, int field, int64_t& first, int& count) {
  if (c.words != nullptr && c.epoch == qb::Area().epoch && c.words == qb::Area().words) {
    first = c.first;
    count = c.count;
    return true;
  }
  int32_t next = JNOADR;
  return ChunkData(v, c.addr, field, first, count, next);
}

int64_t DeleteValues(const VarIds& v, int IDTAB, int IAREC, int IDFLD, Descriptor& written);

// The common start of the three array operations. Returns false when the
// call is over.
bool Start(int jop, int routineKind, std::string_view kindMessage, int idtab, int iarec, int idfld, VarIds& v,
           Descriptor& d) {
  if (!Var(v)) {
    Message("ERROR: table VAR is not defined in this directory");
    return false;
  }
  // DEDYDL, "VAR" found as above. The descriptor it leaves is then read as
  // written, where the read would find it in the place written: only its
  // accesses are made.
  Descriptor written{};
  const int64_t reread = jop == 5 ? DeleteValues(v, idtab, iarec, idfld, written) : -1;
  if (reread >= 0) {
    qb::CountReread(idtab, iarec);
    std::copy_n(written.begin(), std::min<int64_t>(reread, static_cast<int64_t>(d.size())), d.begin());
  } else if (!ReadDescriptor(idtab, iarec, idfld, d)) {
    return false;
  }
  if (d[0] != routineKind) {
    Message(kindMessage);
    return false;
  }
  if (d[2] != v.table || d[3] != DataField(v, routineKind) || d[4] < 0 || (d[1] == JNOADR) != (d[5] == JNOADR)) {
    Message("ERROR: the dynamic array descriptor is damaged");
    return false;
  }
  return true;
}

// `run` carries what one chunk of a run leaves for the next: the page-area
// index of the chunk made last, trusted while the page area's epoch and
// words are those it was found under (no frame changed since), and the
// word offsets of the field's descriptor and of the chain word, read once
// from their definitions (a run defines no fields); its chunk records of
// one size are made as the first of them was.
struct ChunkRun {
  int32_t addr = JNOADR;  // the chunk made last in the run
  int64_t record = 0;     // its page-area index
  uint64_t epoch = 0;
  const int32_t* words = nullptr;
  int64_t io = 0;         // the field's descriptor offset in a chunk
  int64_t link = 0;       // the chain word's offset in a chunk
  QbVariableRun records;  // the run's chunk records
};

// CHUNKS: the chunks the run makes (one: nothing of it is kept for a next).
ChunkRun StartRun(const VarIds& v, int field, int64_t chunks) {
  ChunkRun run;
  run.io = Fld(field, qb::kFdIOFLD);
  run.link = Fld(v.point, qb::kFdIOFLD);
  if (chunks <= 1) run.records.MakesOneOnly();
  return run;
}

// The page-area index of chunk `addr` when `run` made it and no frame
// changed since; kUndefined otherwise.
int64_t RunRecord(const ChunkRun& run, int32_t addr) {
  if (run.addr != addr || addr == JNOADR || run.epoch != qb::Area().epoch || run.words != qb::Area().words)
    return kUndefined;
  return W(run.record) == addr ? run.record : kUndefined;
}

// ChunkData for the integer or text chunk at page-area index `r` that was
// just made: the descriptor's words and the chain word read at the run's
// offsets. False when anything does not check out (the caller then asks
// ChunkData).
bool FreshChunkData(const ChunkRun& run, int64_t r, bool real, bool text, int64_t& first, int& count, int32_t& next) {
  if (!qb::InArea(r) || !qb::InArea(r + qb::kBlockHeader - 1)) return false;
  const int64_t lw = qb::Blk(r, qb::kBkLW);
  if (lw < 6 || !qb::InArea(r + lw - 1) || run.io < 1 || run.io + 2 > lw - 2 || run.link < 1 || run.link > lw - 2)
    return false;
  const int64_t dsc = r + run.io;
  // A real chunk's descriptor holds reals, read as the chain walk reads them.
  const int64_t n = real ? Nearest(std::bit_cast<float>(W(dsc))) : W(dsc);
  const int64_t off = real ? Nearest(std::bit_cast<float>(W(dsc + 2))) : W(dsc + 2);
  const int64_t words = text ? (n + 3) / 4 : n;
  if (n < 0 || off < 1 || dsc + off + words > r + lw - 1) return false;
  first = dsc + off;
  count = static_cast<int>(n);
  next = W(r + run.link);
  return true;
}

// Creates one chunk of `k` values (or a text of k characters) and links it
// at the end of the chain of `d`; false after "ERROR: from QBRECV". `first`
// comes back as the page-area index of the chunk's first value word (valid
// until the next paging call). The owner's descriptor is updated in `d`
// only: the caller writes it once after its chunks (Appended), so that a
// run of chunks does not rewrite the owner's record for each. The chain
// words set in place add their accesses to `accesses`, which Appended
// counts for table "VAR".
// `run` is the run the chunk joins (see ChunkRun).
bool NewChunk(const VarIds& v, int field, int k, Descriptor& d, bool entries, int32_t& chunk, int64_t& first,
              int& accesses, ChunkRun& run) {
  // A damaged descriptor may hold any count: one that cannot grow is
  // refused before a chunk is made.
  const int64_t grown = static_cast<int64_t>(d[4]) + (entries ? 1 : k);
  if (d[4] < 0 || grown > INT32_MAX) {
    Message("ERROR: damaged dynamic array descriptor");
    return false;
  }
  const std::array<int32_t, 4> ids{v.integer, v.real, v.dbl, v.chr};
  std::array<int32_t, 4> lengths{};
  for (int i = 0; i < 4; ++i) lengths[i] = ids[i] == field ? k : 0;
  int status = 0;
  run.records.Make(v.table, 4, lengths, ids, chunk, status);
  if (status != 0 || chunk == JNOADR) {
    Message("ERROR: from QBRECV");
    return false;
  }
  d[4] = static_cast<int32_t>(grown);
  if (d[1] == JNOADR) {
    d[1] = chunk;
  } else {
    // The former last chunk points on to the new one. Its chain word is
    // set in place when the block checks out, as the general field write
    // would, and the access is counted as that write counts it. The chunk
    // made just before in this run was checked when it was made.
    const int64_t kept = RunRecord(run, d[5]);
    const int64_t r = kept != kUndefined ? kept : qb::LiveBlock(d[5], v.table);
    const int64_t link = run.link;
    if (r != kUndefined && link >= 1 && link <= qb::Blk(r, qb::kBkLW) - 2) {
      W(r + link) = chunk;
      qb::PageOp(JPDT, d[5]);
      ++accesses;
    } else {
      const std::array<int32_t, 1> word{chunk};
      qb::WriteFieldWords(v.table, d[5], v.point, word);
    }
  }
  d[5] = chunk;
  int count = 0;
  int32_t next = JNOADR;
  // The chunk QBRECV just made is a live block of "VAR": its value area is
  // found from its descriptor with the offsets of the run, checked as the
  // chain walk checks them.
  const int64_t r = qb::Locate(chunk);
  if (!FreshChunkData(run, r, field == v.real, field == v.chr, first, count, next) &&
      !ChunkData(v, chunk, field, first, count, next))
    return false;
  run.addr = chunk;
  run.record = r != kUndefined ? r : qb::Locate(chunk);
  run.epoch = qb::Area().epoch;
  run.words = qb::Area().words;
  // The new chunk ends the chain. A table that sets the address fields of
  // its new records to "no record" has done so already: the write is then
  // only counted.
  if (next == JNOADR) {
    ++accesses;
  } else {
    const std::array<int32_t, 1> end{JNOADR};
    qb::WriteFieldWords(v.table, chunk, v.point, end);
    if (!ChunkData(v, chunk, field, first, count, next)) return false;
  }
  return true;
}

// Writes the owner's descriptor after `made` chunks were appended to it,
// counting the accesses of the one write a chunk that it stands for and the
// chunks' accesses made in place.
void Appended(const VarIds& v, int idtab, int iarec, int idfld, const Descriptor& d, int made, int accesses) {
  QbCountAccesses(v.table, accesses);
  if (made < 1) return;
  WriteDescriptor(idtab, iarec, idfld, d);
  QbCountAccesses(idtab, made - 1);
}

// Integer and real arrays share one body; values travel as words (a real as
// its bit pattern), taken from and put into the caller's array in place.
template <typename T>
void Numeric(int jop, int idtab, int iarec, int idfld, int ipos, int& n, std::span<T> values, int kind,
             std::string_view kindMessage) {
  if (jop != JPUT && jop != JGET && jop != 5 && jop != JAPP) return;
  VarIds v;
  Descriptor d{};
  if (!Start(jop, kind, kindMessage, idtab, iarec, idfld, v, d)) return;
  const int field = DataField(v, kind);
  const bool empty = d[1] == JNOADR || d[4] < 1;
  if (jop == JGET && empty) {
    n = 0;
    return;
  }
  bool append = jop == JAPP || jop == 5;
  if (jop == JPUT && empty) {
    if (ipos != 1) {
      Message("ERROR: JPUT, Creating a new record with wrong IPOS");
      return;
    }
    append = true;
  }
  if (append) {
    if (n < 1) return;
    if (static_cast<size_t>(n) > values.size()) {
      Message("ERROR: N is larger than the array of values given");
      return;
    }
    if (d[5] != JNOADR && (!ChunkCanStartAt(d[5]) || qb::LiveBlock(d[5], v.table) == kUndefined)) {
      Message("ERROR: the dynamic array descriptor is damaged");
      return;
    }
    int made = 0;
    int accesses = 0;
    ChunkRun run = StartRun(v, field, (int64_t{n} + kDynChunk - 1) / kDynChunk);
    for (int done = 0; done < n;) {
      const int k = std::min(n - done, kDynChunk);
      int32_t chunk = JNOADR;
      int64_t first = 0;
      const int32_t linked = d[5];
      if (!NewChunk(v, field, k, d, false, chunk, first, accesses, run)) {
        Appended(v, idtab, iarec, idfld, d, made + (d[5] != linked ? 1 : 0), accesses);
        return;
      }
      ++made;
      // The values as words, copied as a block (the chunk's value area lies
      // in the area, as its making checked).
      static_assert(sizeof(T) == sizeof(int32_t));
      std::memcpy(&W(first), values.data() + done, static_cast<size_t>(k) * sizeof(int32_t));
      qb::PageOp(JPDT, chunk);
      done += k;
    }
    Appended(v, idtab, iarec, idfld, d, made, accesses);
    return;
  }
  ChunkList chain;
  if (!Chain(v, d, field, false, chain)) {
    Message("ERROR: the dynamic array descriptor is damaged");
    return;
  }
  const int count = d[4];
  if (jop == JGET) {
    if (ipos == 0) {
      ipos = 1;
      n = count;
    } else if (n == 0 && ipos >= 1) {
      n = count - ipos + 1;
    }
    if (ipos < 1 || ipos > count) {
      Message("ERROR: JGET, IPOS is outside the array");
      n = 0;
      return;
    }
  } else if (ipos < 1 || ipos > count) {
    Message("ERROR: JPUT, IPOS is outside the array");
    return;
  } else if (int64_t{ipos} - 1 + n > count) {
    Message("ERROR: JPUT, Storing beyond the allocated area");
    return;
  } else if (n > 0 && static_cast<size_t>(n) > values.size()) {
    Message("ERROR: N is larger than the array of values given");
    return;
  }
  // A read delivers what the array holds from IPOS on, at most N values and
  // at most what the caller's array takes; N comes back as that number.
  const int64_t want =
      jop == JGET ? std::clamp<int64_t>(std::min<int64_t>(n, count - ipos + 1), 0, static_cast<int64_t>(values.size()))
                  : std::max(n, 0);
  int64_t start = 1;  // position of the chunk's first value
  int64_t done = 0;
  for (const Chunk& c : chain) {
    if (done >= want) break;
    const int64_t end = start + c.count;  // one past the chunk
    if (ipos + done < end) {
      int64_t first = 0;
      int cnt = 0;
      int32_t next = 0;
      // A read leaves the chain as the walk found it.
      const bool found =
          jop == JGET ? WalkedChunkData(v, c, field, first, cnt) : ChunkData(v, c.addr, field, first, cnt, next);
      if (!found) break;
      const int64_t from = ipos + done - start;
      const int64_t k = std::min<int64_t>(cnt - from, want - done);
      // The values as words, copied as a block where they lie in the area.
      static_assert(sizeof(T) == sizeof(int32_t));
      const int64_t at = first + from;
      if (k > 0 && qb::InArea(at) && qb::InArea(at + k - 1)) {
        const auto bytes = static_cast<size_t>(k) * sizeof(int32_t);
        if (jop == JGET) {
          std::memcpy(values.data() + done, &W(at), bytes);
        } else {
          std::memcpy(&W(at), values.data() + done, bytes);
        }
      } else {
        for (int64_t i = 0; i < k; ++i) {
          if (jop == JGET) {
            values[done + i] = std::bit_cast<T>(W(at + i));
          } else {
            W(at + i) = std::bit_cast<int32_t>(values[done + i]);
          }
        }
      }
      if (jop != JGET) QBPAGE(JPDT, c.addr);
      done += k;
    }
    start = end;
  }
  if (jop == JGET) {
    n = static_cast<int>(done);
  } else if (done > 0) {
    qb::NoteWrite(iarec);  // the owner's values changed
  }
}

}  // namespace

void DEDYDT(int& STATUS) {
  STATUS = 0;
  if (qb::HaveDirectory() && qb::Dir(qb::kDcMXFLD) > kMaxFieldSlots) {
    Message(" ERROR from dedydf, to many fields");
    PRGEXI(1);
  }
  const std::string blank(72, ' ');
  int idtab = 0;
  QBTAB(idtab, "VAR             ", JINIT, blank);
  const std::array<std::pair<std::string_view, int>, 5> fields{{{"VAR.POINT       ", JAVAR},
                                                                {"VAR.INT         ", JIARV},
                                                                {"VAR.REA         ", JRARV},
                                                                {"VAR.DBL         ", JDARV},
                                                                {"VAR.CHR         ", JCVAV}}};
  for (const auto& [name, kind] : fields) {
    int idfld = 0;
    int iktab = JNONE;
    QBFLD(idfld, name, kind, iktab, JNONE, JNONE, JNONE, blank);
  }
}

void DEDYIF(int IDTAB, int IDFLD, int IAREC, int KDYN) {
  VarIds v;
  Var(v);
  int field = DataField(v, KDYN);
  if (KDYN != JIARD && KDYN != JRARD && KDYN != JDARD && KDYN != JCARD) {
    Message("DEDYIF only implements JIARD,JRARD,JDARD,JCARD", 3);
    field = 0;
  }
  const Descriptor d{KDYN, JNOADR, v.table, field, 0, JNOADR};
  WriteDescriptor(IDTAB, IAREC, IDFLD, d);
}

void DEDYIA(int JOP, int IDTAB, int IAREC, int IDFLD, int IPOS, int& N, std::span<int32_t> IVAL) {
  Numeric(JOP, IDTAB, IAREC, IDFLD, IPOS, N, IVAL, JIARD, "ERROR: DEDYIA can only access integer fields");
}

void DEDYAR(int JOP, int IDTAB, int IAREC, int IDFLD, int IPOS, int& N, std::span<float> RVAL) {
  Numeric(JOP, IDTAB, IAREC, IDFLD, IPOS, N, RVAL, JRARD, "ERROR: DEDYAR can only access REAL fields");
}

void DEDYAC(int JOP, int IDTAB, int IAREC, int IDFLD, int IPOS, int& N, std::span<char> CVAL, int LEN) {
  if (JOP != JPUT && JOP != JGET && JOP != 5 && JOP != JAPP) return;
  if (JOP == JPUT && N < 1) {
    Message("ERROR: JPUT, N is ZERO");
    return;
  }
  VarIds v;
  Descriptor d{};
  if (!Start(JOP, JCARD, "ERROR: DEDYAC can only access Character fields", IDTAB, IAREC, IDFLD, v, d)) return;
  const int len = std::max(LEN, 0);
  const int64_t elements = len == 0 ? 0 : static_cast<int64_t>(CVAL.size()) / len;
  auto element = [&](int64_t i) { return std::string_view(CVAL.data() + i * len, static_cast<size_t>(len)); };
  const bool empty = d[1] == JNOADR || d[4] < 1;
  if (JOP == JGET && empty) {
    N = 0;
    return;
  }
  bool append = JOP == JAPP || JOP == 5;
  if (JOP == JPUT && empty) {
    if (IPOS != 1) {
      Message("ERROR: JPUT, Creating a new record with wrong IPOS");
      return;
    }
    append = true;
  }
  if (append) {
    if (N > elements) {
      Message("ERROR: N is larger than the array of values given");
      return;
    }
    if (d[5] != JNOADR && (!ChunkCanStartAt(d[5]) || qb::LiveBlock(d[5], v.table) == kUndefined)) {
      Message("ERROR: the dynamic array descriptor is damaged");
      return;
    }
    int made = 0;
    int accesses = 0;
    ChunkRun run = StartRun(v, v.chr, N);
    for (int i = 0; i < N; ++i) {
      int32_t chunk = JNOADR;
      int64_t first = 0;
      const int32_t linked = d[5];
      if (!NewChunk(v, v.chr, len, d, true, chunk, first, accesses, run)) {
        Appended(v, IDTAB, IAREC, IDFLD, d, made + (d[5] != linked ? 1 : 0), accesses);
        return;
      }
      ++made;
      qb::PackText(qb::Words(first, std::max(1, (len + 3) / 4)), element(i));
      QBPAGE(JPDT, chunk);
    }
    Appended(v, IDTAB, IAREC, IDFLD, d, made, accesses);
    return;
  }
  ChunkList chain;
  if (!Chain(v, d, v.chr, true, chain)) {
    Message("ERROR: the dynamic array descriptor is damaged");
    return;
  }
  const int count = d[4];
  if (JOP == JGET) {
    if (IPOS == 0) IPOS = 1;
    if (IPOS < 1 || IPOS > count) {
      Message("ERROR: JGET, IPOS is outside the array");
      N = 0;
      return;
    }
    if (N <= 0 || N > count - IPOS + 1) N = count - IPOS + 1;
    N = static_cast<int>(std::min<int64_t>(N, elements));
    for (int i = 0; i < N; ++i) {
      const Chunk& c = chain[IPOS - 1 + i];
      if (c.count > len) {
        Message("ERROR: JGET, An entry in the array is too short");
        return;
      }
      int64_t first = 0;
      int cnt = 0;
      if (!WalkedChunkData(v, c, v.chr, first, cnt)) return;
      std::span<char> out(CVAL.data() + int64_t{i} * len, static_cast<size_t>(len));
      std::string text = qb::UnpackString(qb::Words(first, std::max(1, (cnt + 3) / 4)), static_cast<size_t>(cnt));
      std::fill(out.begin(), out.end(), ' ');
      std::copy(text.begin(), text.end(), out.begin());
    }
    return;
  }
  if (IPOS < 1 || IPOS > count) {
    Message("ERROR: JPUT, IPOS is outside the array");
    return;
  }
  if (int64_t{IPOS} - 1 + N > count) {
    Message("ERROR: JPUT, Storing beyond the allocated area");
    return;
  }
  if (N > elements) {
    Message("ERROR: N is larger than the array of values given");
    return;
  }
  for (int i = 0; i < N; ++i) {
    if (len > chain[IPOS - 1 + i].count) {
      Message("ERROR: JPUT, An entry in the array has wrong length");
      return;
    }
  }
  for (int i = 0; i < N; ++i) {
    const Chunk& c = chain[IPOS - 1 + i];
    int64_t first = 0;
    int cnt = 0;
    int32_t next = 0;
    if (!ChunkData(v, c.addr, v.chr, first, cnt, next)) return;
    qb::PackText(qb::Words(first, std::max(1, (cnt + 3) / 4)), element(i));
    QBPAGE(JPDT, c.addr);
  }
  if (N > 0) qb::NoteWrite(IAREC);  // the owner's values changed
}

namespace {

// DEDYDL once "VAR" was found. When it wrote the emptied descriptor, which
// comes back in WRITTEN, it returns what qb::WriteFieldWords told of a read
// right after; else -1.
int64_t DeleteValues(const VarIds& v, int IDTAB, int IAREC, int IDFLD, Descriptor& written) {
  Descriptor d{};
  if (!ReadDescriptor(IDTAB, IAREC, IDFLD, d)) return -1;
  if (d[1] == 0 && d[4] == 0 && d[5] == 0) return -1;  // never initialised: nothing stored
  const int field = DataField(v, d[0]);
  ChunkList chain;
  if (field == 0 || d[2] != v.table || !Chain(v, d, field, d[0] == JCARD, chain)) {
    Message("ERROR: the dynamic array descriptor is damaged");
    return -1;
  }
  for (const Chunk& c : chain) QBRECD(v.table, c.addr);
  d[1] = JNOADR;
  d[4] = 0;
  d[5] = JNOADR;
  int64_t reread = -1;
  qb::WriteFieldWords(IDTAB, IAREC, IDFLD, d, reread);
  written = d;
  return reread;
}

}  // namespace

void DEDYDL(int IDTAB, int IAREC, int IDFLD) {
  VarIds v;
  Descriptor written{};
  if (Var(v)) DeleteValues(v, IDTAB, IAREC, IDFLD, written);
}

void DEDYLA(int IDTAB, int IAREC, int IDFLD, int& N) {
  Descriptor d{};
  if (ReadDescriptor(IDTAB, IAREC, IDFLD, d)) N = d[4];
}

void DEDYNV(int IDTAB, int IAREC, int IDFLD, int& NA, int& NAMAX, int& NS, int& NSMAX) {
  int kind = 0;
  int ierr = 0;
  int t = 0;
  int f = 0;
  QBGTID("ID.TBL", t, f, kind, ierr);
  if (ierr != 0) return;
  QBFLDL(IDTAB, IAREC, IDFLD, NA, NAMAX, NS, NSMAX);
  for (const qb::DynamicField& df : qb::DynamicFields(IDTAB)) {
    if (df.idfld != IDFLD) continue;
    Descriptor d{};
    if (!ReadDescriptor(IDTAB, IAREC, IDFLD, d)) return;
    if (d[1] != JNOADR) {
      NA = NAMAX = d[4];
    } else {
      NA = 0;
      NAMAX = -1;
    }
    return;
  }
}

}  // namespace korvel
