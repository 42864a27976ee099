// Start and end of a run of a computational program: the standard input and
// output units, the start routine (program identification, message log,
// input file, banner page), the end routine, the guard that keeps the fatal
// wind-up from running twice, the walkback and the single process exit.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// ---- Units and run mode --------------------------------------------------

// MODE 1 sets the input and output units from the arguments, MODE 2 returns
// them (initially 5 and 6); any other mode does nothing.
void IOUNIT(int MODE, int& INPUT, int& OUTPUT);

// True in batch mode (command-line option RUN-MODE=BATCH), false otherwise;
// decided on the first call and kept.
bool RUNMOD();

// ---- Start and end -----------------------------------------------------

// Starts a run: keeps the program name, opens the message log NAME.MLG on
// the output unit (an existing log becomes NAME.MLG.bak), opens the input
// file when one is configured, prints the banner page with the six version
// texts and the heading option ("SHORT", "LONG", "NONE", ...), records the
// installation text, and sets DONE true. A log or input file that cannot be
// opened ends the process with code 1 (after two error boxes, interactively).
void PRGBEG(std::string_view NAME, std::string_view DESCRIPTION, std::string_view VERSION, std::string_view UPDATE,
            std::string_view NOTES, std::string_view DATE, std::string_view HEADING, bool& DONE);

// Ends a run: closes the output unit, and the input unit when an input file
// was configured. Close failures are not reported.
void PRGEND(std::string_view NAME);

// Open the message log and the input file of program NAME on UNIT.
void OPNLOG(std::string_view NAME, int UNIT);

// The message log of a program whose start may still be refused (the
// model in use, a file that cannot be opened): after HoldMessageLog(true),
// OPNLOG writes the log NAME.MLG to a scratch file first, so that a refused
// start changes no file of the folder. KeepMessageLog, once the start is
// accepted, takes the log up under its name: an existing log that no
// running session holds becomes NAME.MLG.bak as before; one that another
// running session of the folder holds is never touched, and the log goes
// to NAME.MLG.2 (or the first of .3, .4, ... that no session holds). The
// session holds its log (a lock between processes) until its end. Returns
// the log's name, empty when nothing was held (or the log could not be
// made, which is reported as at OPNLOG).
void HoldMessageLog(bool hold);
std::string KeepMessageLog();
void OPNINP(std::string_view NAME, int UNIT);

// ---- Termination guard, walkback, exit ----------------------------------

void WUPGET(bool& FLAG);
void WUPSET();
void WUPCLR();

// Writes the walkback report on the output unit.
void WALK();

// Ends the process with exit code CODE after closing every numbered unit.
// Every fatal stop of the program ends here.
[[noreturn]] void PRGEXI(int CODE);

// ---- Small helpers -------------------------------------------------------

// Does nothing (passed where a routine argument is required).
void NOPSUB();
// Sets VALUE to 0.
void ZERARG(int& VALUE);

// The module's identification texts.
void VERSION_14(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> update,
                std::span<char> notes, std::span<char> date);

// ---- Tests ---------------------------------------------------------------

// Puts the run frame back into its state at process start: units 5 and 6,
// guard clear, run mode undecided; closes every opened unit.
void ResetRunState();

}  // namespace korvel
