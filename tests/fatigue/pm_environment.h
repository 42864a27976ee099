// A wave environment made by hand for the per-position and per-element
// tests: one wave direction, frequencies and spectrum grid alike from 0.1
// to 2.5 rad/s, Pierson-Moskowitz sea states integrated on the grid, and
// the work arrays sized for it; with references computed on their own
// (fine-grid quadrature of the moments, the narrow-band damage formula).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "envfat/grids.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"

namespace korvel::fatiguetest {

inline constexpr int kGrid = 201;
inline constexpr double kPi = 3.14159265358979323846;

// Pierson-Moskowitz spectrum of significant height HS and zero up-crossing
// period TZ: A w**-5 exp(-B w**-4) with m0 = HS**2/16 and Tz = 2 pi sqrt(m0/m2).
inline double PiersonMoskowitz(double w, double hs, double tz) {
  const double wz4 = std::pow(2.0 * kPi / tz, 4.0);
  return hs * hs / (4.0 * kPi) * wz4 * std::pow(w, -5.0) * std::exp(-wz4 / kPi * std::pow(w, -4.0));
}

// Moment of order Q of |H|**2 S over [0.1, 2.5] by Simpson's rule on a
// fine grid.
inline double ReferenceMoment(int q, double hs, double tz, double (*h2)(double)) {
  const int n = 40000;
  const double a = 0.1, b = 2.5, step = (b - a) / n;
  double sum = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double w = a + i * step;
    const double wt = i == 0 || i == n ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
    sum += wt * std::pow(w, q) * h2(w) * PiersonMoskowitz(w, 1.0, tz);
  }
  return sum * step / 3.0 * hs * hs;
}

// One wave direction with NSEA sea states of the PM spectrum (TZ) on
// frequencies and grid alike from 0.1 to 2.5 rad/s, integrated numerically.
inline void SetUpEnvironment(int nf, float tz, std::vector<float> heights, std::vector<float> probabilities,
                             int npt = 1) {
  ResetWaveEnvState();
  WaveEnvironment& e = WaveEnv();
  const int nsea = static_cast<int>(heights.size());
  e.NFWDIR = e.NWADIR = 1;
  e.NWFREQ = nf;
  e.NSPGRD = kGrid;
  e.NSPCMB = 1;
  e.NSPRPR = 1;
  e.NSEAST = e.NSSTAB = nsea;
  e.SAMSTA = false;
  e.PRD = {1.0f};
  e.DIRPOS = {1};
  e.OMEGA.resize(nf);
  ZULINS(2.5f, 0.1f, e.OMEGA, nf);
  e.OMEGAD.assign(1, 0.0);
  for (float w : e.OMEGA) e.OMEGAD.push_back(w);
  e.OMGRID.resize(kGrid);
  ZULINS(2.5f, 0.1f, e.OMGRID, kGrid);
  e.SPLEXP = {5.0};
  e.SPNEXP = {0.0};  // integrated on the grid
  e.SPACOF = {0.0};
  e.SPBCOF = {0.0};
  e.SPORDN.resize(kGrid);
  for (int g = 0; g < kGrid; ++g) e.SPORDN[g] = static_cast<float>(PiersonMoskowitz(e.OMGRID[g], 1.0, tz));
  e.GAMCOM.resize(1);
  e.GAMINC.resize(1);
  e.GAMFRQ.assign(static_cast<size_t>(kEnvGammaRows) * nf, 0.0);
  e.SPRWGT = {1.0f};
  e.KTZ.assign(nsea, 1);
  e.KDI.assign(nsea, 1);
  e.KMW.assign(nsea, 1);
  e.HSS = heights;
  e.PRS = probabilities;

  FatigueWorkArrays& w = FatigueWork();
  w.sizes = {nf, 1, 1, nsea, kGrid, 1, npt};
  int st = 0;
  KVALL1(0, st);
  ASSERT_EQ(st, 0);
  KVALL2(st);
  ASSERT_EQ(st, 0);
  KVALL4(st);
  ASSERT_EQ(st, 0);
  KVALL5(1, st);
  ASSERT_EQ(st, 0);
}

// The narrow-band damage of one segment over T years: nu0 T (2 sqrt(2 m0))**m
// gamma(1 + m/2) / A.
inline double NarrowBand(double m0, double m2, double years, double m, double logA) {
  const double nu0 = std::sqrt(m2 / m0) / (2.0 * kPi);
  return nu0 * 3.1536e7 * years * std::pow(2.0 * std::sqrt(2.0 * m0), m) * std::tgamma(1.0 + m / 2.0) /
         std::pow(10.0, logA);
}

}  // namespace korvel::fatiguetest
