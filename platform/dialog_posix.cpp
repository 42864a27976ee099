#include "platform/dialog.h"

#include <cstdio>
#include <unistd.h>

namespace korvel::platform {

void ShowBox(const std::string& title, const std::string& text, BoxIcon icon) {
  // No window system is assumed: the box becomes a block on standard error,
  // the title on its own line when there is one.
  if (!title.empty()) std::fprintf(stderr, "%s\n", title.c_str());
  std::string body = text;
  if (body.size() >= 2 && body.compare(body.size() - 2, 2, "\r\n") == 0) body.erase(body.size() - 2);
  std::fprintf(stderr, "%s\n", body.c_str());
  std::fflush(stderr);
}

void Beep(int frequencyHz, int durationMs) {
  if (isatty(STDERR_FILENO)) {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
}

}  // namespace korvel::platform
