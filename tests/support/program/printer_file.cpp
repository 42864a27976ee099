// The printer of the window test program, read from the environment: linked
// only into korvel_wintest, the copy of the program that the window-mode
// tests run; the shipped korvel has no such reader and ignores the variable.
//
// When KORVEL_WINTEST_PRINTER names a file, the printer driver's documents
// go to files beside it (NAME-1.EXT, NAME-2.EXT, ...) in what the default
// printer's driver makes of them (PostScript for a PostScript printer), in
// place of the printer's queue, so that a test can look at what a PLOT to
// the Windows printer printed. It is set when the program starts, before
// its entry runs.
#include <optional>
#include <string>

#include "graphics/drivers/gw.h"
#include "platform/files.h"

namespace korvel::testing {
namespace {

[[maybe_unused]] const bool kPrinterFileRead = [] {
  const std::optional<std::string> file = platform::GetEnvironment("KORVEL_WINTEST_PRINTER");
  if (file && !file->empty()) GwPrnSetOutput(*file);
  return true;
}();

}  // namespace
}  // namespace korvel::testing
