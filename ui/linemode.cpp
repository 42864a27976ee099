// Line-mode driver and read loop.
#include "ui/linemode.h"
#include "foundation/state/module_state.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/utility/options.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"
#include "platform/files.h"
#include "platform/interrupt.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/cmdfile.h"
#include "ui/databuf.h"
#include "ui/dialogue.h"
#include "ui/interp.h"
#include "ui/items.h"
#include "ui/journal.h"
#include "ui/picks.h"
#include "ui/printout.h"
#include "ui/progmode.h"
#include "ui/proctalk.h"
#include "ui/startup_dialog.h"
#include "ui/states.h"
#include "ui/tokens.h"
#include "ui/ui_msg.h"
#include "ui/winiface.h"

namespace korvel {
namespace {

// A parent process or a script sends this line to end line mode.
constexpr const char kEndOfInput[] = "%%%%-KORVEL-END-OF-LINE-INPUT-%%%%%";
static_assert(sizeof kEndOfInput - 1 == 35);

struct LineModeState {
  WxMenuItem* root = nullptr;
  std::optional<std::string> continuation;
  bool startupAnswers = false;
  bool stop = false;
  std::optional<std::string> firstPrompt;
  int interrupt = 0;
  int interruptDialog = 0;
  bool exitDone = false;
  int exitCode = 0;              // the code of a quit in progress
  bool startGatePassed = false;  // the first command of the session has begun
  bool parentProcess = false;
  // The command file of the command line stopped at a refused command: the
  // run did not do all its work, so it ends with an error exit unless a line
  // from the console has taken over since.
  bool commandFileStopped = false;
  // A routine refused a command (WxTtyNoteRefusal) of the command file, or
  // of a line that no person at a terminal gave.
  bool refusedInFile = false;
  bool refusedOnConsole = false;
  bool readingCommandFile = false;  // the command file of the command line runs
  bool terminal = false;            // standard input is a terminal
};

LineModeState& State() { return ModuleState<LineModeState, Lifetime::Program, ResetLayer::Interface>::Get(); }

std::optional<std::string> Option(const char* name) {
  int status = 0;
  std::optional<std::string> value = ClGetStr(name, status);
  if (status != 0 || !value) return std::nullopt;
  return value;
}

// The next command line from the parent process, or from standard input
// after the prompt (at most 999 characters, an empty text at the end of the
// input); none when the parent could not be heard.
std::optional<std::string> ReadCommand(const std::string& prompt) {
  PrTlkSelect("Parent");
  return PrTlkReceiveCommand(prompt);
}

// Hands the next prompt to the parent process with an event that asks it
// for the next command line; the peer's buffer is emptied afterwards.
void SendPrompt(const std::string& prompt) {
  PrTlkSelect("Parent");
  if (State().parentProcess) {
    BfPutTxt("Prompt", prompt);
    PrTlkSendEvent(kPrEventCommand, 1);
  }
  BfEmptyBuffer();
}

bool IsEndOfInput(const std::optional<std::string>& line) {
  if (!line) return false;
  std::string text = *line;
  if (text.empty()) return true;
  if (text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text == kEndOfInput;
}

// Input that ends with a command under way ends that command as ".."
// does: its items withdraw their pending parts and keep what already ran
// (an operation of a selection whose routine was called is journalled and
// its parentheses closed), so that the journal replays every call the
// session made.
void AbandonCommand() {
  if (WxTtyCurInput() == WxTtyBase() && WxJnlPending() == 0) return;
  WxTtyToken abort;
  abort.kind = kTokAbort;
  abort.raw = "..";
  WxTtyCommand(abort);
}

// The exit code of a run that ends without an error of its own.
bool Refused() { return State().refusedInFile || State().refusedOnConsole; }
int EndCode() { return State().commandFileStopped || Refused() ? kWxExitInputError : 0; }

// The session's own files lost lines (a full disc): the journal would not
// replay the whole session and the log misses what the user was told.
// Reported on the console, as neither file can take the message.
bool OwnFilesLostLines() {
  bool lost = false;
  if (WxJnlWriteFailed()) {
    // The journal reported its failed write when it happened.
    lost = true;
  }
  int in = 0, out = 0;
  IOUNIT(2, in, out);
  if (out > 0 && UnitWriteFailed(out)) {
    WxMsgAdd("Cannot write to log file: " + UnitName(out) + "\n");
    WxMsgShow(kWxMsgError, WxMsgParent());
    lost = true;
  }
  return lost;
}

[[noreturn]] void EndOfInput() {
  AbandonCommand();
  WxMsgAdd("\n\n");
  WxMsgAdd(" ***************************************************\n");
  WxMsgAdd(" *     END OF INPUT  --  FORCED EXIT OF PROGRAM    *\n");
  WxMsgAdd(" ***************************************************\n");
  WxMsgShow(kWxMsgError, WxMsgParent());
  WxQuit(EndCode());
}

// A session asked to end from outside (SIGHUP, SIGTERM) ends as at the end
// of its input, with the commands that finished saved in the model; the
// command under way (stopped at a safe point by the interrupt flag) and the
// rest of the input are not run, the exit is in error, and the message log
// keeps why.
[[noreturn]] void EndFromOutside(int signal) {
  AbandonCommand();
  WxMsgAdd("\nThe session was ended from outside (" + platform::EndSignalText(signal) +
           ").\nThe commands that finished are kept: the model is saved and closed.\n"
           "A command under way and the rest of the input were not run.\n");
  WxMsgShow(kWxMsgError, WxMsgParent());
  WxQuit(kWxExitEndedFromOutside);
}

void EndIfAskedFromOutside() {
  if (const int signal = platform::EndSignal(); signal != 0) EndFromOutside(signal);
}

// The interrupt key pressed while the session started (the model opened,
// before the first command) ends the session before its first command.
void EndIfInterruptedAtStart() {
  EndIfAskedFromOutside();
  if (State().startGatePassed || !platform::InterruptSinceStart()) return;
  WxMsgAdd(
      "\nThe interrupt key was pressed while the session started: the session ends\n"
      "before its first command, and no command of it was run.\n");
  WxMsgShow(kWxMsgError, WxMsgParent());
  WxQuit(kWxExitInterruptedAtStart);
}

}  // namespace

void WxTtyStartGate() {
  LineModeState& s = State();
  if (s.startGatePassed || WxWindowMode()) return;
  EndIfInterruptedAtStart();
  // From here on the key interrupts commands as usual: the flag, not this
  // note, carries a key pressed from now on.
  s.startGatePassed = true;
  platform::ForgetInterruptSinceStart();
}

const char* WxTtyEndOfInputMarker() { return kEndOfInput; }
void WxTtySetParentProcess(bool parent) { State().parentProcess = parent; }
bool WxTtyParentProcess() { return State().parentProcess; }
bool WxTtyStartupStage() { return State().startupAnswers; }
void WxTtySetTerminal(bool terminal) { State().terminal = terminal; }
bool WxTtyAtTerminal() { return State().terminal && !State().parentProcess; }

void WxTtyInit(WxMenuItem* root, const std::string& programName) {
  State().root = root;
  WxProgInit();
  WxTtyReset(root);
  if (!WxWindowMode()) WxPrintStart(programName, 0);
}

void WxTtyErrorMsg(const std::string& text, const std::optional<std::string>& detail) {
  WxMsgAdd(text);
  if (detail) WxMsgAdd(" " + *detail);
  WxMsgAdd("\n");
  WxMsgShow(kWxMsgError, WxMsgParent());
}

bool WxTtyLineTooLong(const std::string& line, std::size_t limit) {
  std::size_t length = line.size();
  while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
  if (length <= limit) return false;
  WxMsgAdd("The input line has " + std::to_string(length) + " characters, more than the " + std::to_string(limit) +
           " that a line may hold; it is refused:\n" + line.substr(0, 60) + " ...\n");
  WxMsgShow(kWxMsgError, WxMsgParent());
  return true;
}

bool WxInterruptCheck() {
  LineModeState& s = State();
  if (s.interrupt != 0) return true;
  // The interrupt key at the console, or the window's interrupt dialog.
  if (platform::InterruptRequested() || WxWin().interruptPoll()) {
    s.interrupt = 1;
    return true;
  }
  return false;
}

void WxInterruptSet() { State().interrupt = 1; }
void WxInterruptClear() {
  State().interrupt = 0;
  platform::ClearInterrupt();
}

void WxInterruptBegin(const std::string& text) {
  WxWin().interruptShow(text);
  State().interruptDialog = 1;
  State().interrupt = 0;
  platform::ClearInterrupt();
}

void WxInterruptEnd() {
  WxWin().interruptClose();
  State().interruptDialog = 0;
}

void WxExit(int code) {
  LineModeState& s = State();
  if (!s.exitDone) {
    s.exitDone = true;
    if (WxWindowMode()) WxWin().shutdown();
    WxJnlClose();
    if (s.parentProcess) {
      // The parent learns that the program ends; then its peer goes.
      PrTlkSelect("Parent");
      PrTlkSendEvent(-1, 0);
      if (const PrTlkProcess* p = PrTlkCurrent(); p != nullptr && p->open != 0) PrTlkClose();
      PrTlkDelete("Parent");
      if (uimsg::StatusSeverity() != 0) uimsg::StatusUse(9);
    }
  }
  std::fflush(stdout);
  int final = code != 0 ? code : s.exitCode;
  if (Refused() && (final == 0 || final == kWxExitInputError)) {
    WxMsgAdd("A command of this run was refused (see the messages above): the run ends in error.\n");
    WxMsgShow(kWxMsgError, WxMsgParent());
    final = kWxExitInputError;
  }
  if (OwnFilesLostLines() && final == 0) {
    WxMsgAdd("The session ends in error: its journal or log file is incomplete (the model file is saved).\n");
    WxMsgShow(kWxMsgError, WxMsgParent());
    final = 1;
  }
  std::fflush(stdout);
  PRGEXI(final);
}

void WxTtyNoteRefusal() {
  LineModeState& s = State();
  if (WxWindowMode()) return;
  if (s.readingCommandFile) {
    s.refusedInFile = true;
  } else if (!WxTtyReadingFile() && !WxTtyAtTerminal()) {
    // A file read from the console ends as a stopped one does: the
    // console's own lines decide.
    s.refusedOnConsole = true;
  }
}

void WxQuit(int code) {
  // The exit item's routine may end the program itself; it ends with the
  // code of this quit.
  State().exitCode = code;
  if (WxMenuItem* item = WxExitItem(); item != nullptr && !State().exitDone) WxDialogActivate(1, item);
  WxExit(code);
}

void WxTtyCheckValid() {
  for (WxMenuItem* item : WxTtyStackItems()) {
    if (item == WxTtyBase()) return;
    if (WxIfStateTrue(item) && WxIfAppStateTrue(item) && WxIfFlagTrue(item)) continue;
    WxMsgAdd("The following command is presently not valid and is therefore aborted:\n");
    WxJnlEcho();
    WxTtyQueueClear();
    WxTtyPopN(-1);
    WxJnlDrop(-2);
    WxTtyResetErrors();
    WxTtyArmPick();
    WxTtySetAbortFlag(true);
    return;
  }
}

std::string WxTtyDoLine(const std::optional<std::string>& input) {
  LineModeState& s = State();
  std::string line = input && !input->empty() ? *input : std::string(" ");
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (s.continuation) {
    line = *s.continuation + line;
    s.continuation.reset();
  }
  std::string probe = line;
  if (!probe.empty() && probe.back() == '\r') probe.pop_back();
  if (!probe.empty() && probe.back() == '\\') {
    probe.pop_back();
    s.continuation = probe;
    return ">> ";
  }
  WxTtySubstitute(line);
  // A line whose programming-mode part failed is refused whole.
  if (WxTtyTakeInputError()) {
    WxTtyQueueClear();
    return WxTtyShowDefault();
  }
  while (WxTtyTokenPtr token = WxTtyQueueGet()) {
    if (s.startupAnswers && (token->kind == kTokHash || token->kind == kTokInputFile)) {
      WxMsgAdd(token->raw.value_or("") + " cannot be used at this stage\n");
      WxMsgShow(kWxMsgError, WxMsgParent());
      WxTtyQueueClear();
      break;
    }
    s.stop = token->kind == kTokAbort;
    WxTtyCommand(*token);
    // A value that could not be stored for the routine the token ran.
    if (WxTtyTakeInputError()) break;
    WxTtyCheckValid();
  }
  return WxTtyShowDefault();
}

int WxTtyStartupArgs(WxMenuItem* startupItem) {
  LineModeState& s = State();
  WxMenuItem* parent = startupItem->parent;
  const int32_t savedType = parent->type;
  parent->type = kWxMenuBar;
  WxTtyReset(parent);
  std::vector<std::string> answers;
  const std::optional<std::string> prefix = Option("PREFIX"), name = Option("NAME"), status = Option("STATUS");
  if (prefix || name || status) {
    answers = {prefix.value_or(" "), name.value_or(" "), status.value_or(" ")};
  }
  std::string prompt = WxTtyDoLine(WxFirst(startupItem->labels) ? *WxFirst(startupItem->labels) : std::string());
  s.startupAnswers = true;
  s.interrupt = 0;
  bool stopped = false;
  bool completed = false;
  std::size_t used = 0;
  for (int attempt = 0; attempt < 1000 && !completed; ++attempt) {
    std::optional<std::string> answer;
    const bool fromOption = used < answers.size();
    if (fromOption) {
      answer = answers[used++];
    } else {
      answer = ReadCommand(prompt);
      if (!answer) {
        stopped = true;
        break;
      }
      if (IsEndOfInput(answer)) {
        WxMsgAdd("\n\n ***************************************************\n");
        WxMsgAdd(" *     END OF INPUT  --  FORCED EXIT OF PROGRAM    *\n");
        WxMsgAdd(" ***************************************************\n");
        WxMsgShow(kWxMsgError, WxMsgParent());
        stopped = true;
        break;
      }
    }
    if (WxInterruptCheck()) {
      s.interrupt = 0;
      stopped = true;
      break;
    }
    // "?" or HELP typed at a start-up prompt explains it, and the prompt
    // asks again: HELP is no prefix or model name.
    if (!fromOption) {
      const std::string word = StrUpperDup(StrTrim(*answer).value_or("")).value_or("");
      const std::string help = WxJnlDbsHelp(WxTtyCurInput());
      if (!help.empty() && (word == "?" || word == "HELP")) {
        WxMsgAdd(help + "\n");
        WxMsgShow(kWxMsgInfo, WxMsgParent());
        continue;
      }
    }
    // An OLD model typed at the prompts that does not exist is said so in
    // plain words before the start goes on, and the prompts ask again from
    // the prefix.
    if (!fromOption && WxJnlDbsIsStatus(WxTtyCurInput())) {
      const std::string word = StrUpperDup(StrTrim(*answer).value_or("")).value_or("");
      const bool old = word.empty() || word == ":" || word == ";" ? StrNEqualNoCase(WxJnlDbsStatus(parent), "old", 3)
                                                                  : word[0] == 'O';
      const std::string model = WxJnlDbsModelPath();
      if (old && !model.empty() && !platform::PathExists(model)) {
        WxMsgAdd("The model file " + model +
                 " does not exist. Give the prefix and name of an existing\n"
                 "model, or the status NEW to make a new one (? at a prompt explains it).\n");
        WxMsgShow(kWxMsgWarning, WxMsgParent());
        WxTtyReset(parent);
        prompt = WxTtyDoLine(WxFirst(startupItem->labels) ? *WxFirst(startupItem->labels) : std::string());
        continue;
      }
    }
    WxMenuItem* before = WxTtyCurInput();
    prompt = WxTtyDoLine(answer);
    if (fromOption && WxTtyCurInput() == before && WxTtyCurInput() != parent) {
      stopped = true;
      break;
    }
    if (WxTtyCurInput() == parent) completed = true;
  }
  if (!completed && !stopped) {
    WxMsgAdd("\n\nCommand line argument: Specify database/journal file prefix, name and status\n\n");
    WxMsgAdd(" *********************************\n");
    WxMsgAdd(" *     FORCED EXIT OF PROGRAM    *\n");
    WxMsgAdd(" *********************************\n");
    WxMsgShow(kWxMsgError, WxMsgParent());
    stopped = true;
  }
  parent->type = savedType;
  s.startupAnswers = false;
  WxTtyReset(s.root);
  return stopped ? 0 : 1;
}

void WxTtyReadLine(std::string prompt) {
  LineModeState& s = State();
  if (s.firstPrompt) {
    prompt = *s.firstPrompt;
    s.firstPrompt.reset();
  }
  WxTtyStartGate();
  while (true) {
    EndIfAskedFromOutside();
    s.interrupt = 0;
    std::optional<std::string> line = ReadCommand(prompt);
    EndIfAskedFromOutside();
    if (!line) {
      AbandonCommand();
      WxQuit(EndCode());
    }
    if (IsEndOfInput(line)) EndOfInput();
    // The console has taken over from a command file that stopped or had a
    // command refused: what it does decides.
    s.commandFileStopped = false;
    s.refusedInFile = false;
    if (s.interrupt != 0) {
      s.interrupt = 0;
      prompt = WxTtyDoLine(std::string(".."));
    } else if (WxTtyLineTooLong(*line)) {
      WxTtyInputError();
      prompt = WxTtyShowDefault();
    } else {
      prompt = WxTtyDoLine(line);
    }
    SendPrompt(prompt);
  }
}

void WxTtyMainLoop() {
  LineModeState& s = State();
  s.terminal = platform::StandardInputIsTerminal();
  if (WxMenuItem* startup = WxJnlDbsDialog()) {
    // Start-up answers that are not accepted are an error exit.
    if (WxTtyStartupArgs(startup) == 0) WxExit(WxJnlDbsValuesGiven() ? 3 : 0);
    if (WxJnlOpen(startup->parent) == 0) WxExit(1);
  }
  if (WxStartApplication() != 0) WxExit(1);
  // The key is taken from the first instruction: pressed at any time of
  // the start, it ends the session before the first command (here, and
  // again where the first command begins).
  EndIfInterruptedAtStart();
  if (s.parentProcess) {
    PrTlkSelect("Parent");
    PrTlkOpen();
  }
  for (const std::string& name : WxListFlagNames()) WxFillListOnce(WxFindDefineList(name));
  WxListApplyFlags();
  if (std::optional<std::string> file = Option("COMMAND-FILE")) {
    s.readingCommandFile = true;
    s.firstPrompt = WxTtyDoLine("@" + std::string(StrQuoteIfBlank(*file, '\'').value_or(*file)));
    s.readingCommandFile = false;
    // A batch run whose command file is missing or unreadable did not do its work: it
    // ends as an input-file error, so that the job that started it can tell.
    if (WxCmdFileFailed()) {
      if (std::optional<std::string> forced = Option("FORCED-EXIT"); forced && StrEqualNoCase(*forced, "ON")) {
        WxTtyForcedExit(kWxInputFileErrorExit, kWxExitInputError);
      }
    }
    s.commandFileStopped = WxCmdFileAborted();
    EndIfAskedFromOutside();
  }
  if (std::optional<std::string> forced = Option("FORCED-EXIT"); forced && StrEqualNoCase(*forced, "ON")) {
    AbandonCommand();
    WxMsgAdd("\nProgram exit requested from command line\n");
    WxMsgShow(kWxMsgInfo, WxMsgParent());
    WxQuit(EndCode());
  }
  WxTtyReadLine(WxTtyShowDefault());
}

void ResetLineModeState() { ModuleState<LineModeState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

}  // namespace korvel
