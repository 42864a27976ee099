// The storage-engine test environment with the message module set up and its
// lines captured, and the record layer's utilities back at a fresh run.
#pragma once

#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "resfile/records/timing.h"
#include "resfile/records/toolkit.h"
#include "tests/resfile/storage/storage_fixture.h"

namespace korvel::records2test {

inline std::vector<std::string>& CapturedMessages() {
  static std::vector<std::string> lines;
  return lines;
}

inline void CaptureMessage(int kind, int /*code*/, std::string_view text) {
  if (kind == -1) CapturedMessages().emplace_back(text);
}

class Records2Test : public storagetest::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    CapturedMessages().clear();
    ResetMessagesState();
    Hooks().messageSink = &CaptureMessage;
    int nstars = 5;
    int mstaru = 2;
    TIDMEL(0, nstars, mstaru);
    ResetToolkitState();
    ResetTimingState();
  }
  void TearDown() override {
    ResetToolkitState();
    ResetTimingState();
    ResetHooksState();
    ResetMessagesState();
    StorageTest::TearDown();
  }
  // True when an issued message line contains `part`.
  static bool Said(const std::string& part) {
    for (const std::string& l : CapturedMessages()) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace korvel::records2test
