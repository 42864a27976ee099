// Program entry of KORVEL: main on Linux, WinMain in the Windows build.
// Both install every module and hand the command line as one text to the
// program.
#include <string>
#include <vector>

#include "foundation/utility/options.h"
#include "platform/files.h"
#include "platform/interrupt.h"
#include "program/install.h"
#include "session/program.h"

#ifdef _WIN32

#include "graphics/drivers/winscreen_install.h"
#include "ui/win/layer.h"

// The Windows entry. The handle types are opaque here; the window layer
// takes the instance handle from KvSetInstance.
struct HINSTANCE__;
extern "C" int __stdcall WinMain(HINSTANCE__* instance, HINSTANCE__* previous, char* commandLine, int) {
  korvel::platform::EnsureStandardStreams();
  // Ctrl-C at the console interrupts the running command, not the program.
  korvel::platform::InstallInterruptHandler();
  if (previous == nullptr) korvel::KvSetInstance(instance);
  korvel::KvInstallModules();
  // The screen driver takes the main window's full handles, which the
  // 32-bit window options cannot carry.
  korvel::WiSetMainWindowHook(&korvel::GrSetScreenHandles);
  return korvel::KorvelMain(commandLine, previous != nullptr);
}

#else

#include <csignal>

int main(int argc, char** argv) {
  korvel::platform::EnsureStandardStreams();
  // A write past the file-size limit fails with EFBIG, as a full disc does,
  // so that the save reports it and leaves the model as it was, instead of
  // the signal ending the process without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  // Ctrl-C interrupts the running command, not the program: a run stops
  // between two elements and the model stays as it was before the run.
  korvel::platform::InstallInterruptHandler();
  const std::vector<std::string> args = korvel::ClProgramArguments(argc, argv);
  korvel::KvInstallModules();
  return korvel::KorvelMain(args.size() > 1 ? args[1].c_str() : nullptr);
}

#endif
