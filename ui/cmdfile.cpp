// Command input files.
#include "ui/cmdfile.h"
#include "foundation/state/module_state.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <utility>

#include "foundation/utility/units.h"
#include "platform/textfile.h"
#include "ui/channel.h"
#include "ui/interp.h"
#include "ui/linemode.h"
#include "ui/startup_dialog.h"
#include "ui/states.h"
#include "ui/tokens.h"

namespace korvel {
namespace {

constexpr std::size_t kMaxLine = kWxTtyMaxLine;

struct InputFile {
  platform::TextFile stream;
  std::string name;
  int line = 1;
  bool active = false;
  std::string last;  // the line handled last, without its line end
};

struct FileState {
  std::deque<InputFile> files;  // newest first
  int linesToRead = 0;
  bool reading = false;
  bool failed = false;        // the last "@" named a file that would not open or read
  bool aborted = false;       // the last "@" ended without reading its files through
  bool refusalShown = false;  // the refused line of this reading run was named
};

FileState& State() {
  return ModuleState<FileState, Lifetime::Program, ResetLayer::Interface, ResetCmdFilesState>::Get();
}

void Show(const std::string& text, int kind) {
  WxMsgAdd(text);
  WxMsgShow(kind, WxMsgParent());
}

bool HasExtension(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

void CloseNewest(bool announce) {
  FileState& s = State();
  if (s.files.empty()) return;
  if (announce) Show("Closing input file: " + s.files.front().name + "\n", kWxMsgInfo);
  s.files.front().stream.Close();
  s.files.pop_front();
}

void SetReading(bool reading) {
  State().reading = reading;
  WxTtySetReadingFile(reading);
  WxSetReadingCommandFile(reading);
}

}  // namespace

void WxTtyFileReset() {
  State().linesToRead = 0;
  for (InputFile& f : State().files) f.active = false;
}

bool WxCmdFileOpen() { return !State().files.empty(); }

bool WxCmdFileFailed() { return State().failed; }

bool WxCmdFileAborted() { return State().aborted; }

namespace {

// One "@" run: the file named, then the open files until their end, a
// line count, an "@" alone, an aborted command or an interrupt.
// Whether a selection is under way (an item of the command's stack).
bool InSelection() {
  for (const WxMenuItem* item : WxTtyStackItems()) {
    if (item != nullptr && item->type == kWxSelection) return true;
  }
  return false;
}

// How many more "(" than ")" the line holds outside quoted texts.
int OpenBrackets(const std::string& line) {
  int open = 0;
  bool quoted = false;
  for (const char c : line) {
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == '(') ++open;
    if (c == ')' && open > 0) --open;
  }
  return open;
}

int ReadInputFiles() {
  FileState& s = State();
  s.failed = false;
  WxTtyTokenPtr token = WxTtyQueueGet();
  if (token == nullptr && s.reading) {
    WxInterruptClear();
    WxTtyFileReset();
    return 5;
  }
  // A quoted text, a name or another word names a file; a whole number
  // straight after "@" is the count of lines to read from the open files.
  if (token != nullptr && (token->kind == kTokQuoted || token->kind == kTokName || token->kind == kTokWord)) {
    std::string name = token->value.value_or("");
    if (!HasExtension(name)) name += WxJnlExtension();
    std::size_t index = 0;
    for (; index < s.files.size() && s.files[index].name != name; ++index) {
    }
    if (index < s.files.size()) {
      // While a reading run is in progress the "@" was read from the newest
      // file itself: rewinding it would read the same "@" again without end.
      if (index != 0 || s.reading) {
        Show(
            name + "  is already in use as an input file\nIt is not possible to read recursively from the same file.\n",
            kWxMsgWarning);
        WxTtyFileReset();
        return 3;
      }
      s.files.front().stream.Rewind();
      Show("Reading from start of file: " + name + "\n", kWxMsgInfo);
      s.files.front().line = 1;
      s.files.front().active = true;
    } else {
      platform::TextFile stream;
      int err = 0;
      if (!stream.Open(NativePath(name), platform::TextFile::Mode::kRead, err)) {
        Show("Cannot open file: " + name + "\n", kWxMsgWarning);
        s.failed = true;
        WxTtyFileReset();
        return 3;
      }
      Show("Reading from file: " + name + "\n", kWxMsgInfo);
      s.files.push_front(InputFile{std::move(stream), name, 1, true, {}});
    }
    token = WxTtyQueueGet();
  }
  if (token != nullptr) {
    if (token->kind != kTokInteger) {
      Show("Cannot understand input:   @" + token->raw.value_or("") +
               "Please use HELP COMMAND-INPUT-FILE to get more information.\n",
           kWxMsgWarning);
      WxTtyFileReset();
      return 3;
    }
    if (token->intValue < 1) {
      Show("Please specify a positive number of lines to read.\n", kWxMsgWarning);
      WxTtyFileReset();
      return 3;
    }
    s.linesToRead = token->intValue;
  }
  if (s.files.empty()) Show("No input file is open.\n", kWxMsgWarning);
  // The key pressed before the reading began stops nothing of it, but one
  // pressed while the session started, or while it waited for the first
  // line, ends the session before its first command (asked where the first
  // line is carried out, after the flag was cleared, so that a key pressed
  // meanwhile is caught by the one or the other).
  if (!s.reading) WxInterruptClear();
  SetReading(true);
  bool stop = false, interrupted = false;
  while (!s.files.empty() && !WxTtyAbortFlag() && !stop && s.reading) {
    if (WxInterruptCheck()) {
      // The interrupt key stops the reading between two commands: the user
      // is told where, and the run ends in error as after a refused line.
      const InputFile& f = s.files.front();
      Show("The command file " + f.name + " was interrupted after line " + std::to_string(f.line - 1) +
               ": the rest of the file was not run.\n",
           kWxMsgError);
      interrupted = true;
      break;
    }
    std::optional<std::string> line = s.files.front().stream.ReadLine();
    // A line cut short by a failed read is not run.
    if (s.files.front().stream.ReadError() != 0) line.reset();
    if (line) {
      ++s.files.front().line;
      WxMsgAdd(*line);
      if (line->back() != '\n') WxMsgAdd("\n");
      WxMsgShow(kWxMsgEcho, WxMsgParent());
      if (WxTtyLineTooLong(*line, kMaxLine)) {
        WxTtyInputError();
        continue;
      }
      s.files.front().last = *line;
      while (!s.files.front().last.empty() &&
             (s.files.front().last.back() == '\n' || s.files.front().last.back() == '\r')) {
        s.files.front().last.pop_back();
      }
      if (line->size() > 1 && line->back() == '\n' && (*line)[line->size() - 2] != '\r') {
        line->insert(line->size() - 1, "\r");
      }
      WxTtyStartGate();
      WxTtyDoLine(*line);
      if (s.linesToRead > 0 && --s.linesToRead == 0) stop = true;
      continue;
    }
    if (const int err = s.files.front().stream.ReadError(); err != 0) {
      // A file that fails part-way is not taken as ended: what follows
      // would be missing without a word. Reading stops with the error.
      Show("Cannot read file: " + s.files.front().name + " (" + std::strerror(err) + ")\n", kWxMsgError);
      s.failed = true;
      while (!s.files.empty()) CloseNewest(false);
      break;
    }
    if (s.files.size() == 1 && !WxTtyAtTerminal() && WxTtyStackItems().size() > 1 && !InSelection()) {
      // The file ends inside a command (a list whose bracket was never
      // closed, or fields still to come): the command is not carried out,
      // and the user is told why. (A selection left open is ended by the
      // end of the input, as ".." ends it.)
      InputFile& f = s.files.front();
      const std::string why =
          OpenBrackets(f.last) > 0 ? "unclosed bracket \"(\"." : "the file ends before its last field.";
      Show("The command of line " + std::to_string(f.line - 1) + " of the command file " + f.name +
               " is not complete: " + why + "\nIt was not run:\n    " + f.last + "\n",
           kWxMsgError);
      WxTtySetAbortFlag(true);
      WxTtyNoteRefusal();
      break;
    }
    CloseNewest(true);
    if (s.files.empty() || !s.files.front().active) stop = true;
  }
  if (WxTtyAbortFlag()) WxTtyReportRefusedLine();
  WxInterruptClear();
  WxTtyFileReset();
  return WxTtyAbortFlag() || s.failed || interrupted ? 3 : 5;
}

}  // namespace

void WxTtyReportRefusedLine() {
  FileState& s = State();
  if (!s.reading || s.files.empty() || s.refusalShown) return;
  s.refusalShown = true;
  const InputFile& f = s.files.front();
  Show("Line " + std::to_string(f.line - 1) + " of the command file " + f.name + " was refused:\n    " + f.last +
           "\nThe rest of the file was not run. Correct the line and read the file again.\n",
       kWxMsgError);
}

int WxTtyInputFile() {
  // A new reading run names its own refused line.
  if (!State().reading) State().refusalShown = false;
  const int result = ReadInputFiles();
  // A nested "@" records its own end first; the outermost run's end counts.
  State().aborted = result != 5;
  return result;
}

std::string WxTtyOpenFilesText() {
  FileState& s = State();
  if (s.files.empty()) return "No input file is open.\n";
  std::string text =
      "Reading command input from " + s.files.front().name + " at line " + std::to_string(s.files.front().line) + "\n";
  for (std::size_t i = 1; i < s.files.size(); ++i) {
    text += "Opened from " + s.files[i].name + " at line " + std::to_string(s.files[i].line - 1) + "\n";
  }
  return text;
}

void WxTtyCloseNewestFile() {
  if (State().files.empty()) {
    Show("Cannot close a command input file. No file is open.\n", kWxMsgWarning);
    return;
  }
  Show("Closing input file: " + State().files.front().name + "\n", kWxMsgWarning);
  CloseNewest(false);
}

void WxTtyStopReading() { SetReading(false); }

void ResetCmdFilesState() {
  while (!State().files.empty()) CloseNewest(false);
  State() = FileState{};
  WxTtySetReadingFile(false);
}

}  // namespace korvel
