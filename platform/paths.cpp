// Path questions answered alike on every system, through the standard
// library's file-system calls.
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace korvel::platform {

std::string AbsoluteNormalPath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) p = path;
  return p.lexically_normal().string();
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace korvel::platform
