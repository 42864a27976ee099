// Page-level access to database files, keyed by the caller's unit number.
//
// This is the only layer of the database library that touches the operating
// system. A database file is a sequence of pages of 4096 32-bit words, each
// word stored little-endian, so a file is the same on every machine.
//
// Safe replacement: the first time a page that existed at the last commit
// point is overwritten, its old contents are copied to a rollback journal
// beside the file (file name + ".jnl"), and the journal is flushed to the
// disc, before the new contents are written: a run cut off by a power loss
// as well as by a crash then finds the old contents of every page it had
// overwritten. A commit point (PageFileCommit) flushes the file and removes
// the journal.
// Opening a file whose journal is still there (the program ended between
// commit points) first copies the saved pages back and cuts the file to its
// committed length, so the file always opens at its last committed state.
// A file just made has no journal before its first flushed commit point
// (PageFileCommitUnflushed): nothing of it is worth keeping until then.
//
// States of a unit: closed -> open (PageFileOpen) -> closed (PageFileClose,
// which commits first unless the file is removed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

inline constexpr int kPageWords = 4096;

// I/O statuses: those of the numbered units (0 success, -1 read past the
// end of the file, positive failures with their texts from IOSTXT), and two
// of this layer's own.
inline constexpr int kIosOk = 0;
inline constexpr int kIosEnd = -1;
inline constexpr int kIosNotOpen = 26;  // unit not connected
inline constexpr int kIosCloseFailed = 28;
inline constexpr int kIosExists = 29;      // status OLD: no such file
inline constexpr int kIosOpenFailed = 30;  // file cannot be opened or created
inline constexpr int kIosWriteFailed = 38;
inline constexpr int kIosReadFailed = 39;
inline constexpr int kIosBadRecord = 25;    // page number outside the file's range
inline constexpr int kIosJournal = 9007;    // rollback journal cannot be written or read
inline constexpr int kIosBadData = 9008;    // file contents fail a consistency check
inline constexpr int kIosFileShort = 9009;  // fewer pages than the header and directories say the file holds
inline constexpr int kIosReadOnly = 9010;   // the file may be read but not written (PageFileLastError says why)
inline constexpr int kIosInUse = 9011;      // another session has the file open (it holds the file's lock)

enum class PageFileStatus { kOld, kNew, kScratch };

// --- open and close --------------------------------------------------------

// Connects `unit` (1 to 99) to the file as a direct-access unit of
// 16,384-byte records. kNew renames an existing file of
// that name to name + ".bak" first; kScratch makes a nameless file removed on
// close. kOld rolls back a journal left by an interrupted run.
int PageFileOpen(int unit, std::string_view name, PageFileStatus status);
// Closes the unit; `remove` deletes the file (and any journal) instead of
// committing it.
int PageFileClose(int unit, bool remove);
bool PageFileIsOpen(int unit);
// True when the unit is connected to a file: a database file, or any file of
// the numbered units (a preconnected standard stream does not count).
bool UnitConnectedToFile(int unit);
// The name the unit was opened with (empty for a scratch file).
std::string PageFileName(int unit);
// The system's error number (errno) of the last write to a database file
// or its journal that failed, 0 when none has: what the user is told.
int PageFileLastError();
// The pages the file of `unit` holds now (0 when the unit is not open).
int64_t PageFilePages(int unit);

// Puts the file NAME back at its last commit point at once from its journal
// (through `unit`, which is first let go without writing when it is still
// open), as the next open would. False when it cannot be repaired.
bool PageFileRecover(int unit, std::string_view name);

// --- transfers -------------------------------------------------------------

