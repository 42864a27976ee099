/*
 * Shows message boxes and sounds tones through the Windows API; both calls hold up the caller
 * until the box is closed or the tone ends.
 */
#include "platform/dialog.h"

#include <windows.h>

namespace korvel::platform {

namespace {

UINT IconFlag(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::kInformation: return MB_ICONINFORMATION;
    case BoxIcon::kWarning: return MB_ICONWARNING;
    case BoxIcon::kError: return MB_ICONERROR;
    case BoxIcon::kQuestion: return MB_ICONQUESTION;
  }
  return MB_ICONERROR;
}

}  // namespace

void ShowBox(const std::string& title, const std::string& text, BoxIcon icon) {
  MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK | IconFlag(icon) | MB_TASKMODAL);
}

// Without the leading :: the name would find this function and recurse.
void Beep(int frequencyHz, int durationMs) { ::Beep(static_cast<DWORD>(frequencyHz), static_cast<DWORD>(durationMs)); }

}  // namespace korvel::platform
