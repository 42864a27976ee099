// Devices: opening, selection, clearing and release, the availability probe,
// device options and device data, and the talk with the current driver.
#include "graphics/kernel/vrax.h"

#include <algorithm>

#include "graphics/kernel/gs.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/poly.h"

namespace korvel {
namespace {

// As 233 % 10 is 3, this status passes the failure test in NITDEV, which then picks it out to be
// reported without going through G1ERR.
constexpr int32_t kDeviceNotOpened = 233;

// Copied in this order to places 1 to 8 of a device's intensity row; place 0 is not written.
constexpr int32_t kIntensityDefaults[8] = {100, 0, 60, 30, 20, 50, 10, 40};

// Highest pattern or hatch index from a 4-bit field of the capability word.
int32_t DerivedCount(int32_t capability, int32_t divisor) {
  // The division drops the lower bits and % 16 keeps four: divisor 128 reads bits 7 to 10, 2048
  // bits 11 to 14. Capability 4480 gives 35 % 16 = 3, so 5, with the first divisor and 2, so 4,
  // with the second. Fields 0 and 15 give 127, so a zero word yields 127 twice.
  const int32_t field = (capability / divisor) % 16;
  return (field == 0 || field == 15) ? 127 : field + 2;
}

// Blanks and NULs are trimmed before the cut to 40 characters, so a longer text may still end in a
// blank after the cut. The result is a view into the caller's text, which DEVOPT copies at once.
std::string_view TrimmedText(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  return text.substr(0, std::min<std::size_t>(n, 40));
}

// No device current, whatever was.
void ForgetCurrent() {
  // Index and slot count from 1, so 0 means none; device number 0 passes the range checks, so the
  // number needs -1.
  KernelState& k = Kernel();
  k.currentIndex = 0;
  k.currentSlot = 0;
  k.currentNumber = -1;
}

// Makes NUMBER (mod 100, or -1) current again after a routine has worked on
// another device.
void RestoreCurrent(int32_t number) {
  // G1SELD takes only exactly -1 as "none"; other negative numbers would fall into its range
  // check.
  if (number < 0) {
    G1SELD(-1);
    return;
  }
  G1SELD(number);
}

bool SlotIsOpen(int32_t slot) {
  const KernelState& k = Kernel();
  for (int e = 1; e <= kOpenDevices; ++e) {
    if (k.openSlot[static_cast<std::size_t>(e)] == slot) return true;
  }
  return false;
}

// Returns 0 when the table is full, which cannot be mistaken for an entry, as these start at 1.
int32_t FreeEntry() {
  const KernelState& k = Kernel();
  for (int e = 1; e <= kOpenDevices; ++e) {
    if (k.openSlot[static_cast<std::size_t>(e)] == 0) return e;
  }
  return 0;
}

// The new device must already be current, since G1INQ refuses without one. VARIANT is at most 99
// and so stays clear of the entry part: entry 2 with variant 3 gives 4099. Places 4 to 6 go out as
// 0 and are read back by FillDeviceRecord; the options of NITOPT follow in 7 to 16.
void SendOpeningParameters(int32_t entry, int32_t variant, int32_t d) {
  KernelState& k = Kernel();
  k.params.fill(0);
  k.params[1] = (entry - 1) * 4096 + variant;
  k.params[2] = k.bufferHead;
  k.params[3] = d * 256 + 2;
  for (int i = 1; i <= 10; ++i) k.params[static_cast<std::size_t>(6 + i)] = k.optionInt[static_cast<std::size_t>(i)];
  G1INQ(16, 64);
}

// Takes the answers from the shared params array, so it has to run before another routine reuses
// places 4 to 6. Device 1 gets the fixed capability 1, whose two fields are 0, hence 127 for both
// counts.
void FillDeviceRecord(int32_t entry, int32_t d) {
  KernelState& k = Kernel();
  GraphicsDeviceRecord& r = k.device[static_cast<std::size_t>(entry)];
  r.storageType = k.params[4];
  r.features = k.params[5];
  r.capability = d == 1 ? 1 : k.params[6];
  r.countA = DerivedCount(r.capability, 128);
  r.countB = DerivedCount(r.capability, 2048);
  k.deviceWindow[static_cast<std::size_t>(entry)] = 1;
  for (int i = 0; i < 8; ++i)
    k.intensity[static_cast<std::size_t>(entry)][static_cast<std::size_t>(i + 1)] = kIntensityDefaults[i];
}

// Runs only at the end of an opening that succeeded; after a failed one the options stand for the
// next attempt.
void ClearOptions() {
  KernelState& k = Kernel();
  k.optionInt.fill(0);
  k.optionReal.fill(0.0f);
  for (std::string& t : k.optionText) t.clear();
}

// Common body of the device-window routines: emits class 2 with SUB and the
// window FIRST (argument words already in place, word count set), then asks
// the driver's status. STATUS 0 done, 1 skipped or refused.
void G1DWIN(int32_t routine, int32_t first, int32_t sub, int32_t& status) {
  if (!G1ENTR(routine, kNeedDeviceNoSegment)) {
    status = 1;
    return;
  }
  status = 0;
  KernelState& k = Kernel();
  // Same layout as CommandWord: SUB 3 and window 5 give 2 + 48 + 1280 = 1330.
  k.words[0] = 2 + 16 * sub + 256 * first;
  if (k.wordCount < 1) k.wordCount = 1;
  G1EXEC();
  // Cleared first, so a driver that leaves the place alone counts as status 0.
  Kernel().params[1] = 0;
  G1INQ(1, 67);
  const int32_t answer = Kernel().params[1];
  if (answer == 0) return;
  G1ERR(answer, first);
  status = 1;
}

}  // namespace

void G1SELD(int32_t number) {
  KernelState& k = Kernel();
  if (number == -1) {
    ForgetCurrent();
    return;
  }
  if (number == k.currentNumber) return;
  G2ICHK(number, 0, 9999);
  // Only the last two digits name the device: 305 selects device 5. The current number is kept in
  // this short form too.
  const int32_t d = number % 100;
  int32_t found = 0;
  for (int e = 1; e <= kOpenDevices && found == 0; ++e) {
    const int32_t slot = k.openSlot[static_cast<std::size_t>(e)];
    // Free entries hold slot 0 and must not be matched through the device table.
    if (slot != 0 && k.deviceTable[static_cast<std::size_t>(slot)] == d) found = e;
  }
  if (found == 0) {
    G1ERR(133, number);
    return;
  }
  // The inquiry goes to the device being left, so it has to come before the index changes.
  if (k.segment != 0 && k.currentIndex > 0 && found != k.currentIndex) G1INQ(0, 71);
  KernelState& s = Kernel();
  s.currentIndex = found;
  s.currentSlot = s.openSlot[static_cast<std::size_t>(found)];
  s.currentNumber = d;
}

void G1INQ(int32_t count, int32_t code) {
  KernelState& k = Kernel();
  // Count and code share one word: count 4 with code 65 gives 1089. Arguments and answers travel
  // in params.
  k.inquiry = count * 256 + code;
  if (k.currentIndex <= 0) {
    G1ERR(43, k.currentIndex);
    return;
  }
  // The storing inquiries reach the hit device as well, except while it is
  // replaying a record itself.
  if (code >= 66 && code <= 69 && !k.pickReplay) {
    G1HITD(kDriverInquiry);
    // Set again because the hit device may have changed the word while it worked.
    Kernel().inquiry = count * 256 + code;
  }
  G1DRIV(kDriverInquiry);
}

// The clear command goes to the device first, then the stored record is dealt with. Storage type 4
// takes part only while there is a kernel buffer, type 1 regardless of it.
void G1CLRS(int32_t mode) {
  G1CMDV(8, 4, mode);
  const KernelState& k = Kernel();
  const int32_t type = k.currentIndex > 0 ? k.device[static_cast<std::size_t>(k.currentIndex)].storageType : 0;
  if (type == 1 || (type == 4 && k.bufferHead != 0)) G1STOR(4, k.currentIndex, 0);
}

// Shifts the options from base 1 to the caller's base 0. The arrays must hold the requested
// counts, up to 20, 20 and 10; LENGTHS needs as many places as TEXTS.
void G1GOPT(int32_t* ints, int32_t ni, float* reals, int32_t nr, int32_t* lengths, std::string* texts, int32_t nt) {
  const KernelState& k = Kernel();
  for (int i = 0; i < std::min(ni, 20); ++i) ints[i] = k.optionInt[static_cast<std::size_t>(i + 1)];
  for (int i = 0; i < std::min(nr, 20); ++i) reals[i] = k.optionReal[static_cast<std::size_t>(i + 1)];
  for (int i = 0; i < std::min(nt, 10); ++i) {
    texts[i] = k.optionText[static_cast<std::size_t>(i + 1)];
    lengths[i] = static_cast<int32_t>(texts[i].size());
  }
}

void NITDEV(int32_t N) {
  if (!G1ENTR(1, kNoSegment)) return;
  G1ARGN(1);
  G2ICHK(N, 0, 9999);
  // N = 305 means device 5 in variant 3.
  const int32_t d = N % 100;
  const int32_t variant = N / 100;
  const int32_t slot = GraphicsSlotOf(d);
  if (slot == 0 || SlotIsOpen(slot)) {
    G1ERR(133, N);
    return;
  }
  const int32_t entry = FreeEntry();
  if (entry == 0) {
    G1ERR(133, N);
    return;
  }
  const int32_t previous = Kernel().currentNumber;
  // G1SELD finds a device through this table, so the slot is entered before the selection and
  // taken out again if the opening fails.
  Kernel().openSlot[static_cast<std::size_t>(entry)] = slot;
  ForgetCurrent();
  G1SELD(d);
  G1DRIV(kDriverOpen);
  SendOpeningParameters(entry, variant, d);
  Kernel().params[1] = 0;
  G1INQ(1, 67);
  const int32_t status = Kernel().params[1];
  // The last digit decides: 0 to 2 leaves the device open and is reported further down, 3 or more
  // gives it up and brings the previous device back.
  if (status != 0 && status % 10 >= 3) {
    Kernel().openSlot[static_cast<std::size_t>(entry)] = 0;
    ForgetCurrent();
    if (previous >= 0) G1SELD(previous);
    // A driver that could not open its device (no printer, no display) is
    // given up and the session goes on; any other failure is the kernel's.
    if (status == kDeviceNotOpened) {
      GraphicsReportOnly(status, N);
    } else {
      G1ERR(status, N);
    }
    return;
  }
  FillDeviceRecord(entry, d);
  G1FCLR(entry);  // a device that opens has received no fill definitions
  if (status != 0) G1ERR(status, N);
  ClearOptions();
}

void RLSDEV(int32_t N) {
  if (!G1ENTR(2, kNoSegment)) return;
  const int32_t remembered = Kernel().currentNumber;
  G1ARGN(1);
  G2ICHK(N, 0, 9999);
  G1SELD(N);
  // Clearing needs the driver still running and the device current, so it precedes the
  // termination; the entry is freed last.
  G1CLRS(255);
  G1DRIV(kDriverTerminate);
  KernelState& k = Kernel();
  if (k.currentIndex > 0) k.openSlot[static_cast<std::size_t>(k.currentIndex)] = 0;
  ForgetCurrent();
  // If the released device was itself the current one, none is current afterwards.
  if (N % 100 != remembered) RestoreCurrent(remembered);
}

void SELDEV(int32_t N) {
  if (!G1ENTR(3, kNoSegment)) return;
  G1ARGN(1);
  G2ICHK(N, 0, 9999);
  G1SELD(N);
}

void CLRDEV(int32_t N, int32_t MODE) {
  if (!G1ENTR(4, kNoSegment)) return;
  G1ARGN(1);
  G2ICHK(N, 0, 9999);
  const int32_t remembered = Kernel().currentNumber;
  G1SELD(N);
  G1ARGN(2);
  G2ICHK(MODE, 0, 255);
  G1CLRS(MODE);
  RestoreCurrent(remembered);
}

// Probes a driver without opening it. Only the current slot is borrowed, and G1DRIV is called
// directly because G1EXEC would refuse without a current device. STATUS is -2 for no slot, 1 if
// word 0 is still 0 after the call, otherwise -1.
void INQDRV(int32_t N, int32_t& STATUS) {
  if (!G1ENTR(5, kNoSegment)) return;
  const int32_t slot = (N >= 0 && N < 100) ? GraphicsSlotOf(N) : 0;
  if (slot == 0) {
    STATUS = -2;
    return;
  }
  KernelState& k = Kernel();
  const int32_t saved = k.currentSlot;
  k.currentSlot = slot;
  k.words[0] = 0;
  k.wordCount = 1;
  G1DRIV(kDriverExecute);
  KernelState& s = Kernel();
  s.currentSlot = saved;
  STATUS = s.words[0] == 0 ? 1 : -1;
}

// Sets options 1 to 10 in full: those past N or past the end of IOPT become 0, whereas DEVOPT
// leaves unnamed options as they are.
void NITOPT(std::span<const int32_t> IOPT, int32_t N) {
  if (!G1ENTR(14, kNoRequirement)) return;
  G1ARGN(2);
  G2ICHK(N, 0, 10);
  KernelState& k = Kernel();
  for (int i = 1; i <= 10; ++i) {
    const bool given = i <= N && static_cast<std::size_t>(i) <= IOPT.size();
    k.optionInt[static_cast<std::size_t>(i)] = given ? IOPT[static_cast<std::size_t>(i - 1)] : 0;
  }
}

void DEVOPT(std::span<const int32_t> IOPT, int32_t NI, std::span<const float> ROPT, int32_t NR,
            std::span<const std::string_view> TOPT, int32_t NT) {
  // The counts are checked before use, as their absolute values serve as option positions. NI = -3
  // puts the first element into option 3; a count of 0 changes nothing.
  if (!G1ENTR(19, kNoRequirement)) return;
  G1ARGN(2);
  G2ICHK(NI, -20, 20);
  G1ARGN(4);
  G2ICHK(NR, -20, 20);
  G1ARGN(6);
  G2ICHK(NT, -10, 10);
  KernelState& k = Kernel();
  // Option positions and source elements of one list: N > 0 all of 1 to N,
  // N < 0 element 1 into option -N.
  auto apply = [](int32_t n, std::size_t available, auto&& put) {
    if (n > 0) {
      for (int32_t i = 1; i <= n && static_cast<std::size_t>(i) <= available; ++i)
        put(i, static_cast<std::size_t>(i - 1));
    } else if (n < 0 && available > 0) {
      put(-n, 0);
    }
  };
  apply(NI, IOPT.size(), [&](int32_t o, std::size_t e) { k.optionInt[static_cast<std::size_t>(o)] = IOPT[e]; });
  apply(NR, ROPT.size(), [&](int32_t o, std::size_t e) { k.optionReal[static_cast<std::size_t>(o)] = ROPT[e]; });
  apply(NT, TOPT.size(), [&](int32_t o, std::size_t e) {
    k.optionText[static_cast<std::size_t>(o)] = std::string(TrimmedText(TOPT[e]));
  });
}

void DATDEV(std::span<int32_t> IOUT, int32_t NI, std::span<float> ROUT, int32_t NR) {
  if (!G1ENTR(300, kNeedDevice)) return;
  G1ARGN(2);
  G2ICHK(NI, 0, 80);
  G1ARGN(4);
  G2ICHK(NR, 0, 40);
  KernelState& k = Kernel();
  // Preset answers: what the driver does not fill in reaches the caller as 0 or 1.0.
  for (int i = 1; i <= NI; ++i) k.words[static_cast<std::size_t>(i)] = 0;
  for (int i = 1; i <= NR; ++i) k.reals[static_cast<std::size_t>(i)] = 1.0f;
  k.params[1] = NI;
  k.params[2] = 1;
  k.params[3] = NR;
  k.params[4] = 81;
  G1INQ(4, 65);
  KernelState& s = Kernel();
  // Real 7 above 0.99, which includes the preset 1.0, is replaced by real 5.
  if (NR >= 7 && s.reals[7] > 0.99f) s.reals[7] = s.reals[5];
  for (int i = 1; i <= NI && static_cast<std::size_t>(i) <= IOUT.size(); ++i)
    IOUT[static_cast<std::size_t>(i - 1)] = s.words[static_cast<std::size_t>(i)];
  for (int i = 1; i <= NR && static_cast<std::size_t>(i) <= ROUT.size(); ++i)
    ROUT[static_cast<std::size_t>(i - 1)] = s.reals[static_cast<std::size_t>(i)];
}

void SELDWI(int32_t WINDOW) {
  // G1DWIN keeps a count of 1 or more, so one left by an earlier command would send stale words
  // along.
  Kernel().wordCount = 1;
  int32_t status = 0;
  G1DWIN(403, WINDOW, 3, status);
  KernelState& k = Kernel();
  // Recorded only once the driver has accepted the window.
  if (status == 0 && k.currentIndex > 0) k.deviceWindow[static_cast<std::size_t>(k.currentIndex)] = WINDOW;
}

int32_t NITTTY(int32_t KIND, std::string_view NAME) {
  G1ENTR(0, kNoRequirement);
  KernelState& k = Kernel();
  // Only trailing blanks end the name: a folder or file name may hold blanks.
  std::size_t n = NAME.size();
  while (n > 0 && (NAME[n - 1] == ' ' || NAME[n - 1] == '\0')) --n;
  const std::string_view name = NAME.substr(0, std::min<std::size_t>(n, 120));
  if (KIND == 8 || KIND == 3) {
    // The whole name, not cut to the 40 characters of other text options.
    k.optionText[1] = std::string(name);
    // Nothing is opened here; the name waits in text option 1, which the next successful NITDEV
    // clears.
    return 99;
  }
  // One character per word from word 1 on; the unsigned cast keeps codes above 127 from turning
  // negative.
  for (std::size_t i = 0; i < name.size(); ++i) k.words[i + 1] = static_cast<unsigned char>(name[i]);
  return GsOpenFile(k.words.data() + 1, static_cast<int32_t>(name.size()));
}

}  // namespace korvel
