// Set-up of the message module, issuing with severities and star prefixes,
// level suppression and the message log.
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg_state.h"
#include "foundation/utility/units.h"

namespace korvel {
namespace msg {

MessageState& State() { return ModuleState<MessageState, Lifetime::Program, ResetLayer::Foundation>::Get(); }

void ReportNoAbort(std::string_view routine, std::string_view text, int value) {
  MSGILL("NO ABORT", "", 0);
  MSGILL(routine, text, value);
}

namespace {

constexpr int kMaxSeverity = 10;

// The level counter that covers severity SEV: counters exist for 0 to 9, and
// a higher severity counts as 9.
int& LevelOf(int sev) { return State().levels[static_cast<std::size_t>(std::clamp(sev, 0, kLevelCount - 1))]; }

// The buffer line K from column 1 to its last character that is neither
// blank nor NUL, at least one character.
std::string_view LineText(int k) {
  const std::string_view v = Line(k).view();
  return v.substr(0, std::max<std::size_t>(PaddedLength(v), 1));
}

}  // namespace

// Sends the buffer's lines to the sink, the first after FIRST_PREFIX and every
// further line after NSTARS + 1 blanks, each cut or padded to 100 columns.
void SendLines(const std::string& first_prefix) {
  const MessageState& s = State();
  const std::size_t further = static_cast<std::size_t>(std::max(s.nstars + 1, 0));
  // One line's room, used for every line.
  std::string line;
  constexpr auto kWidth = static_cast<std::size_t>(kChannelWidth);
  line.reserve(std::max(kWidth, first_prefix.size() + static_cast<std::size_t>(kLineLength)));
  for (int k = 1; k <= s.lineCount; ++k) {
    if (k == 1) {
      line.assign(first_prefix);
    } else {
      line.assign(further, ' ');
    }
    line += LineText(k);
    line.resize(kWidth, ' ');
    AIMSGL(-1, -1, line);
  }
}

}  // namespace msg

using namespace msg;

void TIDMEL(int LUN, int& NSTARS, int& MSTARU) {
  if (MSTARU > kMaxSeverity) {
    ReportNoAbort("TIDMEL", "MSTARU TOO LARGE. MAX VALUE USED:", kMaxSeverity);
    MSTARU = kMaxSeverity;
  }
  // A negative highest severity would leave no severity to issue with.
  MSTARU = std::max(MSTARU, 0);
  if (NSTARS < MSTARU) {
    ReportNoAbort("TIDMEL", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:", MSTARU);
    NSTARS = MSTARU;
  }
  MessageState& s = State();
  s.logUnit = LUN;
  s.nstars = NSTARS;
  s.mstaru = MSTARU;
  s.lstaru = 0;
  EmptyBuffer();
  MSGLVL("RESET", 0);
  MSGSEV(4, 2);
  MSGICK(0);
}

void MSGDSU(int LSTARU) {
  MessageState& s = State();
  const int value = std::clamp(LSTARU, 0, s.mstaru);
  s.lstaru = value;
  if (value != LSTARU) ReportNoAbort("MSGDSU", "ILLEGAL VALUE OF LSTARU. USING:", value);
}

void MSGSEV(int IERR, int IWAR) {
  if (IWAR >= IERR) {
    ReportNoAbort("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:", IERR);
    return;
  }
  State().ierr = IERR;
  State().iwar = IWAR;
}

void MSGUSE(int ISEV) {
  MessageState& s = State();
  bool question = false;
  int sev = ISEV;
  if (ISEV == -100) {
    sev = 0;
    question = true;
  } else if (ISEV < -1) {
    ReportNoAbort("MSGUSE", "ILLEGAL VALUE OF ISEV=", ISEV);
    sev = s.lstaru;
  } else if (ISEV == -1 || ISEV == 99) {
    sev = s.lstaru;
  } else if (ISEV >= 100) {
    sev = ISEV - 100;
  }
  sev = std::clamp(sev, 0, s.mstaru);

  if (LevelOf(sev) > 0 || s.lineCount == 0) {
    EmptyBuffer();
    return;
  }

  std::string prefix(static_cast<std::size_t>(std::max(s.nstars - sev, 0)), ' ');
  prefix.append(static_cast<std::size_t>(sev), '*');
  prefix += ' ';
  SendLines(prefix);

  int kind = 110;
  if (!question) {
    kind = sev < s.iwar ? 0 : (sev < s.ierr ? 1 : 2);
    if (ISEV >= 99) kind += 100;
  }
  AIMSGL(kind, -1, " ");
  EmptyBuffer();
}

void MSGLVL(std::string_view OPTION, int LEVEL) {
  std::string option(PaddedTrim(OPTION));
  for (char& c : option) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  MessageState& s = State();
  // Levels beyond the counters cover all of them.
  const int top = std::min(LEVEL, kLevelCount - 1);
  if (option == "OFF") {
    for (int k = 0; k <= top; ++k) ++s.levels[static_cast<std::size_t>(k)];
  } else if (option == "ON") {
    for (int k = 0; k <= top; ++k) {
      int& counter = s.levels[static_cast<std::size_t>(k)];
      if (counter == 0) {
        ReportNoAbort("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=", LEVEL);
        return;
      }
      --counter;
    }
  } else if (option == "RESET") {
    s.levels.fill(0);
  } else {
    std::string text = "ILLEGAL VALUE OF OPTION = " + std::string(OPTION);
    MSGILL("MSGLVL", std::string_view(text).substr(0, 79), 0);
  }
}

void MSGLOG(std::string_view TEXT) {
  MessageState& s = State();
  if (s.logUnit <= 0) return;
  if (!s.logChecked) {
    s.logChecked = true;
    s.logOpen = UnitIsOpen(s.logUnit);
  }
  if (!s.logOpen) return;
  std::string_view text = PaddedTrim(TEXT);
  // The lines' rooms are those of the message before: a message takes no
  // allocation once the log has seen one as long.
  std::vector<std::string>& lines = s.logLines;
  std::size_t count = 0;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    const std::string_view piece = text.substr(0, lf);
    if (count == lines.size()) lines.emplace_back();
    std::string& line = lines[count++];
    line.assign(1, ' ');
    line.append(piece);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
  // The message is whole before it is written, so its lines go in one write:
  // a crash after it finds all of them in the log, as after a write a line.
  UnitWriteLines(s.logUnit, std::span<const std::string>(lines.data(), count));
}

void VERSION_9(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> update,
               std::span<char> notes, std::span<char> date) {
  PadInto(name, "TIDMEL");
  PadInto(description, "Message and simple error handling");
  PadInto(version, "6.1-07");
  PadInto(update, " ");
  PadInto(notes, " ");
  PadInto(date, "13-APR-2011");
}

void ResetMessagesState() { ModuleState<MessageState, Lifetime::Program, ResetLayer::Foundation>::Reset(); }

}  // namespace korvel
