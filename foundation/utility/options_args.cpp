// The raw command line handed to the option parser at program start.
#include "foundation/utility/options.h"

#include "platform/files.h"

namespace korvel {

namespace {

bool NeedsQuotes(std::string_view text) { return text.find_first_of(" \t/\"'") != std::string_view::npos; }

std::string Quoted(std::string_view text) {
  const char q = text.find('"') == std::string_view::npos ? '"' : '\'';
  return q + std::string(text) + q;
}

// One argument as the parser must see it: an option's value, or a whole
// positional argument, quoted when it holds blanks, slashes or quotes.
std::string ArgumentText(std::string_view arg) {
  if (arg.empty()) return "\"\"";
  if (arg[0] != '/') return NeedsQuotes(arg) ? Quoted(arg) : std::string(arg);
  const std::size_t eq = arg.find('=');
  if (eq == std::string_view::npos) return std::string(arg);
  // "/PREFIX=" as an argument of its own gives the option an empty value;
  // written bare, the parser would take the next argument's blank as a
  // missing value and stop there.
  if (eq + 1 == arg.size()) return std::string(arg) + "\"\"";
  const std::string_view value = arg.substr(eq + 1);
  if (!NeedsQuotes(value)) return std::string(arg);
  return std::string(arg.substr(0, eq + 1)) + Quoted(value);
}

}  // namespace

std::string ClJoinArguments(int argc, const char* const* argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    if (!line.empty()) line += ' ';
    line += ArgumentText(argv[i]);
  }
  return line;
}

std::vector<std::string> ClProgramArguments(int argc, const char* const* argv) {
  std::vector<std::string> args;
  args.emplace_back(argc > 0 && argv[0] != nullptr ? argv[0] : "");
  std::optional<std::string> raw = platform::RawArguments();
  if (!raw) raw = ClJoinArguments(argc > 1 ? argc - 1 : 0, argc > 1 ? argv + 1 : nullptr);
  if (!raw->empty()) args.push_back(*raw);
  return args;
}

}  // namespace korvel
