// System services of the graphics package: character streams on
// descriptors, plot files, the word-buffer registry behind the package's
// 32-bit addresses, waiting and time texts.
#include "graphics/kernel/gs.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/units.h"
#include "graphics/kernel/kernel.h"
#include "platform/rawfile.h"

namespace korvel {
namespace {

// Largest piece handled at once by ReadChunk and GsWriteChars; GsWriteBytes does not split its
// data.
constexpr int32_t kChunk = 80;
// An address holds the buffer's handle above kWordHandleShift and the 0-based word index in the
// bits below, which this mask selects.
constexpr int32_t kIndexMask = (1 << kWordHandleShift) - 1;
// Descriptors 0 and 1 are the standard streams; files are numbered from 3.
constexpr int32_t kFirstFileDescriptor = 3;

struct GsFile {
  int handle = platform::kInvalidRawHandle;
  std::int64_t position = 0;  // next byte to read or write
  std::string ahead;          // bytes read beyond the last line feed
  int writeError = 0;         // errno of the first failed write, 0 none
};

struct ServicesState {
  // Spans only: the memory stays the caller's and must outlive its registration. Entry 0 is never
  // filled, so a small positive number, whose handle part is 0, does not resolve as an address.
  std::vector<std::span<int32_t>> buffers = std::vector<std::span<int32_t>>(kMaxWordHandles + 1);  // [handle]
  std::map<int32_t, GsFile> files;
  std::string stdinAhead;
  GsSleeper sleeper = nullptr;
  std::vector<char> bytes;  // the characters of a block being written, kept for the next
};

ServicesState& SState() {
  return ModuleState<ServicesState, Lifetime::Program, ResetLayer::Interface, ResetGraphicsServicesState>::Get();
}

// The buffer and the 0-based word of ADDRESS; false when ADDRESS is none.
bool Resolve(int32_t address, std::span<int32_t>& buffer, std::size_t& word) {
  const int32_t handle = address >> kWordHandleShift;
  // The sign is tested before the handle is used as an index, because a negative address would
  // give a negative handle.
  if (address <= 0 || handle > kMaxWordHandles) return false;
  buffer = SState().buffers[static_cast<std::size_t>(handle)];
  word = static_cast<std::size_t>(address & kIndexMask);
  return !buffer.empty() && word < buffer.size();
}

void RealSleep(int32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// One read of at most 80 bytes from a descriptor; empty at the end.
std::string ReadChunk(int32_t descriptor) {
  ServicesState& s = SState();
  if (descriptor == 0 || descriptor == 1) {
    char line[kChunk + 1];
    // fgets stops after a line feed or 80 characters, so a longer line arrives in several chunks,
    // which GsReadLine joins.
    if (std::fgets(line, kChunk + 1, stdin) == nullptr) return {};
    return std::string(line);
  }
  std::string chunk(kChunk, '\0');
  auto it = s.files.find(descriptor);
  if (it == s.files.end()) return {};
  int err = 0;
  const std::int64_t got = platform::RawReadAt(it->second.handle, chunk.data(), chunk.size(), it->second.position, err);
  // A failed read looks the same to the caller as the end of the file.
  if (got <= 0) return {};
  it->second.position += got;
  chunk.resize(static_cast<std::size_t>(got));
  return chunk;
}

std::string& AheadOf(int32_t descriptor) {
  ServicesState& s = SState();
  if (descriptor == 0 || descriptor == 1) return s.stdinAhead;
  return s.files[descriptor].ahead;
}

// Day of the week, 0 for Sunday, of a date of the Gregorian calendar.
int Weekday(int year, int month, int day) {
  // Years are counted from March, so that the leap day is the last day of its year. For 1 January
  // 1970, y = 1969, era = 4, yoe = 369, doy = 306 and doe = 135080, which makes days = 0.
  const int y = month <= 2 ? year - 1 : year;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long days = static_cast<long>(era) * 146097 + doe - 719468;  // days since 1970-01-01, a Thursday
  // Adding 11 keeps the sum positive for dates before 1970 and puts day 0 on Thursday: 11 % 7 = 4.
  return static_cast<int>(((days % 7) + 11) % 7);
}

std::string ClassicTime() {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const platform::LocalDateTime t = CurrentDateTime();
  char text[64];
  // The columns are fixed, as in "Thu Jan  1 00:00:00 1970", and GsTimeText cuts the text by
  // position; a change of this format must be followed there.
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d", kDays[Weekday(t.year, t.month, t.day)],
                kMonths[std::clamp(t.month, 1, 12) - 1], t.day, t.hour, t.minute, t.second, t.year);
  return std::string(text).substr(0, 24);
}

}  // namespace

// Returns the address of the buffer's first word, or 0 when the buffer is empty, has more words
// than the index bits can number, or finds no free handle.
int32_t GsRegisterWords(std::span<int32_t> buffer) {
  if (buffer.empty() || buffer.size() > static_cast<std::size_t>(kIndexMask) + 1) return 0;
  ServicesState& s = SState();
  for (int32_t h = 1; h <= kMaxWordHandles; ++h) {
    // A buffer registered again from the same start keeps its handle, so addresses already given
    // out stay valid and only the length changes.
    if (s.buffers[static_cast<std::size_t>(h)].data() == buffer.data()) {
      s.buffers[static_cast<std::size_t>(h)] = buffer;
      return h << kWordHandleShift;
    }
  }
  for (int32_t h = 1; h <= kMaxWordHandles; ++h) {
    if (!s.buffers[static_cast<std::size_t>(h)].empty()) continue;
    s.buffers[static_cast<std::size_t>(h)] = buffer;
    return h << kWordHandleShift;
  }
  return 0;
}

void GsForgetWords(int32_t address) {
  const int32_t handle = address >> kWordHandleShift;
  // Only the handle part counts, so an address of any word in the buffer releases all of it. The
  // handle can then go to another buffer, and old addresses would point into that one.
  if (address > 0 && handle <= kMaxWordHandles) SState().buffers[static_cast<std::size_t>(handle)] = {};
}

// The reverse of GsWord: finds the registered buffer that contains the variable and builds its
// address, or gives 0 when none does. If buffers overlap, the lowest handle wins.
int32_t GsLoc(const int32_t& variable) {
  const ServicesState& s = SState();
  for (int32_t h = 1; h <= kMaxWordHandles; ++h) {
    const std::span<int32_t> b = s.buffers[static_cast<std::size_t>(h)];
    if (b.empty() || &variable < b.data() || &variable >= b.data() + b.size()) continue;
    return (h << kWordHandleShift) + static_cast<int32_t>(&variable - b.data());
  }
  return 0;
}

int32_t* GsWord(int32_t address) {
  std::span<int32_t> buffer;
  std::size_t word = 0;
  return Resolve(address, buffer, word) ? &buffer[word] : nullptr;
}

// Gives the 1-based index of the word within its whole buffer, so 0 is free to mean a bad address.
int32_t IG2RIX(int32_t address) {
  std::span<int32_t> buffer;
  std::size_t word = 0;
  if (!Resolve(address, buffer, word)) {
    G1WRTV("IG2RIX : Address error ", address);
    return 0;
  }
  return static_cast<int32_t>(word) + 1;
}

// Copies array to block when direction is not 0, and block to array when it is 0. The offset
// counts from 1 at the block's address, not at the start of the buffer.
void GsCopyWords(int32_t block, int32_t offset, int32_t* array, int32_t n, int32_t direction) {
  std::span<int32_t> buffer;
  std::size_t word = 0;
  if (n < 1 || offset < 1 || !Resolve(block, buffer, word)) return;
  const std::size_t first = word + static_cast<std::size_t>(offset - 1);
  if (first >= buffer.size()) return;
  // The copy is cut at the end of the buffer without notice: with 100 words, a block at word index
  // 90, offset 6 and n = 10, first is 95 and 5 words are copied.
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n), buffer.size() - first);
  if (direction != 0) {
    std::copy_n(array, count, buffer.begin() + static_cast<std::ptrdiff_t>(first));
  } else {
    std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(first), count, array);
  }
}

