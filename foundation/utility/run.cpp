// Run start and end: units, message log, input file, banner, guard, exit.
#include "foundation/utility/run.h"
#include "foundation/state/module_state.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "foundation/utility/banner.h"
#include "foundation/utility/kvstore.h"
#include "foundation/utility/options.h"
#include "foundation/utility/paths.h"
#include "foundation/utility/files.h"
#include "foundation/utility/install.h"
#include "foundation/utility/units.h"
#include "platform/files.h"
#include "platform/rawfile.h"

namespace korvel {
namespace {

enum class RunMode { kUnknown, kInteractive, kBatch };

struct RunState {
  int input_unit = 5;
  int output_unit = 6;
  bool guard = false;
  RunMode mode = RunMode::kUnknown;
  // HoldMessageLog: the log goes to a scratch file until KeepMessageLog.
  bool holdLog = false;
  // The log's name while it is held in its scratch file; empty otherwise.
  std::string heldLog;
};

RunState& RState() { return ModuleState<RunState, Lifetime::Program, ResetLayer::Foundation, ResetRunState>::Get(); }

void ErrorBox(const std::string& text) { ShowMessageBox(kBoxError, text.c_str(), static_cast<int>(text.size())); }

// A setting of the utility module's store, trimmed.
std::string Setting(std::string_view key, std::size_t length) {
  std::string value(kEnvValLength, ' ');
  ENVVAL("GET", key, value);
  value.resize(PaddedLength(value));
  return value.substr(0, length);
}

// The folder of NAME (the current folder for a name without one).
std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) return slash == 0 ? name.substr(0, 1) : name.substr(0, slash);
  std::array<char, 1024> here{};
  return platform::CurrentDirectoryInto(here) ? std::string(here.data()) : std::string(".");
}

[[noreturn]] void OpenFailed(const std::string& name, int ios) {
  if (!RUNMOD()) {
    ErrorBox("Error opening " + name);
    Chars<72> text;
    IOSTXT(ios, text);
    ErrorBox(text.str());
    // The log is the first file a run writes: when its folder cannot be
    // written (read-only, write-protected), that is the cause to name.
    const std::string folder = FolderOf(name);
    if (!platform::IsWritable(folder)) {
      ErrorBox("The folder " + folder +
               " cannot be written: the program writes its message log,\n"
               "journal and model file there. Make the folder writable, or start the program\n"
               "in a folder that may be written.");
    }
  }
  PRGEXI(1);
}

// Words of the installation setting INSTALLATION (at most 40 of 132
// characters).
std::vector<std::string> InstallationWords() {
  constexpr std::size_t kWordLength = 132;
  constexpr int kMaxWords = 40;
  std::string values(kWordLength * kMaxWords, ' ');
  std::int32_t count = 0;
  INSGET("GET", "INSTALLATION", values, kWordLength, kMaxWords, count);
  std::vector<std::string> words;
  for (std::int32_t i = 0; i < count; ++i)
    words.emplace_back(
        PaddedTrim(std::string_view(values).substr(static_cast<std::size_t>(i) * kWordLength, kWordLength)));
  return words;
}

// Joins words into an 80-character text, each further word after one blank
// while the trimmed length plus 2 stays within 80.
std::string JoinWords(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i == 0) {
      text = words[0].substr(0, 80);
      continue;
    }
    if (PaddedLength(text) + 2 > 80) break;
    text += ' ';
    text += words[i];
    if (text.size() > 80) text.resize(80);
  }
  return text;
}

}  // namespace

void IOUNIT(int MODE, int& INPUT, int& OUTPUT) {
  RunState& s = RState();
  if (MODE == 1) {
    s.input_unit = INPUT;
    s.output_unit = OUTPUT;
  } else if (MODE == 2) {
    INPUT = s.input_unit;
    OUTPUT = s.output_unit;
  }
}

bool RUNMOD() {
  RunState& s = RState();
  if (s.mode == RunMode::kUnknown) {
    Chars<10> mode;
    int status = 0;
    CLOTXT("RUN-MODE", mode, status);
    for (std::size_t i = 0; i < mode.size(); ++i) CHARUP(mode[i], mode[i]);
    s.mode = mode == "BATCH" ? RunMode::kBatch : RunMode::kInteractive;
  }
  return s.mode == RunMode::kBatch;
}

