// Help file: search, loading, rendering of sections, and the layout helpers.
#include "ui/help.h"
#include "foundation/state/module_state.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/utility/units.h"
#include "platform/textfile.h"
#include "ui/channel.h"
#include "ui/help_internal.h"

namespace korvel {

HelpState& Help() { return ModuleState<HelpState, Lifetime::Program, ResetLayer::Interface>::Get(); }

namespace {

bool StartsNoCase(const std::string& text, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string Strip(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return text.substr(b, e - b);
}

bool Exists(const std::string& path) {
  int err = 0;
  return platform::TextFile().Open(NativePath(path), platform::TextFile::Mode::kRead, err);
}

void DropLineBreak(std::string& text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
}

constexpr std::size_t kPiece = 199;

}  // namespace

int WxHelpFileSet(const std::string& name) {
  HelpState& h = Help();
  if (h.file) return 2;
  if (name.empty()) return 0;
  for (const std::string& candidate : {name, "/vanto/etc/" + name, "/usr/users/vanto/etc/" + name}) {
    if (Exists(candidate)) {
      h.file = candidate;
      return 1;
    }
  }
  return 0;
}

int WxHelpFileStartup(const std::optional<std::string>& option, const std::string& programPath) {
  if (option && WxHelpFileSet(*option) == 1) return 1;
  // The program's path names the help file beside it; ".exe" is cut only
  // from a path of at least 8 characters, a shorter one keeps it.
  std::string path = programPath;
  if (path.size() >= 8) {
    for (std::size_t i = 0; i + 4 <= path.size(); ++i) {
      if (StartsNoCase(path.substr(i), ".exe")) {
        path.erase(i);
        break;
      }
    }
  }
  if (!path.empty() && WxHelpFileSet(path + ".hlp") == 1) return 1;
  return Help().file ? 2 : 0;
}

std::optional<std::string> WxHelpFileName() { return Help().file; }

int WxHelpLoad() {
  HelpState& h = Help();
  if (h.loaded) return 0;
  if (!h.file) return 1;
  platform::TextFile in;
  int err = 0;
  if (!in.Open(NativePath(*h.file), platform::TextFile::Mode::kRead, err)) return 1;
  try {
    WxHelpSection* current = nullptr;
    while (std::optional<std::string> read = in.ReadLine()) {
      std::string line = std::move(*read);
      const bool ended = line.back() == '\n';
      if (ended) line.pop_back();
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // A long line is read as several pieces; each piece but the last
      // has no line break.
      std::vector<std::string> pieces;
      for (std::size_t at = 0; at < line.size() || pieces.empty(); at += kPiece)
        pieces.push_back(line.substr(at, kPiece));
      if (ended) pieces.back() += '\n';
      for (const std::string& piece : pieces) {
        if (StartsNoCase(piece, "..KEY..")) {
          h.sections.push_back(WxHelpSection{Strip(piece.substr(7)), {}});
          current = &h.sections.back();
          current->lines.push_back(piece);
          continue;
        }
        if (current == nullptr || piece.front() == '%') continue;
        current->lines.push_back(piece);
      }
    }
  } catch (const std::bad_alloc&) {
    return 2;
  }
  h.loaded = true;
  return 0;
}

bool WxHelpShown() {
  const HelpState& h = Help();
  return h.filter == 2 || (h.filter == 0 && h.lineMode == 1) || (h.filter == 1 && h.lineMode == 0);
}

int WxHelpRenderLine(const std::optional<std::string>& line) {
  HelpState& h = Help();
  if (!line || line->empty() || line->front() == '%') return 0;
  std::string text = *line;
  if (StartsNoCase(text, "..")) {
    if (StartsNoCase(text, "..ONLYLINE..")) {
      h.filter = 0;
    } else if (StartsNoCase(text, "..ONLYGRAPHICS..")) {
      h.filter = 1;
    } else if (StartsNoCase(text, "..ONLYOFF..")) {
      h.filter = 2;
    } else if (StartsNoCase(text, "..NO MORE..")) {
      h.noMore = true;
    } else if (StartsNoCase(text, "..HEADER..")) {
      if (!WxHelpShown()) return 0;
      DropLineBreak(text);
      if (text.size() == 10) {
        WxHelpHeader(std::nullopt);
      } else {
        WxHelpHeader(text.substr(10));
      }
      return 2;
    } else if (StartsNoCase(text, "..SUBHEADER..")) {
      if (!WxHelpShown()) return 0;
      DropLineBreak(text);
      WxHelpSubHeader(text.substr(13));
      return 3;
    }
    return 0;
  }
  if (!WxHelpShown()) return 0;
  DropLineBreak(text);
  WxHelpLine(text);
  return 1;
}

int WxHelpShow(int lineMode, const StrList& keys) {
  if (WxHelpLoad() != 0) return 1;
  HelpState& h = Help();
  h.filter = 2;
  h.lineMode = lineMode;
  h.noMore = false;
  bool matched = false;
  for (const WxHelpSection& section : h.sections) {
    bool wanted = false;
    for (const std::string& key : keys) wanted = wanted || SameNoCase(Strip(key), section.key);
    if (!wanted) continue;
    matched = true;
    int sum = 0;
    for (const std::string& line : section.lines) sum += WxHelpRenderLine(line);
    if (sum > 0) {
      WxMsgShow(kWxMsgInfo, WxMsgParent());
    } else {
      WxMsgClear();
    }
  }
  if (!matched) return 1;
  return h.noMore ? -1 : 0;
}

void WxHelpLine(const std::string& text) { WxMsgAdd("     " + text + "\n"); }

void WxHelpHeader(const std::optional<std::string>& title) {
  if (!title) {
    WxMsgAdd("\n     " + std::string(70, '-') + "\n");
    return;
  }
  // A title too long for the line stands alone.
  const int n = static_cast<int>(title->size());
  const int left = (68 - n) / 2 > 0 ? (68 - n) / 2 : 0;
  std::string line = std::string(left, '-') + " " + *title + " ";
  if (line.size() < 70) line += std::string(70 - line.size(), '-');
  WxMsgAdd("     " + line + "\n\n");
}

void WxHelpSubHeader(const std::string& text) { WxMsgAdd("\n     ----  " + text + "\n\n"); }

void WxHelpSelection(bool wildcards) {
  WxHelpHeader("Line mode selection");
  if (wildcards) {
    WxHelpLine("Wildcards may be used to select one or more values from a list.");
    WxHelpLine("Abbreviation selects a single value, and cannot be mixed with");
    WxHelpLine("wildcards. Alternatives are compared case-independently.");
    WxHelpSubHeader("Wildcards:");
    WxHelpLine("*     matches any number of characters");
    WxHelpLine("&     matches any one character");
    WxHelpLine("Example: x*y&&1");
    WxHelpLine("Where one value is asked for, a wildcard must match exactly one");
    WxHelpLine("alternative; one that matches several lists them.");
  }
  WxHelpSubHeader("Abbreviation:");
  WxHelpLine("Alternatives can be abbreviated up to each hyphen, for example");
  WxHelpLine("COMMAND-INPUT-FILE as C-I-F, COM or C-IN.");
  WxHelpLine("An abbreviation must be unique. An exact match is always preferred.");
  WxHelpSubHeader("Help:");
  WxHelpLine("text?   lists all alternatives matching the text");
  WxHelpLine("text??  may give specific information on them");
  WxMsgAdd(std::string(70, '-') + "\n");
  WxMsgShow(kWxMsgInfo, WxMsgParent());
}

void ResetHelpState() { ModuleState<HelpState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

}  // namespace korvel
