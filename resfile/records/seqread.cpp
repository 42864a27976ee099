// GREC73 and GREM73 on formatted and unformatted inputs: the records read
// one after the other whatever their type, with the special records
// ("IEND", "FORMAT24", "IRECSIZE", ...), the pointer-table declarations
// (created on the output as they are met) and the look-ahead line kept in
// the slot instead of backspacing. A record longer than the caller's array
// is delivered in part; GREM73 goes on with the rest.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/utility/files.h"
#include "foundation/utility/units.h"
#include "resfile/records/generation.h"
#include "resfile/records/grec.h"
#include "resfile/records/grem.h"
#include "resfile/records/records.h"
#include "resfile/records/toolkit_lines.h"
#include "resfile/records/writer.h"
#include "resfile/records/writer_internal.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

constexpr int kOverflow = 981;

// The bytes and values of the unformatted block being read, kept between
// the records so that a record's read allocates nothing.
struct BlockArea {
  std::vector<std::byte> bytes;
  std::vector<float> values;
  // The data group the last data record's type was found in, with what
  // decided the look-up: the descriptors in use, the input and output files
  // and the slot's name, file and class code, and the layer's generation.
  struct {
    std::string name;
    std::int64_t slot = 0, groups = 0, input = 0, output = 0, file = 0, code = 0;
    std::uint64_t generation = 0;
  } type;
};
BlockArea& Area() { return ModuleState<BlockArea, Lifetime::Model, ResetLayer::Results>::Get(); }

struct In {
  FileSlot& slot;
  std::int32_t unit;
  bool formatted;
  std::int64_t width;
  std::string routine;
  std::int32_t& IERR;
  std::int64_t asked = 0;       // last word index asked for (unformatted reports)
  std::int64_t lineWidth = 16;  // the field width of the last formatted line read

  bool single() const { return width != 24; }

  // A read failure: -kRecFormattedReadFailed / -kRecUnformattedReadFailed with its lines. Returns false.
  bool Failure(int status) {
    IERR = formatted ? -kRecFormattedReadFailed : -kRecUnformattedReadFailed;
    if (status == kOverflow) {
      WriterLine("     Overflow or Underflow occurred when reading formatted results file.");
      WriterLine(IWLine().I(status, 6).str());
    } else if (formatted) {
      WriterLine("     Error reading formatted results file.");
      WriterLine(IWLine().I(status, 6).T(" Unit").I(unit, 6).str());
    } else {
      WriterLine("     Error reading unformatted results file.");
      WriterLine(IWLine("     Status").I(status, 6).T(" Unit").I(unit, 6).T(" Record length").I(asked, 8).str());
    }
    Chars<80> text;
    IOSTXT(status, text.span());
    WriterLine("     " + std::string(text.trimmed()));
    WriterLine(IWLine(" *** ERROR RETURN FROM ").T(routine).T(", ERROR FLAG =").I(IERR, 6).str());
    return false;
  }

  // A line or record of a name and four values. 0, -1 end of file, or a
  // failure already reported (1).
  int Line(std::string& name, std::array<double, 4>& v) {
    v.fill(0.0);
    if (formatted) {
      std::string line;
      const int st = UnitReadLine(unit, line);
      if (st == -1) return -1;
      if (st != 0) return Failure(st), 1;
      name = TypeName8(line.substr(0, std::min<std::size_t>(8, line.size())));
      // "IEND" and "FORMAT" lines are written in 16-column fields at any width,
      // and so are pointer-table declarations: at width 24 a line that does
      // not read in 24-column fields but does in 16-column ones with a
      // negative first value is one.
      bool fixed = PaddedTrim(name) == "IEND" || name.compare(0, 6, "FORMAT") == 0;
      if (!fixed && width == 24 && ReadValueFields(line, 24, 4, false, v) == -1) {
        fixed = ReadValueFields(line, 16, 4, false, v) == 0 && v[0] < 0.0;
      }
      lineWidth = fixed ? 16 : width;
      const int r = ReadValueFields(line, lineWidth, 4, single(), v);
      if (r == kOverflow) return Failure(kOverflow), 1;
      if (r != 0) return Failure(kIoReadError), 1;
      return 0;
    }
    std::array<std::byte, 40> buffer{};
    std::size_t length = 0;
    const int st = UnitReadRecord(unit, buffer, &length);
    if (st == -1) return -1;
    if (st != 0) return Failure(st), 1;
    char n[8];
    std::memcpy(n, buffer.data(), 8);
    name = TypeName8(std::string_view(n, length < 8 ? length : 8));
    // Pointer-table declarations hold 4-byte values at any width: a record
    // of a name and four 4-byte values is read as such.
    Decode(std::span<const std::byte>(buffer).subspan(8), length > 8 ? length - 8 : 0, v, length == 8 + 4 * 4);
    return 0;
  }

