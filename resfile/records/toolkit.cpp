// The toolkit's start, version texts and the tetrahedron extrapolation matrix
// (see toolkit.h).
#include "resfile/records/toolkit.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/utility/install.h"
#include "foundation/utility/run.h"
#include "resfile/records/records.h"
#include "resfile/records/scratch.h"
#include "resfile/records/stack.h"
#include "resfile/records/toolkit_read.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

// Brings the results-file machinery up once per run and holds the identity texts it announces.
// VKTTOL sets the units, starts the run if the caller has not, then prepares the slot table, opens
// the storage engine and fills the record layer's MD-file table, in that order. Engine settings go
// by name through IDHS00, which also hands back the engine's start status. Failures are carried in
// ISTAT and end in one shared error line.
void ErrorReturn(int ISTAT) {
  MSGPUT("ERROR RETURN FROM VKTTOL, ERROR FLAG = $$$$$$ ");
  MSGINT(ISTAT);
  MSGUSE(2);
}

// Mode 1 stores the value under the name; mode 2, used further down for IERR, fetches it.
void SetEngine(std::string_view name, std::int64_t value) { IDHS00(name, value, 1); }

}  // namespace

void VKTVRS(std::span<char> NAME, std::span<char> DESCR, std::span<char> VERS, std::span<char> SPARE1,
            std::span<char> SPARE2, std::span<char> DATE) {
  PadInto(NAME, "RADEZED");
  PadInto(DESCR, "Vanto Interface File Toolkit");
  PadInto(VERS, "8.3-07");
  PadInto(SPARE1, " ");
  PadInto(SPARE2, " ");
  PadInto(DATE, "13-APR-2011");
}

ToolkitVersion ToolkitVersionTexts() {
  ToolkitVersion v;
  VKTVRS(v.name, v.descr, v.vers, v.spare1, v.spare2, v.date);
  return v;
}

void VKTTOL(int IPRT, int IWMSG, int NCD, std::span<const int> ICDU, int NMD, std::span<const int> MDU, int& ISTAT) {
  // A repeated call does no work unless bit 0 of GREI00 is set. ISTAT then stays as the caller
  // gave it, so a nonzero value on entry still prints the error line.
  if (GINI00() > 0 && (GREI00() & 1) == 0) {
    if (ISTAT != 0) ErrorReturn(ISTAT);
    return;
  }
  INIC00();
  int input = 5;
  int output = IPRT;
  IOUNIT(1, input, output);
  Chars<50> installation;
  Chars<50> processor;
  Chars<50> system;
  std::int32_t host = 0;
  bool upper = false;
  GETINS(installation, processor, system, host, upper);
  const ToolkitVersion version = ToolkitVersionTexts();
  // ISTAT still holds the caller's input here, so this comparison must come before ISTAT is
  // cleared below.
  if (ISTAT != host) {
    // The caller has not started the run: start it with the toolkit's identity.
    bool done = false;
    PRGBEG(version.name.trimmed(), version.descr.trimmed(), version.vers.trimmed(), " ", " ", version.date.trimmed(),
           "NONE ", done);
    int stars = 5;
    int highest = 2;
    TIDMEL(IPRT, stars, highest);
  }
  MSGPUT("Radezed    version $$$$$$$$ $$$$$$$$$$$");
  MSGCHR(std::string_view(version.vers));
  MSGCHR(std::string_view(version.date));
  MSGPUT(" ");
  MSGUSE(0);

  // The count is tested before it sizes the unit lists or indexes the MD-file table.
  if (NMD > kMaxMdFiles) {
    MSGPUT("*****    RADEZED ACCESS IS REFUSED      *****");
    MSGPUT("*****   TOO MANY MD-FILES SPECIFIED     *****");
    MSGPUT("*****      NMD= $$$$$$$, MAX= $$$$$     *****");
    MSGINT(NMD);
    MSGINT(kMaxMdFiles);
    MSGUSE(0);
    ISTAT = -1;
    ErrorReturn(ISTAT);
    return;
  }
  ISTAT = 0;
  if (IWMSG == -1) {
    for (std::string_view sw : {"IPSWCD", "IPSWMD", "IPSWAL", "IPSWSA"}) SetEngine(sw, -1);
    SetEngine("IW", IPRT);
  } else {
    SetEngine("IW", IWMSG);
  }
  // Raised before both uses of NCD, so that the slot table and the engine get the same number of
  // arrays.
  if (NCD == 10) NCD = 30;
  ScratchSlotsStart(NCD);

  const auto nmd = static_cast<std::size_t>(NMD > 0 ? NMD : 0);
  std::vector<std::int64_t> units(nmd, 0);
  std::vector<std::int64_t> flags(nmd, 1);
  // A unit of -12 goes to the engine as 0 but into the MD-file table below as 12. Entries that a
  // short MDU lacks stay 0.
  for (std::size_t i = 0; i < nmd && i < MDU.size(); ++i) units[i] = MDU[i] < 0 ? 0 : MDU[i];
  std::array<std::int64_t, 2> cdUnits = {ICDU.size() > 0 ? ICDU[0] : 0, ICDU.size() > 1 ? ICDU[1] : 0};
  std::int64_t ncda = NCD;
  std::int64_t nsf = 0;
  std::int64_t nwr = 0;
  std::array<std::int64_t, 1> saveSizes{};
  OPEN00(ncda, static_cast<std::int64_t>(nmd), nsf, nwr, saveSizes, flags, cdUnits, units, {});
  // Ends the temporary use of IWMSG as print unit, whichever branch was taken above.
  SetEngine("IW", IPRT);
  // The results file set's MD-file table: the count and |MDU| per file.
  RecordLayerState& records = RecordsState();
  records.mdFileCount = static_cast<std::int64_t>(nmd);
  records.mdFileUnits.fill(0);
  // Files count from 1 in this table: MDU[0] goes to index 1 and index 0 stays 0.
  for (std::size_t i = 0; i < nmd && i < MDU.size(); ++i) records.mdFileUnits[i + 1] = std::abs(MDU[i]);
  std::int64_t flag = 0;
  IDHS00("IERR", flag, 2);
  if (flag < 0) {
    MSGPUT("*****    RADEZED ACCESS IS REFUSED      *****");
    MSGPUT("*****    CANNOT INITIATE I/O SYSTEM     *****");
    MSGPUT("*****        (  GRAMEK/ZAV  )           *****");
    MSGUSE(0);
    ISTAT = static_cast<int>(flag);
  }
  if (ISTAT != 0) ErrorReturn(ISTAT);
}

void VKTFIL(std::span<float, 16> A) {
  for (int j = 0; j < 4; ++j) {
    // Each row sums to 1.9270511 - 3 * 0.30901703 = 1 within rounding, so equal values at the four
    // Gauss points give that same value at the corners.
    for (int i = 0; i < 4; ++i) A[static_cast<std::size_t>(4 * j + i)] = i == j ? 1.9270511f : -0.30901703f;
  }
}

void ResetToolkitState() {
  ResetScratchState();
  IPINIT();
  ResetToolkitReadState();
}

}  // namespace korvel
