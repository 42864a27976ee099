// The default keys of a new model and the graphics device list hook.
#include "qb/src/defaults.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "foundation/numerics/machine.h"
#include "foundation/text/chars.h"
#include "qb/src/defaults_table.h"
#include "qb/src/store.h"

namespace korvel {
namespace {

// Names lie in one flat character buffer without terminators, so slot i starts at character 20 *
// i; slot 2 covers characters 40 to 59.
constexpr int kNameLength = 20;

struct Device {
  int32_t code;
  std::string_view name;
  bool screen;
};
// The order within each kind matters: the list modes report the current device by its 1-based
// position among devices of that kind, so code 35 is entry 3 of the hardcopy list.
constexpr std::array<Device, 6> kDevices{{
    {72, "WINDOWS", true},
    {90, "POSTSCRIPT", false},
    {6, "WINDOWS-PRINTER", false},
    {35, "CGM", false},
    {80, "HPGL-7550", false},
    {93, "HPGL-2", false},
}};

// The current device of each kind, shared by all callers of the built-in routine and kept between
// calls.
struct DeviceState {
  PltdevRoutine routine = nullptr;
  int32_t display = 72;
  int32_t hardcopy = 90;
};
DeviceState& Devices() {
  static DeviceState s;
  return s;
}

// Pads NAME into slot INDEX; a slot that does not fit completely in NAMES is left untouched.
void PutName(std::span<char> names, int index, std::string_view name) {
  const size_t at = static_cast<size_t>(index) * kNameLength;
  if (at + kNameLength > names.size()) return;
  PadInto(names.subspan(at, kNameLength), name);
}

// The built-in list of the two builds until the drawing module installs its
// own.
void BuiltInDevices(std::string_view MODE, std::span<char> NAMES, std::span<int32_t> CODES, int MAX, int& COUNT,
                    int& STATUS) {
  DeviceState& s = Devices();
  const std::string_view mode = PaddedTrim(MODE);
  const bool display = mode.starts_with("DISPLAY");
  if (mode == "DISPLAY-LIST" || mode == "HARDCOPY-LIST") {
    COUNT = 0;
    // Entry 1 is reported unless the loop meets the current device; with hardcopy device 80
    // current, STATUS becomes 4.
    STATUS = 1;
    int available = 0;
    for (const Device& d : kDevices) {
      if (d.screen != display) continue;
      // Counted before the capacity test, so that devices which no longer fit are still noticed
      // after the loop.
      ++available;
      if (COUNT >= MAX || static_cast<size_t>(COUNT) >= CODES.size()) continue;
      PutName(NAMES, COUNT, d.name);
      CODES[static_cast<size_t>(COUNT)] = d.code;
      ++COUNT;
      if (d.code == (display ? s.display : s.hardcopy)) STATUS = COUNT;
    }
    // Replaces the position found above: with MAX 2 the four hardcopy devices give COUNT 2 and
    // STATUS -1.
    if (available > MAX) STATUS = -1;
    return;
  }
  if (mode == "DISPLAY-DEFAULT" || mode == "HARDCOPY-DEFAULT") {
    int32_t& current = display ? s.display : s.hardcopy;
    // A positive code on entry becomes the current device of this kind for later calls too; zero
    // or an empty CODES only asks for it.
    if (!CODES.empty() && CODES[0] > 0) current = CODES[0];
    for (const Device& d : kDevices) {
      if (d.screen == display && d.code == current) {
        PutName(NAMES, 0, d.name);
        if (!CODES.empty()) CODES[0] = d.code;
        STATUS = 0;
        return;
      }
    }
    PutName(NAMES, 0, "UNKNOWN");
    STATUS = -2;
    return;
  }
  if (mode == "DEVICE-NAME") {
    for (const Device& d : kDevices) {
      if (!CODES.empty() && d.code == CODES[0]) {
        PutName(NAMES, 0, d.name);
        // Success is positive here, unlike the default modes where it is 0; the value also tells
        // screen (1) from hardcopy (2).
        STATUS = d.screen ? 1 : 2;
        return;
      }
    }
    PutName(NAMES, 0, "UNKNOWN");
    STATUS = -3;
    return;
  }
  STATUS = -99;
}

// The default of a device key: device 72 when the list knows it (display),
// else the list's default of the kind; 0 when there is none.
int32_t DeviceDefault(bool display) {
  std::array<char, kNameLength> name{};
  std::array<int32_t, 1> code{};
  int count = 0;
  int status = 0;
  if (display) {
    code[0] = 72;
    PLTDEV("DEVICE-NAME", name, code, 1, count, status);
    if (status > 0) return 72;
  }
  // Must be cleared after the name query, because a 72 left here would be taken as a request to
  // make it the default instead of a question.
  code[0] = 0;
  PLTDEV(display ? "DISPLAY-DEFAULT" : "HARDCOPY-DEFAULT", name, code, 1, count, status);
  return status == 0 ? code[0] : 0;
}

// The default keys in their order; IERR the first failure.
void DefineDefaults(std::string_view PRFX, std::string_view NAME, std::string_view PROG, std::string_view VERSID,
                    std::string_view VERSDATE, int DBUNIT, int& IERR) {
  // Table order is definition order, and the loop ends at the first non-zero IERR.
  for (const DefaultKey& d : DefaultKeys()) {
    if (d.kind == 'A') {
      // Every element gets the same table value; no reset word is passed for arrays.
      const std::vector<int32_t> values(static_cast<size_t>(d.count), static_cast<int32_t>(d.value));
      HBPUIA(d.key, d.count, values, 1, IERR);
    } else if (d.kind == 'T') {
      std::string_view text = d.text;
      switch (d.source) {
        case DefaultSource::kPrefix: text = PRFX; break;
        case DefaultSource::kName: text = NAME; break;
        case DefaultSource::kProgram: text = PROG; break;
        case DefaultSource::kVersion: text = VERSID; break;
        case DefaultSource::kVersionDate: text = VERSDATE; break;
        default: break;
      }
      // HBDFTC pads or cuts the value to its 80 characters.
      HBDFTC(d.key, text.substr(0, std::min<size_t>(text.size(), 80)), d.reset, IERR);
    } else if (d.kind == 'I') {
      int32_t v = static_cast<int32_t>(d.value);
      if (d.source == DefaultSource::kDisplay || d.source == DefaultSource::kHardcopy) {
        // A device key that already exists keeps its value, and the device list is not asked.
        if (HBEXKY("IC", d.key)) continue;
        v = DeviceDefault(d.source == DefaultSource::kDisplay);
      } else if (d.source == DefaultSource::kDbUnit) {
        v = DBUNIT;
      } else if (d.source == DefaultSource::kDumpUnit) {
        v = I1MACH(3);
      }
      HBDFIC(d.key, v, d.reset, IERR);
    } else if (d.kind == 'R') {
      HBDFRC(d.key, static_cast<float>(d.value), d.reset, IERR);
    } else {
      HBDFDC(d.key, d.value, d.reset, IERR);
    }
    if (IERR != 0) return;
  }
}

}  // namespace

void HbSetDeviceList(PltdevRoutine routine) {
  // Replacing the whole state also puts the built-in defaults back to 72 and 90, so device choices
  // made earlier do not survive an installation.
  Devices() = DeviceState{};
  Devices().routine = routine;
}

void PLTDEV(std::string_view MODE, std::span<char> NAMES, std::span<int32_t> CODES, int MAX, int& COUNT, int& STATUS) {
  PltdevRoutine routine = Devices().routine != nullptr ? Devices().routine : &BuiltInDevices;
  routine(MODE, NAMES, CODES, MAX, COUNT, STATUS);
}

void HBINCD(std::string_view PRFX, std::string_view NAME, std::string_view PROG, std::string_view VERSID,
            std::string_view VERSDATE, int unused, int DBUNIT, int& IERR) {
  static_cast<void>(unused);
  // Cleared here because DefineDefaults leaves IERR alone when it skips an existing device key.
  IERR = 0;
  // The defaults are defined as one batch of the store.
  HbDefineMany([&] { DefineDefaults(PRFX, NAME, PROG, VERSID, VERSDATE, DBUNIT, IERR); });
}

}  // namespace korvel
