// The recording driver: a test seam that takes the place of the driver in a
// device slot and keeps every call it receives (function code, the command
// words of each run, every inquiry with its parameter words), answering with
// what the test sets.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace korvel {

struct RecorderAnswers {
  int32_t status = 0;       // inquiry 67: word 1
  int32_t storageType = 0;  // inquiry 67: words 4, 5, 6
  int32_t features = 0;
  int32_t capability = 0;
  int32_t executeStatus = 0;  // after each run
  int32_t usedLength = 0;     // inquiry 69: word 1
  std::vector<int32_t> ints;  // inquiry 65: integers 1 onward
  std::vector<float> reals;   // inquiry 65: reals 1 onward (the rest stay as sent)
};

struct RecordedCall {
  int32_t code = 0;                  // driver function code
  int32_t inquiry = 0;               // code 4: the inquiry word
  std::vector<int32_t> words;        // code 2: word 0 and the argument words
  std::array<int32_t, 17> params{};  // code 4: parameter words as sent, [1..16]
};

// Puts the recording driver into SLOT (1 to 62) with ANSWERS.
void RecorderInstall(int32_t slot, const RecorderAnswers& answers = {});
// Changes the answers of an installed recorder.
RecorderAnswers& RecorderAnswersOf(int32_t slot);
// Every call the recorder in SLOT received, in order.
const std::vector<RecordedCall>& RecorderCalls(int32_t slot);
// The command words of every run, one after the other.
std::vector<int32_t> RecorderWords(int32_t slot);
// The inquiry codes (low byte of the inquiry word) in order.
std::vector<int32_t> RecorderInquiries(int32_t slot);
void RecorderClear(int32_t slot);

// Removes every recorder (registered for reset).
void ResetGraphicsRecorderState();

}  // namespace korvel