  // Values of a record's bytes as 4-byte or 8-byte reals.
  std::size_t Decode(std::span<const std::byte> bytes, std::size_t length, std::span<double> out,
                     bool singles = false) const {
    const bool four = single() || singles;
    const std::size_t size = four ? 4 : 8;
    std::size_t n = std::min(length / size, out.size());
    for (std::size_t k = 0; k < n; ++k) {
      if (four) {
        float f = 0.0f;
        std::memcpy(&f, bytes.data() + k * 4, 4);
        out[k] = f;
      } else {
        std::memcpy(&out[k], bytes.data() + k * 8, 8);
      }
    }
    return n;
  }

  // Values of a record's bytes (at most `count`) as the record array holds
  // them: 4-byte values taken as a widening to double and back would leave
  // them (a signalling NaN comes out quiet), 8-byte ones rounded to 4 bytes.
  void DecodeFloats(std::span<const std::byte> bytes, std::size_t length, std::size_t count,
                    std::vector<float>& out) const {
    const std::size_t size = single() ? 4 : 8;
    const std::size_t n = std::min(length / size, count);
    out.resize(n);
    if (n == 0) return;  // an empty record: no bytes to take (and no buffer to take them into)
    if (single()) {
      std::memcpy(out.data(), bytes.data(), n * 4);
      // A value with all exponent bits set (an infinity or a NaN) carries
      // into its sign bit when its magnitude bits are raised by one
      // exponent step: the values are looked at two at a time, and only a
      // record that holds one is gone through value by value.
      // Eight values a step, in four separate sums that the processor
      // can take side by side.
      std::array<std::uint64_t, 4> sums{};
      std::size_t k = 0;
      for (; k + 8 <= n; k += 8) {
        std::array<std::uint64_t, 4> pairs;
        std::memcpy(pairs.data(), out.data() + k, 32);
        for (std::size_t j = 0; j < 4; ++j) sums[j] |= (pairs[j] & 0x7fffffff7fffffffULL) + 0x0080000000800000ULL;
      }
      std::uint64_t carries = sums[0] | sums[1] | sums[2] | sums[3];
      for (; k + 1 < n; k += 2) {
        std::uint64_t pair = 0;
        std::memcpy(&pair, out.data() + k, 8);
        carries |= (pair & 0x7fffffff7fffffffULL) + 0x0080000000800000ULL;
      }
      if (n % 2 == 1) carries |= (std::bit_cast<std::uint32_t>(out[n - 1]) & 0x7fffffffu) + 0x00800000u;
      if ((carries & 0x8000000080000000ULL) == 0) return;
      for (float& f : out) {
        std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
        if ((bits & 0x7f800000u) == 0x7f800000u && (bits & 0x007fffffu) != 0) bits |= 0x00400000u;
        f = std::bit_cast<float>(bits);
      }
      return;
    }
    for (std::size_t k = 0; k < n; ++k) {
      double d = 0.0;
      std::memcpy(&d, bytes.data() + k * 8, 8);
      out[k] = static_cast<float>(d);
    }
  }

  // A text line of `chars` characters (formatted: after `skip` columns).
  int Text(std::string& text, std::size_t skip) {
    if (formatted) {
      std::string line;
      const int st = UnitReadLine(unit, line);
      if (st != 0) return st;
      text = skip < line.size() ? line.substr(skip) : std::string();
      return 0;
    }
    std::array<std::byte, 256> buffer{};
    std::size_t length = 0;
    const int st = UnitReadRecord(unit, buffer, &length);
    if (st != 0) return st;
    text.assign(reinterpret_cast<const char*>(buffer.data()), std::min(length, buffer.size()));
    return 0;
  }
};

In Input(std::int32_t& IERR, std::string_view routine) {
  RecordLayerState& s = RecordsState();
  FileSlot& slot = s.Slot(s.IINP);
  return In{slot,
            static_cast<std::int32_t>(slot.IFILE),
            PaddedTrim(slot.FTYPE.view()) == "FORMATTED",
            SlotWidth(slot),
            std::string(routine),
            IERR};
}

void Put(std::span<float> RECORD, std::int64_t word, double value) {
  if (word >= 1 && static_cast<std::size_t>(word) <= RECORD.size())
    RECORD[static_cast<std::size_t>(word - 1)] = static_cast<float>(value);
}

