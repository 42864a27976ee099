// Record fetch pieces (see gres_core.h).
#include "resfile/records/gres_core.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "resfile/records/records.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

// Turns reference values into a pointer-table address, reads the entry found there, and from that
// entry reads the record's words or the chain link before it. The functions keep no state of their
// own: the descriptor passed in selects the source and the word width. What they share is the
// engine's error flag, which is tested after a read and cleared on failure, so a failure travels
// on only as a return status and does not spoil the next read.
bool EngineFailed() { return EngineErrorFlag() < 0; }

// Clears the engine's flag after a failure the record layer reports itself.
void ClearEngineFlag() { ClearEngineErrorFlag(); }

// A reference value the caller did not give reads as 0, which EntryAddress refuses because keys
// start at 1.
std::int64_t Ref(std::span<const int> IREF, std::size_t k) { return k < IREF.size() ? IREF[k] : 0; }

}  // namespace

int EntryAddress(const GroupView& g, int NREF, std::span<const int> IREF, std::int64_t& address) {
  const std::int64_t r1 = Ref(IREF, 0);
  const std::int64_t r2 = Ref(IREF, 1);
  const std::int64_t r3 = Ref(IREF, 2);
  if (NREF <= 1) {
    // A single key is held to the used length, while two and three keys are held to the allocated
    // lengths.
    if (g.NWTAB <= 0 || r1 < 1 || r1 > g.NWTAB) return kRecReferenceOutsideTable;
    address = g.IPTAB + r1;
    return 0;
  }
  if (g.NWALL <= 0 || r1 < 1 || r1 > g.NWALL || r2 < 1 || r2 > g.NWALL2) return kRecReferenceOutsideTable;
  if (NREF == 2) {
    // The last key runs fastest: with NWALL2 = 10, references 3 and 4 give IPTAB + 2 * 10 + 4 =
    // IPTAB + 24.
    address = g.IPTAB + (r1 - 1) * g.NWALL2 + r2;
    return 0;
  }
  if (r3 < 1 || r3 > g.NWALL3) return kRecReferenceOutsideTable;
  address = g.IPTAB + ((r1 - 1) * g.NWALL2 + r2 - 1) * g.NWALL3 + r3;
  return 0;
}

int ReadEntries(const GroupView& g, std::int64_t address, std::int64_t n, std::span<std::int64_t> entries) {
  if (n <= 0) return 0;
  if (n > static_cast<std::int64_t>(entries.size())) return -kRecTableReadFailed;
  std::int64_t ipt = address;
  // Stays false when neither IATAB nor IFTAB is above 0, so a descriptor without storage ends as a
  // failed table read.
  bool ok = false;
  if (g.IATAB > 0) {
    // A table still being built lives in a control-data array, addressed
    // by the same entry positions as on the file.
    NCDR01(g.IATAB, ipt, n, entries);
    ok = !EngineFailed();
  } else if (g.IFTAB > 0) {
    ok = ReadIntegers(g.IFTAB, ipt, n, entries);
  }
  if (!ok) {
    ClearEngineFlag();
    return -kRecTableReadFailed;
  }
  return 0;
}

int ReadEntry(const GroupView& g, std::int64_t address, std::int64_t& entry) {
  std::array<std::int64_t, 1> word{};
  if (const int status = ReadEntries(g, address, 1, word); status != 0) return status;
  entry = word[0];
  return 0;
}

