// Message boxes and the beep.
//
// Windows: a modal MessageBox without owner window, one OK button.
// POSIX: the title and text are written to standard error; a beep is the
// terminal bell on standard error when it is a terminal.
#pragma once

#include <string>

namespace korvel::platform {

enum class BoxIcon { kInformation, kWarning, kError, kQuestion };

// Shows the box and returns when the user has closed it.
void ShowBox(const std::string& title, const std::string& text, BoxIcon icon);

// A tone of the given frequency (Hz) and duration (ms), where the system can.
void Beep(int frequencyHz, int durationMs);

}  // namespace korvel::platform