// VALUES put into RECORD from word `word` on, as far as RECORD reaches.
void PutRun(std::span<float> RECORD, std::int64_t word, std::span<const float> values) {
  const std::int64_t size = static_cast<std::int64_t>(RECORD.size());
  const std::int64_t n = static_cast<std::int64_t>(values.size());
  const std::int64_t from = std::max<std::int64_t>(word, 1), to = std::min(word + n - 1, size);
  if (to < from) return;
  std::copy(values.begin() + (from - word), values.begin() + (to - word + 1),
            RECORD.begin() + static_cast<std::ptrdiff_t>(from - 1));
}

// Packs a text line into a text item at word P; the words it takes.
std::int64_t PackText(std::span<float> RECORD, std::int64_t P, std::string_view text, std::size_t cap) {
  // The line takes exactly `cap` characters, blank filled.
  const std::size_t n = std::min(cap, std::size_t{80});
  std::array<char, 80> chars{};
  chars.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), n), chars.begin());
  std::array<std::int32_t, 21> item{};
  std::int64_t nchar = static_cast<std::int64_t>(n), nw = 0;
  CNVT02(std::span<char>(chars.data(), n > 0 ? n : 1), nchar, item, nw, 1);
  for (std::int64_t k = 0; k < nw; ++k) {
    if (P + k >= 1 && static_cast<std::size_t>(P + k) <= RECORD.size())
      RECORD[static_cast<std::size_t>(P + k - 1)] = std::bit_cast<float>(item[static_cast<std::size_t>(k)]);
  }
  return nw;
}

// Reads `count` counted words into RECORD from word `first`: formatted
// lines of four, unformatted blocks of IRECSZ (or blank-named records of
// four), or one record (`oneRecord`). Stops before a line or block that
// would pass `limit`; returns the words read (negative: failed). `trace`:
// each unformatted piece announced and its values dumped.
std::int64_t ReadCounted(In& in, std::span<float> RECORD, std::int64_t first, std::int64_t count, std::int64_t limit,
                         bool oneRecord, std::string_view trace = {}) {
  std::int64_t done = 0;
  if (in.formatted) {
    while (done < count) {
      const std::int64_t k = std::min<std::int64_t>(4, count - done);
      if (first + done + k - 1 > limit) break;
      std::string line;
      const int st = UnitReadLine(in.unit, line);
      if (st != 0) return in.Failure(st == -1 ? kIoReadError : st), -1;
      std::array<double, 4> v{};
      const int r = ReadValueFields(line, in.width, static_cast<int>(k), in.single(), v);
      if (r != 0) return in.Failure(r == kOverflow ? kOverflow : kIoReadError), -1;
      for (std::int64_t j = 0; j < k; ++j) Put(RECORD, first + done + j, v[static_cast<std::size_t>(j)]);
      done += k;
    }
    return done;
  }
  const std::int64_t block = oneRecord ? count : (in.slot.IRECSZ > 0 ? in.slot.IRECSZ : 4);
  const bool named = !oneRecord && in.slot.IRECSZ <= 0;
  std::vector<std::byte>& buffer = Area().bytes;
  std::vector<float>& values = Area().values;
  while (done < count) {
    const std::int64_t k = std::min(block, count - done);
    if (first + done + k - 1 > limit) break;
    in.asked = first + done + k - 1;
    if (named) {
      std::string name;
      std::array<double, 4> four{};
      const int st = in.Line(name, four);
      if (st == 1) return -1;
      if (st != 0) return in.Failure(kIoReadError), -1;
      values.assign(four.begin(), four.end());
    } else {
      const std::size_t room = static_cast<std::size_t>(k) * 8 + 8;
      if (buffer.size() < room) buffer.resize(room);
      std::size_t length = 0;
      const int st = UnitReadRecord(in.unit, std::span<std::byte>(buffer).first(room), &length);
      if (st != 0) return in.Failure(st == -1 ? kIoReadError : st), -1;
      in.DecodeFloats(buffer, std::min(length, room), static_cast<std::size_t>(k), values);
    }
    PutRun(RECORD, first + done,
           std::span<const float>(values).first(std::min(static_cast<std::size_t>(k), values.size())));
    if (!trace.empty()) {
      TracePiece("     GREM73, IDGR: ", trace, first + done, first + done + k - 1, k);
      TraceValues(std::span<const float>(values).first(std::min(static_cast<std::size_t>(k), values.size())));
    }
    done += k;
  }
  return done;
}

// True when a record or declaration of `words` words read from the file
// can be one: within the record layer's largest record and no longer than
// the file could hold (a value takes at least a byte in either form; the
// first line's four values are already read).
bool LengthFits(const In& in, std::int64_t words) {
  if (words < 0 || words > kLargestRecord) return false;
  const std::int64_t bytes = UnitFileSize(in.unit);
  return bytes < 0 || words <= bytes + 8;
}

