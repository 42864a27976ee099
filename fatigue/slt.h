// The long-term records of a checked element or hot-spot point (KVDSLT):
// per long-term stress component of the run, the moments m0 and m2 per sea
// state and check point in the component's two moment tables, and its
// static stress and worst sea states in the STA table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/chars.h"

namespace korvel {

// "PUT" stores the long-term data of the current element or point from the
// per-component work arrays (IARG non-zero: no STA record for a run without
// long-term components); "GET" loads component ICOMP = IARG of the viewer
// file's stress components into the component set (component number 0:
// the run's own moments into the run set). Any other MODE does nothing.
// ISTAT 0; -1 a record is missing or the stored data does not fit (GET);
// -6 no memory for the saved settings; the database's status when a record
// cannot be created (PUT).
void KVDSLT(std::string_view MODE, int IARG, int& ISTAT);

// What the last "GET" of a component with its own tables set: the viewer
// component is a long-term component, and its code.
struct KvLongTermViewerComponent {
  bool isLongTerm = false;
  Chars<3> code;
};
KvLongTermViewerComponent& KvViewerComponent();

// Loads the long-term records of stress component CODE of the current
// position (run record, position record and number of the run areas) as the
// stored run computed them: the component's own moment tables into the
// component set, or for component number 0 the run's moment tables into the
// run set. Returns the component number, -1 when the run computed no
// long-term results for CODE. ISTAT 0; -1 when a record is missing (with
// the message) or the stored data does not fit, or the run's saved settings
// cannot be read; -6 no memory for them.
int KvLongTermComponentGet(std::string_view code, int& ISTAT);

// The long-term stress components that the stored run at RUN record IARUN
// computed (its saved component list), trimmed; empty when the record or its
// saved settings cannot be read. The caller's directory stays current.
std::vector<std::string> KvStoredLongTermCodes(int iarun);

// The long-term stress components whose records a run stores, by the run
// areas as they stand (those of a stored run once restored from its record):
// none unless it saves its results; then, when it writes its viewer file as
// it goes, only that file's component, else every long-term component with
// tables of its own; trimmed codes in the run's order.
std::vector<std::string> KvLongTermCodesStored();

// Forgets the kept field state, capacity marks and saved-settings buffer.
void ResetLongTermRecordState();

}  // namespace korvel
