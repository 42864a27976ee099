// The long-term environment of the end-to-end tests: one wave direction
// with its probability, and the scatter diagram of a single sea state,
// written into a model file as the main menu's ASSIGN and CREATE
// WAVE-STATISTICS store them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "envfat/funtab.h"
#include "envfat/snlib.h"
#include "envfat/wavestat.h"
#include "qb/src/keylookup.h"
#include "respstat/accessors.h"
#include "respstat/matrices.h"
#include "tests/session/opened_model.h"

namespace korvel {

// The direction's (0 unless told) probability and wave statistics, and the scatter diagram
// ONE of a single sea state, written into the model file as the ASSIGN and
// CREATE WAVE-STATISTICS commands of the main menu store them, and the
// probability levels 2, 4, 6, 8.
inline void Environment(const std::string& model, float probability, bool scatter, float direction = 0.0f) {
  sessiontest::OpenedModel m(model);
  ASSERT_EQ(m.status(), 0);
  int st = 0;
  if (scatter) {
    ZuEnsureShape("PDPM1", "WAV-SHA-PM");
    ZuStoreScatter("ONE", "One sea state", 1, std::array<float, 1>{3.0f}, std::array<float, 1>{8.0f},
                   std::array<float, 1>{1.0f}, 1.0f, st);
    ASSERT_EQ(st, 0);
    // The probability levels 10^-2 .. 10^-8.
    const std::array<int32_t, 10> levels{2, 4, 6, 8, 0, 0, 0, 0, 0, 0};
    HBPUIA("L_T_PROBABILITY", 10, levels, 1, st);
    ASSERT_EQ(st, 0);
  }
  int tab = 0, fdir = 0, fprb = 0, fsta = 0, kind = 0;
  QBGTID("FWD.DIR", tab, fdir, kind, st);
  QBGTID("FWD.PRB", tab, fprb, kind, st);
  QBGTID("FWD.STA", tab, fsta, kind, st);
  int pos = 0, rec = JNOADR;
  QBKIN1(tab, fdir, FwdKey(direction), pos, rec);
  ASSERT_NE(rec, JNOADR);
  float p = probability;
  QBFR1(JPUT, tab, rec, fprb, p);
  Chars<8> sta("ONE");
  int n = 8;
  QBFC1(JPUT, tab, rec, fsta, sta.span(), n);
}

}  // namespace korvel
