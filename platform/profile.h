// Profile strings: values of keys in sections of ini files.
//
// Windows: the system's GetPrivateProfileString and GetProfileString.
// POSIX: a small reader of the same file format. A file name without a
// directory part is looked for in this order:
//   1. each directory of the environment variable VANTO_INI_PATH
//      (separated by ':'),
//   2. the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config),
//   3. /etc.
// The first file found is used. Sections and keys are matched ignoring
// letter case; blanks around keys and values are dropped, one pair of
// enclosing quotes is removed, lines starting with ';' or '#' are comments.
// The user profile of GetProfileString is the file "win.ini", looked up the
// same way.
#pragma once

#include <cstddef>
#include <string>

namespace korvel::platform {

// The value of key in section of the ini file, or defaultValue when the file,
// the section or the key is missing. The value is cut at maxLength characters.
std::string PrivateProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                 const std::string& file, std::size_t maxLength);

// The same lookup in the user profile.
std::string ProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          std::size_t maxLength);

// POSIX: the full path of the ini file that a lookup of this name would read,
// or an empty text when none is found. Windows: the name as given.
std::string ProfileFileLocation(const std::string& file);

}  // namespace korvel::platform
