// Profile-string lookup for POSIX: finds the ini file along the search order
// of profile.h and reads it line by line. The file is read on every lookup,
// as the lookups are few (installation paths, the chosen printer) and the
// file may be edited while the program runs.
#include "platform/profile.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/files.h"

namespace korvel::platform {

namespace {

// Carriage return counts as a blank, so files with Windows line ends read the same; text of blanks
// alone gives an empty string.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n\v\f");
  return text.substr(first, last - first + 1);
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters alone, whatever the locale: 'a' (97) becomes 'A' (65), and bytes outside
    // a to z must match exactly.
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

// The order of the list is the order of precedence. HOME is consulted just when XDG_CONFIG_HOME is
// unset or empty, and /etc always closes the list.
std::vector<std::string> SearchDirectories() {
  std::vector<std::string> dirs;
  if (auto list = GetEnvironment("VANTO_INI_PATH")) {
    std::stringstream in(*list);
    std::string dir;
    while (std::getline(in, dir, ':')) {
      if (!dir.empty()) dirs.push_back(dir);
    }
  }
  if (auto config = GetEnvironment("XDG_CONFIG_HOME"); config && !config->empty()) {
    dirs.push_back(*config);
  } else if (auto home = GetEnvironment("HOME"); home && !home->empty()) {
    dirs.push_back(*home + "/.config");
  }
  dirs.push_back("/etc");
  return dirs;
}

// Looks the key up in the file; false when the file, section or key is missing.
bool ReadValue(const std::string& path, const std::string& section, const std::string& key, std::string& value) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    const std::string text = Trim(line);
    if (text.empty() || text[0] == ';' || text[0] == '#') continue;
    if (text[0] == '[') {
      const auto close = text.find(']');
      // A header without its closing bracket takes the rest of the line as the section's name.
      inSection =
          EqualIgnoringCase(Trim(text.substr(1, close == std::string::npos ? std::string::npos : close - 1)), section);
      continue;
    }
    if (!inSection) continue;
    // The first equals sign splits the line, so later ones belong to the value: Opt = "a=b " gives
    // key Opt and value "a=b ".
    const auto eq = text.find('=');
    if (eq == std::string::npos || !EqualIgnoringCase(Trim(text.substr(0, eq)), key)) continue;
    value = Trim(text.substr(eq + 1));
    // The size test keeps a lone quote from counting as both ends of a pair. Blanks inside the
    // quotes survive, because trimming came before.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return true;
  }
  return false;
}

std::string Lookup(const std::string& section, const std::string& key, const std::string& defaultValue,
                   const std::string& file, std::size_t maxLength) {
  std::string value;
  const std::string path = ProfileFileLocation(file);
  // An empty value that was found stays empty; the default stands in just for a missing file,
  // section or key, and is cut to maxLength as well.
  if (path.empty() || !ReadValue(path, section, key, value)) value = defaultValue;
  if (value.size() > maxLength) value.resize(maxLength);
  return value;
}

}  // namespace

std::string ProfileFileLocation(const std::string& file) {
  if (file.empty()) return {};
  // A name with a separator of either kind skips the search and is taken as it stands, relative to
  // the working directory if not absolute.
  if (file.find('/') != std::string::npos || file.find('\\') != std::string::npos) {
    return PathExists(file) ? file : std::string();
  }
  for (const std::string& dir : SearchDirectories()) {
    const std::string path = dir + "/" + file;
    // A directory that bears the ini file's name is passed over, so the search goes on to the next
    // folder.
    if (PathExists(path) && !IsDirectory(path)) return path;
  }
  return {};
}

std::string PrivateProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                 const std::string& file, std::size_t maxLength) {
  return Lookup(section, key, defaultValue, file, maxLength);
}

std::string ProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          std::size_t maxLength) {
  return Lookup(section, key, defaultValue, "win.ini", maxLength);
}

}  // namespace korvel::platform
