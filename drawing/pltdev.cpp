// The device list: the named rows of the graphics device table asked of
// the graphics package once, then the lists, the two defaults and the name
// lookups.
#include "drawing/pltdev.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "graphics/drivers/device_table.h"
#include "graphics/kernel/vrax.h"
#include "qb/src/defaults.h"

namespace korvel {
namespace {

struct Device {
  std::string name;
  int32_t number = 0;
};

// The lists keep the order of the device table. Each default is a device number, which need not
// belong to a device in its list.
struct ListState {
  bool built = false;
  std::vector<Device> screens, hardcopies;
  int32_t screenDefault = 0, hardcopyDefault = 0;
};
ListState& L() { return ModuleState<ListState, Lifetime::Program, ResetLayer::Interface>::Get(); }

void Build() {
  ListState& s = L();
  // The flag is set before the table is read, so a run that finds no available device is not
  // repeated on the next call either.
  if (s.built) return;
  s.built = true;
  // Without an available device of a kind, the first one the table offers
  // stays that kind's default.
  int32_t firstScreen = 0, firstHardcopy = 0;
  for (const GraphicsDevice& d : GraphicsDevices()) {
    if (d.name.empty()) continue;
    const bool screen = d.use != GraphicsDeviceUse::kPlot;
    int32_t& first = screen ? firstScreen : firstHardcopy;
    // Zero means that no number has been noted yet. The number is taken before the driver is
    // asked, so it also serves when no driver of this kind answers.
    if (first == 0) first = d.number;
    int32_t status = 0;
    // The driver is asked for by the last two digits of the device number: 1203 asks for driver 3.
    INQDRV(d.number % 100, status);
    if (status != 1) continue;
    (screen ? s.screens : s.hardcopies).push_back({std::string(d.name), d.number});
  }
  s.screenDefault = s.screens.empty() ? firstScreen : s.screens.front().number;
  s.hardcopyDefault = s.hardcopies.empty() ? firstHardcopy : s.hardcopies.front().number;
}

// 200 characters for 10 names give 20 each, and 300 give 30. With 205 the division leaves a
// remainder, so 20 is used.
std::size_t ElementLength(std::span<char> names, int maxn) {
  if (maxn > 0 && names.size() % static_cast<std::size_t>(maxn) == 0 && !names.empty())
    return names.size() / static_cast<std::size_t>(maxn);
  return 20;
}

void PutName(std::span<char> names, std::size_t length, int index, std::string_view name) {
  const std::size_t at = static_cast<std::size_t>(index) * length;
  // A name whose slot would run past the buffer is left out whole. The caller still gets the
  // device's number and the count.
  if (at + length > names.size()) return;
  PadInto(names.subspan(at, length), name);
}

// The pointer leads into the list itself, so it holds only while that list is not changed.
const Device* Find(const std::vector<Device>& list, int32_t number) {
  for (const Device& d : list)
    if (d.number == number) return &d;
  return nullptr;
}

}  // namespace

void SkDeviceList(std::string_view OPTION, std::span<char> NAMES, std::span<int32_t> NUMBERS, int MAXN, int& N,
                  int& ISTAT) {
  Build();
  ListState& s = L();
  const std::string_view option = PaddedTrim(OPTION);
  const std::size_t length = ElementLength(NAMES, MAXN);
  if (option == "DISPLAY-LIST" || option == "HARDCOPY-LIST") {
    const bool screen = option == "DISPLAY-LIST";
    const std::vector<Device>& list = screen ? s.screens : s.hardcopies;
    const int32_t def = screen ? s.screenDefault : s.hardcopyDefault;
    N = 0;
    const int room = std::max(MAXN, 0);
    for (const Device& d : list) {
      if (N >= room || static_cast<std::size_t>(N) >= NUMBERS.size()) break;
      PutName(NAMES, length, N, d.name);
      NUMBERS[static_cast<std::size_t>(N)] = d.number;
      ++N;
    }
    // ISTAT is the default's position counted from 1, and stays 1 when the default is not among
    // the returned entries or there are none.
    ISTAT = 1;
    for (int i = 0; i < N; ++i)
      if (NUMBERS[static_cast<std::size_t>(i)] == def) {
        ISTAT = i + 1;
        break;
      }
    // A cut list overrides the position: five devices with room for two give N 2 and ISTAT -1.
    if (static_cast<int>(list.size()) > N) ISTAT = -1;
    return;
  }
  if (option == "DISPLAY-DEFAULT" || option == "HARDCOPY-DEFAULT") {
    const bool screen = option == "DISPLAY-DEFAULT";
    int32_t& def = screen ? s.screenDefault : s.hardcopyDefault;
    N = 1;
    // A positive number on entry replaces the default before the lookup. If no listed device has
    // it, the new default stays, with the name UNKNOWN and ISTAT -2.
    if (!NUMBERS.empty() && NUMBERS[0] > 0) def = NUMBERS[0];
    const Device* d = Find(screen ? s.screens : s.hardcopies, def);
    if (!NUMBERS.empty()) NUMBERS[0] = def;
    PutName(NAMES, length, 0, d != nullptr ? std::string_view(d->name) : "UNKNOWN");
    ISTAT = d != nullptr ? 0 : -2;
    return;
  }
  if (option == "DEVICE-NAME") {
    N = 1;
    const int32_t number = NUMBERS.empty() ? 0 : NUMBERS[0];
    // Screens are searched first, so a number present in both lists is reported as a screen.
    if (const Device* d = Find(s.screens, number); d != nullptr) {
      PutName(NAMES, length, 0, d->name);
      ISTAT = 1;
    } else if (const Device* h = Find(s.hardcopies, number); h != nullptr) {
      PutName(NAMES, length, 0, h->name);
      ISTAT = 2;
    } else {
      PutName(NAMES, length, 0, "UNKNOWN");
      ISTAT = -3;
    }
    return;
  }
  // N, NAMES and NUMBERS keep what the caller passed.
  ISTAT = -99;
}

void SkInstallDeviceList() { HbSetDeviceList(&SkDeviceList); }

}  // namespace korvel
