// The nine-node transfer fixture and its sequential copies.
#include "tests/session/transfer_fixture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/utility/kvstore.h"
#include "foundation/utility/units.h"
#include "resfile/records/records.h"
#include "resfile/records/toolkit.h"
#include "resfile/records/writer.h"
#include "resfile/storage/storage.h"
#include "foundation/state/reset.h"

namespace korvel::transfertest {
namespace {

ResultsDataGroup Group(std::string name, std::int32_t classCode, std::vector<std::vector<float>> records) {
  ResultsDataGroup g;
  g.name = std::move(name);
  g.classCode = classCode;
  g.records = std::move(records);
  return g;
}

// Text words of a record's name item as the file holds them natively.
std::vector<float> TextWords(std::string_view text) {
  std::string t(text);
  std::int32_t units[21] = {};
  std::int64_t nchar = 0, nw = 0;
  CNVT02(std::span<char>(t), nchar, units, nw, 1);
  std::vector<float> words;
  for (std::int64_t k = 0; k < nw; ++k) words.push_back(std::bit_cast<float>(units[k]));
  return words;
}

}  // namespace

ResultsFileSpec NineNodeFixture() {
  ResultsFileSpec spec;
  spec.superelement = 1;
  std::vector<std::vector<float>> gnode, gcoord;
  for (int i = 1; i <= 9; ++i) {
    gnode.push_back({static_cast<float>(100 + i), static_cast<float>(i), 6.0f, 123456.0f});
    gcoord.push_back({static_cast<float>(i), static_cast<float>((i - 1) % 3), static_cast<float>((i - 1) / 3), 0.0f});
  }
  // Elements: external number, internal number, type, addition, nodes.
  const std::vector<std::vector<float>> gelmnt{
      {11, 1, 24, 0, 1, 2, 5, 4}, {12, 2, 24, 0, 2, 3, 6, 5},
      {13, 3, 24, 0, 4, 5, 8, 7}, {14, 4, 28, 0, 1, 2, 3, 6, 9, 8, 7, 4},
      {15, 5, 33, 0, 5, 6, 8, 9},
  };
  std::vector<std::vector<float>> gelref, rdpoints;
  for (int e = 1; e <= 5; ++e) {
    gelref.push_back({static_cast<float>(e), e == 4 ? 2.0f : 1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // One result point, the element's centroid, with transformation
    // indicator 1 and the element's axes: the plate lies in z = 0, so they
    // are the global ones. A shell's axes come only from here: its geometry
    // gives none.
    float x = 0, y = 0;
    const std::vector<float>& el = gelmnt[static_cast<std::size_t>(e - 1)];
    for (std::size_t k = 4; k < el.size(); ++k) {
      x += static_cast<float>((static_cast<int>(el[k]) - 1) % 3);
      y += static_cast<float>((static_cast<int>(el[k]) - 1) / 3);
    }
    const float nodes = static_cast<float>(el.size() - 4);
    // Words 2..13: the reference values (1, element), two spare words, one
    // point, the grid code 1·10000 + 1·100 + 1, indicator 1, two spare
    // words, the point's coordinates; then the nine cosines.
    std::vector<float> points{1, static_cast<float>(e), 0, 0, 1, 10101, 1, 0, 0, x / nodes, y / nodes, 0};
    const std::array<float, 9> axes{1, 0, 0, 0, 1, 0, 0, 0, 1};
    points.insert(points.end(), axes.begin(), axes.end());
    rdpoints.push_back(points);
  }
  // Wave cases: result case, two spare words, load-case type 2, complex,
  // two attributes (direction code 5, frequency code 7).
  std::vector<std::vector<float>> rdresref;
  const std::array<float, 2> angles{0.0f, kAngle45};
  const std::array<float, 3> frequencies{0.8f, 0.2f, 0.5f};
  int rc = 0;
  for (float angle : angles) {
    for (float omega : frequencies) {
      ++rc;
      rdresref.push_back({static_cast<float>(rc), 0, 0, 2, 1, 2, 5, 0, angle, 7, 0, omega});
    }
  }
  rdresref.push_back({7, 0, 0, 0, 0, 0});
  rdresref.push_back({8, 0, 0, 100, 0, 0});

  ResultsDataGroup deck = Group("TDSETNAM", 41, {{1, 104, 0}, {2, 104, 0}});
  deck.texts = {{"DECK"}, {"EDGE"}};
  spec.groups = {
      Group("IDENT", 20, {{1, 1, 3}}),
      Group("MISOSEL", 20, {{1, 2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f}, {2, 7.0e10f, 0.33f, 2700.0f, 0.0f, 2.3e-5f}}),
      Group("GNODE", 31, gnode),
      Group("GCOORD", 21, gcoord),
      Group("GELMNT1", 31, gelmnt),
      Group("GELREF1", 21, gelref),
      // Keyed by (1, element), as the element transfer reads them.
      Group("RDPOINTS", 2, rdpoints),
      // Set 1: elements 1, 2 and 5; set 2: joints 1, 2, 3.
      Group("GSETMEMB", 3, {{1, 1, 2, 0, 1, 2, 5}, {2, 1, 1, 0, 1, 2, 3}}),
      deck,
      Group("RDRESREF", 21, rdresref),
      // Combination 8: the static case with factor 1, wave case 1 with 0.5.
      Group("RDRESCMB", 21, {{8, 0, 2, 7, 1.0f, 0.0f, 1, 0.5f, 0.0f}}),
  };
  return spec;
}

bool WriteSequentialResults(const ResultsFileSpec& spec, const std::string& path, bool formatted) {
  constexpr std::int32_t kUnit = 41;
  ResetLayerState(ResetLayer::Results);
  const std::array<int, 2> cd{43, 44};
  const std::array<int, 1> md{45};
  // The toolkit starts a run of its own; "NOOPEN" keeps its message log out
  // of the current folder (the messages go to standard output).
  std::string noLog = "NOOPEN";
  ENVVAL("PUT", "OUTNAME", noLog);
  int started = 0;
  VKTTOL(6, -1, 10, cd, 1, md, started);
  std::string blank = " ";
  ENVVAL("PUT", "OUTNAME", blank);
  UnitOpenSpec unit;
  unit.status = UnitStatus::Replace;
  unit.form = formatted ? UnitForm::Formatted : UnitForm::Unformatted;
  bool ok = started == 0 && UnitOpen(kUnit, path, unit) == 0;
  const std::string_view kind = formatted ? "FORMATTED" : "UNFORMATTED";
  std::int32_t in = 0, out = kUnit, ierr = 0;
  if (ok) {
    FDEF73(in, "DEFAULT", out, kind, 0, ierr);
    ok = ierr >= 0;
  }
  for (const ResultsDataGroup& g : spec.groups) {
    if (!ok) break;
    if (FindRecordType(g.name) == 0) {
      // A type outside the catalogue is declared by its extents: the
      // number of records for one reference value, the largest of each
      // reference value (words 2 and 3) for two.
      std::vector<std::int32_t> extent{static_cast<std::int32_t>(g.records.size())};
      if (g.classCode % 10 == 2) {
        extent.assign(2, 0);
        for (const std::vector<float>& words : g.records)
          for (std::size_t k = 0; k < 2 && k < words.size(); ++k)
            extent[k] = std::max(extent[k], static_cast<std::int32_t>(std::lround(words[k])));
      }
      PTAB73(g.name, extent, g.classCode % 10, ierr);
      ok = ierr >= 0;
    }
    for (std::size_t r = 0; ok && r < g.records.size(); ++r) {
      std::vector<float> words{0.0f};
      words.insert(words.end(), g.records[r].begin(), g.records[r].end());
      if (r < g.texts.size()) {
        for (const std::string& t : g.texts[r]) {
          const std::vector<float> tw = TextWords(t);
          words.insert(words.end(), tw.begin(), tw.end());
        }
      }
      words[0] = static_cast<float>(words.size());
      std::int32_t nw = static_cast<std::int32_t>(words.size()), lrec = nw;
      PRES73(g.name, nw, words, lrec, ierr);
      ok = ierr >= 0;
    }
  }
  if (ok) {
    std::vector<float> end{2.0f, 0.0f};
    std::int32_t lrec = 2;
    PRES73("IEND", 2, end, lrec, ierr);
    ok = ierr >= 0;
  }
  std::int32_t none = 0, gone = -kUnit, released = 0;
  FDEF73(none, "DEFAULT", gone, kind, 0, released);
  UnitClose(kUnit);
  std::int32_t closed = 0;
  CLOS73(0, closed);
  ResetLayerState(ResetLayer::Results);
  return ok;
}

}  // namespace korvel::transfertest
