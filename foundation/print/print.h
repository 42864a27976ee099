// The extended print module ZEPHAX: the program's reports as tables on
// logical print devices (the screen's print window, a print file ".LIS", a
// CSV file ".csv"), with page headings, column headings, paging and the
// screen pager. Lines reach the units through the low-level module (pages.h).
//
// Every operation reports through a status: 0 success, a positive message
// number for a refused call, -2, -4, -6, -9 a failed formatted write, -8
// output stopped at the last screen page end; PTMTXT gives the texts.
//
// Set-up, once per run:
//   PTINIT, PTPROG, PTDDEV for "FILE" (type 0), "SCREEN" (1), "CSVFILE" (2),
//   PTSDEV; later PTDSIZ, PTDFIL, PTCLOS, PTSDEV as the print settings change.
// A report:
//   PTBEGN;
//   PTBTAB (while the name exists: PTDTAB and PTBTAB again), PTTHDR...,
//   PTBREC, PTRLIN, per field PTDFLD + PTFWID (+ PTFPOS), PTEREC, PTETAB;
//   PTATAB; optionally PTNOME and PTWLIN; PTNPAG mode 2;
//   per record: PTPIVA / PTPRVA / PTPCVA / PTPFTX, PTPEND, then PTABRT.
//
// Everything runs on the one program thread; the state is process-wide.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace korvel {

// Device types.
inline constexpr int kPrintFile = 0;
inline constexpr int kPrintScreen = 1;
inline constexpr int kPrintCsv = 2;

// Field formats of PTDFLD: "I", "F", "E", "A", "DF", "DE".
// Positioning methods of PTFPOS.
inline constexpr int kPlaceLeft = 1;
inline constexpr int kPlaceCentred = 2;
inline constexpr int kPlaceRight = 3;
inline constexpr int kPlaceInFront = 4;
inline constexpr int kPlaceBehind = 5;

// ---- set-up and devices -------------------------------------------------------

// Clears the whole module (devices, tables, fields, names, texts, flags) and
// records the unit of the dump file. Status 0. Sets the low-level module up
// when that has not been done.
void PTINIT(int dumpUnit, int& status);

// Program identification and the program heading lines (line 1 from the
// template "PROGRAM: SSSSSSSS PPPPPPPPP VV.V-VV DD-MMM-YYYY", line 2 blank,
// then the extra texts). More than 4 extra texts: 3, nothing changes.
void PTPROG(std::string_view systemName, std::string_view programName, std::string_view title, std::string_view version,
            std::string_view text4, std::string_view text5, std::string_view date, int count,
            std::span<const std::string_view> extras, int& status);

// Defines a device (at most 5; names of 1 to 10 characters, exact case).
// Status 1 table full, 62 bad type, 92/93/94 bad name, 95 name exists (its
// number is returned in `device`).
void PTDDEV(std::string_view name, int unit, int type, int& device, int& status);
// Selects a device for the next activation. 89 unknown name.
void PTSDEV(std::string_view name, int& device, int& status);
// The unit of a device. 125 unknown name, 126 no devices.
void PTGDEV(std::string_view name, int& unit, int& status);
// The same look-up under the name the result reports use.
void PTGOUN(std::string_view name, int& unit, int& status);
// Page length and width of a device (0 or less: unchanged; width at most
// 1310). 2 no such device.
void PTDSIZ(int device, int pageLength, int width, int& status);
// Directs a file or CSV device to prefix + file name + ".LIS"/".csv"; an open
// file is closed first. 89, 117 empty name, 118 a screen, 119 close failed.
void PTDFIL(std::string_view deviceName, std::string_view prefix, std::string_view fileName, int& status);
// Closes the file of one device (allFlag 0) or of every opened file device.
// 119 close failed.
void PTCLOS(int allFlag, int device, int& status);
// Starts a print-out on the selected device (fresh screen page, width class,
// sub-page numbers restart at the next activation).
void PTBEGN();

void VERSION_7(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> update,
               std::span<char> notes, std::span<char> date);

