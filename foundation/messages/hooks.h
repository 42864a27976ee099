// Upward services of the foundation layer, reached through hooks.
//
// The message module, the banner page, the print modules and the fatal stop
// hand their output to the user interface and ask the session to wind the
// program up. Those subsystems sit above the foundation, so the foundation
// only declares a function pointer for each service, with a harmless default
// that writes to the console; the interface and the session install their own
// routines when the program starts, and tests install recording fakes.
#pragma once

#include <string_view>

namespace korvel {

// Message sink: KIND -1 adds TEXT (trailing white space removed) as the next
// line of the message being assembled; KIND 0 or more shows the assembled
// message with that kind (0/100 information, 1/101 warning, 2/102 error,
// 110 question; 100 and more ask for a box) and empties it; KIND below -1
// does nothing. CODE names a further destination; the message module passes -1.
using MessageSinkHook = void (*)(int kind, int code, std::string_view text);

// Banner sink: KIND 0 adds TEXT (trailing white space and NULs removed) as a
// line; KIND above 0 shows the assembled lines as information; below 0 nothing.
using BannerSinkHook = void (*)(int kind, std::string_view text);

// Print sink: appends one line (trailing blanks cut) to the print text window.
using PrintSinkHook = void (*)(std::string_view text);

// Pager of printed output, asked when a screen page is full: 0 stop this
// output, 1 continue on a new screen page, 2 end the print-out.
using PageEndHook = int (*)();

// Asked after each printed row: true when the user has asked to abort the
// print-out.
using PrintAbortHook = bool (*)();

// Fatal wind-up of the session: saves what can be saved and ends the run's
// files. It may end the process itself (a second wind-up); otherwise it
// returns and the caller ends the process.
using WindupHook = void (*)();

struct UpwardHooks {
  MessageSinkHook messageSink;
  BannerSinkHook bannerSink;
  PrintSinkHook printSink;
  PageEndHook pageEnd;
  PrintAbortHook printAbort;
  WindupHook windup;
};

// The installed hooks; assign a member to install a routine. A null member
// falls back to the default.
UpwardHooks& Hooks();

// Puts every default back (for tests and for a fresh start).
void ResetHooksState();

// Calls through the hooks, under the names the computational code uses.
void AIMSGL(int KIND, int CODE, std::string_view TEXT);
void AIBANL(int KIND, std::string_view TEXT);
void AIPRTL(std::string_view TEXT);
int WxPrintPageEnd();
bool PrintAbortRequested();

// Runs the installed wind-up. While it runs, WindupInProgress() is true, so
// that a usage error met inside the wind-up does not start another one.
void WINDUP();
bool WindupInProgress();

// The console defaults, also callable by an installed routine that wants to
// add to them.
void ConsoleMessageSink(int kind, int code, std::string_view text);
void ConsoleBannerSink(int kind, std::string_view text);
void ConsolePrintSink(std::string_view text);
int ConsolePageEnd();
bool NoPrintAbort();
// Wind-up of a program without a model database: reports the wind-up on the
// output unit, guards against a second one (which ends the process at once
// after the walkback) and ends the run's files.
void ConsoleWindup();

}  // namespace korvel
