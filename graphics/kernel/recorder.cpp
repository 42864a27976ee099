// The recording driver of the tests.
#include "graphics/kernel/recorder.h"

#include <map>

#include "foundation/state/module_state.h"
#include "graphics/kernel/kernel.h"

namespace korvel {
namespace {

// One installed recorder: what it answers and what it has heard so far. RecorderClear empties only
// the calls, while a new RecorderInstall replaces both.
struct Recording {
  RecorderAnswers answers;
  std::vector<RecordedCall> calls;
};

// The recordings by device slot.
struct RecorderState {
  std::map<int32_t, Recording> recordings;
};
std::map<int32_t, Recording>& Recordings() {
  return ModuleState<RecorderState, Lifetime::Program, ResetLayer::Interface, ResetGraphicsRecorderState>::Get()
      .recordings;
}

void Answer(Recording& r) {
  KernelState& k = Kernel();
  const RecorderAnswers& a = r.answers;
  switch (k.inquiry % 256) {
    case 65:
      // Index 0 is left as it is, so answer 0 lands in word 1. The copy stops at the shorter of
      // the two arrays.
      for (std::size_t i = 0; i < a.ints.size() && i + 1 < k.words.size(); ++i) k.words[i + 1] = a.ints[i];
      for (std::size_t i = 0; i < a.reals.size() && i + 1 < k.reals.size(); ++i) k.reals[i + 1] = a.reals[i];
      break;
    case 67:
      k.params[1] = a.status;
      k.params[4] = a.storageType;
      k.params[5] = a.features;
      k.params[6] = a.capability;
      break;
    case 69: k.params[1] = a.usedLength; break;
    default: break;
  }
}

void RecordingDriver(int32_t& code) {
  KernelState& k = Kernel();
  // A slot without an entry gets an empty one with default answers.
  Recording& r = Recordings()[k.currentSlot];
  RecordedCall call;
  call.code = code;
  if (code == kDriverExecute) {
    // A negative word count is taken as 0, which gives an empty copy.
    call.words.assign(k.words.begin(), k.words.begin() + std::max(k.wordCount, int32_t{0}));
    // The availability probe finds the driver there; a run gets the status.
    if (!(k.words[0] == 0 && k.wordCount <= 1)) k.executeStatus = r.answers.executeStatus;
  }
  if (code == kDriverInquiry) {
    call.inquiry = k.inquiry;
    // Copied before Answer overwrites the same words, so the record shows what the kernel sent.
    call.params = k.params;
    Answer(r);
  }
  r.calls.push_back(std::move(call));
}

}  // namespace

void RecorderInstall(int32_t slot, const RecorderAnswers& answers) {
  // The entry is in place before the driver is registered, and calls from an earlier installation
  // in this slot are dropped.
  Recordings()[slot] = Recording{answers, {}};
  G1SETD(slot, RecordingDriver);
}

RecorderAnswers& RecorderAnswersOf(int32_t slot) { return Recordings()[slot].answers; }

const std::vector<RecordedCall>& RecorderCalls(int32_t slot) { return Recordings()[slot].calls; }

std::vector<int32_t> RecorderWords(int32_t slot) {
  std::vector<int32_t> words;
  for (const RecordedCall& c : RecorderCalls(slot)) words.insert(words.end(), c.words.begin(), c.words.end());
  return words;
}

std::vector<int32_t> RecorderInquiries(int32_t slot) {
  std::vector<int32_t> codes;
  for (const RecordedCall& c : RecorderCalls(slot)) {
    if (c.code == kDriverInquiry) codes.push_back(c.inquiry % 256);
  }
  return codes;
}

void RecorderClear(int32_t slot) { Recordings()[slot].calls.clear(); }

void ResetGraphicsRecorderState() {
  // The slots to free are known only from the map's keys, so they are released before the map is
  // emptied.
  for (auto& [slot, recording] : Recordings()) G1SETD(slot, nullptr);
  Recordings().clear();
}

}  // namespace korvel
