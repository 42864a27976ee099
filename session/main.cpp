// Program entry of KORVEL. Until the session starts the interface, the entry
// parses the command line and the argument file and shows what it understood.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/utility/options.h"
#include "session/modeldemo.h"

namespace {

// The module name under which the argument file's sections are read.
constexpr const char* kProgramName = "KORVEL";

}  // namespace

int main(int argc, char** argv) {
  // A model file round trip in a given folder, until the session takes the
  // model files over.
  if (argc == 3 && std::string(argv[1]) == "--model-demo") return korvel::RunModelDemo(argv[2]);
  std::printf("KORVEL\n");
  const std::vector<std::string> args = korvel::ClProgramArguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& a : args) pointers.push_back(a.c_str());
  int errors = korvel::ClParse(nullptr, static_cast<int>(pointers.size()), pointers.data());
  if (errors >= 0) {
    const int fromFile = korvel::ClReadArgFile(kProgramName);
    if (fromFile > 0) errors += fromFile;
  }
  std::printf("Command line:%s\n", korvel::ClGetLine().c_str());
  int status = 0;
  const auto interface = korvel::ClGetStr("INTERFACE", status);
  std::printf("Interface: %s\n", interface ? interface->c_str() : "(Not specified)");
  std::printf("%d error(s) in the command line and argument file.\n", errors < 0 ? 0 : errors);
  // Bad options never stop the program: they are reported and counted.
  return 0;
}
