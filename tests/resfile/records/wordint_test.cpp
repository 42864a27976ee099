// Record words taken as whole numbers: one at a time and in runs.
#include "resfile/records/wordint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace korvel {
namespace {

// The library's nearest of W taken as a double (exact for every float, on
// every platform), cut to 32 bits as the callers keep it.
std::int32_t Library(float w) { return static_cast<std::int32_t>(std::lround(static_cast<double>(w))); }

// Halves, the floats either side of them, the end of the float's exact
// range and past it: one at a time as the library rounds them.
TEST(RecordWordRounded, IsTheLibrarysNearestHalfAwayFromZero) {
  for (const float base : {0.0f, 0.5f, 1.0f, 2.5f, 1000.5f, 4194303.5f, 8388607.5f, 16777217.0f, 1.0e9f}) {
    for (const float sign : {1.0f, -1.0f}) {
      const float v = sign * base;
      for (const float w : {std::nextafter(v, -std::numeric_limits<float>::infinity()), v,
                            std::nextafter(v, std::numeric_limits<float>::infinity())})
        EXPECT_EQ(RecordWordRounded(w), std::lround(static_cast<double>(w))) << w;
    }
  }
}

// Runs of every length up to nine, whole throughout or with one word that
// is not whole (a half, a fraction, the float below a half, -2^31, a word
// past the integers, NaN) at each place: the run gives each word's own
// rounding wherever the odd word stands.
TEST(RoundRecordWords, GivesEachWordsRoundingWhereverAWordIsNotWhole) {
  const float odd[] = {2.5f,   -0.5f,   101.4f, 0.49999997f, -2147483648.0f,
                       3.0e9f, -3.0e9f, -7.6f,  16777217.0f, std::numeric_limits<float>::quiet_NaN()};
  for (std::size_t n = 0; n <= 9; ++n) {
    for (std::size_t at = 0; at <= n; ++at) {  // at == n: every word whole
      for (const float o : odd) {
        std::vector<float> in(n);
        for (std::size_t k = 0; k < n; ++k) in[k] = static_cast<float>(k * 37 + 1) * (k % 2 == 0 ? 1.0f : -1.0f);
        if (at < n) in[at] = o;
        std::vector<std::int32_t> out(n, 12345);
        RoundRecordWords(in.data(), n, out.data());
        for (std::size_t k = 0; k < n; ++k) {
          if (std::isnan(in[k])) {
            EXPECT_EQ(out[k], static_cast<std::int32_t>(RecordWordRounded(in[k])));  // as one at a time
          } else if (std::fabs(in[k]) < 2147483648.0f) {
            EXPECT_EQ(out[k], Library(in[k])) << "n " << n << " at " << at << " word " << in[k];
          } else {
            EXPECT_EQ(out[k], static_cast<std::int32_t>(RecordWordRounded(in[k]))) << in[k];
          }
        }
        if (at == n) break;
      }
    }
  }
}

}  // namespace
}  // namespace korvel
