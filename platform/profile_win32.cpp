/*
 * Hands profile lookups to the system's own ini calls, which find the file, match the names and
 * supply the default.
 */
#include "platform/profile.h"

#include <windows.h>

#include <vector>

namespace korvel::platform {

std::string PrivateProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                                 const std::string& file, std::size_t maxLength) {
  // The extra character holds the terminating null. With maxLength 3 the buffer has 4, and a value
  // "hello" comes back as "hel" with a count of 3.
  std::vector<char> buffer(maxLength + 1, '\0');
  const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(),
                                           static_cast<DWORD>(buffer.size()), file.c_str());
  return std::string(buffer.data(), n);
}

std::string ProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          std::size_t maxLength) {
  std::vector<char> buffer(maxLength + 1, '\0');
  const DWORD n = GetProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(),
                                    static_cast<DWORD>(buffer.size()));
  return std::string(buffer.data(), n);
}

// No search is made here, so the result does not show that the file exists.
std::string ProfileFileLocation(const std::string& file) { return file; }

}  // namespace korvel::platform