// Writes one character per word, from its low byte. For a descriptor that is not open nothing is
// written and n is returned, so the count alone does not prove a write.
int32_t GsWriteChars(int32_t descriptor, const int32_t* chars, int32_t n) {
  if (n < 1) return n;
  ServicesState& s = SState();
  const bool standard = descriptor == 0 || descriptor == 1;
  auto file = s.files.find(descriptor);
  if (!standard && file == s.files.end()) return n;
  char chunk[kChunk];
  for (int32_t done = 0; done < n; done += kChunk) {
    const int32_t size = std::min(kChunk, n - done);
    for (int32_t i = 0; i < size; ++i) chunk[i] = static_cast<char>(chars[done + i] & 0xFF);
    if (standard) {
      std::fwrite(chunk, 1, static_cast<std::size_t>(size), stdout);
      continue;
    }
    // A refused write ends the transfer, so that no later chunk lands in
    // the place of the lost one; the count written tells the caller.
    int err = 0;
    if (!platform::RawWriteAt(file->second.handle, chunk, static_cast<std::size_t>(size), file->second.position, err)) {
      // Only the first error is kept, and EIO stands in when no errno was given, so that a nonzero
      // writeError always marks a failed write.
      if (file->second.writeError == 0) file->second.writeError = err != 0 ? err : EIO;
      // With n = 200 and the second chunk refused, 80 is returned and the position stays behind
      // the first chunk.
      return done;
    }
    file->second.position += size;
  }
  if (standard) std::fflush(stdout);
  return n;
}

