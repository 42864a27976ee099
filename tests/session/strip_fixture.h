// A results file of one superelement for the element-selection tests: a
// strip of N - 1 four-node shells (type 24, thickness 0.02) numbered 1 to
// N - 1 along x, element e between x = e - 1 and x = e, y 0 to 1, z = 0,
// and as element N one solid (type 33) standing on the last shell, whose
// geometry reference also names the thickness record; one material, the
// element set "FIRST5" (elements 1 to 5), one wave direction with two
// frequencies.
//
//   nodes 1 .. N      bottom row (x = k - 1, y = 0)
//   nodes N+1 .. 2N   top row    (x = k - 1, y = 1)
//   node  2N+1        apex of the solid (N - 1.5, 0.5, 1)
#pragma once

#include <string>
#include <vector>

#include "resfile/builder/results_builder.h"

namespace korvel::selecttest {

inline ResultsFileSpec StripFixture(int elements = 100) {
  const int n = elements;
  ResultsFileSpec spec;
  spec.superelement = 1;
  auto f = [](int v) { return static_cast<float>(v); };
  std::vector<std::vector<float>> gnode, gcoord, gelmnt, gelref;
  for (int k = 1; k <= 2 * n + 1; ++k) {
    const bool apex = k == 2 * n + 1;
    const float x = apex ? f(n) - 1.5f : f((k - 1) % n);
    const float y = apex ? 0.5f : f((k - 1) / n);
    gnode.push_back({f(k), f(k), 6.0f, 123456.0f});
    gcoord.push_back({f(k), x, y, apex ? 1.0f : 0.0f});
  }
  for (int e = 1; e < n; ++e) gelmnt.push_back({f(e), f(e), 24, 0, f(e), f(e + 1), f(n + e + 1), f(n + e)});
  gelmnt.push_back({f(n), f(n), 33, 0, f(n - 1), f(n), f(2 * n), f(2 * n + 1)});
  for (int e = 1; e <= n; ++e) gelref.push_back({f(e), 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});

  ResultsDataGroup names;
  names.name = "TDSETNAM";
  names.classCode = 41;
  names.records = {{1, 106, 0}};
  names.texts = {{"FIRST5"}};
  spec.groups = {
      {"IDENT", 20, {{1, 1, 3}}},
      {"MISOSEL", 20, {{1, 2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f}}},
      {"GELTH", 21, {{1, 0.02f, 5}}},
      {"GNODE", 31, gnode},
      {"GCOORD", 21, gcoord},
      {"GELMNT1", 31, gelmnt},
      {"GELREF1", 21, gelref},
      {"GSETMEMB", 3, {{1, 1, 2, 0, 1, 2, 3, 4, 5}}},
      names,
      {"RDRESREF", 21, {{1, 0, 0, 2, 1, 2, 5, 0, 0.0f, 7, 0, 0.5f}, {2, 0, 0, 2, 1, 2, 5, 0, 0.0f, 7, 0, 0.8f}}},
  };
  return spec;
}

}  // namespace korvel::selecttest
