// The result references of a WAMIT import: one WDRESREF record per wave
// condition met in the first force or motion file, the matching of a line's
// condition to its reference, the second-order references found or added
// on the scratch file, and the lines and records the converters share.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/numerics/machine.h"
#include "foundation/numerics/value_limits.h"
#include "foundation/state/module_state.h"
#include "foundation/utility/units.h"
#include "resfile/records/status.h"
#include "resfile/records/writer.h"
#include "respstat/fileread.h"
#include "respstat/wamit.h"

namespace korvel {

namespace {

constexpr float kPi = kSinglePi;

void Lines(std::initializer_list<std::string_view> lines, int severity) {
  for (std::string_view l : lines) MSGPUT(l);
  MSGUSE(severity);
}

// The first entry of LIST within TOL of V (1-based), 0 when none.
int Find(const std::vector<float>& list, float v, float tol) {
  for (std::size_t k = 0; k < list.size(); ++k)
    if (std::abs(list[k] - v) <= tol) return static_cast<int>(k) + 1;
  return 0;
}

// Whether a line of the import held a value that cannot be taken.
struct ReadState {
  bool refused = false;
};
ReadState& Reads() { return ModuleState<ReadState, Lifetime::Model, ResetLayer::Results>::Get(); }

}  // namespace

void WamitClearRefusedValue() { Reads().refused = false; }
void WamitNoteRefusedValue() { Reads().refused = true; }
bool WamitRefusedValue() { return Reads().refused; }

int WamitReadLine(std::int32_t UNIT, std::vector<double>& VALUES) {
  std::string line;
  for (;;) {
    VALUES.clear();
    const int st = UnitReadLine(UNIT, line);
    if (st != 0) return st;
    // Fortran double-precision exponents read as the others.
    for (char& c : line)
      if (c == 'D' || c == 'd') c = 'E';
    const char* p = line.c_str();
    for (;;) {
      while (*p == ' ' || *p == '\t' || *p == ',' || *p == '\r') ++p;
      if (*p == '\0') break;
      char* end = nullptr;
      const double v = std::strtod(p, &end);
      if (end == p) break;
      VALUES.push_back(v);
      p = end;
    }
    // A value that is not a finite number (inf, nan, or too large for
    // the single precision every value is stored in) ends the reading of
    // its file: the conversions check WamitRefusedValue and abort.
    for (const double v : VALUES) {
      if (IsUsableValue(v)) continue;
      PutUnusableValue("a number in a line of a WAMIT file", v);
      MSGPUT("The line is:");
      MSGADD(1, line.substr(0, 60));
      MSGUSE(2);
      Reads().refused = true;
      VALUES.clear();
      return 2;
    }
    if (!VALUES.empty()) return 0;
    // A blank line (or one without numbers) is passed over, as a
    // list-directed read passes over blank lines.
    bool blank = true;
    for (char c : line)
      if (!std::isspace(static_cast<unsigned char>(c))) blank = false;
    if (!blank) return 0;
  }
}

float WamitFrequency(double PERIOD) {
  const float t = static_cast<float>(PERIOD);
  if (t < R1MACH(4)) return 0.0f;
  return 2.0f * kPi / t;
}

int WamitPut(std::string_view TYPE, std::vector<float>& REC) {
  std::int32_t nw = static_cast<std::int32_t>(REC.size()), lrec = nw, ierr = 0;
  PRES73(TYPE, nw, REC, lrec, ierr);
  // A reference beyond the declared extents grows the table: written.
  if (ierr == 0 || ierr == kRecReferenceOutsideTable) return 0;
  // Any other condition (a record already there, a record cut) means the
  // record is not as given: a failure, not a success.
  return ierr < 0 ? ierr : -ierr;
}

float WAMANG(std::string_view CODE, float ANGLE) {
  if (CODE == "D2R") return ANGLE * (kPi / 180.0f);
  if (CODE == "R2D") return ANGLE * (180.0f / kPi);
  return 0.0f;
}

void WAMREF(std::int32_t UNIT, float TOLDIR, float TOLFR, int CAPACITY, WamitReferences& REFS, int& STATUS) {
  STATUS = 0;
  REFS.NREF = 0;
  REFS.table.clear();
  REFS.TOLDIR = TOLDIR;
  REFS.TOLFR = TOLFR;
  std::vector<float> freqs, heads;
  auto writeFailed = [&] {
    Lines({"Error detected when establishing", "WDRESREF records based on WAMIT files.",
           "The operation has been aborted."},
          2);
    STATUS = -1;
  };
  auto refuse = [&](std::string_view what, int limit) {
    MSGPUT("The WAMIT results hold more " + std::string(what) + " than the import can take.");
    MSGPUT("Maximum number is $$$$$$");
    MSGINT(limit);
    MSGPUT("The operation has been aborted.");
    MSGUSE(2);
    STATUS = -1;
  };
  auto write = [&](int ref, int hi, float h, int fi, float w) {
    std::vector<float> rec{10.0f, static_cast<float>(ref), 1.0f, 2.0f, 1.0f, static_cast<float>(hi), h,
                           2.0f,  static_cast<float>(fi),  w};
    return WamitPut("WDRESREF", rec) == 0;
  };
  const int capacity = std::min(CAPACITY, kWamitMaxReferences);
  std::vector<double> v;
  bool first = true;
  for (;;) {
    const int st = WamitReadLine(UNIT, v);
    if (st != 0) return;  // the end of the file
    if (v.size() < 3) continue;
    const float h = WAMANG("D2R", static_cast<float>(v[1]));
    const float w = WamitFrequency(v[0]);
    const int mode = static_cast<int>(std::lround(v[2]));
    if (first) {
      first = false;
      freqs.push_back(w);
      heads.push_back(h);
      REFS.table.push_back({h, w});
      REFS.NREF = 1;
      if (!write(1, 1, h, 1, w)) return writeFailed();
      continue;
    }
    if (mode > 6 && REFS.NREF == 1) {
      MSGPUT("Multi body results from WAMIT cannot be");
      MSGPUT("converted. Mode number $$$ is skipped");
      MSGINT(mode);
      MSGUSE(2);
      continue;
    }
    int fi = Find(freqs, w, TOLFR), hi = Find(heads, h, TOLDIR);
    const bool bothKnown = fi > 0 && hi > 0;
    if (fi == 0) {
      if (static_cast<int>(freqs.size()) >= kWamitMaxFrequencies) return refuse("frequencies", kWamitMaxFrequencies);
      freqs.push_back(w);
      fi = static_cast<int>(freqs.size());
    }
    if (hi == 0) {
      if (static_cast<int>(heads.size()) >= kWamitMaxHeadings) return refuse("wave headings", kWamitMaxHeadings);
      heads.push_back(h);
      hi = static_cast<int>(heads.size());
    }
    if (bothKnown) {
      const bool known = std::any_of(REFS.table.begin(), REFS.table.end(), [&](const WamitCondition& c) {
        return std::abs(c.heading - h) <= TOLDIR && std::abs(c.frequency - w) <= TOLFR;
      });
      if (known) continue;
    }
    if (REFS.NREF >= capacity) return refuse("wave conditions", capacity);
    REFS.table.push_back({h, w});
    ++REFS.NREF;
    if (!write(REFS.NREF, hi, h, fi, w)) return writeFailed();
  }
}

void WAMMCH(int MODE, float HEADING, float FREQUENCY, const WamitReferences& REFS, int& IREF, int& STATUS) {
  STATUS = 0;
  for (int i = 1; i <= REFS.NREF && i <= static_cast<int>(REFS.table.size()); ++i) {
    const WamitCondition& c = REFS.table[static_cast<std::size_t>(i - 1)];
    const bool h = std::abs(c.heading - HEADING) <= REFS.TOLDIR;
    const bool w = std::abs(c.frequency - FREQUENCY) <= REFS.TOLFR;
    if ((MODE == 0 && h && w) || (MODE == 1 && h) || (MODE != 0 && MODE != 1 && w)) {
      IREF = i;
      return;
    }
  }
  IREF = 0;
  STATUS = -1;
  if (MODE == 0) {
    MSGPUT("Error detected when matching directions and");
    MSGPUT("frequencies. No match found for direction:");
    MSGPUT("$$$$$$G$$$ and frequency: $$$$$$G$$$");
    MSGREA(HEADING);
    MSGREA(FREQUENCY);
  } else if (MODE == 1) {
    MSGPUT("Error detected when matching wave directions");
    MSGPUT("No match found for direction: $$$$$$G$$$");
    MSGREA(HEADING);
  } else {
    MSGPUT("Error detected when matching frequencies. No");
    MSGPUT("match found for wave frequency: $$$$$$G$$$");
    MSGREA(FREQUENCY);
  }
  MSGUSE(2);
}

void WAM2RF(std::array<float, 2> HEADINGS, std::array<float, 2> FREQUENCIES, int& IREF, int& STATUS) {
  STATUS = 0;
  IREF = 0;
  const std::array<float, 4> want{WAMANG("D2R", HEADINGS[0]), WAMANG("D2R", HEADINGS[1]), FREQUENCIES[0],
                                  FREQUENCIES[1]};
  std::array<int, 4> matched{0, 0, 0, 0}, highest{0, 0, 0, 0};
  std::vector<float> rec;
  int k = 1;
  for (;; ++k) {
    if (!respstat::ReadHydroRecord("WDRESREF", {k}, rec)) break;
    if (rec.size() < 14 || std::lround(rec[2]) != 2) continue;
    // Heading 1, heading 2, frequency 1, frequency 2 with their indices.
    const std::array<std::size_t, 4> value{6, 8, 11, 13}, index{5, 7, 10, 12};
    bool all = true;
    for (std::size_t c = 0; c < 4; ++c) {
      const int idx = static_cast<int>(std::lround(rec[index[c]]));
      if (std::abs(rec[value[c]] - want[c]) <= 0.001f) {
        matched[c] = idx;
      } else {
        all = false;
        highest[c] = std::max(highest[c], idx);
      }
    }
    if (all) {
      IREF = k;
      return;
    }
  }
  std::array<float, 4> idx{};
  for (std::size_t c = 0; c < 4; ++c) idx[c] = static_cast<float>(matched[c] > 0 ? matched[c] : highest[c] + 1);
  std::vector<float> out{
      14.0f,  static_cast<float>(k), 2.0f, 2.0f, 1.0f, idx[0], want[0], idx[1], want[1], 2.0f, idx[2], want[2], idx[3],
      want[3]};
  if (WamitPut("WDRESREF", out) != 0) {
    STATUS = -1;
    return;
  }
  IREF = k;
}

}  // namespace korvel
