// A window layer for tests of window mode: it shows every message (so
// nothing reaches the standard streams) and records what the interface
// asked of the windows.
#pragma once

#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/winiface.h"

namespace korvel::testing {

struct LayerRecord {
  struct Box {
    int kind;
    intptr_t parent;
    std::string text;
  };
  std::vector<Box> boxes;
  std::vector<std::string> titles;
  std::vector<void*> dialogs;
  std::vector<std::string> submitted;
  // The first argument of each start of the main window, and what the
  // start answers.
  std::vector<std::string> started;
  int startResult = 1;
  int arrows = 0;
  int waits = 0;

  // The texts of the boxes of one kind, joined.
  std::string Texts(int kind) const {
    std::string all;
    for (const Box& b : boxes) {
      if (b.kind == kind) all += b.text;
    }
    return all;
  }
};

inline LayerRecord& Recorded() {
  static LayerRecord record;
  return record;
}

inline WxWindowLayer RecordingLayer() {
  WxWindowLayer layer = WxHeadlessLayer();
  layer.messageBox = [](int kind, intptr_t parent, const std::string& text) {
    Recorded().boxes.push_back({kind, parent, text});
    return 1;
  };
  layer.setTitle = [](const std::string& title) { Recorded().titles.push_back(title); };
  layer.openDialog = [](void* dialog) { Recorded().dialogs.push_back(dialog); };
  layer.submitCommandLine = [](int, const std::string& line) { Recorded().submitted.push_back(line); };
  layer.arrowCursor = [] { ++Recorded().arrows; };
  layer.waitCursor = [] { ++Recorded().waits; };
  layer.startMainWindow = [](int argc, char** argv) {
    Recorded().started.push_back(argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "");
    return Recorded().startResult;
  };
  return layer;
}

// Window mode with the recording layer; messages of the message module go
// through the interface's channel as in the program.
inline void BeginRecordedWindowMode() {
  Recorded() = LayerRecord{};
  WxSetWindowLayer(RecordingLayer());
  WxSetWindowMode(true);
  WxMsgInstallSinks();
}

inline void EndRecordedWindowMode() {
  WxSetWindowMode(false);
  WxSetWindowLayer(WxHeadlessLayer());
  ResetHooksState();
  Recorded() = LayerRecord{};
}

}  // namespace korvel::testing
