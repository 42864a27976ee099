// A results file made for the stress-path tests and opened through the
// record layer, with the message module's lines captured; helpers that
// write stress point definitions and grid coordinates.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "hotspot/ckstress.h"
#include "resfile/builder/results_builder.h"
#include "tests/support/results_open.h"
#include "tests/support/test_files.h"

namespace korvel::hotspottest {

inline std::vector<std::string>& Captured() {
  static std::vector<std::string> lines;
  return lines;
}

inline void Capture(int kind, int /*code*/, std::string_view text) {
  if (kind == -1) Captured().emplace_back(text);
}

// A grid entry of a stress point definition: the point number (or -1 for an
// empty position) and its coordinates.
struct Entry {
  float number;
  float x = 0, y = 0, z = 0;
};

// Words 2.. of an RDPOINTS record: alternative, element, grid coordinate
// reference, type, number of points, grid counts, transformations, the grid
// entries (K outer, I inner) and NSPTRA matrices of nine values (rows).
inline std::vector<float> Definition(int alt, int element, int coordRef, int type, int nok, int noj, int noi,
                                     const std::vector<Entry>& entries, int nsptra = 0,
                                     const std::vector<float>& transforms = {}) {
  int nsp = 0;
  for (const Entry& e : entries)
    if (e.number != -1) ++nsp;
  std::vector<float> w = {static_cast<float>(alt),      static_cast<float>(element),
                          static_cast<float>(coordRef), static_cast<float>(type),
                          static_cast<float>(nsp),      static_cast<float>(nok * 10000 + noj * 100 + noi),
                          static_cast<float>(nsptra),   0};
  for (const Entry& e : entries) {
    w.push_back(e.number);
    if (e.number != -1) w.insert(w.end(), {e.x, e.y, e.z});
  }
  w.insert(w.end(), transforms.begin(), transforms.end());
  return w;
}

// Words 2.. of an RDIELCOR record: its reference, then the K, J and I grid
// coordinates.
inline std::vector<float> GridCoordinates(int ref, const std::vector<float>& k, const std::vector<float>& j,
                                          const std::vector<float>& i) {
  std::vector<float> w = {static_cast<float>(ref), 0};
  w.insert(w.end(), k.begin(), k.end());
  w.insert(w.end(), j.begin(), j.end());
  w.insert(w.end(), i.begin(), i.end());
  return w;
}

// A full grid of NOK x NOJ x NOI points numbered 1.. in grid order, each
// placed at its grid coordinates (x = I, y = J, z = K).
inline std::vector<Entry> FullGrid(const std::vector<float>& k, const std::vector<float>& j,
                                   const std::vector<float>& i) {
  std::vector<Entry> entries;
  float n = 1;
  for (float kz : k)
    for (float jy : j)
      for (float ix : i) entries.push_back({n++, ix, jy, kz});
  return entries;
}

class ResultsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Captured().clear();
    ResetMessagesState();
    Hooks().messageSink = &Capture;
    int nstars = 5, mstaru = 2;
    TIDMEL(0, nstars, mstaru);
    ResetCheckStressState();
  }
  void TearDown() override {
    file_.Close();
    SetHotSpotPointReader(nullptr);
    ResetCheckStressState();
    ResetHooksState();
    ResetMessagesState();
  }
  void Open(const ResultsFileSpec& spec, const std::string& name) {
    file_.Open(spec, RunFolderText() + name, RunFolderText() + name + ".prt");
  }
  static bool Said(const std::string& part) {
    for (const std::string& l : Captured())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  OpenResultsFile file_;
};

}  // namespace korvel::hotspottest
