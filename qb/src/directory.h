// Directories: self-contained databases inside a database file, each with
// its own schema, records and address space, opened into slots of the page
// area. Every record-level routine works on the current directory.
//
// Control area of an open directory (words from c = CMDIR of its slot):
//   0 MXTAB, 1 MXFLD, 2 IDTBC, 3 IDFLC, 4 SZDIR, 5 IADEL, 6 SDDIR, 7 NDDIR,
//   8 MXDEL, 9 SZMIN, 10-14 ITIME, 15-19 CTIME, 20-24 WTIME, 25-29 RTIME,
//   then 29 MXTAB words of table blocks, 31 MXFLD of field blocks, 10 MXTAB
//   of table state blocks (SZDDT = 39 MXTAB + 31 MXFLD + 30 words in all),
//   then the file page map and the frame map, npm + 1 words each
//   (npm = floor((MSDIR - 1) / 4096)). The control data and the file page
//   map are saved from page DBDIR of the file on; the frame map never.
//
// Two-way with the database file (dbfile.h): the directories read and write
// their pages through the file's word-range transfers, and opening and
// saving a file selects its directories.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// --- open and create -------------------------------------------------------------

// Creates (STATUS JNEWRW) or opens (JOLDRW, JOLDR) directory IDDIR of the
// file on DBUNI (0: a directory in memory only) and makes it current.
// PARAM is the definition mode (JCOMON or JPARAM). For a new directory
// TXDIR, MXTAB, MXFLD and MSDIR are inputs (<= 0 takes the defaults 48, 144,
// 16,777,216; the values used are written back); for an existing one they are
// outputs. TXDIR is blank-padded, at most 80 characters used.
void QBDIRO(int DBUNI, int IDDIR, int STATUS, int XXUNI, int PARAM, std::span<char> TXDIR, int& MXTAB, int& MXFLD,
            int& MSDIR, int& IERR);

// After the schema has been defined: a directory with description errors is
// reported (-60) and closed without saving.
void QBDIRU(int DBUNI, int IDDIR, int STATUS, int unused, int& IERR);

// --- save and close ----------------------------------------------------------------

// Saves and/or closes an open directory: mode 0 and 1 save and close (0
// keeps the slot's unit word), 2 saves only, 3 closes without saving, 5
// closes and removes the directory from the file's table. DBUNI and IDDIR
// come back as the slot holds them. IERR 0, an error number or the I/O
// status of a failed transfer (the directory then stays open and current).
void QBDIRS(int& DBUNI, int& IDDIR, int MODE, int& IERR);

// --- select and query ------------------------------------------------------------------

// Makes an open directory current; (0, 0) changes nothing.
void QBDIRC(int DBUNI, int IDDIR, int& IERR);
// The current directory's unit and number, (0, 0) when none.
void QBCURD(int& DBUNI, int& IDDIR);
// Description, four time stamps (20 characters each) and MXTAB, MXFLD, MSDIR,
// SZDIR, SDDIR, NDDIR of the current directory (-71 when there is none).
void QBDIRQ(std::span<char> TXDIR, std::span<char> ITIME, std::span<char> CTIME, std::span<char> WTIME,
            std::span<char> RTIME, int& MXTAB, int& MXFLD, int& MSDIR, int& SZDIR, int& SDDIR, int& NDDIR);

// --- internal ------------------------------------------------------------------------------

// Mode 0: SLOT = the open slot of (DBUNI, IDDIR). Modes 55..57: SLOT = minus
// a free slot, after checking the directory's entry on the file.
void QBIDRL(int MODE, int DBUNI, int IDDIR, int& SLOT, int& IERR);
// Mode 1 reads, mode 2 writes the file's table entry of IDDIR: the text (80
// characters) and the words DBDIR, SZDDT, MSDIR.
void QBIDTE(int MODE, int DBUNI, int IDDIR, std::span<char> TEXT, int& W1, int& W2, int& W3, int& IERR);

}  // namespace korvel
