// korvel_menutok OUTPUT: writes the C++ source of the built-in menu text's
// tokens (kKorvelMenuTokens and kKorvelMenuTokensSize), made by the menu
// scanner from the text the program holds, for the program to read at start
// in place of the text.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/rawfile.h"
#include "ui/menu_scan.h"

namespace korvel {
extern const char* const kKorvelMenuText[];
}  // namespace korvel

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korvel_menutok OUTPUT\n");
    return 2;
  }
  const std::vector<unsigned char> records = korvel::menu::MakeBuiltinTokens(korvel::kKorvelMenuText);
  std::string text =
      "// Made at build time from the built-in menu text by korvel_menutok; do not edit.\n"
      "#include <cstddef>\n"
      "namespace korvel {\n"
      "extern const unsigned char kKorvelMenuTokens[];\n"
      "extern const std::size_t kKorvelMenuTokensSize;\n"
      "const unsigned char kKorvelMenuTokens[] = {";
  for (std::size_t i = 0; i < records.size(); ++i) {
    text += i % 24 == 0 ? "\n    " : " ";
    text += std::to_string(records[i]) + ",";
  }
  text += "\n    0};\n";
  text += "const std::size_t kKorvelMenuTokensSize = " + std::to_string(records.size()) + ";\n";
  text += "}  // namespace korvel\n";
  namespace platform = korvel::platform;
  int err = 0;
  const int out = platform::RawOpen(argv[1], platform::kRawWrite | platform::kRawCreate | platform::kRawTruncate, err);
  const bool written =
      out != platform::kInvalidRawHandle && platform::RawWriteAt(out, text.data(), text.size(), 0, err);
  if (out == platform::kInvalidRawHandle || !platform::RawClose(out, err) || !written) {
    std::fprintf(stderr, "korvel_menutok: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
