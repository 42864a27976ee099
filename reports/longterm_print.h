// The PRINT dialog "Long Term Response": its callback KVDLTR and the two
// printers KVDLH (hot-spot runs) and KVDLE (element runs), which check the
// selections, open the LTR file on unit 37 and write, per stress component
// and check position, the chosen long-term parameters at every level and
// wave direction and the table of the highest level.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/chars.h"

namespace korvel {

// Application callback of the dialog: checks that the model holds results
// and that long-term levels are defined (flags "PriLtrPrb", "PriLtrRtn"),
// fills the dialog on updates and passes every event to KVDLH when the code
// contains "Pri+Ltr+Hot", else to KVDLE. STATUS 0; 1 when the action is
// refused. The caller's database directory is current again on return.
void KVDLTR(std::string_view ACTION, int& STATUS);
// The printers; only KVDLTR calls them.
void KVDLH(std::string_view ACTION, int& STATUS);
void KVDLE(std::string_view ACTION, int& STATUS);

// What the dialog keeps from one event to the next.
struct LongTermPrintState {
  Chars<8> runName;       // the long-term run name, right-adjusted
  bool append = false;    // the LTR append switch ("Old")
  bool printing = false;  // the long-term print flag
  Chars<8> runKind;       // RUN.FCP read at the last update
  // The print choices of the last accept.
  bool element = false, hotspot = false, elementResults = false, pointResults = false;
  bool probability = false, returnPeriods = false, allDirections = false;
  std::vector<Chars<3>> components;
  std::vector<std::string> parameters;   // upper-case names
  std::vector<std::string> waveEntries;  // the direction entries as read
  int directionChoice = 0;               // 1 all, k + 1 the k-th direction of positive probability
  std::string directionText;
  std::vector<std::string> headings;  // per direction of positive probability, then "All"
  Chars<72> fileName;
  std::string fatiguePointText;
  bool restored41 = false;  // the restored switches of the last update
};
LongTermPrintState& LongTermPrint();
void ResetLongTermPrint();

// The numbered unit of the LTR file.
inline constexpr int kLtrUnit = 37;

}  // namespace korvel