// A length word that no record can have: the file is damaged there.
void BadLength(In& in, std::string_view name, double value) {
  in.IERR = in.formatted ? -kRecFormattedReadFailed : -kRecUnformattedReadFailed;
  WriterLine(IWLine("     Record length outside the file. IDGR: ").T(name).E(value, 16, 8).str());
  WriterLine(IWLine(" *** ERROR RETURN FROM ").T(in.routine).T(", ERROR FLAG =").I(in.IERR, 6).str());
}

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// How a run of continuation lines ended.
enum class LinesEnd { Full, Named, EndOfFile, Failed };

// Reads the continuation lines of a line record (a blank name field and
// four values) into RECORD from word P on, while four more words fit below
// `limit`. The first line with a name belongs to the next record: its name
// and values are kept pending in the slot for GREC73 (its values are copied
// to RECORD(P..P+3) too); an end of file leaves "ENDFILE" pending. P comes
// back as the next free word. `trace`: each line announced with its words.
LinesEnd ReadLines(In& in, std::span<float> RECORD, std::int64_t& P, std::int64_t limit, std::string_view trace) {
  for (;;) {
    if (P + 3 > limit) return LinesEnd::Full;
    if (!trace.empty()) TracePiece("     GREM73, IDGR: ", trace, P, P + 3, 4);
    std::string next;
    std::array<double, 4> w{};
    const int st = in.Line(next, w);
    if (st == 1) return LinesEnd::Failed;
    if (st == -1) {
      in.slot.PNDTYP = "ENDFILE";
      return LinesEnd::EndOfFile;
    }
    for (std::int64_t k = 0; k < 4; ++k) Put(RECORD, P + k, w[static_cast<std::size_t>(k)]);
    if (!PaddedTrim(next).empty()) {
      in.slot.PNDTYP = next;
      for (std::size_t k = 0; k < 4; ++k) in.slot.pendingValues[k] = static_cast<float>(w[k]);
      return LinesEnd::Named;
    }
    P += 4;
  }
}

// What GetSequential does after a record of the file was taken.
enum class Taken {
  kDelivered,   // a record (or an end, or a failure) for the caller
  kReadOn,      // a special record or declaration: the next one is read
  kNotSpecial,  // not a special record: read as a data record
};

// The next record's name and first four values: those kept pending from the
// look-ahead, else the next line ("ENDFILE " at the end of the file). False
// when the read failed.
bool ReadRecordHead(In& in, std::string& name, std::array<double, 4>& v) {
  FileSlot& slot = in.slot;
  if (!PaddedTrim(slot.PNDTYP.view()).empty()) {
    name = TypeName8(slot.PNDTYP.view());
    slot.PNDTYP = "";
    for (std::size_t k = 0; k < 4; ++k) v[k] = slot.pendingValues[k];
    return true;
  }
  const int st = in.Line(name, v);
  if (st == 1) return false;
  if (st == -1) name = "ENDFILE ";
  return true;
}

void TraceRecordHead(const std::string& name, const std::array<double, 4>& v) {
  RecordLayerState& s = RecordsState();
  if (s.IPRSW > 1) WriterLine("     GREC73, IDGR: " + name);
  if (s.IPRSW > 2) {
    WriterLine(IWLine("                   ").T(name).E(v[0], 16, 8).E(v[1], 16, 8).E(v[2], 16, 8).E(v[3], 16, 8).str());
  }
}

// A negative length declares a pointer table of -NW words for the output
// file, which is made there (a declaration of more than four words goes on
// in lines of the first line's layout or in one unformatted record).
Taken DeclarePointerTable(In& in, const std::string& name, const std::array<double, 4>& v, std::int64_t NW) {
  RecordLayerState& s = RecordsState();
  if (NW < -kLargestRecord || !LengthFits(in, -NW)) return BadLength(in, name, v[0]), Taken::kDelivered;
  const std::int64_t N = -NW;
  std::int32_t code = 0;
  std::array<std::int32_t, 3> itab{};
  if (N <= 3) {
    code = static_cast<std::int32_t>(N - 1);
    itab = {static_cast<std::int32_t>(RoundWord(v[1])), static_cast<std::int32_t>(RoundWord(v[2])), 0};
  } else {
    std::vector<float> rest(static_cast<std::size_t>(N), 0.0f);
    for (std::size_t k = 0; k < 4; ++k) rest[k] = static_cast<float>(v[k]);
    in.width = in.formatted ? in.lineWidth : 16;
    if (N > 4 && ReadCounted(in, rest, 5, N - 4, N, !in.formatted) < 0) return Taken::kDelivered;
    code = static_cast<std::int32_t>(RoundWord(rest[1]));
    itab = {static_cast<std::int32_t>(RoundWord(rest[2])), static_cast<std::int32_t>(RoundWord(rest[3])),
            N >= 5 ? static_cast<std::int32_t>(RoundWord(rest[4])) : 0};
    // A value of 24 after the extents marks a double-precision type.
    // A negative code from a damaged file names no word of the record.
    const std::int64_t at = code % 10 + 3;
    if (code / 100 < 2 && at >= 1 && at <= N && RoundWord(rest[static_cast<std::size_t>(at - 1)]) == 24) code += 200;
  }
  if (s.IOUT > 0) s.Slot(s.IOUT).valueWidth = in.slot.valueWidth;
  std::int32_t st = 0;
  const std::int32_t nref = std::max(1, code % 10);
  PTAB73(name, std::span<const std::int32_t>(itab).first(static_cast<std::size_t>(std::min(nref, 3))), code, st);
  if (st < 0) {
    in.IERR = st;
    WriterLine(IWLine(" *** ERROR RETURN FROM GREC73, ERROR FLAG =").I(in.IERR, 6).str());
    return Taken::kDelivered;
  }
  return Taken::kReadOn;
}

