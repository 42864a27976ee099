// The result records of a checked element or hot-spot point in the eight
// result tables (KVDSPG, KVDSPD), and the small readers of an element's MEM
// record and a load case's RES record.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/text/chars.h"

namespace korvel {

// "PUT" stores the current element's or point's results from the work
// arrays; "GET" reads them back. ISTAT 0, 1 no room (PUT), -1 a record is
// missing (GET), or the database's status.
void KVDSPG(std::string_view MODE, int& ISTAT);
// The reduced reader of FS1, FS2, PCS and PDS ("GET" only).
void KVDSPD(std::string_view MODE, int& ISTAT);
// MEM.NSP, MEM.TYP and, in every entry of ICON, the first MEM.CON value
// (the internal element number) of element record IAREC.
void KVMEMG(int IAREC, int& NPOS, int& ITYP, std::span<int32_t> ICON);
// MEM.NAM of element record IAREC.
void KVMNAM(int IAREC, Chars<8>& NAME);
// RES.CAL, RES.CPX, RES.IRS and RES.NAM of load-case record IAREC
// (directory 1); the caller's directory is current again afterwards.
void KVRESG(int IAREC, int& ICAL, int& ICPX, int& IRS, Chars<8>& NAME, int& ISTAT);

// The message of a result directory DIR without room for the next record
// of DATA (the directory's contents in parentheses): the element or hot
// spot being processed, REQUIRED against FREE, and the counts to reduce
// (ASSIGNED is the word before "parameters below."; the scatter points are
// left out when NSEAST is negative).
void KvSayNoRoom(int dir, std::string_view data, std::string_view assigned, int required, int free, int nwadir,
                 int nseast);

}  // namespace korvel
