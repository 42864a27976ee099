// Print module set-up, logical devices, program identification and the
// print files behind file devices.
#include <algorithm>

#include "foundation/print/pages.h"
#include "foundation/print/print.h"
#include "foundation/print/print_state.h"
#include "foundation/print/print_status.h"
#include "foundation/state/module_state.h"
#include "foundation/utility/banner.h"
#include "foundation/utility/files.h"
#include "foundation/utility/units.h"

namespace korvel {
namespace print {

using PrintStore = ModuleState<State, Lifetime::Program, ResetLayer::Foundation, ResetPrintState>;
// The first call builds the state. PTINIT therefore asks Built() before it calls this, to learn
// whether there is an older state to clear.
State& S() { return PrintStore::Get(); }

// Opens the file and writes its banner page. It returns 0 or kOpenFailed, and keeps the reason in
// the device for a later report. After a failure `open` stays as it was, so the next activation
// tries again.
int OpenDeviceFile(int device) {
  Device& d = DeviceAt(device);
  // "[]" names the current directory.
  const std::string_view prefix = d.prefix.trimmed() == "[]" ? std::string_view() : d.prefix.trimmed();
  int ios = 0;
  OPNPRT(d.unit, prefix, d.file.trimmed(), d.extension.trimmed(), "NEW", ios);
  if (ios != 0) {
    // A failed open always leaves a non-zero mark: -1 stands in when the unit layer has no error
    // number, because 0 means no error.
    d.openError = UnitLastOpenError() != 0 ? UnitLastOpenError() : -1;
    return Code(PrintStatus::kOpenFailed);
  }
  d.openError = 0;
  d.open = 1;
  const State& s = S();
  // Only a width of exactly 79 gets the narrow banner.
  BANPAG(d.unit, s.programName.trimmed(), s.title.trimmed(), s.version.trimmed(), s.text4.trimmed(), s.text5.trimmed(),
         s.date.trimmed(), d.width == 79 ? "NARROW" : "LONG");
  return 0;
}

}  // namespace print

using namespace print;

namespace {

// Device-name check: 0, or 92 empty, 93 too long, 94 blank.
int CheckDeviceName(std::string_view name, Chars<10>& key) {
  // Trailing blanks do not count, so "FILE" followed by eight blanks is a valid name of 4
  // characters. `key` is set only when the check succeeds.
  const std::size_t n = PaddedLength(name);
  if (n == 0) return name.empty() ? Code(PrintStatus::kEmptyDeviceName) : Code(PrintStatus::kBlankDeviceName);
  if (n > 10) return Code(PrintStatus::kDeviceNameTooLong);
  key = name.substr(0, n);
  return 0;
}

// Device numbers start at 1, which leaves 0 free to mean not found.
int FindDevice(const Chars<10>& key) {
  const State& s = S();
  for (int k = 1; k <= s.ndevices; ++k) {
    if (s.devices[static_cast<std::size_t>(k - 1)].name.view() == key.view()) return k;
  }
  return 0;
}

// The text from its first to its last non-blank character.
std::string_view Strip(std::string_view text) {
  const std::string_view t = PaddedTrim(text);
  const std::size_t first = t.find_first_not_of(' ');
  // An all-blank text needs its own case, as substr from npos would throw.
  return first == std::string_view::npos ? std::string_view() : t.substr(first);
}

// PTDDEV sets neither prefix nor file name, so a file device used before PTDFIL prints to
// ZEPHAX.LIS in the current directory.
void ResetDeviceSlot(Device& d) {
  d = Device{};
  d.prefix = "[]";
  d.file = "ZEPHAX";
  d.extension = ".LIS";
}

}  // namespace

void PTINIT(int dumpUnit, int& status) {
  if (!PrintPagesReady()) INIOPT();
  // A state made by this call is the initial one already: the large record
  // is not made a second time to be copied over it.
  const bool made = !PrintStore::Built();
  State& s = S();
  // Only a state that existed before this call needs clearing.
  if (!made) s = State{};
  s.dumpUnit = dumpUnit;
  // An empty State is not yet the starting state: devices need their default file names and fields
  // their -1. ResetPrintState does the same two steps, and both must stay alike.
  for (Device& d : s.devices) ResetDeviceSlot(d);
  for (Field& f : s.fields) f.props[0] = -1;
  status = 0;
}

void PTPROG(std::string_view systemName, std::string_view programName, std::string_view title, std::string_view version,
            std::string_view text4, std::string_view text5, std::string_view date, int count,
            std::span<const std::string_view> extras, int& status) {
  if (count > 4) {
    status = Code(PrintStatus::kTooManyHeadingTexts);
    return;
  }
  status = 0;
  State& s = S();
  s.systemName = systemName;
  s.programName = programName;
  s.title = title;
  s.version = version;
  s.text4 = text4;
  s.text5 = text5;
  s.date = date;
  for (auto& line : s.heading) line = "";
  // "PROGRAM: SSSSSSSS PPPPPPPPP VV.V-VV DD-MMM-YYYY"
  Chars<60>& first = s.heading[0];
  // Writes into fixed columns counted from 1 and cuts each text to its width, so a long value
  // cannot run into the next. The program name takes columns 19 to 27, and the version starts at
  // 29 after a blank.
  auto put = [&first](int column, std::string_view text, std::size_t width) {
    const std::size_t n = std::min(text.size(), width);
    for (std::size_t i = 0; i < n; ++i) first[static_cast<std::size_t>(column - 1) + i] = text[i];
  };
  put(1, "PROGRAM:", 8);
  put(10, s.systemName.view(), 8);
  put(19, s.programName.view(), 9);
  put(29, s.version.view(), 7);
  put(37, s.date.view(), 11);
  // A negative count means no extra texts.
  const int extra = std::max(count, 0);
  for (int k = 0; k < extra && static_cast<std::size_t>(k) < extras.size(); ++k) {
    s.heading[static_cast<std::size_t>(k + 2)] = extras[static_cast<std::size_t>(k)];
  }
  // Counts the first line, the blank one and the requested extras. With a count of 3 but only two
  // texts given, the result is 5 and the last line is blank.
  s.nheading = extra + 2;
}

void PTDDEV(std::string_view name, int unit, int type, int& device, int& status) {
  Chars<10> key;
  if ((status = CheckDeviceName(name, key)) != 0) return;
  if (type < 0 || type > 2) {
    status = Code(PrintStatus::kBadDeviceType);
    return;
  }
  State& s = S();
  // Looked up before the check for a full table, so a known name still returns its number when all
  // places are taken.
  if (const int found = FindDevice(key); found != 0) {
    device = found;
    status = Code(PrintStatus::kDeviceExists);
    return;
  }
  if (s.ndevices == kDevices) {
    status = Code(PrintStatus::kDevicesFull);
    return;
  }
  device = ++s.ndevices;
  Device& d = DeviceAt(device);
  d.name = key.view();
  d.unit = unit;
  d.type = type;
  d.open = 0;
  // Starting sizes only, which PTDSIZ may change. The file itself is not opened here but by the
  // first PTATAB on the device.
  if (type == kPrintScreen) {
    d.width = 79;
    d.pageLength = 24;
  } else {
    d.width = 131;
    d.pageLength = GETNLP();
  }
  status = 0;
}

// On success the status is the 0 from the name check. A refused name leaves the earlier selection
// in force.
void PTSDEV(std::string_view name, int& device, int& status) {
  Chars<10> key;
  if ((status = CheckDeviceName(name, key)) != 0) return;
  const int found = FindDevice(key);
  if (found == 0) {
    status = Code(PrintStatus::kNoSuchDeviceName);
    return;
  }
  S().selected = found;
  device = found;
}

void PTGDEV(std::string_view name, int& unit, int& status) {
  Chars<10> key;
  if ((status = CheckDeviceName(name, key)) != 0) return;
  // Tells a module without devices (126) from a name that is merely unknown (125). `unit` is
  // unchanged in both cases.
  if (S().ndevices == 0) {
    status = Code(PrintStatus::kNoDeviceNames);
    return;
  }
  const int found = FindDevice(key);
  if (found == 0) {
    status = Code(PrintStatus::kUnknownDeviceName);
    return;
  }
  unit = DeviceAt(found).unit;
}

void PTGOUN(std::string_view name, int& unit, int& status) { PTGDEV(name, unit, status); }

void PTDSIZ(int device, int pageLength, int width, int& status) {
  if (device < 1 || device > S().ndevices) {
    status = Code(PrintStatus::kNoSuchDevice);
    return;
  }
  Device& d = DeviceAt(device);
  // A width of 2000 becomes 1310. An active table keeps its layout, as the width is used to fit a
  // record only in PTATAB.
  if (width > 0) d.width = std::min(width, kMaxWidth);
  if (pageLength > 0) d.pageLength = pageLength;
  status = 0;
}

void PTDFIL(std::string_view deviceName, std::string_view prefix, std::string_view fileName, int& status) {
  Chars<10> key;
  // A malformed name is reported like an unknown one, with 89, not with the codes of the name
  // check.
  const int found = CheckDeviceName(deviceName, key) == 0 ? FindDevice(key) : 0;
  if (found == 0) {
    status = Code(PrintStatus::kNoSuchDeviceName);
    return;
  }
  Device& d = DeviceAt(found);
  if (!IsFileDevice(d)) {
    status = Code(PrintStatus::kNotFileDevice);
    return;
  }
  if (PaddedLength(fileName) == 0) {
    status = Code(PrintStatus::kEmptyFileName);
    return;
  }
  // The old file must be closed before the names change; if that fails, the device keeps its old
  // file name.
  if (d.open == 1) {
    PTCLOS(0, found, status);
    if (status != 0) return;
  }
  d.prefix = Strip(prefix);
  d.file = Strip(fileName);
  d.extension = d.type == kPrintCsv ? ".csv" : ".LIS";
  // PTCLOS leaves this mark set, so clearing it here is what makes the next PTATAB open the new
  // file.
  d.open = 0;
  d.openError = 0;
  status = 0;
}

// With allFlag 0 a device number out of range is ignored with status 0. Otherwise the loop takes
// only file devices marked open and ends at the first close that fails, so the devices after it
// are not closed.
void PTCLOS(int allFlag, int device, int& status) {
  status = 0;
  State& s = S();
  if (allFlag == 0) {
    if (device < 1 || device > s.ndevices) return;
    int ios = 0;
    CLSUNI(DeviceAt(device).unit, ios);
    if (ios != 0) status = Code(PrintStatus::kCloseFailed);
    return;
  }
  for (int k = 1; k <= s.ndevices; ++k) {
    const Device& d = DeviceAt(k);
    if (!IsFileDevice(d) || d.open != 1) continue;
    int ios = 0;
    CLSUNI(d.unit, ios);
    if (ios != 0) {
      status = Code(PrintStatus::kCloseFailed);
      return;
    }
  }
}

void PTBEGN() {
  State& s = S();
  if (s.selected < 1 || s.selected > s.ndevices) return;  // nothing selected: nothing to start
  const Device& d = DeviceAt(s.selected);
  if (d.type == kPrintScreen) {
    SetPrintLine(0);  // a fresh screen page
  }
  // Width 79 gives class 2, 131 gives class 1 and 200 gives class 3.
  SetPrintWidthClass(d.width < 81 ? 2 : (d.width >= 133 ? 3 : 1));
  // PTATAB hands this mark on with the sub headings of the next file activation and then clears
  // it.
  s.startOfPrintout = true;
}

void VERSION_7(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> update,
               std::span<char> notes, std::span<char> date) {
  PadInto(name, "ZEPHAX");
  PadInto(description, "VANTO Extended Print Module");
  PadInto(version, "5.5-05");
  PadInto(update, " ");
  PadInto(notes, " ");
  PadInto(date, "13-APR-2011");
}

// Also the reset function given to PrintStore. Unlike PTINIT, it resets the low-level module in
// every case.
void ResetPrintState() {
  S() = State{};
  for (Device& d : S().devices) ResetDeviceSlot(d);
  for (Field& f : S().fields) f.props[0] = -1;
  ResetPrintPagesState();
}

}  // namespace korvel