// "IEND": the end of the data or of a superelement's results, else a record
// of its four values.
void DeliverEndRecord(In& in, const std::array<double, 4>& v, std::span<float> RECORD, std::int32_t& NWG) {
  RecordLayerState& s = RecordsState();
  const std::int64_t what = RoundWord(v[0]);
  if (what == 0 || what == 2 || what == 4) {
    in.IERR = kRecEndOfFile;
    if (s.IPRSW > 0) WriterLine("     End of result file data.");
    return;
  }
  if (what == 1) {
    in.IERR = kRecEndOfSuperelement;
    if (s.IPRSW > 0) WriterLine("     End of superelement results.");
    return;
  }
  for (std::int64_t k = 0; k < 4; ++k) Put(RECORD, k + 1, v[static_cast<std::size_t>(k)]);
  NWG = 4;
}

// The special records that set how the file goes on: "IRECSIZE" (the block
// of unformatted records), "FORMAT16" and "FORMAT24" (the value width; a
// change to 24 is delivered to the caller) and a blank name (ignored).
Taken TakeLayoutRecord(In& in, const std::string& name, const std::array<double, 4>& v, std::int32_t& NWG) {
  FileSlot& slot = in.slot;
  const std::string_view trimmed = PaddedTrim(name);
  if (trimmed == "IRECSIZE") {
    slot.IRECSZ = RoundWord(v[1]);
    return Taken::kReadOn;
  }
  if (StartsWith(trimmed, "FORMAT")) {
    // The width word of another FORMAT name is taken whole; one of a
    // damaged file that is no number of the word range counts as no width.
    const bool number = std::isfinite(v[1]) && std::fabs(v[1]) < 9.0e18;
    const std::int64_t w = trimmed == "FORMAT16"   ? 16
                           : trimmed == "FORMAT24" ? 24
                                                   : (number ? static_cast<std::int64_t>(v[1]) : 0);
    if (w <= 16) {
      slot.valueWidth = 16;
      return Taken::kReadOn;
    }
    if (w == 24) {
      slot.valueWidth = 24;
      NWG = 0;
      in.IERR = kRecPrecisionChanged;
      return Taken::kDelivered;
    }
  }
  if (trimmed.empty()) {
    WriterLine("     Unsupported data type ignored." + name);
    return Taken::kReadOn;
  }
  return Taken::kNotSpecial;
}

// "TEXT" and "DATE": lines of 72 characters after the head, packed 19 words
// a line; a record longer than RECORD keeps the line to go on from.
void ReadTextRecord(In& in, const std::array<double, 4>& v, std::span<float> RECORD, std::int64_t limit,
                    std::int32_t& NWG) {
  for (std::int64_t k = 0; k < 4; ++k) Put(RECORD, k + 2, v[static_cast<std::size_t>(k)]);
  Put(RECORD, 1, 5.0);
  const std::int64_t lines = RoundWord(v[2]);
  std::int64_t P = 6;
  for (std::int64_t L = 1; L <= lines; ++L) {
    std::string line;
    const int st = in.Text(line, 0);
    if (st != 0) return static_cast<void>(in.Failure(st == -1 ? kIoReadError : st));
    if (RecordsState().IPRSW > 0) WriterLine("     " + line);
    std::int64_t nw = PackText(RECORD, P, line, 72);
    P += nw;
    if (L < lines && P + nw - 1 > limit) {
      in.IERR = kRecLongerThanBuffer;
      in.slot.pendingValues[2] = static_cast<float>(L + 1);
      in.slot.pendingValues[3] = static_cast<float>(lines);
      break;
    }
  }
  NWG = static_cast<std::int32_t>(P - 1);
  // The record's length: 19 words a line of 72 characters.
  Put(RECORD, 1, static_cast<double>(5 + 19 * std::max<std::int64_t>(lines, 0)));
}

