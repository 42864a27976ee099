// Database files on disc: direct-access units of pages of 4096 little-endian
// words, with a rollback journal that keeps the last committed state
// recoverable (see pagefile.h).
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

#include "foundation/state/module_state.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <utility>
#include <vector>

#include "foundation/utility/endian.h"
#include "foundation/utility/units.h"
#include "platform/rawfile.h"

namespace korvel {
namespace {

constexpr int kMaxUnit = 99;
constexpr int64_t kPageBytes = 4 * int64_t{kPageWords};
constexpr uint32_t kJournalMagic = 0x4B4A524Eu;
constexpr int kJournalHeaderWords = 4;
constexpr int kJournalRecordWords = kPageWords + 2;

struct Unit {
  bool open = false;
  std::string name;  // as given by the caller
  bool scratch = false;
  int64_t pages = 0;  // pages in the file now
  int64_t committedPages = 0;
  bool journalOpen = false;                   // the journal holds its header
  int journal = platform::kInvalidRawHandle;  // open journal handle, appended to
  int64_t journalBytes = 0;                   // bytes written to the journal
  int64_t journalFlushed = 0;                 // of those, bytes flushed to the disc
  std::vector<bool> journaled;                // by page: saved in the journal since the commit (empty: none)
  bool commitsHeld = false;                   // PageFileCommit does nothing (PageFileHoldCommits)
  // A file made by this open (kNew) that has had no commit point yet.
  bool made = false;
  // Between the unflushed first commit point of a file made new and its
  // first flushed one (PageFileCommitUnflushed): the file has no journal,
  // and the pages of that commit point never reach the disc but at the
  // flushed commit. From its first touch such a page is kept here in the
  // caller's word order, as the unit holds it now and as it was at the
  // commit point (which the disc still holds); by page, empty: untouched.
  bool unborn = false;
  std::vector<std::vector<int32_t>> keptNow;
  std::vector<std::vector<int32_t>> keptCommitted;
  // A read-only view of the file's first viewPages pages (nullptr: none),
  // taken through a read handle of its own opened with the unit (so that
  // the view is of the file the unit has, whatever happens to its name).
  // Nothing of this layer makes an open file shorter, which a view needs.
  int viewHandle = platform::kInvalidRawHandle;
  const void* view = nullptr;
  int64_t viewPages = 0;
  // By page: read before since the unit was opened. A page read for the
  // first time goes through the unit: the first touch of a view's page
  // costs the system more than the read, so only a page read again (a page
  // area smaller than the model takes pages back in) comes from the view.
  std::vector<bool> readBefore;
  // A handle of its own that holds the file's lock between processes for
  // as long as the unit is open: one session at a time writes a model.
  int lock = platform::kInvalidRawHandle;
};

// Pages of a file below which it is read through its handle alone, and
// the growth (a quarter) after which a view is taken again.
constexpr int64_t kViewFrom = 64;

void DropView(Unit& u) {
  platform::RawUnmapView(u.view, u.viewPages * kPageBytes);
  u.view = nullptr;
  u.viewPages = 0;
}

void CloseViews(Unit& u) {
  DropView(u);
  if (u.viewHandle != platform::kInvalidRawHandle) {
    int err = 0;
    platform::RawClose(u.viewHandle, err);
    u.viewHandle = platform::kInvalidRawHandle;
  }
}

// The view covers `page` after this, when views can be had: a file that
// grew by a quarter since the last view is viewed anew, up to its end.
void ViewFor(Unit& u, int64_t page) {
  if (page <= u.viewPages || u.viewHandle == platform::kInvalidRawHandle || u.pages < kViewFrom) return;
  if (u.pages < u.viewPages + u.viewPages / 4) return;
  DropView(u);
  int err = 0;
  u.view = platform::RawMapView(u.viewHandle, u.pages * kPageBytes, err);
  if (u.view == nullptr) {
    CloseViews(u);  // read through the unit from now on
    return;
  }
  u.viewPages = u.pages;
}

struct PageFileState {
  std::array<Unit, kMaxUnit + 1> units;
  // Fault injection.
  std::vector<PageFileEvent>* trace = nullptr;  // PageFileTrace
  int64_t failAt = 0;                           // write number that fails, 0 for none
  int64_t writes = 0;                           // physical writes made
  int64_t failFlushAt = 0;                      // flush number that fails, 0 for none
  int64_t flushes = 0;                          // flushes made
  int lastError = 0;                            // errno of the last failed write (PageFileLastError)
};

PageFileState& State() {
  return ModuleState<PageFileState, Lifetime::Program, ResetLayer::Database, PageFileAbandonAll>::Get();
}

// Every name goes to the raw file calls with this system's separators, as
// the numbered units give theirs.
std::string JournalPath(std::string_view path) { return NativePath(std::string(path) + ".jnl"); }

void RemoveFile(const std::string& path) {
  int err = 0;
  platform::RawRemove(NativePath(path), err);
}

void CloseJournal(Unit& u) {
  if (u.journal == platform::kInvalidRawHandle) return;
  int err = 0;
  platform::RawClose(u.journal, err);
  u.journal = platform::kInvalidRawHandle;
}

// Reads exactly `size` bytes at `offset`; false at a short read or a failure.
bool ReadExactly(int handle, unsigned char* data, size_t size, int64_t offset) {
  int err = 0;
  return platform::RawReadAt(handle, data, size, offset, err) == static_cast<int64_t>(size);
}

// Cuts the file at `path` to `bytes` when it is longer.
bool CutFile(const std::string& path, int64_t bytes) {
  int err = 0;
  const int h = platform::RawOpen(NativePath(path), platform::kRawRead | platform::kRawWrite, err);
  if (h == platform::kInvalidRawHandle) return false;
  const int64_t size = platform::RawSize(h, err);
  bool ok = size >= 0;
  if (ok && size > bytes) ok = platform::RawTruncate(h, bytes, err);
  if (!platform::RawClose(h, err)) ok = false;
  return ok;
}

bool ValidUnit(int unit) { return unit >= 1 && unit <= kMaxUnit; }

void ReleaseLock(int& lock) {
  if (lock == platform::kInvalidRawHandle) return;
  int err = 0;
  platform::RawClose(lock, err);
  lock = platform::kInvalidRawHandle;
}

// Takes the lock of the existing file at PATH into LOCK. kIosInUse when
// another handle (another session) holds it; a file system that offers no
// such lock lets the open go ahead unlocked.
int TakeLock(const std::string& path, int& lock) {
  int err = 0;
  const int h = platform::RawOpen(NativePath(path), platform::kRawRead, err);
  if (h == platform::kInvalidRawHandle) return kIosOk;  // the open proper says why
  if (platform::RawTryLock(h, err)) {
    lock = h;
    return kIosOk;
  }
  const bool busy = err == EBUSY;
  platform::RawClose(h, err);
  return busy ? kIosInUse : kIosOk;
}

// A step of the write order, for a test that follows it (PageFileTrace).
void Trace(PageFileEvent::Kind kind, int unit, int64_t page) {
  if (State().trace != nullptr) State().trace->push_back({kind, unit, page});
}

// Every physical write passes here first: the place where a fault can be
// injected.
bool WriteAllowed() {
  PageFileState& s = State();
  ++s.writes;
  return !(s.failAt > 0 && s.writes == s.failAt);
}

// Every flush passes here first (the fault seam of PageFileFailFlush).
bool FlushAllowed() {
  PageFileState& s = State();
  ++s.flushes;
  return !(s.failFlushAt > 0 && s.flushes == s.failFlushAt);
}

UnitOpenSpec PageSpec(UnitStatus status) {
  UnitOpenSpec spec;
  spec.status = status;
  spec.access = UnitAccess::Direct;
  spec.form = UnitForm::Unformatted;
  spec.recordLength = kPageBytes;
  return spec;
}

uint32_t Checksum(const unsigned char* rec) {
  uint32_t sum = 0;
  for (int i = 0; i < kJournalRecordWords - 1; ++i) sum += ReadUint32LE(rec + 4 * i);
  return sum;
}

// Copies the saved pages of a journal back into the file at `path` (through
// `unit`) and cuts the file to its committed length. Returns false when the
// file cannot be repaired; the journal is then kept.
bool RollBack(int unit, const std::string& path) {
  const std::string jpath = JournalPath(path);
  int err = 0;
  const int j = platform::RawOpen(jpath, platform::kRawRead, err);
  if (j == platform::kInvalidRawHandle) return err == ENOENT;
  std::array<unsigned char, 4 * kJournalHeaderWords> head{};
  if (!ReadExactly(j, head.data(), head.size(), 0) || ReadUint32LE(head.data()) != kJournalMagic ||
      ReadUint32LE(head.data() + 4) != kPageWords) {
    // A journal without a complete header was cut before any page of the
    // file was changed: nothing to restore.
    platform::RawClose(j, err);
    RemoveFile(jpath);
    return true;
  }
  const int64_t committedPages = ReadUint32LE(head.data() + 8);
  if (UnitOpen(unit, path, PageSpec(UnitStatus::Old)) != 0) {
    platform::RawClose(j, err);
    return false;
  }
  std::vector<unsigned char> rec(4 * kJournalRecordWords);
  bool ok = true;
  for (int64_t at = static_cast<int64_t>(head.size()); ReadExactly(j, rec.data(), rec.size(), at);
       at += static_cast<int64_t>(rec.size())) {
    if (Checksum(rec.data()) != ReadUint32LE(rec.data() + 4 * (kJournalRecordWords - 1))) break;
    const int64_t page = ReadUint32LE(rec.data());
    if (page < 1 || page > committedPages) break;
    const auto bytes = std::as_bytes(std::span(rec)).subspan(4, kPageBytes);
    if (UnitWriteDirect(unit, page, bytes) != 0) {
      ok = false;
      break;
    }
  }
  platform::RawClose(j, err);
  if (UnitClose(unit) != 0) ok = false;
  if (!ok || !CutFile(path, committedPages * kPageBytes)) return false;
  RemoveFile(jpath);
  return true;
}

// A failed write: remembers the system's error number ERR for the message
// the user gets (PageFileLastError) and returns IOS.
int Failed(int ios, int err) {
  State().lastError = err;
  return ios;
}
// The same for a failed write through the numbered units.
int UnitFailed(int ios) { return ios == 0 ? 0 : Failed(ios, UnitLastWriteError()); }

// Saves the committed contents of `page` in the journal before its first
// overwrite since the last commit point.
int JournalPage(int unit, Unit& u, int64_t page) {
  if (u.scratch || page > u.committedPages) return kIosOk;
  if (u.journaled.empty()) u.journaled.assign(static_cast<size_t>(u.committedPages) + 1, false);
  if (u.journaled[static_cast<size_t>(page)]) return kIosOk;
  // One record buffer for the whole run: the saved page passes through it.
  static std::vector<unsigned char> rec(4 * kJournalRecordWords);
  WriteUint32LE(rec.data(), static_cast<uint32_t>(page));
  if (const int ios = UnitReadDirect(unit, page, std::as_writable_bytes(std::span(rec)).subspan(4, kPageBytes));
      ios != 0) {
    return ios;
  }
  WriteUint32LE(rec.data() + 4 * (kJournalRecordWords - 1), Checksum(rec.data()));
  int err = 0;
  if (u.journal == platform::kInvalidRawHandle) {
    // The journal stays open from its first saved page to the commit point.
    u.journal = platform::RawOpen(JournalPath(u.name),
                                  platform::kRawRead | platform::kRawWrite | platform::kRawCreate |
                                      (u.journalOpen ? 0u : unsigned{platform::kRawTruncate}),
                                  err);
    if (u.journal == platform::kInvalidRawHandle) return Failed(kIosJournal, err);
  }
  if (!u.journalOpen) {
    std::array<unsigned char, 4 * kJournalHeaderWords> head{};
    WriteUint32LE(head.data(), kJournalMagic);
    WriteUint32LE(head.data() + 4, kPageWords);
    WriteUint32LE(head.data() + 8, static_cast<uint32_t>(u.committedPages));
    if (!WriteAllowed() || !platform::RawWriteAt(u.journal, head.data(), head.size(), 0, err)) {
      return Failed(kIosWriteFailed, err);
    }
    u.journalOpen = true;
    u.journalBytes = static_cast<int64_t>(head.size());
    u.journalFlushed = 0;
  }
  if (!WriteAllowed() || !platform::RawWriteAt(u.journal, rec.data(), rec.size(), u.journalBytes, err)) {
    return Failed(kIosWriteFailed, err);
  }
  u.journalBytes += static_cast<int64_t>(rec.size());
  u.journaled[static_cast<size_t>(page)] = true;
  Trace(PageFileEvent::kJournalPage, unit, page);
  return kIosOk;
}

// Flushes what the journal was given since its last flush: a page of the
// file is overwritten only once its old contents are on the disc.
int FlushJournal(int unit, Unit& u) {
  if (u.journal == platform::kInvalidRawHandle || u.journalFlushed >= u.journalBytes) return kIosOk;
  int err = 0;
  if (!FlushAllowed()) return kIosWriteFailed;
  if (!platform::RawSync(u.journal, err)) return Failed(kIosJournal, err);
  u.journalFlushed = u.journalBytes;
  Trace(PageFileEvent::kJournalFlush, unit, 0);
  return kIosOk;
}

}  // namespace

int PageFileOpen(int unit, std::string_view name, PageFileStatus status) {
  if (!ValidUnit(unit)) return kIosNotOpen;
  Unit& u = State().units[unit];
  if (u.open || UnitIsOpen(unit)) return kIosOpenFailed;
  Unit fresh;
  fresh.name = std::string(name);
  int ios = 0;
  switch (status) {
    case PageFileStatus::kOld: {
      if (!FileExists(fresh.name)) return kIosExists;
      // Another session's file is left as it is: no journal rolled back,
      // no byte written.
      if (const int locked = TakeLock(fresh.name, fresh.lock); locked != kIosOk) return locked;
      // Every change goes to the file and its journal: a file that may
      // not be written is refused before anything (a journal, a rollback)
      // is made beside it.
      int err = 0;
      const int probe = platform::RawOpen(NativePath(fresh.name), platform::kRawRead | platform::kRawWrite, err);
      if (probe == platform::kInvalidRawHandle) {
        if (err == EACCES || err == EPERM || err == EROFS) {
          ReleaseLock(fresh.lock);
          return Failed(kIosReadOnly, err);
        }
      } else {
        platform::RawClose(probe, err);
      }
      if (!RollBack(unit, fresh.name)) {
        ReleaseLock(fresh.lock);
        return kIosJournal;
      }
      ios = UnitOpen(unit, fresh.name, PageSpec(UnitStatus::Old));
      break;
    }
    case PageFileStatus::kNew:
      if (FileExists(fresh.name)) {
        // A file another session has open is neither renamed nor replaced.
        int held = platform::kInvalidRawHandle;
        if (const int locked = TakeLock(fresh.name, held); locked != kIosOk) return locked;
        // Let go before the rename: Windows renames no file open elsewhere.
        ReleaseLock(held);
        int err = 0;
        if (!platform::RawRename(NativePath(fresh.name), NativePath(fresh.name + ".bak"), err)) {
          return kIosOpenFailed;
        }
      }
      RemoveFile(JournalPath(fresh.name));
      ios = UnitOpen(unit, fresh.name, PageSpec(UnitStatus::New));
      if (ios == 0) {
        if (const int locked = TakeLock(fresh.name, fresh.lock); locked != kIosOk) {
          UnitClose(unit);
          return locked;
        }
      }
      fresh.made = true;
      break;
    case PageFileStatus::kScratch:
      fresh.scratch = true;
      fresh.name.clear();
      ios = UnitOpen(unit, "", PageSpec(UnitStatus::Scratch));
      break;
  }
  if (ios != 0) {
    ReleaseLock(fresh.lock);
    return ios;
  }
  const int64_t pages = UnitRecordCount(unit);
  // A database file is whole pages: one cut inside a page is damaged, and
  // is refused before anything is written to it.
  if (pages < 0) {
    UnitClose(unit);
    ReleaseLock(fresh.lock);
    return kIosOpenFailed;
  }
  if (status == PageFileStatus::kOld && UnitFileSize(unit) != pages * kPageBytes) {
    UnitClose(unit);
    ReleaseLock(fresh.lock);
    return kIosBadRecord;
  }
  if (!fresh.scratch && platform::RawViewsOffered()) {
    int err = 0;
    const std::string viewed = UnitName(unit);
    if (!viewed.empty()) fresh.viewHandle = platform::RawOpen(viewed, platform::kRawRead, err);
  }
  fresh.open = true;
  fresh.pages = pages;
  fresh.committedPages = pages;
  u = std::move(fresh);
  return kIosOk;
}

int PageFileClose(int unit, bool remove) {
  if (!PageFileIsOpen(unit)) return kIosNotOpen;
  Unit& u = State().units[unit];
  const std::string name = u.name;
  int ios = kIosOk;
  u.commitsHeld = false;
  if (!remove && !u.scratch) ios = PageFileCommit(unit);
  CloseViews(u);
  // Windows removes no file that a handle (the lock's) still has open.
  if (remove) ReleaseLock(u.lock);
  const int closed = UnitClose(unit, remove);
  if (ios == kIosOk) ios = closed;
  CloseJournal(u);
  if (remove) RemoveFile(JournalPath(name));
  ReleaseLock(u.lock);
  u = Unit{};
  return ios;
}

bool PageFileIsOpen(int unit) { return ValidUnit(unit) && State().units[unit].open; }

int PageFileLastError() { return State().lastError; }

int64_t PageFilePages(int unit) { return PageFileIsOpen(unit) ? State().units[unit].pages : 0; }

bool UnitConnectedToFile(int unit) { return PageFileIsOpen(unit) || (UnitIsOpen(unit) && !UnitName(unit).empty()); }

std::string PageFileName(int unit) {
  if (!PageFileIsOpen(unit)) return {};
  return State().units[unit].name;
}

namespace {

// The words of a page are little-endian on disc: on a little-endian host
// the page goes between the caller's words and the file as it stands, with
// no buffer of its own; elsewhere its words are swapped in place around
// the transfer.
void SwapWords(std::span<int32_t, kPageWords> buf) {
  for (int32_t& w : buf) w = static_cast<int32_t>(ByteSwap32(static_cast<uint32_t>(w)));
}

// Whether PAGE of the unit is one of the pages kept in memory while the
// file has no flushed commit point (Unit::unborn).
bool IsKept(const Unit& u, int64_t page) { return u.unborn && page >= 1 && page <= u.committedPages; }

// The kept page PAGE as the unit holds it now, read from the file at its
// first touch; nullptr, with IOS the status of that read, when it fails.
std::vector<int32_t>* Kept(int unit, Unit& u, int64_t page, int& ios) {
  if (u.keptNow.empty()) {
    u.keptNow.resize(static_cast<size_t>(u.committedPages) + 1);
    u.keptCommitted.resize(static_cast<size_t>(u.committedPages) + 1);
  }
  std::vector<int32_t>& now = u.keptNow[static_cast<size_t>(page)];
  if (now.empty()) {
    std::vector<int32_t> disc(kPageWords);
    ios = UnitReadDirect(unit, page, std::as_writable_bytes(std::span(disc)));
    if (ios != 0) return nullptr;
    if constexpr (std::endian::native != std::endian::little) {
      SwapWords(std::span<int32_t, kPageWords>(disc.data(), kPageWords));
    }
    now = disc;
    u.keptCommitted[static_cast<size_t>(page)] = std::move(disc);
  }
  return &now;
}

// The physical write of the caller's words of PAGE to the file.
int WriteToFile(int unit, Unit& u, int64_t page, std::span<const int32_t, kPageWords> buf) {
  if (!WriteAllowed()) return kIosWriteFailed;
  int ios = 0;
  if constexpr (std::endian::native == std::endian::little) {
    ios = UnitWriteDirect(unit, page, std::as_bytes(buf));
  } else {
    std::array<int32_t, kPageWords> swapped;
    std::copy(buf.begin(), buf.end(), swapped.begin());
    SwapWords(swapped);
    ios = UnitWriteDirect(unit, page, std::as_bytes(std::span(swapped)));
  }
  if (ios != 0) return UnitFailed(ios);
  Trace(PageFileEvent::kFilePage, unit, page);
  if (page > u.pages) u.pages = page;
  return kIosOk;
}

// Puts the pages of the unborn file at PATH back as they were at its
// commit point (a kept page may have been written out by a commit that
// failed) and cuts the file to that commit point's length, as a journal
// does for any later commit point. COMMITTED holds the kept pages' words.
bool PutBack(int unit, const std::string& path, int64_t pages, std::vector<std::vector<int32_t>> committed) {
  if (UnitOpen(unit, path, PageSpec(UnitStatus::Old)) != 0) return false;
  bool ok = true;
  for (size_t page = 1; page < committed.size(); ++page) {
    std::vector<int32_t>& words = committed[page];
    if (words.empty()) continue;
    if constexpr (std::endian::native != std::endian::little) {
      SwapWords(std::span<int32_t, kPageWords>(words.data(), kPageWords));
    }
    if (UnitWriteDirect(unit, static_cast<int64_t>(page), std::as_bytes(std::span(words))) != 0) ok = false;
  }
  if (UnitClose(unit) != 0) ok = false;
  return ok && CutFile(path, pages * kPageBytes);
}

}  // namespace

int PageFileRead(int unit, int64_t page, std::span<int32_t, kPageWords> buf) {
  if (!PageFileIsOpen(unit)) return kIosNotOpen;
  if (page < 1) return kIosBadRecord;
  Unit& u = State().units[unit];
  if (page > u.pages) return kIosEnd;
  if (IsKept(u, page)) {
    int ios = 0;
    const std::vector<int32_t>* kept = Kept(unit, u, page, ios);
    if (kept == nullptr) return ios;
    std::copy(kept->begin(), kept->end(), buf.begin());
    return kIosOk;
  }
  bool again = false;
  if (u.viewHandle != platform::kInvalidRawHandle) {
    if (static_cast<int64_t>(u.readBefore.size()) <= page) u.readBefore.resize(static_cast<size_t>(u.pages) + 1, false);
    again = u.readBefore[static_cast<size_t>(page)];
    u.readBefore[static_cast<size_t>(page)] = true;
    if (again) ViewFor(u, page);
  }
  if (again && page <= u.viewPages) {
    // The page from the file's view: the same bytes as a read of the
    // handle, without the system call.
    int err = 0;
    if (!platform::RawReadView(u.view, buf.data(), kPageBytes, (page - 1) * kPageBytes, err)) return kIosReadFailed;
  } else if (const int ios = UnitReadDirect(unit, page, std::as_writable_bytes(std::span(buf))); ios != 0) {
    return ios;
  }
  if constexpr (std::endian::native != std::endian::little) SwapWords(buf);
  return kIosOk;
}

std::span<const std::byte> PageFilePeek(int unit, int64_t page) {
  if constexpr (std::endian::native != std::endian::little) return {};
  if (!PageFileIsOpen(unit) || page < 2) return {};
  Unit& u = State().units[unit];
  if (page > u.pages || IsKept(u, page) || u.viewHandle == platform::kInvalidRawHandle ||
      platform::rawfile_detail::ReadFaultArmed())
    return {};
  ViewFor(u, page);
  if (u.view == nullptr || page > u.viewPages) return {};
  return {static_cast<const std::byte*>(u.view) + (page - 1) * kPageBytes, static_cast<std::size_t>(kPageBytes)};
}

int PageFileWrite(int unit, int64_t page, std::span<const int32_t, kPageWords> buf) {
  if (!PageFileIsOpen(unit)) return kIosNotOpen;
  if (page < 1 || page > 0x7FFFFFFF) return kIosBadRecord;
  Unit& u = State().units[unit];
  if (IsKept(u, page)) {
    int ios = 0;
    std::vector<int32_t>* kept = Kept(unit, u, page, ios);
    if (kept == nullptr) return ios;
    std::copy(buf.begin(), buf.end(), kept->begin());
    return kIosOk;
  }
  // A gap before the page is filled with zero pages, so that every page
  // below the end of the file is defined.
  static const std::array<unsigned char, kPageBytes> kZeroPage{};
  while (u.pages < page - 1) {
    if (!WriteAllowed()) return kIosWriteFailed;
    if (const int ios = UnitWriteDirect(unit, u.pages + 1, std::as_bytes(std::span(kZeroPage))); ios != 0) {
      return UnitFailed(ios);
    }
    ++u.pages;
  }
  if (const int ios = JournalPage(unit, u, page); ios != kIosOk) return ios;
  if (page <= u.committedPages) {
    if (const int ios = FlushJournal(unit, u); ios != kIosOk) return ios;
  }
  return WriteToFile(unit, u, page, buf);
}

int PageFileReadWords(int unit, int64_t page, int first, std::span<int32_t> words) {
  if (!PageFileIsOpen(unit)) return kIosNotOpen;
  if (page < 1 || first < 0 || static_cast<size_t>(first) + words.size() > size_t{kPageWords}) return kIosBadRecord;
  Unit& u = State().units[unit];
  if (page <= u.pages && IsKept(u, page)) {
    // A kept page's words are copied alone.
    int ios = 0;
    const std::vector<int32_t>* kept = Kept(unit, u, page, ios);
    if (kept == nullptr) return ios;
    std::copy_n(kept->begin() + first, words.size(), words.begin());
    return kIosOk;
  }
  std::array<int32_t, kPageWords> whole;
  if (const int ios = PageFileRead(unit, page, whole); ios != kIosOk) return ios;
  std::copy_n(whole.begin() + first, words.size(), words.begin());
  return kIosOk;
}

int PageFileWriteWords(int unit, int64_t page, int first, std::span<const int32_t> words) {
  if (!PageFileIsOpen(unit)) return kIosNotOpen;
  if (page < 1 || page > 0x7FFFFFFF || first < 0 || static_cast<size_t>(first) + words.size() > size_t{kPageWords}) {
    return kIosBadRecord;
  }
  Unit& u = State().units[unit];
  if (IsKept(u, page)) {
    // A kept page is changed in place.
    int ios = 0;
    std::vector<int32_t>* kept = Kept(unit, u, page, ios);
    if (kept == nullptr) return ios;
    std::copy(words.begin(), words.end(), kept->begin() + first);
    return kIosOk;
  }
  std::array<int32_t, kPageWords> whole;
  int ios = PageFileRead(unit, page, whole);
  if (ios == kIosEnd) {
    whole.fill(0);
    ios = kIosOk;
  }
  if (ios != kIosOk) return ios;
  std::copy(words.begin(), words.end(), whole.begin() + first);
  return PageFileWrite(unit, page, whole);
}

int PageFileJournalAhead(int unit, std::span<const int64_t> first, std::span<const int> count) {
  if (!PageFileIsOpen(unit)) return kIosNotOpen;
  Unit& u = State().units[unit];
  if (u.unborn) return kIosOk;  // its committed pages are kept in memory
  for (size_t k = 0; k < first.size() && k < count.size(); ++k) {
    for (int64_t page = std::max<int64_t>(first[k], 1); page < first[k] + count[k] && page <= u.committedPages;
         ++page) {
      if (const int ios = JournalPage(unit, u, page); ios != kIosOk) return ios;
    }
  }
  return FlushJournal(unit, u);
}

namespace {

// The commit point proper: the journal goes and the pages written so far
// are the file's state, flushed first when FLUSH.
int Commit(int unit, Unit& u, bool flush) {
  if (flush) {
    if (!FlushAllowed()) return kIosWriteFailed;
    if (const int ios = UnitFlush(unit); ios != 0) return UnitFailed(ios);
    Trace(PageFileEvent::kFileFlush, unit, 0);
  }
  const bool hadJournal = u.journalOpen || u.journal != platform::kInvalidRawHandle;
  CloseJournal(u);
  if (hadJournal) {
    int err = 0;
    if (!platform::RawRemove(JournalPath(u.name), err) && err != ENOENT) return Failed(kIosJournal, err);
  }
  Trace(PageFileEvent::kCommit, unit, 0);
  u.made = false;
  u.journalOpen = false;
  u.journalFlushed = 0;
  u.journaled.clear();
  u.committedPages = u.pages;
  return kIosOk;
}

// Words of the file's first sector (the smallest a disc writes whole).
constexpr int kSectorWords = 512 / 4;

// The first flushed commit point of a file made new. Every page but the
// kept ones is flushed first; then the kept pages that changed are written
// and flushed. A kept page 1 that changed in its first sector alone goes
// to the disc in one piece, old or new, so the file opens at the one
// commit point or the other without a journal; any other change is saved
// in the journal first, as at every later commit point. The file stays
// unborn until the commit is made, so that a failed one can be made again.
int CommitUnborn(int unit, Unit& u) {
  std::vector<int64_t> changed;
  bool beyondFirstSector = false;
  for (size_t page = 1; page < u.keptNow.size(); ++page) {
    const std::vector<int32_t>& now = u.keptNow[page];
    const std::vector<int32_t>& committed = u.keptCommitted[page];
    if (now.empty() || now == committed) continue;
    changed.push_back(static_cast<int64_t>(page));
    if (page != 1 || !std::equal(now.begin() + kSectorWords, now.end(), committed.begin() + kSectorWords)) {
      beyondFirstSector = true;
    }
  }
  if (beyondFirstSector) {
    for (const int64_t page : changed) {
      if (const int ios = JournalPage(unit, u, page); ios != kIosOk) return ios;
    }
    if (const int ios = FlushJournal(unit, u); ios != kIosOk) return ios;
  } else if (!changed.empty()) {
    if (!FlushAllowed()) return kIosWriteFailed;
    if (const int ios = UnitFlush(unit); ios != 0) return UnitFailed(ios);
    Trace(PageFileEvent::kFileFlush, unit, 0);
  }
  for (const int64_t page : changed) {
    const std::vector<int32_t>& now = u.keptNow[static_cast<size_t>(page)];
    if (const int ios = WriteToFile(unit, u, page, std::span<const int32_t, kPageWords>(now.data(), kPageWords));
        ios != kIosOk) {
      return ios;
    }
  }
  if (const int ios = Commit(unit, u, true); ios != kIosOk) return ios;
  u.unborn = false;
  u.keptNow = {};
  u.keptCommitted = {};
  return kIosOk;
}

}  // namespace

int PageFileCommit(int unit) {
  if (!PageFileIsOpen(unit)) return kIosNotOpen;
  Unit& u = State().units[unit];
  // A held commit point flushes nothing: the journal stays and keeps the
  // state before the hold, which is what a run cut off before the commit
  // that follows the hold finds whatever of the file reached the disc; that
  // commit flushes all the hold wrote.
  if (u.commitsHeld) return kIosOk;
  if (u.unborn) return CommitUnborn(unit, u);
  return Commit(unit, u, true);
}

int PageFileCommitUnflushed(int unit) {
  if (!PageFileIsOpen(unit)) return kIosNotOpen;
  Unit& u = State().units[unit];
  if (u.commitsHeld) return kIosOk;
  // Nothing of a scratch file outlives the run: no commit point of it is
  // flushed. Only the first commit point of a file made new goes without
  // the flush.
  if (u.scratch) return Commit(unit, u, false);
  if (!u.made) return PageFileCommit(unit);
  if (const int ios = Commit(unit, u, false); ios != kIosOk) return ios;
  u.unborn = true;
  return kIosOk;
}

int PageFileRestore(int unit, std::span<const int64_t> pages) {
  if (!PageFileIsOpen(unit)) return kIosNotOpen;
  Unit& u = State().units[unit];
  if (u.unborn) {
    // The disc holds the committed contents of every kept page still.
    for (const int64_t page : pages) {
      if (!IsKept(u, page) || u.keptNow.empty() || u.keptNow[static_cast<size_t>(page)].empty()) continue;
      u.keptNow[static_cast<size_t>(page)] = u.keptCommitted[static_cast<size_t>(page)];
    }
    return kIosOk;
  }
  if (u.journal == platform::kInvalidRawHandle || !u.journalOpen || u.journaled.empty()) return kIosOk;
  std::vector<bool> wanted(u.journaled.size(), false);
  bool any = false;
  for (const int64_t page : pages) {
    if (page < 1 || page >= static_cast<int64_t>(u.journaled.size()) || !u.journaled[static_cast<size_t>(page)]) {
      continue;
    }
    wanted[static_cast<size_t>(page)] = true;
    any = true;
  }
  if (!any) return kIosOk;
  std::vector<unsigned char> rec(4 * kJournalRecordWords);
  for (int64_t at = 4 * kJournalHeaderWords; at + static_cast<int64_t>(rec.size()) <= u.journalBytes;
       at += static_cast<int64_t>(rec.size())) {
    if (!ReadExactly(u.journal, rec.data(), rec.size(), at)) return kIosJournal;
    if (Checksum(rec.data()) != ReadUint32LE(rec.data() + 4 * (kJournalRecordWords - 1))) return kIosJournal;
    const int64_t page = ReadUint32LE(rec.data());
    if (page < 1 || page >= static_cast<int64_t>(wanted.size()) || !wanted[static_cast<size_t>(page)]) continue;
    if (!WriteAllowed()) return kIosWriteFailed;
    if (const int ios = UnitWriteDirect(unit, page, std::as_bytes(std::span(rec)).subspan(4, kPageBytes)); ios != 0) {
      return ios;
    }
  }
  return kIosOk;
}

void PageFileHoldCommits(int unit, bool hold) {
  if (PageFileIsOpen(unit)) State().units[unit].commitsHeld = hold;
}

void PageFileFailWrite(int64_t n) {
  PageFileState& s = State();
  s.failAt = n > 0 ? s.writes + n : 0;
}

int64_t PageFileWriteCount() { return State().writes; }

void PageFileFailFlush(int64_t n) {
  PageFileState& s = State();
  s.failFlushAt = n > 0 ? s.flushes + n : 0;
}

void PageFileTrace(std::vector<PageFileEvent>* sink) { State().trace = sink; }

void PageFileAbandon(int unit) {
  if (!PageFileIsOpen(unit)) return;
  Unit& u = State().units[unit];
  // The handle goes without a flush of our own or a commit; a scratch file
  // is removed by its unit. The journal stays on disc.
  CloseViews(u);
  UnitClose(unit);
  CloseJournal(u);
  ReleaseLock(u.lock);
  u = Unit{};
}

namespace {

// PageFileAbandon, with an unborn file put back at its commit point at once.
bool AbandonPuttingBack(int unit) {
  Unit& u = State().units[unit];
  const bool unborn = u.unborn;
  const std::string name = u.name;
  const int64_t pages = u.committedPages;
  std::vector<std::vector<int32_t>> committed = std::move(u.keptCommitted);
  PageFileAbandon(unit);
  return !unborn || PutBack(unit, name, pages, std::move(committed));
}

}  // namespace

void PageFileAbandonAll() {
  for (int unit = 1; unit <= kMaxUnit; ++unit) PageFileAbandon(unit);
  State().failAt = 0;
  State().failFlushAt = 0;
}

void PageFileRollBackAll() {
  for (int unit = 1; unit <= kMaxUnit; ++unit) {
    if (!PageFileIsOpen(unit)) continue;
    const std::string name = State().units[unit].name;
    const bool scratch = State().units[unit].scratch;
    // The lock is held until the file is rolled back.
    int lock = std::exchange(State().units[unit].lock, platform::kInvalidRawHandle);
    AbandonPuttingBack(unit);
    if (!scratch) RollBack(unit, name);
    ReleaseLock(lock);
  }
  State().failAt = 0;
  State().failFlushAt = 0;
}

bool PageFileRecover(int unit, std::string_view name) {
  if (!ValidUnit(unit)) return false;
  bool ok = true;
  if (PageFileIsOpen(unit)) ok = AbandonPuttingBack(unit);
  return RollBack(unit, std::string(name)) && ok;
}

void PageFileCloseAll() {
  for (int unit = 1; unit <= kMaxUnit; ++unit) {
    if (PageFileIsOpen(unit)) PageFileClose(unit, false);
  }
}

}  // namespace korvel
