/*
 * Screens the command line in two ways: the raw text is searched for a request for help, and the
 * names the parser has already stored are looked up in the option table. The parse must therefore
 * have run before KvCheckCommandLine is called. Usage text and suggestions are both built from
 * that same table, so an option added there shows up in both. The result tells the caller whether
 * to go on (-1) or to end with the returned exit code (0 after help, 2 after a refusal).
 */
#include "session/command_line.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "foundation/utility/options.h"
#include "foundation/utility/options_table.h"

namespace korvel {

namespace {

std::string Upper(std::string_view text) {
  std::string s(text);
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 can have.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Levenshtein distance with adjacent transpositions counted as one edit.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i characters of a and the first j of b; row and
  // column 0 stand for deleting or inserting everything.
  const std::size_t n = a.size(), m = b.size();
  std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // For NMAE against NAME, at i = j = 3 the swapped pair gives d[1][1] + 1 = 1, where
      // substitutions alone would give 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[n][m];
}

// "/NAME=<file>", "/STATUS=OLD|NEW|UNKNOWN", "/FORCED-EXIT".
std::string OptionForm(const OptionDef& o) {
  std::string form = "/" + std::string(o.name);
  switch (o.kind) {
    case kOptionSwitch: break;
    case kOptionKeyword: {
      form += "=";
      for (std::size_t i = 0; i < o.keywords.size(); ++i) form += (i ? "|" : "") + std::string(o.keywords[i]);
      break;
    }
    case kOptionFile: form += o.name == "PREFIX" ? "=<folder>" : o.name == "NAME" ? "=<model>" : "=<file>"; break;
    case kOptionInteger: form += "=<whole number>"; break;
    case kOptionReal: form += "=<number>"; break;
    default: form += "=<text>"; break;
  }
  return form;
}

bool IsProgramOption(const OptionDef& o) { return o.name != "EXECUTABLE"; }

// ARG1, ARG2, ...: where the parser keeps words that are not options.
bool IsPositional(const std::string& name) {
  // The length test keeps a bare "ARG" out, since all_of is true for an empty range; "ARG12"
  // passes, "ARGX" does not.
  return name.size() > 3 && name.rfind("ARG", 0) == 0 &&
         std::all_of(name.begin() + 3, name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The words of the text, split at white space.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // White space at the end of the text leaves an empty last word, which is dropped here. Quotes
    // have no special meaning, so quoted text with blanks is split too.
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

std::string KvUsageText(std::string_view program) {
  const std::string p(program);
  // The second line is indented by the width of "Usage: " (7), the program name and one blank: 14
  // for "korvel", which puts its options under the first one.
  std::string text = "Usage: " + p + " /INTERFACE=LINE /NAME=<model> /STATUS=NEW|OLD [/PREFIX=<folder>]\n" +
                     std::string(p.size() + 8, ' ') + "[/COMMAND-FILE=<file> [/FORCED-EXIT]] [other options]\n" +
                     "       " + p + " /HELP    (this text)\n" +
                     "An option name may be shortened while it stays unique; /NO<name> turns a switch off.\n"
                     "Questions follow for what is not given. Options:\n";
  for (const OptionDef& o : OptionTable()) {
    if (IsProgramOption(o)) text += "  " + OptionForm(o) + "\n";
  }
  return text;
}

bool KvAsksForHelp(std::string_view commandLine) {
  for (const std::string& w : Words(commandLine)) {
    // The whole word must match: a shortened /HEL or a /HELP with a value is not taken as a
    // request for help here.
    const std::string u = Upper(w);
    if (u == "/HELP" || u == "--HELP" || u == "-HELP" || u == "-H" || u == "/?" || u == "-?") return true;
  }
  return false;
}

std::vector<std::string> KvNearestOptions(std::string_view typed) {
  const std::string u = Upper(typed);
  std::vector<std::string> names;
  std::vector<std::size_t> distance;
  for (const OptionDef& o : OptionTable()) {
    if (!IsProgramOption(o)) continue;
    names.emplace_back(o.name);
    distance.push_back(EditDistance(u, o.name));
  }
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), 0);
  // Indices are sorted rather than names, so that names and distance stay paired; the stable sort
  // is what keeps ties in table order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return distance[a] < distance[b]; });
  std::vector<std::string> sorted;
  for (std::size_t i : order) sorted.push_back(names[i]);
  return sorted;
}

int KvCheckCommandLine(std::string_view commandLine, std::FILE* out, std::FILE* err) {
  // Help comes first, so a line that also holds an unknown option still gets the usage and 0.
  if (KvAsksForHelp(commandLine)) {
    std::fputs(KvUsageText("korvel").c_str(), out);
    return 0;
  }
  // Positional words (kept as ARG1, ARG2, ...) are the parser's own and are
  // left alone: a Windows shell may hand a whole quoted option, as
  // "/PREFIX= ", over as one.
  int refused = 0;
  for (const std::string& name : ClStoredNames()) {
    if (OptionIndex(name) >= 0 || IsPositional(name)) continue;
    const std::vector<std::string> nearest = KvNearestOptions(name);
    std::string list;
    for (std::size_t i = 0; i < nearest.size(); ++i) list += (i ? ", /" : "/") + nearest[i];
    std::fprintf(err, "Unknown option /%s. Did you mean /%s? The options are: %s.\n", name.c_str(),
                 nearest.front().c_str(), list.c_str());
    // The loop goes on after a refusal, so every unknown option is reported in one run.
    ++refused;
  }
  if (refused == 0) return -1;
  std::fputs("Nothing was started. Type korvel /HELP for the usage.\n", err);
  return 2;
}

}  // namespace korvel