// A record of type 4: its two codes give the count (hundreds) and the
// length (the rest) of the text lines that follow.
void ReadCodedTextRecord(In& in, const std::array<double, 4>& v, std::span<float> RECORD, std::int64_t limit,
                         std::int32_t& NWG) {
  for (std::int64_t k = 0; k < 4; ++k) Put(RECORD, k + 1, v[static_cast<std::size_t>(k)]);
  std::int64_t P = 5;
  for (const double codeValue : {v[2], v[3]}) {
    const std::int64_t code = RoundWord(codeValue);
    // Lines beyond the 64-character work line are cut to it.
    const std::size_t chars = static_cast<std::size_t>(std::clamp<std::int64_t>(code % 100, 0, 64));
    for (std::int64_t L = 1; L <= code / 100; ++L) {
      std::string line;
      const int st = in.Text(line, 8);
      if (st != 0) return static_cast<void>(in.Failure(st == -1 ? kIoReadError : st));
      P += PackText(RECORD, P, line, chars);
    }
  }
  NWG = static_cast<std::int32_t>(P - 1);
  Put(RECORD, 1, static_cast<double>(NWG));
  if (NWG > limit) {
    in.IERR = kRecLongerThanBuffer;
    NWG = static_cast<std::int32_t>(limit);
  }
}

// A record of type 2, 3 or 5: continuation lines up to the next named line.
void ReadLineRecord(In& in, const std::array<double, 4>& v, std::span<float> RECORD, std::int64_t limit,
                    std::int32_t& NWG) {
  for (std::int64_t k = 0; k < 4; ++k) Put(RECORD, k + 2, v[static_cast<std::size_t>(k)]);
  std::int64_t P = 6;
  const LinesEnd end = ReadLines(in, RECORD, P, limit, {});
  if (end == LinesEnd::Failed) return;
  if (end == LinesEnd::Full) in.IERR = kRecLongerThanBuffer;
  NWG = static_cast<std::int32_t>(P - 1);
  Put(RECORD, 1, static_cast<double>(NWG));
}

// A record that counts its words: NW from its first value, or for the
// "BNWALO" and "BEWALO1" records from their two counts (their words then
// start one later). A record longer than RECORD keeps the words left.
void ReadCountedRecord(In& in, const std::string& name, const std::array<double, 4>& v, std::int64_t NW,
                       std::span<float> RECORD, std::int64_t limit, std::int32_t& NWG) {
  const std::string_view trimmed = PaddedTrim(name);
  const bool bnwalo = trimmed == "BNWALO", bewalo = trimmed == "BEWALO1";
  std::int64_t firstWord = 5;
  if (bnwalo || bewalo) {
    for (std::int64_t k = 0; k < 4; ++k) Put(RECORD, k + 2, v[static_cast<std::size_t>(k)]);
    const std::int64_t w4 = RoundWord(v[2]), w5 = RoundWord(v[3]);
    // Each count on its own within a record, so that the product cannot
    // overflow before it is checked.
    if (!LengthFits(in, w4) || !LengthFits(in, w5)) return BadLength(in, name, v[3]);
    NW = bnwalo ? 5 + w5 * (w4 + 1) : 6 + w5 * (3 * w4 + 4);
    Put(RECORD, 1, static_cast<double>(NW));
    firstWord = 6;
  } else {
    for (std::int64_t k = 0; k < 4; ++k) Put(RECORD, k + 1, v[static_cast<std::size_t>(k)]);
  }
  if (!LengthFits(in, NW)) return BadLength(in, name, static_cast<double>(NW));
  const std::int64_t body = std::max<std::int64_t>(0, NW - firstWord + 1);
  const std::int64_t got = ReadCounted(in, RECORD, firstWord, body, limit, bnwalo || bewalo);
  if (got < 0) return;
  NWG = static_cast<std::int32_t>(std::max<std::int64_t>(std::min(NW, firstWord - 1 + got), 0));
  if (got < body) {
    in.IERR = kRecLongerThanBuffer;
    in.slot.pendingValues[0] = static_cast<float>(body - got);
  }
}

