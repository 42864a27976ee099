#include "foundation/callbyname/shell.h"

#include <array>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/process.h"

namespace korvel {

namespace {

struct Interpreter {
  std::string program;
  std::string commandSwitch;
};

std::optional<Interpreter> FindInterpreter() {
  if (!platform::IsWindows()) return Interpreter{"/bin/sh", "-c"};
  const std::string system = platform::SystemDirectory().value_or("");
  for (const char* name : {"cmd.exe", "command.exe"}) {
    const std::string path = system + "\\" + name;
    if (!system.empty() && platform::PathExists(path)) return Interpreter{path, "/C"};
  }
  const std::string windows = platform::WindowsDirectory().value_or("");
  return Interpreter{windows + "\\command.com", "/C"};
}

// The working directory, asked for with growing buffers as the path helpers do.
std::string WorkingDirectory() {
  for (std::size_t size = 260; size <= 32768; size *= 2) {
    std::string buffer(size, '\0');
    if (platform::CurrentDirectoryInto(buffer)) return buffer.c_str();
  }
  return {};
}

// The command line for the interpreter, none when it would not fit.
std::optional<std::string> LineFor(const Interpreter& shell, const char* command) {
  std::string line = shell.program + " " + shell.commandSwitch + " " + command;
  if (line.size() + 1 > kShellLineSize) return std::nullopt;
  return line;
}

}  // namespace

std::optional<std::string> ShellCommandLine(const char* command) {
  if (command == nullptr) return std::nullopt;
  const std::optional<Interpreter> shell = FindInterpreter();
  if (!shell) return std::nullopt;
  return LineFor(*shell, command);
}

void RunShellCommand(const char* command, int noWait) {
  if (command == nullptr) return;
  const std::string cwd = WorkingDirectory();
  const std::optional<Interpreter> shell = FindInterpreter();
  if (!shell) return;
  const std::optional<std::string> line = LineFor(*shell, command);
  if (!line) return;

  platform::ProcessSpec spec;
  spec.program = shell->program;
  spec.args = {shell->program, shell->commandSwitch, command};
  spec.commandLine = *line;
  spec.workingDirectory = cwd;
  spec.hideWindow = true;
  const auto process = platform::StartProcess(spec);
  if (!process) return;
  if (noWait == 0) {
    platform::WaitProcess(*process);
  } else {
    platform::ReleaseProcess(*process);
  }
}

}  // namespace korvel
