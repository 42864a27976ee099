// Record words taken as integers, as the library's lround takes a float:
// half away from zero. Record words hold whole numbers (lengths, reference
// values, node numbers), so the runs of words a caller takes many of at a
// time are converted four at a time where each is whole and rounded one by
// one otherwise; both give what lround gives.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvel {

// lround of V without the library call: a float plus one half is exact in
// double below 2^31, so truncating it rounds half away from zero.
inline long RecordWordRounded(float v) {
  if (!(std::fabs(v) < 2147483647.0f)) return std::lround(v);
  const double d = static_cast<double>(v);
  return static_cast<long>(d < 0 ? d - 0.5 : d + 0.5);
}

// The N words from IN rounded into OUT, each as RecordWordRounded cut to 32
// bits.
inline void RoundRecordWords(const float* in, std::size_t n, std::int32_t* out) {
  std::size_t k = 0;
#if defined(__SSE2__)
  // Truncated and converted back: equal only for a whole number in range
  // (or -2^31, whose truncation is the out-of-range answer and right).
  for (; k + 4 <= n; k += 4) {
    const __m128 v = _mm_loadu_ps(in + k);
    const __m128i t = _mm_cvttps_epi32(v);
    if (_mm_movemask_ps(_mm_cmpeq_ps(_mm_cvtepi32_ps(t), v)) != 0xf) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), t);
  }
#endif
  for (; k < n; ++k) out[k] = static_cast<std::int32_t>(RecordWordRounded(in[k]));
}

}  // namespace korvel