void PRGBEG(std::string_view NAME, std::string_view DESCRIPTION, std::string_view VERSION, std::string_view UPDATE,
            std::string_view NOTES, std::string_view DATE, std::string_view HEADING, bool& DONE) {
  int in = 0;
  int out = 0;
  IOUNIT(2, in, out);
  Chars<kProgramNameLength> name = NAME;
  PRGNAM("PUT", name);
  OPNLOG(NAME, out);
  OPNINP(NAME, in);
  BANPAG(out, NAME, DESCRIPTION, VERSION, UPDATE, NOTES, DATE, HEADING);
  const std::string installation = JoinWords(InstallationWords());
  if (PaddedLength(installation) > 0) {
    std::string value = installation;
    ENVVAL("PUT", "INSTALLATION", value);
  }
  DONE = true;
}

void PRGEND(std::string_view NAME) {
  RunState& s = RState();
  int status = 0;
  CLSFIL(s.output_unit, status);
  if (!Setting("INPFILE", kEnvValLength).empty()) CLSUNI(s.input_unit, status);
}

void OPNLOG(std::string_view NAME, int UNIT) {
  const std::string out_name = Setting("OUTNAME", kEnvValLength);
  if (out_name == "NOOPEN") return;
  int ios = 0;
  if (out_name.empty()) {
    const std::string log = std::string(PaddedTrim(NAME)) + ".MLG";
    // Held until the start is accepted, in a folder the log may be made in
    // (where it cannot, the open below names the cause at once).
    RunState& s = RState();
    if (s.holdLog && platform::IsWritable(".")) {
      OPNFIL(UNIT, "", "", "", "SCRATCH", "FORMATTED", ios);
      if (ios == 0) {
        s.heldLog = log;
        return;
      }
    }
    // A new print file: an existing log is kept as NAME.MLG.bak.
    OPNPRT(UNIT, "", NAME, ".MLG", "NEW", ios);
    if (ios != 0) OpenFailed(log, ios);
    UnitTryLock(UNIT);
    return;
  }
  // A log that is already open stays as it is.
  if (UnitOfFile(out_name) >= 0) return;
  OPNPRT(UNIT, "", out_name, "", "NEW", ios);
  if (ios != 0) OpenFailed(out_name, ios);
}

void HoldMessageLog(bool hold) { RState().holdLog = hold; }

namespace {

// Whether another running session holds the log at PATH (its lock is
// taken); a file that cannot be opened is taken as not held.
bool HeldByAnotherSession(const std::string& path) {
  int err = 0;
  const int handle = platform::RawOpen(NativePath(path), platform::kRawRead, err);
  if (handle == platform::kInvalidRawHandle) return false;
  const bool free = platform::RawTryLock(handle, err) || err != EBUSY;
  platform::RawClose(handle, err);
  return !free;
}

}  // namespace

std::string KeepMessageLog() {
  RunState& s = RState();
  if (s.heldLog.empty()) return {};
  const std::string base = s.heldLog;
  s.heldLog.clear();
  const int unit = s.output_unit;
  // What the start wrote so far, read back from the scratch file.
  std::vector<std::string> lines;
  if (UnitRewind(unit) == 0) {
    std::string line;
    while (UnitReadLine(unit, line) == 0) lines.push_back(line);
  }
  std::string name = base;
  for (int n = 2; n < 100 && HeldByAnotherSession(name); ++n) name = base + "." + std::to_string(n);
  UnitClose(unit);
  int ios = 0;
  OPNPRT(unit, "", name, "", "NEW", ios);
  if (ios != 0) OpenFailed(name, ios);
  UnitTryLock(unit);
  UnitWriteLines(unit, lines);
  return name;
}

void OPNINP(std::string_view NAME, int UNIT) {
  // The store keeps 90 characters of a value.
  const std::string inp_name = Setting("INPNAME", 256);
  if (inp_name.empty()) return;
  int ios = 0;
  OPNFIL(UNIT, "", inp_name, "", "READ", "FORMATTED", ios);
  if (ios != 0) OpenFailed(inp_name, ios);
}

void WUPGET(bool& FLAG) { FLAG = RState().guard; }
void WUPSET() { RState().guard = true; }
void WUPCLR() { RState().guard = false; }

void WALK() {
  const int unit = RState().output_unit;
  for (std::string_view line : {"        ", " %PROGRAM WALKBACK BY ORNLIB:WALK:", " _________________________________",
                                "        ", " %NOT IMPLEMENTED"})
    UnitWriteLine(unit, line);
}

void PRGEXI(int CODE) {
  UnitCloseAll();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(CODE);
}

void NOPSUB() {}

void ZERARG(int& VALUE) { VALUE = 0; }

void VERSION_14(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> update,
                std::span<char> notes, std::span<char> date) {
  PadInto(name, "ORNLIB");
  PadInto(description, "Utility module");
  PadInto(version, "8.2-02");
  PadInto(update, " ");
  PadInto(notes, " ");
  PadInto(date, "13-APR-2011");
}

void ResetRunState() {
  UnitCloseAll();
  RState() = RunState{};
}

}  // namespace korvel
