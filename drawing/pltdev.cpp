// The device list: the candidate table asked of the graphics package once,
// then the lists, the two defaults and the name lookups.
#include "drawing/pltdev.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "graphics/kernel/vrax.h"
#include "qb/src/defaults.h"

namespace korvel {
namespace {

struct Candidate {
  bool screen;
  std::string_view name;  // blank: never offered
  int32_t number;
};
constexpr std::array<Candidate, 11> kCandidates{{
    {true, "WINDOWS", 72},
    {true, "DUMMY", 1},
    {false, "VANTO-NEUTRAL", 13},
    {false, "POSTSCRIPT", 90},
    {false, "HPGL-7550", 80},
    {false, "WINDOWS-PRINTER", 6},
    {false, "HPGL-2", 93},
    {false, "LN03-PLUS", 87},
    {false, "", 235},
    {false, "CGM-BINARY", 335},
    {false, "", 435},
}};

struct Device {
  std::string name;
  int32_t number = 0;
};

struct ListState {
  bool built = false;
  std::vector<Device> screens, hardcopies;
  int32_t screenDefault = 72, hardcopyDefault = 13;
};
ListState& L() { return ModuleState<ListState, Lifetime::Program, ResetLayer::Interface>::Get(); }

void Build() {
  ListState& s = L();
  if (s.built) return;
  s.built = true;
  for (const Candidate& c : kCandidates) {
    if (c.name.empty()) continue;
    int32_t status = 0;
    INQDRV(c.screen ? c.number : c.number % 100, status);
    if (status != 1) continue;
    (c.screen ? s.screens : s.hardcopies).push_back({std::string(c.name), c.number});
  }
  s.screenDefault = s.screens.empty() ? 72 : s.screens.front().number;
  s.hardcopyDefault = s.hardcopies.empty() ? 13 : s.hardcopies.front().number;
}

std::size_t ElementLength(std::span<char> names, int maxn) {
  if (maxn > 0 && names.size() % static_cast<std::size_t>(maxn) == 0 && !names.empty())
    return names.size() / static_cast<std::size_t>(maxn);
  return 20;
}

void PutName(std::span<char> names, std::size_t length, int index, std::string_view name) {
  const std::size_t at = static_cast<std::size_t>(index) * length;
  if (at + length > names.size()) return;
  PadInto(names.subspan(at, length), name);
}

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
    ISTAT = 1;
    for (int i = 0; i < N; ++i)
      if (NUMBERS[static_cast<std::size_t>(i)] == def) {
        ISTAT = i + 1;
        break;
      }
    if (static_cast<int>(list.size()) > N) ISTAT = -1;
    return;
  }
  if (option == "DISPLAY-DEFAULT" || option == "HARDCOPY-DEFAULT") {
    const bool screen = option == "DISPLAY-DEFAULT";
    int32_t& def = screen ? s.screenDefault : s.hardcopyDefault;
    N = 1;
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
  ISTAT = -99;
}

void SkInstallDeviceList() { HbSetDeviceList(&SkDeviceList); }

}  // namespace korvel