// ---- table definition -----------------------------------------------------

// Begins a table of layout mode 1 absolute, 2 relative, 3 columns, 4
// sequential; an existing name returns its number with exists true.
void PTBTAB(std::string_view name, int mode, int& table, bool& exists, int& status);
void PTDTAB(std::string_view name, int& status);
void PTTHDR(int table, std::string_view text, int& status);
void PTBREC(int table, int& status);
void PTRLIN(int table, int lines, int& status);
void PTDFLD(int table, int line, int seq, std::string_view name, std::string_view text, std::string_view format,
            int& status);
void PTFWID(int table, int line, int seq, int width, int decimals, int& status);
void PTFPOS(int table, int line, int seq, int method, int refLine, int refSeq, int& status);
// Ends the record and lays out its columns.
void PTEREC(int table, int& status);
void PTETAB(int table, int& status);
// Page-heading flag: whether new pages repeat the column headings.
void PTSFLG(int table, bool flag, int& status);
// Start mode of the next activations: 0 new page, 1 continue, 2 new page then
// continue, 3 continue once.
void PTSHMO(int mode);

// ---- activation and page control ----------------------------------------

// Activates a table on the selected device: fits it to the width, builds the
// column headings, hands the page headings over and opens a print file with
// its banner page. 7, 4, 88, 116, 90, 96, 97, 120.
void PTATAB(std::string_view name, int& table, int& status);

// Page control before COUNT lines (0: a new page) with heading mode 0 (no
// column headings), 1 (with them) or 2 (also reprinted in place).
void PTPGCT(std::string_view entry, int device, int& count, int mode, int& status);
// Asks the interface's pager and sets the print flags; 100 for an answer
// other than 0, 1, 2.
void PTSEND(int& status);
// True when the user ended the print-out; clears the pending stop.
bool PTABRT();
void PTNPAG(int table, int& mode, int& status);
void PTNLIN(int table, int count, int mode, int& status);

// ---- values and output ------------------------------------------------------

void PTPIVA(int table, int line, int seq, std::int32_t value, int& status);
void PTPRVA(int table, int line, int seq, float value, int& status);
void PTPCVA(int table, int line, int seq, std::string_view text, int& status);
// Free text in any field: mode 1 within the slot, 2 up to the line's end.
void PTPFTX(int table, int line, int seq, std::string_view text, int& mode, int& status);
// Writes the record's output lines and blanks them.
void PTPEND(int table, int& status);
void PTWLIN(int table, std::string_view text, int& status);
void PTNOME(int table, int& status);
// Two texts wrapped to the device width: T1 from column indent + 1, T2 from
// column indent + min(space/2, column); ".BR." breaks a line, ".SP." breaks
// and adds a blank line. 102, 103, 104.
void PTWTXT(std::string_view t1, std::string_view t2, int indent, int column, int mode, int& status);

// ---- messages and dump ----------------------------------------------------

// The text of a status number, blank-padded or cut to the text's length.
void PTMTXT(int status, std::span<char> text);
// Field property with the table's defaults; a bad field number writes the
// dump and ends the program through the usage report.
int PTGFPR(int table, int field, int property);
// Writes the module's state to PTDUMP.DMP on the dump unit.
void PTDUMP();

// ---- where a print went -----------------------------------------------------

// The full path of the selected device's print file (prefix, name and
// ".LIS" or ".csv", made absolute); empty while the screen is selected.
std::string PrintFilePath();

// The one rule every print command ends with, after its tables: nothing
// for the screen; "Written to file" and the file's full path when the print
// reached its file; when the file could not be opened (a missing folder, a
// folder that may not be written) or a write to it failed (a full disc),
// the path and the system's reason at severity 2, the cut file removed,
// and STATUS set to 1. A print to a file that wrote nothing to it (an empty
// selection, reported by the print itself) says nothing more.
void PrintSayWhere(int& STATUS);

// ---- tests ------------------------------------------------------------------

// Back to the state at program start, low-level module included.
void ResetPrintState();

}  // namespace korvel
