// The results-file builder: lays the file out in singles (4-byte words) in
// memory in the variant's byte order, then writes it through the engine.
#include "resfile/builder/results_builder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "foundation/text/chars.h"
#include "resfile/records/header.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/pool.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

// Grows a byte buffer addressed in 1-based singles: single AT begins at byte 4 * (AT - 1). Writing
// and claiming space are separate: the writers take an explicit position and leave next_ alone, so
// a caller must Skip what it wrote before asking for the next free place. The same split lets
// control words be reserved early and filled in once the layout is known.
class Image {
 public:
  Image(bool integers32, bool bigEndian) : s_(integers32 ? 1 : 2), big_(bigEndian) {}

  std::int64_t S() const { return s_; }
  // Next free single; aligned so an integer word or 8-byte text word starts there.
  std::int64_t Align() {
    // Single 1 is byte 0, so the odd singles are the ones on an 8-byte boundary: a next free
    // single of 6 moves on to 7, which is byte 24. Native files with 32-bit integers need no
    // padding here.
    if ((s_ == 2 || big_) && next_ % 2 == 0) ++next_;
    return next_;
  }
  // Next free single at the start of an 8-byte word (an odd single).
  std::int64_t AlignWord() {
    if (next_ % 2 == 0) ++next_;
    return next_;
  }
  std::int64_t Next() const { return next_; }
  // An 8-byte word (a double or a 64-bit link) at single AT.
  void Eight(std::int64_t at, std::uint64_t v) { PutBytes(at, v, 8); }
  bool Big() const { return big_; }
  void Skip(std::int64_t singles) { next_ += singles; }

  void Single(std::int64_t at, std::uint32_t v) { PutBytes(at, v, 4); }
  void Integer(std::int64_t singleAt, std::int64_t v) {
    // With 32-bit integers the value is narrowed, so it must fit an int32; otherwise it takes two
    // singles.
    if (s_ == 1) return Single(singleAt, static_cast<std::uint32_t>(static_cast<std::int32_t>(v)));
    PutBytes(singleAt, static_cast<std::uint64_t>(v), 8);
  }
  // A text item at single AT; the singles it takes.
  // EXACT keeps the text's own length (record texts, up to 80 characters);
  // otherwise it is a name blank-padded to 8.
  std::int64_t Text(std::int64_t at, std::string_view text, bool integerBlock, bool exact = false) {
    std::string t = exact ? std::string(text.substr(0, std::min<std::size_t>(text.size(), 80)))
                          : std::string(Chars<8>(text).view());
    // One header unit and at most 20 units of four characters; the cut at 80 characters above
    // keeps the text within this array.
    std::int32_t units[21] = {};
    std::int64_t nchar = 0, nw = 0;
    CNVT02(std::span<char>(t), nchar, units, nw, 1);
    // Every unit widens to 8 bytes: the header as an integer, each group of four characters
    // followed by four blanks. The characters go through Raw, not PutBytes, so that the byte swap
    // does not reverse them.
    if (big_) {
      PutBytes(at, static_cast<std::uint64_t>(units[0]), 8);
      for (std::int64_t k = 1; k < nw; ++k) {
        char c[8];
        std::memcpy(c, &units[k], 4);
        std::memset(c + 4, ' ', 4);
        Raw(at + 2 * k, c, 8);
      }
      return 2 * nw;
    }
    for (std::int64_t k = 0; k < nw; ++k) Single(at + k, static_cast<std::uint32_t>(units[k]));
    // Inside a header the name has to fill whole integer words. The zeros follow all the units and
    // are not interleaved with them: 3 units take 6 singles, the last three zero. Header relies on
    // this when it halves the count.
    if (integerBlock && s_ == 2) {
      for (std::int64_t k = nw; k < 2 * nw; ++k) Single(at + k, 0);
      return 2 * nw;
    }
    return nw;
  }
  // Integer-word address of single AT (an aligned one on 64-bit files).
  std::int64_t IntegerAddress(std::int64_t at) const { return s_ == 1 ? at : (at + 1) / 2; }
  std::int64_t Singles(std::int64_t integers) const { return integers * s_; }

