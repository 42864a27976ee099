// The database file: creation, opening with header checks, closing, and the
// page and word-range transfers the page area and the directories rest on.
//
// File layout (pages of 4096 32-bit little-endian words; page n is file
// record n). Page 1 starts with the 28-word header; the directory table
// follows it directly and runs on into further pages as needed:
//
//   word  offset  meaning                                written   checked
//   1     0       code word                              -13579    = -13579
//   2     4       file format version                    941101    >= 870123
//   3     8       header length in words                 28
//   4     12      directory table entry length           23
//   5     16      times opened                           1         = word 6
//   6     20      times closed                           0         = word 5
//   7     24      page length                            4096
//   8-10  28      reserved                               0
//   11    40      bytes per integer                      4         = 4
//   12    44      bytes per real                         4         = 4
//   13    48      bytes per double precision             8         = 8
//   14    52      allocation unit in words               2         = 2
//   15    56      tag bits of a record address           3         = 3
//   16    60      page length in words                   4096      = 4096
//   17-19 64      directory control block, name, text    30 16 72
//   20-22 76      table block, name, text                29 16 72
//   23-26 88      field, table state, record head, tail  31 10 5 1
//   27    104     directory entries MXDIR                caller's
//   28    108     last page of the file                  P         recounted
//
// Directory entry d (23 words) is at words 29 + 23(d-1) .. 51 + 23(d-1) of
// the word sequence starting at page 1 word 1: first page of the saved
// control data (0 while undefined), its length in words, the largest size
// of the address space, and the 80-character description in 20 words.
// Header and table take floor((23 MXDIR + 27) / 4096) + 1 pages.
//
// Two-way with the directories (directory.h): opening and saving a file
// selects its directories, and the directories read and write their pages
// through the word-range transfers here.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// --- open and close ------------------------------------------------------------

// Creates (STATUS JNEW or JSCR) or opens (JOLD) the database file NAME on
// unit DBUNI. MXDIR is the number of directory entries: in for a new file,
// out (the file's word 27) for an existing one. IERR 0 on success; else the
// error number reported (-11 to -19 information; -26 to -29 fatal) or the
// I/O status of a failed transfer. A file whose open and close counts differ
// is reported (-19) and opened; its page count is recounted.
void QBDBFO(int DBUNI, int STATUS, std::string_view NAME, int& MXDIR, int& IERR);

// Closes database files: unit 0 with status 0 saves and closes every open
// directory and closes every file that had one (the fatal stop); a unit above
// 0 applies the QBDIRS mode STATUS (1, 2, 3 or 5) to the file's directories:
// 1 and 3 count the close in the header and keep the file, 5 deletes it, 2
// leaves all open. Errors: -27 status, -28 unit, -65 no open directory on the
// file.
void QBDBFS(int DBUNI, int STATUS, int& IERR);

// --- internal: units -----------------------------------------------------------

// Opens the file by status "OLD", "NEW" or "SCRATCH" (record length 4096);
// a failure is reported as error -11 and leaves its I/O status in IERR.
void QBIFOP(int unit, std::string_view status, int LREC, std::string_view NAME, int& IERR);
// Closes the unit, "delete" removes the file; a failure is error -15 and
// IERR -1.
void QBIFCL(int unit, int LREC, int unused, std::string_view status, int& IERR);
// Writes zero pages FIRST .. FIRST+COUNT-1; a failure is error -12.
void QBIFA1(int unit, int LREC, int FIRST, int COUNT, int& IERR);
// Appends COUNT pages (zeroed when bit 0 of FLAG is set); FIRST is the
// first new page, 0 on failure.
void QBIFAP(int unit, int COUNT, int FLAG, int& FIRST, int& IERR);

// --- internal: transfers ---------------------------------------------------------

// Read or write COUNT pages from page FIRST into or from the page area words
// W(ISTART), W(ISTART + LREC), ...; IERR the first non-zero I/O status.
void QBIRDP(int unit, int LREC, int FIRST, int COUNT, int64_t ISTART, int& IERR);
void QBIWRP(int unit, int LREC, int FIRST, int COUNT, int64_t ISTART, int& IERR);
// Read or write the elements K1..K2 of a word vector laid over the pages of
// the file from page PAGE0 on, element IOFF being word 1 of page PAGE0; BUF
// holds the vector with BUF[0] as element 1 (BUF must hold K2 elements).
void QBIGTW(int unit, int LREC, int PAGE0, int IOFF, int K1, int K2, std::span<int32_t> BUF, int& IERR);
void QBIPTW(int unit, int LREC, int PAGE0, int IOFF, int K1, int K2, std::span<const int32_t> BUF, int& IERR);

// --- state ------------------------------------------------------------------------

// Forgets every open database file without writing (tests: an interrupted
// run). Files stay as they are on disc.
void QbAbandonFiles();
// QbAbandonFiles, with every file put back at once at its last commit.
void QbRollBackFiles();
// Holds (or lets go) the commits of database file DBUNI until it is closed:
// every change of a run then reaches the file in one commit at its close,
// and a run that ends early or fails to save leaves the file as it was
// before the run.
void QbHoldCommits(int DBUNI, bool hold);
// Forgets the headers of files opened OLD that wait for their first write.
void ResetPendingHeaders();

}  // namespace korvel
