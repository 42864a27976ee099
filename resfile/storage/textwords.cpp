// Text records of 4-byte words and their recovery from a byte-swapped file.
//
// Text record (native): word 1 the header NW + 256 x NCHAR (a 4-byte signed
// integer), words 2 .. NW four characters each in text order, the first at
// the lowest byte address, the last word blank-padded. NW is 2 to 21, NCHAR
// 0 to 80.
//
// A results file written by a big-endian machine holds a text record as
// 8-byte words: word 1 the header as an 8-byte integer, words 2 .. NW four
// characters followed by four blanks. The file layer hands those words over
// with each 4-byte half reversed in place; CNVW02 turns such a record into
// the native record above, so every reader unpacks texts the same way.
#include <algorithm>
#include <array>
#include <cstring>

#include "resfile/storage/cio.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

constexpr std::int64_t kMaxTextChars = 80;
constexpr std::int64_t kMaxTextWords = 20;
constexpr std::size_t kWorkLine = 132;

std::int32_t PackFour(const char* c) {
  std::int32_t word = 0;
  std::memcpy(&word, c, 4);
  return word;
}

}  // namespace

void CNVT02(std::span<char> TEXT, std::int64_t& NCHAR, std::span<std::int32_t> IWORDS, std::int64_t& NW,
            std::int64_t MODE) {
  if (MODE == 1) {
    NCHAR = std::min<std::int64_t>(static_cast<std::int64_t>(TEXT.size()), kMaxTextChars);
    NW = (NCHAR - 1) / 4 + 2;
    if (static_cast<std::int64_t>(IWORDS.size()) < NW) return;  // no room: nothing written
    IWORDS[0] = static_cast<std::int32_t>(NW + 256 * NCHAR);
    std::array<char, kWorkLine> line;
    line.fill(' ');
    std::copy_n(TEXT.begin(), std::min(TEXT.size(), line.size()), line.begin());
    for (std::int64_t k = 2; k <= NW; ++k) IWORDS[static_cast<std::size_t>(k - 1)] = PackFour(&line[4 * (k - 2)]);
    return;
  }
  if (MODE != 2) return;
  const std::int64_t header = IWORDS.empty() ? 0 : IWORDS[0];
  NW = header % 256;
  NCHAR = header / 256;
  const bool accepted = NW >= 2 && NCHAR >= 1 && NW - 1 <= NCHAR && NCHAR <= 4 * (NW - 1);
  if (!accepted || NW - 1 > kMaxTextWords || static_cast<std::int64_t>(IWORDS.size()) < NW) {
    std::fill(TEXT.begin(), TEXT.end(), ' ');
    NCHAR = 0;
    return;
  }
  std::array<char, kWorkLine> line;
  line.fill(' ');
  for (std::int64_t k = 2; k <= NW; ++k) std::memcpy(&line[4 * (k - 2)], &IWORDS[static_cast<std::size_t>(k - 1)], 4);
  const std::size_t n = std::min(TEXT.size(), line.size());
  std::copy_n(line.begin(), n, TEXT.begin());
  std::fill(TEXT.begin() + static_cast<std::ptrdiff_t>(n), TEXT.end(), ' ');
}

std::int64_t SwappedWordValue(std::int64_t word) {
  // The file layer reversed each half in place; the big-endian machine's
  // value has its halves in the other order.
  const auto u = static_cast<std::uint64_t>(word);
  return static_cast<std::int64_t>((u << 32) | (u >> 32));
}

std::int64_t CNVW02(std::int64_t IFILE, std::span<std::int64_t> IWORDS) {
  if (SWPM00(0, IFILE) <= 0 || IWORDS.empty()) return 0;
  const std::int64_t header = SwappedWordValue(IWORDS[0]);
  const std::int64_t n = header % 256;
  if (n < 2) return n;
  const std::int64_t words = std::min<std::int64_t>(n, static_cast<std::int64_t>(IWORDS.size()));
  // Compact in place into the native record: each 4-byte word goes to a
  // position at or below the one it is read from.
  std::span<std::byte> bytes = std::as_writable_bytes(IWORDS);
  const auto nativeHeader = static_cast<std::int32_t>(header);
  std::array<std::byte, 4> four;
  std::memcpy(four.data(), &nativeHeader, 4);
  std::copy(four.begin(), four.end(), bytes.begin());
  for (std::int64_t k = 2; k <= words; ++k) {
    const auto from = static_cast<std::size_t>(8 * (k - 1));
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), 4, four.begin());
    std::reverse(four.begin(), four.end());
    std::copy(four.begin(), four.end(), bytes.begin() + static_cast<std::ptrdiff_t>(4 * (k - 1)));
  }
  // The words after the compacted record are left blank.
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(4 * words),
            bytes.begin() + static_cast<std::ptrdiff_t>(8 * words), std::byte{' '});
  return n;
}

void TextWordsOf(std::span<const std::int64_t> engineWords, std::span<std::int32_t> textWords) {
  const std::size_t n = std::min(textWords.size() * 4, engineWords.size() * 8);
  std::memcpy(textWords.data(), engineWords.data(), n);
}

bool ReadPacketKey(std::int64_t IFILE, std::int64_t P, std::span<char> KEY, std::int64_t& NTW, std::int64_t& EXTENT,
                   std::int64_t& L) {
  std::fill(KEY.begin(), KEY.end(), ' ');
  NTW = EXTENT = L = 0;
  const bool swapped = SWPM00(0, IFILE) > 0;
  std::array<std::int32_t, 12> head{};
  std::int64_t at = P;
  std::int64_t nw = 0;
  if (swapped) {
    // The header word first: it tells how many 8-byte words to take.
    MARS02(IFILE, at, 2, std::span<std::int32_t>(head).first(2));
    if (EngineState().IERR() < 0) return false;
    std::int64_t first = 0;
    std::memcpy(&first, head.data(), 8);
    nw = SwappedWordValue(first) % 256;
    if (nw < 2 || nw > 5) return true;
    std::array<std::int64_t, 5> words{};
    at = P;
    MARS02(IFILE, at, 2 * nw, std::span<std::int32_t>(head).first(static_cast<std::size_t>(2 * nw)));
    if (EngineState().IERR() < 0) return false;
    std::memcpy(words.data(), head.data(), static_cast<std::size_t>(8 * nw));
    CNVW02(IFILE, std::span<std::int64_t>(words).first(static_cast<std::size_t>(nw)));
    head.fill(0);
    TextWordsOf(std::span<const std::int64_t>(words).first(static_cast<std::size_t>(nw)), head);
    EXTENT = 2 * nw;
  } else {
    MARS02(IFILE, at, 6, std::span<std::int32_t>(head).first(6));
    if (EngineState().IERR() < 0) return false;
    nw = head[0] % 256;
    if (nw < 2 || nw > 5) return true;
    EXTENT = nw;
  }
  std::int64_t nchar = 0;
  CNVT02(KEY, nchar, std::span<std::int32_t>(head).first(static_cast<std::size_t>(nw)), NTW, 2);
  if (NTW < 2 || NTW > 5 || nchar == 0) {
    NTW = EXTENT = 0;
    return true;
  }
  if (swapped) {
    std::array<std::int32_t, 1> l{};
    at = P + EXTENT;
    MARS02(IFILE, at, 1, l);
    if (EngineState().IERR() < 0) return false;
    L = l[0];
  } else {
    L = head[static_cast<std::size_t>(NTW)];
  }
  return true;
}

}  // namespace korvel
