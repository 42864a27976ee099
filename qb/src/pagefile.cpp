// Database files on disc: pages of 4096 little-endian words, with a rollback
// journal that keeps the last committed state recoverable (see pagefile.h).
//
// Journal layout (all words 32-bit little-endian):
//   word 1      kJournalMagic
//   word 2      page length in words (4096)
//   word 3      number of pages the file had at the last commit point
//   word 4      0 (reserved)
//   then records of 4098 words: page number, the page's 4096 words as they
//   were at the last commit point, and a check word (the sum of the previous
//   4097 words, modulo 2^32). A record that is cut short or whose check word
//   is wrong was being written when the run ended; the page it names had not
//   been touched yet, so the record is ignored.
#include "qb/src/pagefile.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

namespace korvel {
namespace {

constexpr int kMaxUnit = 99;
constexpr int64_t kPageBytes = 4 * int64_t{kPageWords};
constexpr uint32_t kJournalMagic = 0x4B4A524Eu;
constexpr int kJournalHeaderWords = 4;
constexpr int kJournalRecordWords = kPageWords + 2;

// Little-endian word encoding, independent of the machine's byte order.
void PutWordLE(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}
uint32_t GetWordLE(const unsigned char* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

struct Unit {
  std::FILE* file = nullptr;
  std::string name;         // as given by the caller
  std::string path;         // file on disc (the scratch file's own name)
  bool scratch = false;
  int64_t pages = 0;        // pages in the file now
  int64_t committedPages = 0;
  bool journalOpen = false;
  std::set<int64_t> journaled;  // pages saved in the journal since the commit
};

struct PageFileState {
  // Changing state.
  std::array<Unit, kMaxUnit + 1> units;
  int64_t scratchCounter = 0;
  // Fault injection.
  int64_t failAt = 0;       // write number that fails, 0 for none
  int64_t writes = 0;       // physical writes made
};

PageFileState& State() {
  static PageFileState state;
  return state;
}

std::string JournalPath(const Unit& u) { return u.path + ".jnl"; }

bool ValidUnit(int unit) { return unit >= 1 && unit <= kMaxUnit; }

// 64-bit file positions on both builds (long is 32 bits on Windows).
int Seek(std::FILE* f, int64_t offset, int whence) {
#ifdef _WIN32
  return _fseeki64(f, offset, whence);
#else
  return fseeko(f, static_cast<off_t>(offset), whence);
#endif
}
int64_t Tell(std::FILE* f) {
#ifdef _WIN32
  return _ftelli64(f);
#else
  return static_cast<int64_t>(ftello(f));
#endif
}

// One physical write, the place where a fault can be injected.
bool WriteBytes(std::FILE* f, int64_t offset, const unsigned char* data, size_t n) {
  PageFileState& s = State();
  ++s.writes;
  if (s.failAt > 0 && s.writes == s.failAt) return false;
  if (Seek(f, offset, SEEK_SET) != 0) return false;
  if (std::fwrite(data, 1, n, f) != n) return false;
  return std::fflush(f) == 0;
}

int64_t FileBytes(std::FILE* f) {
  if (Seek(f, 0, SEEK_END) != 0) return -1;
  return Tell(f);
}

void EncodePage(std::span<const int32_t, kPageWords> buf, unsigned char* out) {
  for (int i = 0; i < kPageWords; ++i) PutWordLE(out + 4 * i, static_cast<uint32_t>(buf[i]));
}

// Copies the saved pages of a journal back into the file at `path` and cuts
// the file to its committed length. Returns false when the file cannot be
// repaired; the journal is then kept.
bool RollBack(const std::string& path) {
  const std::string jpath = path + ".jnl";
  std::FILE* j = std::fopen(jpath.c_str(), "rb");
  if (j == nullptr) return true;
  std::array<unsigned char, 4 * kJournalHeaderWords> head{};
  if (std::fread(head.data(), 1, head.size(), j) != head.size() ||
      GetWordLE(head.data()) != kJournalMagic || GetWordLE(head.data() + 4) != kPageWords) {
    // A journal without a complete header was cut before any page of the
    // file was changed: nothing to restore.
    std::fclose(j);
    std::error_code ec;
    std::filesystem::remove(jpath, ec);
    return true;
  }
  const int64_t committedPages = GetWordLE(head.data() + 8);
  std::FILE* f = std::fopen(path.c_str(), "r+b");
  if (f == nullptr) {
    std::fclose(j);
    return false;
  }
  std::vector<unsigned char> rec(4 * kJournalRecordWords);
  bool ok = true;
  while (std::fread(rec.data(), 1, rec.size(), j) == rec.size()) {
    uint32_t sum = 0;
    for (int i = 0; i < kJournalRecordWords - 1; ++i) sum += GetWordLE(rec.data() + 4 * i);
    if (sum != GetWordLE(rec.data() + 4 * (kJournalRecordWords - 1))) break;
    const int64_t page = GetWordLE(rec.data());
    if (page < 1 || page > committedPages) break;
    if (Seek(f, (page - 1) * kPageBytes, SEEK_SET) != 0 ||
        std::fwrite(rec.data() + 4, 1, kPageBytes, f) != static_cast<size_t>(kPageBytes)) {
      ok = false;
      break;
    }
  }
  std::fclose(j);
  if (std::fflush(f) != 0) ok = false;
  std::fclose(f);
  if (!ok) return false;
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) > static_cast<uintmax_t>(committedPages * kPageBytes)) {
    std::filesystem::resize_file(path, static_cast<uintmax_t>(committedPages * kPageBytes), ec);
    if (ec) return false;
  }
  std::filesystem::remove(jpath, ec);
  return true;
}

// Saves the committed contents of `page` in the journal before its first
// overwrite since the last commit point.
int JournalPage(Unit& u, int64_t page) {
  if (u.scratch || page > u.committedPages || u.journaled.count(page) != 0) return kIosOk;
  std::FILE* j = std::fopen(JournalPath(u).c_str(), u.journalOpen ? "r+b" : "w+b");
  if (j == nullptr) return kIosJournal;
  int64_t at = 0;
  if (!u.journalOpen) {
    std::array<unsigned char, 4 * kJournalHeaderWords> head{};
    PutWordLE(head.data(), kJournalMagic);
    PutWordLE(head.data() + 4, kPageWords);
    PutWordLE(head.data() + 8, static_cast<uint32_t>(u.committedPages));
    if (!WriteBytes(j, 0, head.data(), head.size())) {
      std::fclose(j);
      return kIosWriteFailed;
    }
    u.journalOpen = true;
    at = head.size();
  } else {
    at = FileBytes(j);
  }
  std::vector<unsigned char> rec(4 * kJournalRecordWords);
  PutWordLE(rec.data(), static_cast<uint32_t>(page));
  if (Seek(u.file, (page - 1) * kPageBytes, SEEK_SET) != 0 ||
      std::fread(rec.data() + 4, 1, kPageBytes, u.file) != static_cast<size_t>(kPageBytes)) {
    std::fclose(j);
    return kIosReadFailed;
  }
  uint32_t sum = 0;
  for (int i = 0; i < kJournalRecordWords - 1; ++i) sum += GetWordLE(rec.data() + 4 * i);
  PutWordLE(rec.data() + 4 * (kJournalRecordWords - 1), sum);
  const bool ok = at >= 0 && WriteBytes(j, at, rec.data(), rec.size());
  std::fclose(j);
  if (!ok) return kIosWriteFailed;
  u.journaled.insert(page);
  return kIosOk;
}

void CloseHandle(Unit& u) {
  if (u.file != nullptr) std::fclose(u.file);
  u = Unit{};
}

}  // namespace