  std::vector<unsigned char>& bytes() { return bytes_; }

 private:
  void Raw(std::int64_t at, const char* c, int n) {
    const auto off = static_cast<std::size_t>(4 * (at - 1));
    // Writes may land beyond the end or leave gaps; whatever is skipped reads as zero, which
    // alignment padding depends on.
    if (bytes_.size() < off + static_cast<std::size_t>(n)) bytes_.resize(off + static_cast<std::size_t>(n), 0);
    std::memcpy(&bytes_[off], c, static_cast<std::size_t>(n));
  }
  void PutBytes(std::int64_t at, std::uint64_t v, int n) {
    char c[8];
    // Byte i takes the low end first natively and the high end first on a big-endian file: the
    // 4-byte value 5 becomes 05 00 00 00 or 00 00 00 05.
    for (int i = 0; i < n; ++i) c[i] = static_cast<char>(v >> (8 * (big_ ? n - 1 - i : i)));
    Raw(at, c, n);
  }

  std::int64_t s_;
  bool big_;
  std::int64_t next_ = 1;
  std::vector<unsigned char> bytes_;
};

// The reference values of a record. Those its class does not use stay 0, so comparing all three is
// valid for every class.
struct Keys {
  std::int64_t k[3] = {0, 0, 0};
};

// Words are numbered as in the file, where word 1 is the length, so word w is rec[w - 2]; a word
// past the end counts as 0. With no reference values the record's position SEQ is the key.
// Otherwise the tens digit selects the words: {7, 3, 0, 0} has key 3 under class 31 but key 7
// under class 21.
Keys KeysOf(const ResultsDataGroup& g, const std::vector<double>& rec, std::int64_t seq) {
  const std::int32_t nref = g.classCode % 10, irec = (g.classCode % 100) / 10;
  auto word = [&](std::size_t w) { return w - 2 < rec.size() ? std::lround(rec[w - 2]) : 0L; };
  Keys k;
  if (nref == 0) k.k[0] = seq;
  if (nref == 1) k.k[0] = irec == 3 ? word(3) : word(2);
  if (nref == 2) {
    k.k[0] = word(2);
    k.k[1] = irec == 5 ? word(6) : word(3);
  }
  if (nref == 3) {
    k.k[0] = word(2);
    k.k[1] = word(3);
    k.k[2] = word(4);
  }
  return k;
}

// Writes a header and its table at the next aligned single; its integer address.
std::int64_t Header(Image& im, std::string_view name, std::int64_t code, std::int64_t nref, HeaderForm form,
                    const std::int64_t used[3], const std::vector<std::int64_t>& table) {
  const std::int64_t at = im.Align();
  const std::int64_t nameSingles = im.Text(at, name, true);
  const std::int64_t n = im.S() == 1 ? nameSingles : nameSingles / 2;
  // The fit test decides only for the automatic form; an explicit form overrides it either way.
  // With at most one reference value the form makes no difference and the header has 5 words.
  bool compatible = CompatibleHeaderFits(nref, used[0], used[1], used[2], im.S());
  if (form == HeaderForm::Compatible) compatible = true;
  if (form == HeaderForm::Expanded) compatible = false;
  const std::int64_t L = nref <= 1 ? 5 : (compatible ? 5 : (nref == 2 ? 7 : 9));
  const std::int64_t hdr = im.IntegerAddress(at);
  std::vector<std::int64_t> w(static_cast<std::size_t>(L), 0);
  w[0] = L;
  w[1] = code >= 100 && code <= 199 ? code - 100 : code;
  w[2] = hdr + n + L;  // entry 0 of the table follows the header
  if (nref <= 1) {
    w[3] = w[4] = used[0];
  } else if (compatible && nref == 2) {
    // Both dimensions share one decimal number: 12 by 30 becomes 1200030. They can be told apart
    // only while the second is below 100000; the three-value form below likewise needs its last
    // two below 1000.
    w[3] = w[4] = used[0] * 100000 + used[1];
  } else if (compatible) {
    w[3] = w[4] = used[0] * 1000000 + used[1] * 1000 + used[2];
  } else {
    // The expanded form gives each dimension a pair of words of its own, both holding the same
    // value: words 3 to 6 for two references, 3 to 8 for three.
    for (std::int64_t k = 0; k < nref; ++k)
      w[static_cast<std::size_t>(3 + 2 * k)] = w[static_cast<std::size_t>(4 + 2 * k)] = used[k];
  }
  std::int64_t p = at + nameSingles;
  for (std::int64_t v : w) {
    im.Integer(p, v);
    p += im.S();
  }
  for (std::int64_t v : table) {
    im.Integer(p, v);
    p += im.S();
  }
  im.Skip(p - im.Next());
  return hdr;
}

}  // namespace

