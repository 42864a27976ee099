// The program's own check of its command line: a help request prints the
// usage, and an option or word it does not know is refused before anything
// starts, naming what was typed and the options it takes (the nearest first).
#include <filesystem>
#include <string>

#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

struct OptionCase {
  const char* extra;  // what follows the usual options
  int code;
  const char* stream;  // "out" or "err": where the texts stand
  std::initializer_list<std::string> texts;
  bool modelMade;
};

TEST_F(KorvelRun, UnknownOptionsAreRefusedAndHelpShowsTheUsage) {
  const OptionCase cases[] = {
      {"/FORCED-EXIT=ON", 0, "out", {}, true},
      {"/FORC", 0, "out", {}, true},  // an abbreviation of a known option
      {"/BOGUS=1",
       2,
       "err",
       {"Unknown option /BOGUS.", "The options are: /", "Type korvel /HELP for the usage."},
       false},
      {"/COMAND-FILE=ok.jnl /FORCED-EXIT=ON",
       2,
       "err",
       {"Unknown option /COMAND-FILE. Did you mean /COMMAND-FILE? The options are: /COMMAND-FILE, "},
       false},
      {"stray", 0, "out", {}, true},  // a word without a slash is the parser's own
      {"/HELP",
       0,
       "out",
       {"Usage: korvel /INTERFACE=LINE /NAME=<model> /STATUS=NEW|OLD", "/COMMAND-FILE=<file>",
        "/STATUS=OLD|NEW|UNKNOWN", "/FORCED-EXIT\n"},
       false},
      {"--help", 0, "out", {"Usage: korvel "}, false},
      {"-h", 0, "out", {"Usage: korvel "}, false},
  };
  int n = 0;
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.extra);
    const std::string folder = Folder("case" + std::to_string(n++));
    const KorvelResult r = Run(folder, "T1", "NEW", "FILE EXIT\n", c.extra);
    EXPECT_EQ(r.code, c.code) << r.out << r.err;
    EXPECT_TRUE(InOrder(std::string(c.stream) == "out" ? r.out : r.err, c.texts)) << r.out;
    EXPECT_EQ(std::filesystem::exists(In(folder, "T1.MOD")), c.modelMade) << r.out << r.err;
  }
}

}  // namespace
}  // namespace korvel::sessiontest
