// Tokeniser and command queue of the line-mode command language. Every line
// typed, read from a command input file or typed into the command-line panel
// is cut into command tokens and queued; the command interpreter takes them
// one at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/text/str.h"

namespace korvel {

enum WxTtyTokenKind : int32_t {
  kTokEnd = 0,
  kTokInteger = 1,
  kTokReal = 2,
  kTokQuoted = 3,
  kTokName = 4,
  kTokWord = 5,
  kTokColon = 6,      // ":" accept one default
  kTokSemicolon = 7,  // ";" accept defaults
  kTokHelp = 8,
  kTokAbort = 9,  // ".."
  kTokHash = 10,
  kTokComment = 11,
  kTokExpression = 12,
  kTokShell = 13,
  kTokSpecificHelp = 14,
  kTokPrevious = 15,   // "-?"
  kTokFiles = 16,      // "@?"
  kTokInputFile = 17,  // "@"
  kTokLoop = 18,
  kTokEndLoop = 19,
  kTokCloseFile = 20,  // "@.."
  kTokOpen = 21,
  kTokClose = 22,
  kTokBack = 23,  // "<<<"
};

struct WxTtyToken {
  int32_t kind = kTokEnd;
  int32_t intValue = 0;
  double realValue = 0.0;
  std::optional<std::string> value;  // value text
  std::optional<std::string> raw;    // as typed; written to the journal
};

using WxTtyTokenPtr = std::unique_ptr<WxTtyToken>;

// Reads one token at pos (after white space) and moves pos past it.
WxTtyTokenPtr WxTtyTokenise(const std::string& text, std::size_t& pos);
// Tokenises the whole line into the command queue.
void WxTtySubstitute(const std::string& line);
WxTtyTokenPtr WxTtyTokenNew();
WxTtyTokenPtr WxTtyTokenCopy(const WxTtyToken& token);

int WxTtyQueuePut(const WxTtyToken& token);
WxTtyTokenPtr WxTtyQueueGet();
void WxTtyQueueClear();
bool WxTtyQueueEmpty();
void WxTtyQueueComment(const std::string& raw);

// Set while a command input file is read (a blank line then queues nothing).
void WxTtySetReadingFile(bool reading);
bool WxTtyReadingFile();

void ResetTokensState();

}  // namespace korvel