// The class of a data record's type (IREC) and the look-up's status, as
// LKDG73 gives them. Records of one type follow each other: while nothing
// but the record written after the last one changed the layer (its
// generation moved by one at most) and the descriptors in use, the files
// and the slot found are as they were, the slot found last is the one
// LKDG73 finds again, and it is taken without the search.
std::int32_t LookUpType(const std::string& name, std::int32_t& irec) {
  RecordLayerState& s = RecordsState();
  auto& last = Area().type;
  const std::uint64_t generation = RecordLayerGeneration();
  const std::int64_t input = InputFile(), output = OutputFile();
  const std::int64_t slot = last.slot;
  if (slot >= 1 && s.IPRSW < 4 && generation - last.generation <= 1 && last.name == name && s.NGROUP == last.groups &&
      slot <= s.NGROUP && input == last.input && output == last.output && s.S(slot, kIFTAB) == last.file &&
      s.S(slot, kNRTAB) == last.code && s.Name(slot).trimmed() == PaddedTrim(name)) {
    s.LSTDG = slot;
    last.generation = generation;
    irec = static_cast<std::int32_t>((last.code % 100) / 10);
    return 0;
  }
  std::int32_t idgr = 0, nref = 0, look = 0;
  LKDG73(name, idgr, nref, irec, look);
  last.slot = 0;
  if (idgr != 0 && s.LSTDG >= 1 && s.LSTDG <= s.NGROUP && DescriptorIndex(s.LSTDG) == idgr) {
    last = {name, s.LSTDG, s.NGROUP, input, output, s.S(s.LSTDG, kIFTAB), s.S(s.LSTDG, kNRTAB), generation};
  }
  return look;
}

// A data record in the form its type has (looked up among the data groups;
// IERR takes the look-up's status).
void ReadDataRecord(In& in, const std::string& name, const std::array<double, 4>& v, std::int64_t NW,
                    std::span<float> RECORD, std::int64_t limit, std::int32_t& NWG) {
  const std::string_view trimmed = PaddedTrim(name);
  const bool text = trimmed == "TEXT" || trimmed == "DATE";
  const bool counts = trimmed == "BNWALO" || trimmed == "BEWALO1";
  std::int32_t irec = 0;
  in.IERR = LookUpType(name, irec);
  if (text) return ReadTextRecord(in, v, RECORD, limit, NWG);
  if (!counts && irec == 4) return ReadCodedTextRecord(in, v, RECORD, limit, NWG);
  if (!counts && (irec == 2 || irec == 3 || irec == 5)) return ReadLineRecord(in, v, RECORD, limit, NWG);
  ReadCountedRecord(in, name, v, NW, RECORD, limit, NWG);
}

// One record of the file: the end of the file, a declaration, a special
// record or a data record.
Taken TakeRecord(In& in, std::int32_t& NWG, std::span<float> RECORD, std::int64_t limit, std::span<char> NAMEOUT) {
  std::string name;
  std::array<double, 4> v{};
  if (!ReadRecordHead(in, name, v)) return Taken::kDelivered;
  PadInto(NAMEOUT, name);
  const std::string_view trimmed = PaddedTrim(name);
  if (trimmed == "ENDFILE") {
    in.IERR = -kRecEndOfFile;
    WriterLine("     End of result file data.");
    return Taken::kDelivered;
  }
  TraceRecordHead(name, v);
  const std::int64_t NW = RoundWord(v[0]);
  NWG = static_cast<std::int32_t>(NW);
  if (NW < 0) return DeclarePointerTable(in, name, v, NW);
  if (trimmed == "IEND") return DeliverEndRecord(in, v, RECORD, NWG), Taken::kDelivered;
  const Taken layout = TakeLayoutRecord(in, name, v, NWG);
  if (layout != Taken::kNotSpecial) return layout;
  ReadDataRecord(in, name, v, NW, RECORD, limit, NWG);
  return Taken::kDelivered;
}

}  // namespace

void GetSequential(std::string_view /*TYPNAM*/, std::int32_t& NWG, std::span<float> RECORD, std::int32_t LREC,
                   std::int32_t& IERR, std::span<char> NAMEOUT) {
  const std::int64_t limit = std::min<std::int64_t>(LREC, static_cast<std::int64_t>(RECORD.size()));
  for (;;) {
    IERR = 0;
    In in = Input(IERR, "GREC73");
    if (TakeRecord(in, NWG, RECORD, limit, NAMEOUT) == Taken::kDelivered) return;
  }
}

void GREC73(std::span<char> TYPNAM, std::int32_t& NWG, std::span<float> RECORD, std::int32_t& LREC,
            std::int32_t& IERR) {
  const std::string kind(InputKind());
  if (kind == "FORMATTED" || kind == "UNFORMATTED") {
    GetSequential({}, NWG, RECORD, LREC, IERR, TYPNAM);
    if (IERR == kRecLongerThanBuffer) LREC = NWG;
    return;
  }
  GREC73(std::string_view(TYPNAM.data(), TYPNAM.size()), NWG, RECORD, LREC, IERR);
}