// Reads page `page` (1-based) into `buf`; kIosEnd when the page lies beyond
// the end of the file.
int PageFileRead(int unit, int64_t page, std::span<int32_t, kPageWords> buf);
// The bytes of page `page` (2 or later) as PageFileRead would deliver them,
// in place in the file's read-only view, for a reader that looks at a few
// words of many pages without bringing them into the page area; an empty
// span when the page cannot be looked at so (no view on this system or for
// this file, a page held apart in memory, a big-endian system, a read fault
// set to come): the caller then reads it. Valid until the next write, open
// or close of a page file.
std::span<const std::byte> PageFilePeek(int unit, int64_t page);
// Writes page `page`; a page beyond the end extends the file (a gap is filled
// with zero pages).
int PageFileWrite(int unit, int64_t page, std::span<const int32_t, kPageWords> buf);
// Reads or writes the words FIRST .. FIRST + size - 1 (0 the page's first)
// of page `page` alone. A write of part of a page past the end writes the
// page fresh, zeros around the words.
int PageFileReadWords(int unit, int64_t page, int first, std::span<int32_t> words);
int PageFileWriteWords(int unit, int64_t page, int first, std::span<const int32_t> words);
// Copies the committed contents of those of the FIRST(k) .. FIRST(k) +
// COUNT(k) - 1 page runs that the journal does not hold yet into it and
// flushes it once, so that the writes of the runs that follow find their
// old contents safe without a flush each.
int PageFileJournalAhead(int unit, std::span<const int64_t> first, std::span<const int> count);

// --- commit points ---------------------------------------------------------

// Makes everything written so far the state the file opens at.
int PageFileCommit(int unit);
// The first commit point of a file just made (kNew), without the flush:
// nothing of the file is worth keeping before its first flushed commit, so
// until then it has no journal. The pages it holds at this point (a new
// database file's header) stay on the disc as they are; their later writes
// are kept in memory, and reads see them. The next commit flushes every
// other page first and then writes the kept pages that changed: a change
// within the file's first 512 bytes alone (a sector, which a disc writes
// whole) with one write and a second flush, any other one through the
// journal. A run cut off before that commit leaves the pages of this point
// as they were written (a power cut may lose them too: a file that is no
// database) and other pages after them that nothing names; a rollback
// (PageFileRollBackAll, PageFileRecover) cuts those off. On any other unit
// this is PageFileCommit; a scratch file's commit points are never flushed.
int PageFileCommitUnflushed(int unit);
// Copies back from the journal the committed contents of those of `pages`
// that were overwritten since the last commit point (a directory closed
// without a save gives back the pages the page area wrote out for it); the
// pages stay in the journal. kIosOk when there is nothing to copy back.
int PageFileRestore(int unit, std::span<const int64_t> pages);
// While the commit points of `unit` are held, PageFileCommit does nothing:
// the journal stays, so that a save made of several commit points (one per
// directory) opens either before it or, after the commit that follows the
// hold, after it. `hold` false ends the hold and commits nothing itself.
void PageFileHoldCommits(int unit, bool hold);

// --- testing ---------------------------------------------------------------

// Fault injection: the `n`-th physical write from now (1 = the next one;
// writes to the file and to its journal both count) fails with
// kIosWriteFailed and writes nothing. 0 switches the fault off.
void PageFileFailWrite(int64_t n);
// Physical writes made since the last reset.
int64_t PageFileWriteCount();
// The same for flushes (of the file and of its journal): the `n`-th flush
// from now fails with kIosWriteFailed and flushes nothing, as a power cut
// just before it would leave the run.
void PageFileFailFlush(int64_t n);
// One step of the layer's write order: a page's old contents saved in the
// journal, a flush of the journal, a page written to the file, a flush of
// the file, a commit.
struct PageFileEvent {
  enum Kind { kJournalPage, kJournalFlush, kFilePage, kFileFlush, kCommit } kind;
  int unit;
  int64_t page;  // 0 for flushes and commits
  bool operator==(const PageFileEvent&) const = default;
};
// While SINK is set, every such step is appended to it (tests of the write
// order); nullptr stops it.
void PageFileTrace(std::vector<PageFileEvent>* sink);
// Drops every open unit as an interrupted run would: handles are closed, no
// commit is made, journals stay on disc.
void PageFileAbandonAll();
// Closes one unit without a commit: its journal stays, so the file opens at
// its last committed state.
void PageFileAbandon(int unit);
// Closes and commits every open unit (the end of a run).
void PageFileCloseAll();
// PageFileAbandonAll, then each file is put back at its last commit point
// from its journal at once (as its next open would), so that a run that
// gives a file up leaves it as it was at that point.
void PageFileRollBackAll();

}  // namespace korvel