// Packs all characters first and hands them over as one write, so a file gets the whole block
// counted or, on failure, 0, where GsWriteChars can return a part.
int32_t GsWriteBlock(int32_t descriptor, const int32_t* chars, int32_t n) {
  if (n < 1) return n;
  std::vector<char>& bytes = SState().bytes;
  // The buffer only grows, so repeated blocks do not allocate again; bytes beyond n are left from
  // earlier blocks and are not written.
  if (bytes.size() < static_cast<std::size_t>(n)) bytes.resize(static_cast<std::size_t>(n));
  char* const out = bytes.data();
  for (int32_t i = 0; i < n; ++i) out[i] = static_cast<char>(chars[i] & 0xFF);
  return GsWriteBytes(descriptor, out, n);
}

int32_t GsWriteBytes(int32_t descriptor, const char* bytes, int32_t n) {
  if (n < 1) return n;
  ServicesState& s = SState();
  const bool standard = descriptor == 0 || descriptor == 1;
  auto file = s.files.find(descriptor);
  if (!standard && file == s.files.end()) return n;
  if (standard) {
    std::fwrite(bytes, 1, static_cast<std::size_t>(n), stdout);
    std::fflush(stdout);
    return n;
  }
  int err = 0;
  if (!platform::RawWriteAt(file->second.handle, bytes, static_cast<std::size_t>(n), file->second.position, err)) {
    if (file->second.writeError == 0) file->second.writeError = err != 0 ? err : EIO;
    return 0;
  }
  file->second.position += n;
  return n;
}

// Collects chunks up to a line feed, which is consumed but not stored. An empty line and the end
// of input both return 0.
int32_t GsReadLine(int32_t descriptor, int32_t* chars, int32_t maximum) {
  std::string& ahead = AheadOf(descriptor);
  int32_t stored = 0;
  for (;;) {
    if (ahead.empty()) ahead = ReadChunk(descriptor);
    if (ahead.empty()) return stored;
    const std::size_t lf = ahead.find('\n');
    const std::size_t take = lf == std::string::npos ? ahead.size() : lf;
    for (std::size_t i = 0; i < take; ++i) {
      // Characters beyond maximum are consumed and dropped, so the next call starts on the next
      // line. Bytes above 127 come out negative: 228 is stored as -28.
      if (stored < maximum) chars[stored++] = static_cast<signed char>(ahead[i]);
    }
    if (lf != std::string::npos) {
      // The rest of the chunk belongs to the next line and is kept for the next call; the file
      // position is already past it.
      ahead.erase(0, lf + 1);
      return stored;
    }
    ahead.clear();
  }
}

