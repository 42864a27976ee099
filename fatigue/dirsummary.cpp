// The wave-direction summary of a run: for every wave direction taken as
// main direction, the spreading weights its scatter diagram's spreading
// function gives over the model's directions and how the directions cover
// the range -90 to +90 degrees about it; KVWDSU reports the main
// directions where a symmetric cosine spreading cannot be integrated
// smoothly (uneven spacing, a side not reached, or fewer directions on one
// side). The data do not change any fatigue result.
#include <algorithm>
#include <cmath>
#include <string>

#include "envfat/wavedirs.h"
#include "fatigue/waveenv_internal.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/text/format.h"
#include "foundation/text/padded.h"
#include "qb/src/jcon.h"

namespace korvel {
namespace {

// Angle tolerance, in radians like DIRRAD, shared by the spacing test, the coverage test and the
// discretisation, so they agree on when two directions coincide.
constexpr float kTol = kEnvDirectionTolerance;
// Coverage wraps relative angles to run from 0 up to a full turn, so -90 degrees turns up there as
// 270 degrees, 3/2 pi.
constexpr float kMinus90 = 4.712389f;  // -90 degrees as a positive angle

// Compares each gap between neighbours with the first one, then the closing gap from the last
// direction round to the first. Directions 0, 90, 180 and 270 degrees are even; 0, 90 and 180 are
// not, because the closing gap is 180. Fewer than two directions count as even.
bool EvenlySpaced(const std::vector<float>& a) {
  const size_t n = a.size();
  if (n < 2) return true;
  const float d = std::fabs(a[1] - a[0]);
  for (size_t i = 1; i < n; ++i) {
    if (std::fabs(std::fabs(a[i] - a[i - 1]) - d) > kTol) return false;
  }
  // For ascending angles this difference is negative, -270 degrees in the example of four, and the
  // full turn brings it to 90.
  float g = a[0] - a[n - 1];
  if (g < 0.0f) g += kSingleTwoPi;
  return std::fabs(g - d) <= kTol;
}

// Fills entries 2 to 5 of direction I's coverage record: -90 reached, +90 reached, directions on
// the left, directions on the right. The counts are incremented, so the record must be zero on
// entry.
void Coverage(WaveEnvironment& e, int i) {
  const float ai = e.DIRRAD[static_cast<size_t>(i - 1)];
  for (int j = 1; j <= e.NFWDIR; ++j) {
    float r = e.DIRRAD[static_cast<size_t>(j - 1)] - ai;
    if (r < 0.0f) r += kSingleTwoPi;
    if (std::fabs(r - kMinus90) < kTol) e.covrec(2, i) = 1;
    if (std::fabs(r - kSingleHalfPi) < kTol) e.covrec(3, i) = 1;
    // The main direction itself (r = 0) belongs to neither side. With directions every 45 degrees
    // and main direction 0, 270 and 315 count left, 45 and 90 count right, and 135 to 225 count
    // nowhere.
    if (kMinus90 - kTol <= r && r < kSingleTwoPi) {
      ++e.covrec(4, i);
    } else if (0.0f < r && r <= kSingleHalfPi + kTol) {
      ++e.covrec(5, i);
    }
  }
}

// Column I of SUMWGT from the spreading function NAME about direction I;
// false when FUN has no such function.
bool Discretise(const waveenv::EnvTables& t, WaveEnvironment& e, int i, std::string_view name, bool& cosine) {
  waveenv::Spreading s;
  std::string type;
  const waveenv::SpreadingLookup found = waveenv::ReadSpreading(t, name, s, type);
  if (found == waveenv::SpreadingLookup::kMissing) return false;
  cosine = found == waveenv::SpreadingLookup::kCosine;
  std::vector<float> w(static_cast<size_t>(e.NFWDIR), 0.0f);
  int st = 0;
  // The summary issues no messages of its own discretisation.
  MSGLVL("OFF", 2);
  ZUMDIR(s.points, s.power, s.angles, s.weights, e.NFWDIR, e.DIRRAD, e.DIRRAD[static_cast<size_t>(i - 1)], kTol, w, st);
  MSGLVL("ON", 2);
  for (int j = 1; j <= e.NFWDIR; ++j) e.sumwgt(j, i) = w[static_cast<size_t>(j - 1)];
  return true;
}

// Without spreading all the energy stays in the main direction, so the column is 1 on the diagonal
// and 0 elsewhere.
void LongCrested(WaveEnvironment& e, int i) {
  for (int j = 1; j <= e.NFWDIR; ++j) e.sumwgt(j, i) = j == i ? 1.0f : 0.0f;
}

void MainDirection(const waveenv::EnvTables& t, WaveEnvironment& e, int i) {
  Coverage(e, i);
  const Chars<8> sta = e.WDS[static_cast<size_t>(i - 1)];
  if (waveenv::IsNoneName(sta)) {
    // -1 marks a main direction without wave statistics; TableWeight shows it as a dash.
    for (int j = 1; j <= e.NFWDIR; ++j) e.sumwgt(j, i) = -1.0f;
    return;
  }
  const int wrec = waveenv::FindByName(t.wstNam, sta);
  // Statistics that are named but not found leave the column at zero, and the direction is not
  // counted in NSTADR.
  if (wrec == JNOADR) return;
  ++e.NSTADR;
  std::vector<Chars<8>> spr;
  const int held = waveenv::ReadDynNames(t.wstSpr, wrec, spr, kEnvMaxCells);
  const int n = std::min(held, kEnvMaxCells);
  for (int s = 0; s < n; ++s) {
    const Chars<8>& name = spr[static_cast<size_t>(s)];
    if (waveenv::IsNoneName(name)) {
      if (s == 0) LongCrested(e, i);
      continue;
    }
    bool cosine = false;
    if (!Discretise(t, e, i, name, cosine)) continue;
    if (cosine) {
      e.COSUSE = true;
      ++e.NCOSDR;
      // Provisional: at this point the entry only says that a cosine function is used. Flag clears
      // it again when the coverage is complete.
      e.covrec(1, i) = 1;
      return;
    }
    e.SPRUSE = true;
  }
}

// Turns entry 1 from "uses a cosine" into "is flagged", so it must run after MainDirection and
// before any report. With main direction 0 and directions 0, 45, 90 and 270, both ends are reached
// but left has 1 and right 2, so it is flagged.
void Flag(WaveEnvironment& e, int i) {
  if (e.covrec(1, i) != 1) return;
  const bool flagged = e.covrec(2, i) == 0 || e.covrec(3, i) == 0 || e.covrec(4, i) != e.covrec(5, i);
  if (!flagged) {
    e.covrec(1, i) = 0;
    return;
  }
  ++e.NFLGDR;
  // Unflagged directions keep 0 here, which is also a valid angle; entry 1 of the coverage record
  // tells them apart.
  e.FLGANG[static_cast<size_t>(i - 1)] = e.DIRRAD[static_cast<size_t>(i - 1)];
}

// An angle in degrees as the weights table shows it: left-adjusted,
// "Pretty" with 5 significant digits, at most 7 characters.
std::string TableAngle(float degrees) {
  Chars<7> text;
  int lout = 0;
  RTOCHR(degrees, "Left", "Pretty", 5, text.span(), 7, lout);
  return text.str();
}

// A weight as the table shows it.
std::string TableWeight(float w) {
  // The exact comparison works because -1 is stored as a constant, not calculated.
  if (w == -1.0f) return "-";
  if (w == 0.0f) return ".0";
  if (w == 1.0f) return "1.";
  std::string s(8, ' ');
  WriteRealField(std::span<char>(s), w, RealEdit{'F', 6, 0, 0});
  // Dropping the first of the 8 characters shows 0.25 as .250000, which leaves a blank between the
  // 8-wide columns.
  return s.substr(1);
}

// Overwrites in place and never lengthens the line: text past the end is cut, and a start past the
// end is ignored.
void Place(std::string& line, size_t at, const std::string& text) {
  if (at >= line.size()) return;
  line.replace(at, std::min(text.size(), line.size() - at), text.substr(0, line.size() - at));
}

std::string RightTrimmed(const std::string& s) { return std::string(PaddedTrim(s)); }

void Counts(int NFWDIR, int NWADIR, int NSTADR, int NCOSDR) {
  MSGPUT("WARNING Regarding Use of Cosine Wave");
  MSGADD(1, "Spreading Function for Current Run!");
  MSGPUT(
      "====================================="
      "===================================");
  MSGPUT(
      "Total number of wave directions ..........."
      "..................:");
  MSGADI(1, NFWDIR);
  MSGPUT(
      "Wave directions with assigned probabilities"
      "..................:");
  MSGADI(1, NWADIR);
  MSGPUT(
      "Wave directions with assigned statistics data"
      "................:");
  MSGADI(1, NSTADR);
  MSGPUT("Wave directions with assigned cosine wave");
  MSGADD(1, "spreading functions:");
  MSGADI(1, NCOSDR);
  MSGPUT(" ");
  MSGUSE(0);
}

void Causes(bool EVNSPC) {
  MSGPUT("Symmetric cosine wave spreading function is");
  MSGADD(1, "used but non-smooth or non-symmetric");
  MSGADD(1, "spreading of wave energy takes place due to:");
  if (!EVNSPC) {
    MSGPUT("- Spacing of the wave directions (0 - 360");
    MSGADD(1, "deg) is not constant");
  }
  MSGPUT("- Available wave directions cover only partly");
  MSGADD(1, "the integration range of the cosine function");
  MSGADD(1, "(-90 to +90 deg. relative current");
  MSGADD(1, "direction)");
  MSGPUT(" ");
  MSGPUT("Apply results with care!");
  MSGPUT(" ");
  MSGUSE(0);
}

void FlaggedList(const WaveEnvironment& e, int NFWDIR, int NFLGDR) {
  MSGPUT("The warning concerns the following");
  MSGADI(1, NFLGDR);
  MSGADD(1, "directions:");
  int shown = 0;
  for (int i = 1; i <= NFWDIR; ++i) {
    // Entry 1 of direction I: the records lie one after another, five entries each, so direction 3
    // starts at index 10.
    if (e.COVREC[static_cast<size_t>(5 * (i - 1))] != 1) continue;
    if (shown++ > 0) MSGADD(0, ",");
    MSGADR(1, e.DIRDEG[static_cast<size_t>(i - 1)], "Pretty", 4);
  }
  MSGADD(1, "deg.");
  MSGUSE(0);
}

// Issues one message per flagged direction. The three tests repeat the conditions in Flag, so each
// direction listed gets at least one reason; change them together.
void FlaggedDetails(WaveEnvironment& e, int NFWDIR) {
  bool first = true;
  for (int i = 1; i <= NFWDIR; ++i) {
    if (e.covrec(1, i) != 1) continue;
    if (first) MSGPUT(" ");
    first = false;
    MSGPUT("Direction");
    MSGADR(1, e.DIRDEG[static_cast<size_t>(i - 1)], "Pretty", 4);
    MSGADD(1, "deg.:");
    if (e.covrec(2, i) == 0) {
      MSGPUT("* Available wave directions do not");
      MSGADD(1, "cover relative direction -90 deg.");
    }
    if (e.covrec(3, i) == 0) {
      MSGPUT("* Available wave directions do not");
      MSGADD(1, "cover relative direction +90 deg.");
    }
    if (e.covrec(4, i) != e.covrec(5, i)) {
      MSGPUT("* The number of available wave");
      MSGADD(1, "directions for left and right part");
      MSGADD(1, "of the spreading function differ:");
      MSGADI(1, e.covrec(4, i));
      MSGADD(1, "at left(-90) side,");
      MSGADI(1, e.covrec(5, i));
      MSGADD(1, "at right(+90) side");
    }
    MSGPUT(" ");
    MSGUSE(0);
  }
}

// Prints blocks of up to 8 main directions, each block repeating all the rows. Twelve directions
// give a block of 8 columns and one of 4.
void WeightsTable(WaveEnvironment& e, int NFWDIR) {
  MSGPUT("Wave Energy Spreading Weights:");
  MSGPUT("==============================");
  MSGUSE(0);
  for (int start = 1; start <= NFWDIR; start += 8) {
    const int cols = std::min(8, NFWDIR - start + 1);
    if (start > 1) MSGPUT(" ");
    MSGPUT("           *** Main Wave Direction ***");
    std::string heading(72, ' ');
    for (int c = 1; c <= cols; ++c)
      Place(heading, static_cast<size_t>(8 * (c - 1)), TableAngle(e.DIRDEG[static_cast<size_t>(start + c - 2)]));
    MSGPUT(RightTrimmed("WaveDir " + heading));
    // The label takes 8 characters and each column 8, less the blank after the last: 71 dashes for
    // 8 columns.
    MSGPUT(std::string(static_cast<size_t>(8 * cols + 7), '-'));
    MSGUSE(0);
    for (int j = 1; j <= NFWDIR; ++j) {
      std::string line(72, ' ');
      Place(line, 0, TableAngle(e.DIRDEG[static_cast<size_t>(j - 1)]));
      for (int c = 1; c <= cols; ++c) Place(line, static_cast<size_t>(8 * c), TableWeight(e.sumwgt(j, start + c - 1)));
      MSGPUT(RightTrimmed(line));
      MSGUSE(0);
    }
  }
  MSGPUT(
      "---------------------------------------------"
      "----------------------------");
  MSGPUT(" ");
  MSGUSE(0);
}

}  // namespace

namespace waveenv {

// Needs NFWDIR and DIRRAD already filled. The tables are zeroed first because Coverage adds to its
// counts and some paths in MainDirection leave the weights untouched.
void BuildDirectionSummary(const EnvTables& t, WaveEnvironment& e) {
  const int n = e.NFWDIR;
  e.EVNSPC = EvenlySpaced(e.DIRRAD);
  e.SUMWGT.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0f);
  e.COVREC.assign(5 * static_cast<size_t>(n), 0);
  e.FLGANG.assign(static_cast<size_t>(n), 0.0f);
  e.NSTADR = e.NCOSDR = e.NFLGDR = 0;
  for (int i = 1; i <= n; ++i) {
    MainDirection(t, e, i);
    Flag(e, i);
  }
}

}  // namespace waveenv

void KVWDSU(int NFWDIR, int NWADIR, int NSTADR, int NCOSDR, int NFLGDR, bool EVNSPC, int& STATUS) {
  STATUS = 0;
  WaveEnvironment& e = WaveEnv();
  // The tables hold NFWDIR directions only when the summary was built for
  // them.
  NFWDIR = std::min(NFWDIR, e.NFWDIR);
  // Tables too small for the directions mean nothing is reported, and STATUS stays 0.
  if (static_cast<int>(e.SUMWGT.size()) < NFWDIR * NFWDIR || static_cast<int>(e.COVREC.size()) < 5 * NFWDIR) return;
  Counts(NFWDIR, NWADIR, NSTADR, NCOSDR);
  Causes(EVNSPC);
  FlaggedList(e, NFWDIR, NFLGDR);
  FlaggedDetails(e, NFWDIR);
  WeightsTable(e, NFWDIR);
}

}  // namespace korvel