// Lays the file out in one forward pass: control sections with blank words, then each group's
// records followed by its header and table, then the directory. Addresses are known only after the
// things they point to are placed, so the file size and the directory address are written back
// into the control sections at the end.
std::vector<unsigned char> ResultsFileImage(const ResultsFileSpec& spec) {
  Image im(spec.integers32, spec.bigEndian);
  // Control sections; their lengths are filled once the layout is known.
  const std::int64_t gramek = im.Next();
  const std::int64_t gramekName = im.Text(gramek, "GRAMEK", false);
  // Must equal the number of words written for this section at the end, or they would run into the
  // next section.
  const std::int64_t gramekN = im.S() == 2 ? 7 : 5;
  im.Skip(gramekName + gramekN);
  for (const std::string& extra : spec.extraSections) {
    const std::int64_t at = im.Next();
    im.Skip(im.Text(at, extra, false));
    // Next() does not move until the Skip below, hence the offsets: a length word of 4, then three
    // zeros.
    im.Single(im.Next(), 4);
    im.Single(im.Next() + 1, 0);
    im.Single(im.Next() + 2, 0);
    im.Single(im.Next() + 3, 0);
    im.Skip(4);
  }
  std::int64_t resultsWords = 0;
  if (spec.results) {
    const std::int64_t at = im.Next();
    im.Skip(im.Text(at, "RESULTS", false));
    resultsWords = im.Next();
    im.Skip(im.S() == 2 ? 4 : 3);
  }
  {
    const std::int64_t at = im.Next();
    im.Skip(im.Text(at, "IEND", false));
    for (std::uint32_t v : {5u, 0u, 0u, 0u, 0u}) {
      im.Single(im.Next(), v);
      im.Skip(1);
    }
  }
  // Records, then each group's header and table.
  std::vector<std::int64_t> headers;
  for (const ResultsDataGroup& g : spec.groups) {
    const std::int64_t nref = g.classCode % 10;
    std::int64_t used[3] = {0, 0, 0};
    const bool chained = (g.classCode % 100) / 10 == 5;
    const std::size_t count = g.doublePrecision ? g.doubles.size() : g.records.size();
    // Double-precision words: the doubles given, or a class code of 2xx
    // whose single-precision records are written as doubles.
    const bool dbl = g.doublePrecision || g.classCode / 100 == 2;
    struct Placed {
      Keys keys;
      std::int64_t address;  // what the table holds
      std::int64_t linkAt;   // single of the link word (chained), else 0
    };
    // Kept in file order, because a link points forward to a record whose address is not yet known
    // when the link word is reserved.
    std::vector<Placed> all;
    for (std::size_t r = 0; r < count; ++r) {
      const std::vector<double> values =
          g.doublePrecision ? g.doubles[r] : std::vector<double>(g.records[r].begin(), g.records[r].end());
      const Keys k = KeysOf(g, values, static_cast<std::int64_t>(r) + 1);
      // The largest key in each position becomes a dimension of the pointer table.
      for (int d = 0; d < 3; ++d) used[d] = std::max(used[d], k.k[d]);
      std::int64_t linkAt = 0;
      if (chained) {
        // One integer word (one double word) just before the record.
        linkAt = dbl ? im.AlignWord() : im.Align();
        im.Skip(dbl ? 2 : im.S());
      }
      if (dbl) {
        const std::int64_t at = im.AlignWord();
        im.Eight(at, std::bit_cast<std::uint64_t>(static_cast<double>(values.size() + 1)));
        for (std::size_t w = 0; w < values.size(); ++w) {
          im.Eight(at + 2 * (1 + static_cast<std::int64_t>(w)), std::bit_cast<std::uint64_t>(values[w]));
        }
        im.Skip(2 * (static_cast<std::int64_t>(values.size()) + 1));
        // Double records are addressed in 8-byte words: one starting at single 21 has address 11.
        // Single-precision records below keep their single number.
        all.push_back({k, (at + 1) / 2, linkAt});
        continue;
      }
      const std::vector<float>& rec = g.records[r];
      // A chained record must start right behind its link, which was aligned already; aligning
      // again could open a gap between them.
      const std::int64_t at = chained ? im.Next() : im.Align();
      for (std::size_t w = 0; w < rec.size(); ++w)
        im.Single(at + 1 + static_cast<std::int64_t>(w), std::bit_cast<std::uint32_t>(rec[w]));
      std::int64_t length = static_cast<std::int64_t>(rec.size()) + 1;
      if (r < g.texts.size()) {
        for (const std::string& text : g.texts[r]) length += im.Text(at + length, text, false, true);
      }
      // The length is written last because the texts add to it. It counts singles, itself
      // included: the words {1, 1, 0, 0} without texts give 5.
      im.Single(at, std::bit_cast<std::uint32_t>(static_cast<float>(length)));
      im.Skip(length);
      all.push_back({k, at, linkAt});
    }
    // Each chain's links: the next record with the same keys, 0 at the last.
    std::vector<std::pair<Keys, std::int64_t>> placed;
    std::set<std::array<std::int64_t, 3>> seen;  // keys met so far (a model of 10^5 records)
    for (std::size_t r = 0; r < all.size(); ++r) {
      const bool first =
          seen.insert({static_cast<std::int64_t>(all[r].keys.k[0]), static_cast<std::int64_t>(all[r].keys.k[1]),
                       static_cast<std::int64_t>(all[r].keys.k[2])})
              .second;
      // Only the first record with given keys goes to the table. Later ones are reached through
      // the links if the group is chained; otherwise they stand in the file without an entry of
      // their own.
      if (first) placed.push_back({all[r].keys, all[r].address});
      if (!chained) continue;
      std::int64_t next = 0;
      // Stops at the nearest later match, so records with equal keys at addresses 21, 41 and 61
      // get the links 41, 61 and 0.
      for (std::size_t q = r + 1; q < all.size() && next == 0; ++q) {
        if (std::equal(all[q].keys.k, all[q].keys.k + 3, all[r].keys.k)) next = all[q].address;
      }
      if (dbl || im.S() == 2) {
        im.Eight(all[r].linkAt, static_cast<std::uint64_t>(next));
      } else {
        im.Integer(all[r].linkAt, next);
      }
    }
    std::int64_t size = nref <= 1 ? used[0] : (nref == 2 ? used[0] * used[1] : used[0] * used[1] * used[2]);
    std::vector<std::int64_t> table(static_cast<std::size_t>(size + 1), 0);
    for (const auto& [k, at] : placed) {
      // The last key runs fastest. With dimensions 3 and 4, keys (2, 3) give entry (2 - 1) * 4 + 3
      // = 7; with 2, 3 and 4, keys (2, 1, 3) give 15. Entry 0 is never filled, so a single key of
      // 0 leaves its record out of the table.
      std::int64_t e = k.k[0];
      if (nref == 2) e = (k.k[0] - 1) * used[1] + k.k[1];
      if (nref == 3) e = ((k.k[0] - 1) * used[1] + k.k[1] - 1) * used[2] + k.k[2];
      // A chain's entry is its first record.
      if (e >= 1 && e <= size && !(chained && table[static_cast<std::size_t>(e)] != 0))
        table[static_cast<std::size_t>(e)] = at;
    }
    // The header follows its own group's records, so every address in the table is already final.
    // A 2xx class given through `records` passes its code unchanged.
    headers.push_back(
        Header(im, g.name, g.doublePrecision ? 200 + g.classCode : g.classCode, nref, g.form, used, table));
  }
  // The directory is itself a one-reference table: entry 0 is unused and entry i holds the integer
  // address of group i's header, in the order of the description.
  std::vector<std::int64_t> directory(1, 0);
  directory.insert(directory.end(), headers.begin(), headers.end());
  const std::int64_t count = static_cast<std::int64_t>(headers.size());
  const std::int64_t ptab =
      Header(im, "PTAB", 1, 1, HeaderForm::Automatic, std::array<std::int64_t, 3>{count, 0, 0}.data(), directory);
  // The control sections' words.
  const std::int64_t engineWords = (im.Next() + 1) / 2 + 1;
  std::int64_t p = gramek + gramekName;
  // The size is stored in 8-byte words, split into a low and a high single, on files with 64-bit
  // integers, and in singles on the others.
  if (im.S() == 2) {
    for (std::int64_t v : {std::int64_t{7}, std::int64_t{0}, std::int64_t{1}, std::int64_t{2}, engineWords & 0xFFFFFFFF,
                           engineWords >> 32, std::int64_t{0}}) {
      im.Single(p++, static_cast<std::uint32_t>(v));
    }
  } else {
    for (std::int64_t v : {std::int64_t{5}, 2 * engineWords, std::int64_t{1}, std::int64_t{1}, std::int64_t{0}}) {
      im.Single(p++, static_cast<std::uint32_t>(v));
    }
  }
  if (spec.results) {
    p = resultsWords;
    im.Single(p++, static_cast<std::uint32_t>(im.S() == 2 ? 4 : 3));
    im.Single(p++, static_cast<std::uint32_t>(spec.superelement));
    im.Single(p++, static_cast<std::uint32_t>(ptab & 0xFFFFFFFF));
    if (im.S() == 2) im.Single(p++, static_cast<std::uint32_t>(ptab >> 32));
  }
  std::vector<unsigned char> bytes = im.bytes();
  // Extends the data with zeros to the size recorded in GRAMEK, so that the two agree.
  bytes.resize(static_cast<std::size_t>(8 * engineWords), 0);
  return bytes;
}