// Creates the file, or empties an existing one, and returns its descriptor, or -1 for an empty
// name or a failed open. Only the first 79 characters of the name count.
int32_t GsOpenFile(const int32_t* name, int32_t n) {
  std::string path;
  for (int32_t i = 0; i < std::min(n, int32_t{79}); ++i) path += static_cast<char>(name[i] & 0xFF);
  if (path.empty()) return -1;
  int err = 0;
  const int handle = platform::RawOpen(
      NativePath(path), platform::kRawRead | platform::kRawWrite | platform::kRawCreate | platform::kRawTruncate, err);
  if (handle == platform::kInvalidRawHandle) return -1;
  ServicesState& s = SState();
  // The lowest free number is taken, so a closed descriptor is used again: with 3 and 5 open the
  // next file gets 4.
  int32_t descriptor = kFirstFileDescriptor;
  while (s.files.count(descriptor) != 0) ++descriptor;
  s.files[descriptor].handle = handle;
  return descriptor;
}

void GsCloseFile(int32_t descriptor) {
  ServicesState& s = SState();
  auto it = s.files.find(descriptor);
  if (it == s.files.end()) return;
  int err = 0;
  platform::RawClose(it->second.handle, err);
  // The write error goes with the entry, so GsFileWriteError has to be asked before the file is
  // closed; afterwards it returns 0.
  s.files.erase(it);
}

int GsFileWriteError(int32_t descriptor) {
  const ServicesState& s = SState();
  const auto it = s.files.find(descriptor);
  return it == s.files.end() ? 0 : it->second.writeError;
}

void GsRewindFile(int32_t descriptor) {
  ServicesState& s = SState();
  auto it = s.files.find(descriptor);
  if (it == s.files.end()) return;
  it->second.position = 0;
  // Bytes read ahead come from the old position and would otherwise be returned before the file's
  // first line. A recorded write error survives the rewind.
  it->second.ahead.clear();
}

void GsSleep(int32_t milliseconds) {
  // Zero or less waits one second, and no wait exceeds ten seconds.
  const int32_t wait = milliseconds <= 0 ? 1000 : std::min(milliseconds, int32_t{10000});
  const GsSleeper sleeper = SState().sleeper;
  (sleeper != nullptr ? sleeper : RealSleep)(wait);
}

// Puts another wait in place of the real one; nullptr brings the real one back.
void GsSetSleeper(GsSleeper sleeper) { SState().sleeper = sleeper; }

// Kind 3 gives the date with the year (15 characters), 4 the time (8) and 5 the full text (24).
// Another kind gives n = 0. The caller's array needs room for the longest text asked for.
void GsTimeText(int32_t kind, int32_t* chars, int32_t& n) {
  const std::string full = ClassicTime();
  std::string text;
  // The first 11 characters end with the blank after the day, so the year can follow directly.
  if (kind == 3) text = full.substr(0, 11) + full.substr(20, 4);
  if (kind == 4) text = full.substr(11, 8);
  if (kind == 5) text = full;
  n = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < n; ++i) chars[i] = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
}

void G2HTXT(int32_t kind, std::span<char> text, int32_t& n) {
  int32_t chars[24] = {};
  GsTimeText(kind, chars, n);
  std::string result;
  for (int32_t i = 0; i < n; ++i) result += static_cast<char>(chars[i]);
  if (result.empty()) result = kind == 1 ? "VANTO(VRAX-F)" : "?";
  // The length is that of the whole result, whatever the size of the span it is placed in.
  n = static_cast<int32_t>(result.size());
  PadInto(text, result);
}

// Length without trailing blanks and null characters; a text of nothing else gives 0.
int32_t G2LENS(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  return static_cast<int32_t>(n);
}

void G2COPY(const int32_t* source, int32_t* target, int32_t n) {
  if (n > 0) std::copy_n(source, n, target);
}

void ResetGraphicsServicesState() {
  ServicesState& s = SState();
  // GsFile has no destructor that closes its handle, so the files must be closed before the state
  // is replaced. The replacement also drops the sleeper and all registered buffers, and addresses
  // given out earlier no longer resolve.
  for (auto& [descriptor, file] : s.files) {
    int err = 0;
    platform::RawClose(file.handle, err);
  }
  s = ServicesState{};
}

}  // namespace korvel
