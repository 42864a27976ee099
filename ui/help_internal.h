// State of the help display and the Help pull-down.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/help.h"

namespace korvel {

struct HelpState {
  std::optional<std::string> file;
  bool loaded = false;
  std::vector<WxHelpSection> sections;
  int filter = 2;    // 0 line mode only, 1 window mode only, 2 both
  int lineMode = 1;  // 1 line mode, 0 window mode
  bool noMore = false;
  // Help pull-down.
  WxMenuItem* menuBar = nullptr;
  bool overall = false;
  std::string programName;
  std::string statusBase = "https://www.vanto.example/status/";
  std::string manualBase = "https://www.vanto.example/manuals/";
  void (*openUrl)(const std::string& url) = nullptr;
};

HelpState& Help();

}  // namespace korvel