int PageFileOpen(int unit, std::string_view name, PageFileStatus status) {
  if (!ValidUnit(unit)) return kIosNotOpen;
  PageFileState& s = State();
  Unit& u = s.units[unit];
  if (u.file != nullptr) return kIosOpenFailed;
  Unit fresh;
  fresh.name = std::string(name);
  std::error_code ec;
  switch (status) {
    case PageFileStatus::kOld: {
      fresh.path = fresh.name;
      if (!std::filesystem::exists(fresh.path, ec)) return kIosExists;
      if (!RollBack(fresh.path)) return kIosJournal;
      fresh.file = std::fopen(fresh.path.c_str(), "r+b");
      break;
    }
    case PageFileStatus::kNew: {
      fresh.path = fresh.name;
      if (std::filesystem::exists(fresh.path, ec)) {
        std::filesystem::rename(fresh.path, fresh.path + ".bak", ec);
        if (ec) return kIosOpenFailed;
      }
      std::filesystem::remove(fresh.path + ".jnl", ec);
      fresh.file = std::fopen(fresh.path.c_str(), "w+b");
      break;
    }
    case PageFileStatus::kScratch: {
      const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
      const auto dir = std::filesystem::temp_directory_path(ec);
      fresh.path = (dir / ("korvel-" + std::to_string(tick) + "-" + std::to_string(++s.scratchCounter) +
                           "-" + std::to_string(unit) + ".scr"))
                       .string();
      fresh.scratch = true;
      fresh.file = std::fopen(fresh.path.c_str(), "w+b");
      break;
    }
  }
  if (fresh.file == nullptr) return kIosOpenFailed;
  const int64_t bytes = FileBytes(fresh.file);
  if (bytes < 0) {
    std::fclose(fresh.file);
    return kIosOpenFailed;
  }
  fresh.pages = bytes / kPageBytes;
  fresh.committedPages = fresh.pages;
  u = std::move(fresh);
  return kIosOk;
}