SequentialForm ContinuationForm(std::string_view TYPNAM, std::int32_t IREC) {
  const std::string_view trimmed = PaddedTrim(TYPNAM);
  if (trimmed == "TEXT" || trimmed == "DATE") return SequentialForm::Text;
  if (trimmed == "BNWALO" || trimmed == "BEWALO1") return SequentialForm::Counted;
  if (IREC == 4) return SequentialForm::Description;
  return IREC <= 1 ? SequentialForm::Counted : SequentialForm::Lines;
}

void GremSequential(std::string_view TYPNAM, std::int32_t& NWR, std::int32_t IPREC, std::span<float> RECORD,
                    std::int32_t& NREC, std::int32_t& IERR) {
  RecordLayerState& s = RecordsState();
  In in = Input(IERR, "GREM73");
  FileSlot& slot = in.slot;
  const std::string name = TypeName8(TYPNAM);
  std::int32_t idgr = 0, nref = 0, irec = 0;
  LKDG73(name, idgr, nref, irec, IERR);
  if (s.IPRSW > 3) WriterLine("     GREM73, IDGR: " + name);
  const std::int64_t room = std::min<std::int64_t>(NREC, static_cast<std::int64_t>(RECORD.size()));
  const SequentialForm form = ContinuationForm(name, irec);
  if (form == SequentialForm::Text || form == SequentialForm::Description) {
    // NWR grows by the words delivered.
    const std::int64_t L1 = RoundWord(slot.pendingValues[2]), L2 = RoundWord(slot.pendingValues[3]);
    if (L2 < L1) return;
    std::int64_t P = 1;
    for (std::int64_t L = L1; L <= L2; ++L) {
      std::string line;
      const int st = in.Text(line, 0);
      if (st != 0) return static_cast<void>(in.Failure(st == -1 ? kIoReadError : st));
      if (s.IPRSW > 0) WriterLine("     " + line);
      const std::int64_t nw = PackText(RECORD, P, line, 72);
      P += nw;
      NWR += static_cast<std::int32_t>(nw);
      if (L < L2 && P + nw - 1 > room) {
        IERR = kRecLongerThanBuffer;
        NREC = static_cast<std::int32_t>(P - 1);
        slot.pendingValues[2] = static_cast<float>(L + 1);
        slot.pendingValues[3] = static_cast<float>(L2);
        return;
      }
    }
    slot.pendingValues[2] = 1.0f;
    slot.pendingValues[3] = 0.0f;
    return;
  }
  const std::string_view trimmed = PaddedTrim(name);
  const bool wave = trimmed == "BNWALO" || trimmed == "BEWALO1";
  if (form == SequentialForm::Counted) {
    NWR = 0;
    const std::int64_t R = RoundWord(slot.pendingValues[0]);
    // The body of an unformatted wave-load record is one record: it is read
    // whole or not at all.
    const bool whole = wave && !in.formatted;
    const std::int64_t piece = in.formatted ? 4 : whole ? R : (slot.IRECSZ > 0 ? slot.IRECSZ : 4);
    if (R > room && (in.formatted ? room < 4 : piece > room)) {
      IERR = -kRecLongerThanBuffer;
      if (s.IPRSW > 0) {
        WriterLine("     Record is too long to fit in record array.");
        WriterLine(IWLine("     IDGR: ").T(name).T(" NWR: ").I(R, 8).T(" NREC:").I(NREC, 8).str());
      }
      WriterLine(IWLine(" *** ERROR RETURN FROM GREM73, ERROR FLAG =").I(IERR, 6).str());
      return;
    }
    const std::int64_t got =
        ReadCounted(in, RECORD, 1, R, room, whole, s.IPRSW > 2 ? std::string_view(name) : std::string_view());
    if (got < 0) return;
    NWR = static_cast<std::int32_t>(got);
    slot.pendingValues[0] = static_cast<float>(R - got);
    if (got < R) IERR = kRecLongerThanBuffer;
    if (s.IPRSW > 3) {
      IWLine line("                   ");
      line.T(name);
      for (std::int64_t k = 0; k < 4 && k < got; ++k) line.E(RECORD[static_cast<std::size_t>(k)], 16, 8);
      WriterLine(line.str());
    }
    return;
  }
  // Line records: blank-named lines of four values up to the next record.
  std::int64_t P = 1;
  const LinesEnd end = ReadLines(in, RECORD, P, room, s.IPRSW > 2 ? std::string_view(name) : std::string_view());
  if (end == LinesEnd::Failed) return;
  if (P > 1) NWR = static_cast<std::int32_t>(IPREC - 1 + (P - 1));
  if (end == LinesEnd::Full) {
    IERR = kRecLongerThanBuffer;
    NREC = static_cast<std::int32_t>(P - 1);
  } else if (P == 1) {
    IERR = kRecPointerOutsideRecord;  // the record had no further line
  }
}

}  // namespace korvel