bool BuildResultsFile(const ResultsFileSpec& spec, const std::string& path) {
  const std::vector<unsigned char> bytes = ResultsFileImage(spec);
  // The reset would lose the caller's IW, so it is saved here and put back after both resets,
  // including when the build fails.
  const std::int64_t iw = EngineState().IW();
  ResetStorageEngineState();
  StorageEngine& e = EngineState();
  e.P(kParIW) = iw;
  for (std::int64_t sw : {kParIPSWMD, kParIPSWAL, kParIPSWCD, kParIPSWSA}) e.P(sw) = -1;
  std::int64_t ncda = 0, nmdf = 1, nsf = 0, nwr = 0;
  const std::vector<std::int64_t> mnws(1, 1), units(1, 0);
  OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, {}, units, {});
  bool ok = e.IERR() == 0;
  if (ok) {
    Chars<512> name(path);
    Chars<8> status("NEW");
    std::int64_t nws = 1;
    MAOP02(1, nws, -7, name.span(), status.span());
    // The image already has the file's byte order, so it is copied as raw bytes. Its length is a
    // multiple of 8, so no bytes are left over.
    std::vector<std::int32_t> singles(bytes.size() / 4);
    std::memcpy(singles.data(), bytes.data(), singles.size() * 4);
    std::int64_t at = 1;
    // Written in pieces of at most 1024 singles. DONE tracks the source only; the loop relies on
    // MAWS02 to move AT on.
    for (std::size_t done = 0; done < singles.size();) {
      const std::size_t n = std::min<std::size_t>(1024, singles.size() - done);
      MAWS02(1, at, static_cast<std::int64_t>(n), std::span<const std::int32_t>(singles).subspan(done, n));
      done += n;
    }
    // Written data may still sit in the engine's buffers, so success also needs the write-back,
    // which has to come before the reset below. After an engine error it is not attempted.
    ok = e.IERR() == 0 && WriteBackModifiedBuffers(19) >= 0;
  }
  ResetStorageEngineState();
  EngineState().P(kParIW) = iw;
  return ok;
}

}  // namespace korvel