int PageFileClose(int unit, bool remove) {
  if (!ValidUnit(unit) || State().units[unit].file == nullptr) return kIosNotOpen;
  Unit& u = State().units[unit];
  int ios = kIosOk;
  const std::string path = u.path;
  const bool gone = remove || u.scratch;
  if (!gone) ios = PageFileCommit(unit);
  CloseHandle(u);
  if (gone) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::remove(path + ".jnl", ec);
  }
  return ios;
}

bool PageFileIsOpen(int unit) { return ValidUnit(unit) && State().units[unit].file != nullptr; }

std::string PageFileName(int unit) {
  if (!PageFileIsOpen(unit)) return {};
  return State().units[unit].name;
}

int PageFileRead(int unit, int64_t page, std::span<int32_t, kPageWords> buf) {
  if (!PageFileIsOpen(unit)) return kIosNotOpen;
  if (page < 1) return kIosBadRecord;
  Unit& u = State().units[unit];
  if (page > u.pages) return kIosEnd;
  std::vector<unsigned char> bytes(kPageBytes);
  if (Seek(u.file, (page - 1) * kPageBytes, SEEK_SET) != 0 ||
      std::fread(bytes.data(), 1, bytes.size(), u.file) != bytes.size()) {
    return kIosReadFailed;
  }
  for (int i = 0; i < kPageWords; ++i) buf[i] = static_cast<int32_t>(GetWordLE(bytes.data() + 4 * i));
  return kIosOk;
}

int PageFileWrite(int unit, int64_t page, std::span<const int32_t, kPageWords> buf) {
  if (!PageFileIsOpen(unit)) return kIosNotOpen;
  if (page < 1 || page > 0x7FFFFFFF) return kIosBadRecord;
  Unit& u = State().units[unit];
  std::vector<unsigned char> bytes(kPageBytes);
  // A gap before the page is filled with zero pages, so that every page
  // below the end of the file is defined.
  while (u.pages < page - 1) {
    if (!WriteBytes(u.file, u.pages * kPageBytes, bytes.data(), bytes.size())) return kIosWriteFailed;
    ++u.pages;
  }
  if (const int ios = JournalPage(u, page); ios != kIosOk) return ios;
  EncodePage(buf, bytes.data());
  if (!WriteBytes(u.file, (page - 1) * kPageBytes, bytes.data(), bytes.size())) return kIosWriteFailed;
  if (page > u.pages) u.pages = page;
  return kIosOk;
}

int PageFileCommit(int unit) {
  if (!PageFileIsOpen(unit)) return kIosNotOpen;
  Unit& u = State().units[unit];
  if (std::fflush(u.file) != 0) return kIosWriteFailed;
  if (u.journalOpen) {
    std::error_code ec;
    std::filesystem::remove(JournalPath(u), ec);
    if (ec) return kIosJournal;
  }
  u.journalOpen = false;
  u.journaled.clear();
  u.committedPages = u.pages;
  return kIosOk;
}

void PageFileFailWrite(int64_t n) {
  PageFileState& s = State();
  s.failAt = n > 0 ? s.writes + n : 0;
}

int64_t PageFileWriteCount() { return State().writes; }

void PageFileAbandon(int unit) {
  if (!PageFileIsOpen(unit)) return;
  Unit& u = State().units[unit];
  const bool scratch = u.scratch;
  const std::string path = u.path;
  CloseHandle(u);
  std::error_code ec;
  if (scratch) std::filesystem::remove(path, ec);
}

void PageFileAbandonAll() {
  for (int unit = 1; unit <= kMaxUnit; ++unit) PageFileAbandon(unit);
  State().failAt = 0;
}

void PageFileCloseAll() {
  for (int unit = 1; unit <= kMaxUnit; ++unit) {
    if (PageFileIsOpen(unit)) PageFileClose(unit, false);
  }
}

}  // namespace korvel
