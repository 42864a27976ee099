// The 29 result directories that follow the current superelement's
// directory, their table definitions, and the space of a directory.
#pragma once

#include <array>
#include <string_view>

namespace korvel {

// The ten stress components, in order, and the names of the M0 and M2
// tables of component c (index c - 1).
inline constexpr std::string_view kComponentCodes = "Sp1SeqSxxSyySzzSxySzxSyzSp2Sp3";
inline constexpr std::array<const char*, 10> kComponentM0Tables{"P10", "EQ0", "XX0", "YY0", "ZZ0",
                                                                "XY0", "YZ0", "ZX0", "P20", "P30"};
inline constexpr std::array<const char*, 10> kComponentM2Tables{"P12", "EQ2", "XX2", "YY2", "ZZ2",
                                                                "XY2", "YZ2", "ZX2", "P22", "P32"};

// Opens (MODE "OLD") or creates (anything else) the eight result
// directories IBASE + 1 to IBASE + 8 (FS1, FS2, PCS, PDS, MM0, MM1, MM2,
// MM4) and records the numbers of all result directories in the run
// areas. ISTAT 0, or the status of the first failing call (reported).
void KVDSRS(std::string_view MODE, int IBASE, int& ISTAT);
// The same for the STA directory and the twenty component directories;
// KVDSRS runs first.
void KVDMXX(std::string_view MODE, int& ISTAT);

// The table definers of the result directories, each in the current
// directory.
void KVDFS1(int& ISTAT);
void KVDFS2(int& ISTAT);
void KVDPCS(int& ISTAT);
void KVDPDS(int& ISTAT);
void KVDMM0(int& ISTAT);
void KVDMM1(int& ISTAT);
void KVDMM2(int& ISTAT);
void KVDMM4(int& ISTAT);
void KVDSTA(int& ISTAT);
// The component table TABNAM of directory IDIR, CBASE the component base
// directory number (IBASE + 9).
void KVTMMC(int IDIR, int CBASE, std::string_view TABNAM, int& ISTAT);

// TOTAL, USED and FREE space of directory IDIR; ISTAT the status of making
// it current (the outputs are then left as they were). The caller's
// directory is current again afterwards.
void KVDIRO(int IDIR, int& TOTAL, int& USED, int& FREE, int& ISTAT);

// The result directories of a model: "OLD", falling back to "NEW" (start-up
// of an old model), or "NEW" (FILE TRANSFER), for superelement directory
// IBASE. A failing "NEW" is reported.
void KvOpenResultDirectories(std::string_view MODE, int IBASE);

}  // namespace korvel
