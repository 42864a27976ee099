// Program entry of KORVEL: main on Linux, WinMain in the Windows build.
// Both hand the command line as one text to the program.
#include <string>
#include <vector>

#include "foundation/utility/options.h"
#include "platform/files.h"
#include "platform/rawfile.h"
#include "session/program.h"

#ifdef KORVEL_FATIGUE_ENGINE
namespace korvel {
// The fatigue engine's hooks and callbacks (fatigue/engine.h, a layer above
// the session's headers).
void KvInstallFatigueEngine();
}  // namespace korvel
#define KORVEL_INSTALL_ENGINE() korvel::KvInstallFatigueEngine()
#else
#define KORVEL_INSTALL_ENGINE() ((void)0)
#endif
#ifdef KORVEL_RESULT_REPORTS
namespace korvel {
// The result reports' callbacks (reports/printcb.h), installed after the
// engine's.
void KvInstallResultReports();
}  // namespace korvel
#define KORVEL_INSTALL_REPORTS() korvel::KvInstallResultReports()
#else
#define KORVEL_INSTALL_REPORTS() ((void)0)
#endif
#ifdef KORVEL_HOTSPOT_COMMANDS
namespace korvel {
// The hot-spot commands' callbacks (hotspot/commands/), installed last.
void KvInstallHotspotCommands();
}  // namespace korvel
#define KORVEL_INSTALL_HOTSPOT_COMMANDS() korvel::KvInstallHotspotCommands()
#else
#define KORVEL_INSTALL_HOTSPOT_COMMANDS() ((void)0)
#endif

#ifdef _WIN32

// The Windows entry. The handle types are opaque here; the window layer
// takes the instance handle from KvSetInstance.
struct HINSTANCE__;
extern "C" int __stdcall WinMain(HINSTANCE__* instance, HINSTANCE__* previous, char* commandLine, int) {
  korvel::platform::EnsureStandardStreams();
  korvel::platform::RawFaultsFromEnvironment();
  if (previous == nullptr) korvel::KvSetInstance(instance);
  KORVEL_INSTALL_ENGINE();
  KORVEL_INSTALL_REPORTS();
  KORVEL_INSTALL_HOTSPOT_COMMANDS();
  return korvel::KorvelMain(commandLine, previous != nullptr);
}

#else

int main(int argc, char** argv) {
  korvel::platform::EnsureStandardStreams();
  korvel::platform::RawFaultsFromEnvironment();
  const std::vector<std::string> args = korvel::ClProgramArguments(argc, argv);
  KORVEL_INSTALL_ENGINE();
  KORVEL_INSTALL_REPORTS();
  KORVEL_INSTALL_HOTSPOT_COMMANDS();
  return korvel::KorvelMain(args.size() > 1 ? args[1].c_str() : nullptr);
}

#endif