int ReadChainLink(const GroupView& g, std::int64_t entry, std::int64_t& link) {
  // The link is one integer word just before the record: on a single-
  // precision file MDIP02 single words, on a double-precision file one word.
  if (DoublePrecision(g) && SinglesPerInteger(g.IFTAB) == 1) {
    // A double word where integer words are single: read it as the double
    // word it is and take its bits.
    if (entry < 2) return -kRecAddressableReadFailed;
    std::array<double, 1> word{};
    std::int64_t ipt = entry - 1;
    MARD02(g.IFTAB, ipt, 1, word);
    if (EngineFailed()) {
      ClearEngineFlag();
      return -kRecAddressableReadFailed;
    }
    link = std::bit_cast<std::int64_t>(word[0]);
    return 0;
  }
  const std::int64_t perInteger = DoublePrecision(g) ? 1 : SinglesPerInteger(g.IFTAB);
  if (perInteger < 1 || entry - 1 < perInteger) return -kRecAddressableReadFailed;
  // Entry addresses count single words, so they are scaled to integer words. With two singles per
  // integer, entry 9 gives integer word 4, which covers singles 7 and 8; entry 2 has no whole
  // integer word before it and is refused above.
  std::int64_t ipt = (entry - 1) / perInteger;
  std::array<std::int64_t, 1> word{};
  if (!ReadIntegers(g.IFTAB, ipt, 1, word)) {
    ClearEngineFlag();
    return -kRecAddressableReadFailed;
  }
  link = word[0];
  return 0;
}

int ReadWordsAt(const GroupView& g, std::int64_t entry, std::int64_t IPREC, std::span<float> RECORD, int N) {
  if (N <= 0) return 0;
  std::int64_t ipt = entry + IPREC - 1;
  if (!DoublePrecision(g)) {
    MARS02(g.IFTAB, ipt, N, RECORD.first(static_cast<std::size_t>(N)));
  } else {
    // Double words in pieces of the conversion buffer, rounded to single.
    std::array<double, kConversionWords> buffer{};
    // The loop never advances ipt itself and relies on MARD02 to move it past the words read. 2500
    // words go as 1088, 1088 and 324.
    for (int done = 0; done < N && !EngineFailed();) {
      const int piece = std::min(N - done, kConversionWords);
      MARD02(g.IFTAB, ipt, piece, std::span<double>(buffer.data(), static_cast<std::size_t>(piece)));
      for (int i = 0; i < piece; ++i)
        RECORD[static_cast<std::size_t>(done + i)] = static_cast<float>(buffer[static_cast<std::size_t>(i)]);
      done += piece;
    }
  }
  if (EngineFailed()) {
    ClearEngineFlag();
    return -kRecAddressableReadFailed;
  }
  return 0;
}

int ReadRecordAt(const GroupView& g, std::int64_t entry, std::span<float> RECORD, int LREC, int& NWG) {
  std::array<float, 1> head{};
  if (const int status = ReadWordsAt(g, entry, 1, head, 1); status != 0) return status;
  const long nw = std::lround(head[0]);
  NWG = static_cast<int>(nw);
  // An empty record also returns 0, so a caller must test NWG as well as the status.
  if (nw <= 0) return 0;
  const int room = std::max(0, std::min(LREC, static_cast<int>(RECORD.size())));
  int status = 0;
  int n = static_cast<int>(nw);
  // A length of 1500 with room for 1024 gives NWG 1024, while RECORD(1) still says 1500.
  if (nw > room) {
    status = kRecLongerThanBuffer;
    n = room;
  }
  NWG = n;
  if (const int read = ReadWordsAt(g, entry, 1, RECORD, n); read != 0) return read;
  return status;
}

void ReferenceWords(int NREF, int IREC, int words[3]) {
  words[0] = words[1] = words[2] = 0;
  if (NREF == 1) {
    words[0] = IREC == 3 ? 3 : 2;
  } else if (NREF == 2) {
    words[0] = 2;
    words[1] = IREC == 5 ? 6 : 3;
  } else if (NREF >= 3) {
    words[0] = 2;
    words[1] = 3;
    words[2] = 4;
  }
}

bool ReferencesMatch(int NREF, int IREC, std::span<const float> RECORD, int NWG, std::span<const int> IREF) {
  int words[3];
  ReferenceWords(NREF, IREC, words);
  for (int k = 0; k < 3 && k < NREF; ++k) {
    const int w = words[k];
    // A reference word that was cut off is skipped, so true means only that no delivered word
    // contradicts IREF.
    if (w > NWG || static_cast<std::size_t>(w) > RECORD.size()) continue;  // not delivered
    if (std::lround(RECORD[static_cast<std::size_t>(w - 1)]) != Ref(IREF, static_cast<std::size_t>(k))) return false;
  }
  return true;
}

}  // namespace korvel
