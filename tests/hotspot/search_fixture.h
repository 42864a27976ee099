// Two 20-node bricks sharing a face and an element of a type the search does
// not handle, with the selection the search walks through its hooks.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "tests/hotspot/ckstress_fixture.h"
#include "tests/hotspot/geom_fixture.h"

namespace korvel::hotspottest {

inline std::vector<int>& Selection() {
  static std::vector<int> elements;
  return elements;
}
inline std::size_t& Cursor() {
  static std::size_t c = 0;
  return c;
}
inline void NextOfSelection(int& IADR, int& IELNO, int& STATUS) {
  STATUS = 0;
  if (Cursor() >= Selection().size()) {
    IADR = -1;
    return;
  }
  IELNO = Selection()[Cursor()++];
  IADR = IELNO;
}
inline int NoSuperelement(int& STATUS) {
  STATUS = 0;
  return 1;
}

// Two 20-node bricks, x 0..2 (element 101) and 2..4 (element 102), y and z
// -1..1, sharing the face x = 2; an unsupported element 103 of type 22.
inline ResultsFileSpec TwoBricks(bool withTransform) {
  ResultsFileSpec spec;
  ResultsDataGroup nodes{"GNODE", 31, {}}, coords{"GCOORD", 21, {}}, elements{"GELMNT1", 31, {}};
  int node = 0;
  const auto natural = geomtest::Hex20Natural();
  for (int e = 0; e < 2; ++e) {
    std::vector<float> w = {101.0f + e, 1.0f + e, 20, 0};
    for (const auto& n : natural) {
      ++node;
      nodes.records.push_back({1000.0f + node, static_cast<float>(node), 6, 0});
      coords.records.push_back({static_cast<float>(node), static_cast<float>(1 + 2 * e + n[0]),
                                static_cast<float>(n[1]), static_cast<float>(n[2])});
      w.push_back(static_cast<float>(node));
    }
    elements.records.push_back(w);
  }
  std::vector<float> odd = {103, 3, 22, 0};
  for (int n = 1; n <= 8; ++n) odd.push_back(static_cast<float>(n));
  elements.records.push_back(odd);
  spec.groups = {nodes, coords, elements};
  if (withTransform) {
    std::vector<float> t = {1};  // a turn of 90 degrees about z and a shift
    const std::array<float, 16> m = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    t.insert(t.end(), m.begin(), m.end());
    spec.groups.push_back({"RSUPTRAN", 21, {t}});
  }
  return spec;
}

}  // namespace korvel::hotspottest
