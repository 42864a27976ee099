// Radix-2 transform: bit reversal with scaling, butterfly passes, and the
// fix-up that turns a complex transform of half the length into the
// transform of real data (and back).
//
// Twiddle factors are made by a recurrence in double precision per pass
// (w <- w + w (alpha + i beta), alpha = -2 sin^2(theta/2), beta = sin theta),
// whose error after the 2^29 steps of the longest pass is still far below
// single precision; no tables are kept.
#include "envfat/fft.h"

#include <array>
#include <cassert>
#include <cmath>
#include <complex>
#include <cstdint>
#include <span>
#include <string>

#include "foundation/numerics/constants.h"
#include "foundation/text/format.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"

namespace korvel {
namespace {

using Cf = std::complex<float>;

Cf Load(const float* p) { return {p[0], p[1]}; }

// The plain product (the library's operator* checks for infinities and
// NaNs through a function call, which would dominate the butterflies).
Cf Times(Cf a, Cf b) { return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()}; }
void Store(float* p, Cf v) {
  p[0] = v.real();
  p[1] = v.imag();
}

// exp(i theta k) for k = 0, 1, 2, ... by a stable recurrence.
class TwiddleWalk {
 public:
  explicit TwiddleWalk(double theta)
      : alpha_(-2.0 * std::sin(0.5 * theta) * std::sin(0.5 * theta)), beta_(std::sin(theta)) {}
  Cf value() const { return {static_cast<float>(re_), static_cast<float>(im_)}; }
  void next() {
    const double re = re_;
    re_ += re * alpha_ - im_ * beta_;
    im_ += im_ * alpha_ + re * beta_;
  }

 private:
  double alpha_;
  double beta_;
  double re_ = 1.0;
  double im_ = 0.0;
};

bool IsPowerOfTwo(std::int64_t n) { return n >= 1 && (n & (n - 1)) == 0; }

// Writes one message of the transform to the log unit after a blank line.
void WriteLogMessage(const std::string& line) {
  int in = 0;
  int out = 0;
  IOUNIT(2, in, out);
  UnitWriteLine(out, "");
  UnitWriteLine(out, line);
}

std::string IntField(std::int32_t value, std::size_t width) {
  std::string field(width, ' ');
  WriteIntField(field, value);
  return field;
}

// One transform of length n with sign `sign` on elements `stride` apart,
// scaled by 1/sqrt(true_length).
void ComplexLine(float* data, std::int64_t n, std::int64_t stride, int sign, std::int64_t true_length) {
  const float scale = static_cast<float>(1.0 / std::sqrt(static_cast<double>(true_length)));
  FOURBV(data, n, stride, scale);
  FOURCT(data, n, stride, sign);
}

// Complex transforms along dimensions first_dim .. of an array whose element
// (i0, i1, ..) starts at the sum of i_d strides[d] reals; the first `count0`
// positions of dimension 0 take part.
void ComplexDimensions(float* data, std::span<const std::int64_t> lengths, std::span<const std::int64_t> strides,
                       std::int64_t count0, std::size_t first_dim, int sign) {
  const std::size_t ndim = lengths.size();
  auto extent_of = [&](std::size_t e) { return e == 0 ? count0 : lengths[e]; };
  for (std::size_t d = first_dim; d < ndim; ++d) {
    const std::int64_t n = lengths[d];
    if (n == 1) continue;
    // Every line along d: all index combinations of the other dimensions.
    std::int64_t lines = 1;
    for (std::size_t e = 0; e < ndim; ++e)
      if (e != d) lines *= extent_of(e);
    for (std::int64_t line = 0; line < lines; ++line) {
      std::int64_t rest = line;
      std::int64_t offset = 0;
      for (std::size_t e = 0; e < ndim; ++e) {
        if (e == d) continue;
        offset += (rest % extent_of(e)) * strides[e];
        rest /= extent_of(e);
      }
      ComplexLine(data + offset, n, strides[d], sign, n);
    }
  }
}

// The real transform of the first dimension on every line of `lines` lines
// of n1 + 2 reals: forward (real in, half-complex out) or inverse.
void RealFirstDimension(float* data, std::int64_t n1, std::int64_t lines, int sign, bool forward) {
  const std::int64_t line_length = n1 + 2;
  for (std::int64_t line = 0; line < lines; ++line) {
    float* p = data + line * line_length;
    if (n1 == 1) {
      // One real value is its own transform; its imaginary part is 0.
      if (forward) p[1] = 0.0f;
      continue;
    }
    const std::int64_t m = n1 / 2;
    if (forward) {
      ComplexLine(p, m, 2, sign, n1);
      FOURFX(p, m, sign, true);
    } else {
      FOURFX(p, m, sign, false);
      ComplexLine(p, m, 2, sign, n1);
    }
  }
}

}  // namespace

void FOURBV(float* DATA, std::int64_t N, std::int64_t STRIDE, float SCALE) {
  std::int64_t j = 0;
  for (std::int64_t i = 0; i < N; ++i) {
    if (i < j) {
      float* a = DATA + i * STRIDE;
      float* b = DATA + j * STRIDE;
      const Cf va = Load(a);
      const Cf vb = Load(b);
      Store(a, vb * SCALE);
      Store(b, va * SCALE);
    } else if (i == j) {
      float* a = DATA + i * STRIDE;
      Store(a, Load(a) * SCALE);
    }
    // Next bit-reversed counter value.
    std::int64_t bit = N >> 1;
    while (bit >= 1 && (j & bit) != 0) {
      j ^= bit;
      bit >>= 1;
    }
    j |= bit;
  }
}

void FOURCT(float* DATA, std::int64_t N, std::int64_t STRIDE, int ISIGN) {
  const float* end = DATA + N * STRIDE;
  // The pass of half-length 1 has the twiddle 1 only.
  if (N >= 2) {
    for (float* a = DATA; a < end; a += 2 * STRIDE) {
      float* b = a + STRIDE;
      const Cf va = Load(a);
      const Cf vb = Load(b);
      Store(a, va + vb);
      Store(b, va - vb);
    }
  }
  // Further passes take the twiddles in runs of up to kRun, made once per
  // run and used by every block, so that each block is walked in order.
  constexpr std::int64_t kRun = 64;
  std::array<Cf, kRun> w{};
  for (std::int64_t half = 2; half < N; half *= 2) {
    TwiddleWalk twiddle(ISIGN * kDoublePi / static_cast<double>(half));
    const std::int64_t step = 2 * half * STRIDE;
    const std::int64_t gap = half * STRIDE;
    for (std::int64_t k0 = 0; k0 < half; k0 += kRun) {
      const std::int64_t run = half - k0 < kRun ? half - k0 : kRun;
      for (std::int64_t k = 0; k < run; ++k) {
        w[static_cast<std::size_t>(k)] = twiddle.value();
        twiddle.next();
      }
      for (float* block = DATA + k0 * STRIDE; block < end; block += step) {
        float* a = block;
        for (std::int64_t k = 0; k < run; ++k, a += STRIDE) {
          float* b = a + gap;
          const Cf va = Load(a);
          const Cf t = Times(w[static_cast<std::size_t>(k)], Load(b));
          Store(a, va + t);
          Store(b, va - t);
        }
      }
    }
  }
}

void FOURFX(float* DATA, std::int64_t M, int ISIGN, bool FORWARD) {
  const Cf i_unit(0.0f, 1.0f);
  auto at = [&](std::int64_t j) { return DATA + 2 * j; };
  // w^j = exp(s i 2 pi j / (2 M)) = exp(s i pi j / M).
  TwiddleWalk twiddle(ISIGN * kDoublePi / static_cast<double>(M));
  if (FORWARD) {
    // Z_j = E_j + i O_j, E and O the transforms of the even and odd reals;
    // X_j = E_j + w^j O_j and X_(M-j) = conj(E_j - w^j O_j).
    const Cf z0 = Load(at(0));
    Store(at(0), Cf(z0.real() + z0.imag(), 0.0f));
    Store(at(M), Cf(z0.real() - z0.imag(), 0.0f));
    twiddle.next();
    for (std::int64_t j = 1; 2 * j <= M; ++j) {
      const Cf zj = Load(at(j));
      const Cf zm = std::conj(Load(at(M - j)));
      const Cf e = 0.5f * (zj + zm);
      const Cf o = Times(zj - zm, Cf(0.0f, -0.5f));
      const Cf wo = Times(twiddle.value(), o);
      Store(at(j), e + wo);
      Store(at(M - j), std::conj(e - wo));
      twiddle.next();
    }
    return;
  }
  // Z_j = A + i w^j B and Z_(M-j) = conj(A - i w^j B), with
  // A = X_j + conj X_(M-j) and B = X_j - conj X_(M-j); only the real parts
  // of X_0 and X_M count.
  const float x0 = DATA[0];
  const float xm = at(M)[0];
  Store(at(0), Cf(x0 + xm, x0 - xm));
  twiddle.next();
  for (std::int64_t j = 1; 2 * j <= M; ++j) {
    const Cf xj = Load(at(j));
    const Cf xc = std::conj(Load(at(M - j)));
    const Cf a = xj + xc;
    const Cf b = Times(Times(i_unit, twiddle.value()), xj - xc);
    Store(at(j), a + b);
    Store(at(M - j), std::conj(a - b));
    twiddle.next();
  }
}

void FOUR2(std::span<float> DATA, std::span<const std::int32_t> NN, int NDIM, int ISIGN, int IFORM) {
  if (NDIM < 1 || (ISIGN != 1 && ISIGN != -1) || IFORM < -1 || IFORM > 1) {
    WriteLogMessage("ERROR IN FOUR2.  EITHER NDIM =" + IntField(NDIM, 10) + " OR ISIGN =" + IntField(ISIGN, 10) +
                    " OR IFORM =" + IntField(IFORM, 10) + " HAS AN ILLEGAL VALUE.");
    return;
  }
  assert(NN.size() >= static_cast<std::size_t>(NDIM));
  for (int d = 0; d < NDIM; ++d) {
    if (!IsPowerOfTwo(NN[d])) {
      WriteLogMessage("ERROR IN FOUR2.  N(" + IntField(d + 1, 2) + ") = " + IntField(NN[d], 10) +
                      " IS NOT A POWER OF TWO.");
      return;
    }
  }
  // The first dimension and every further one longer than 1 (a length of 1
  // changes neither the layout nor the values), with the strides in reals
  // between neighbouring complex elements. An array larger than DATA (which
  // also covers more dimensions than any memory could hold) is left alone.
  const bool real_form = IFORM != 1;
  const std::int64_t n1 = NN[0];
  const std::int64_t line_length = real_form ? n1 + 2 : 2 * n1;
  const auto room = static_cast<std::int64_t>(DATA.size());
  std::array<std::int64_t, 64> lengths_store{};
  std::array<std::int64_t, 64> strides_store{};
  lengths_store[0] = n1;
  strides_store[0] = 2;
  std::size_t ndim = 1;
  std::int64_t extent = line_length;
  bool fits = extent <= room;
  for (int d = 1; d < NDIM && fits; ++d) {
    if (NN[d] == 1) continue;
    fits = ndim < lengths_store.size() && NN[d] <= room / extent;
    if (!fits) break;
    lengths_store[ndim] = NN[d];
    strides_store[ndim] = extent;
    extent *= NN[d];
    ++ndim;
  }
  assert(fits);
  if (!fits) return;
  const std::span<const std::int64_t> lengths(lengths_store.data(), ndim);
  const std::span<const std::int64_t> strides(strides_store.data(), ndim);
  const std::int64_t lines = extent / line_length;
  const std::int64_t count0 = real_form ? n1 / 2 + 1 : n1;

  if (!real_form) {
    ComplexDimensions(DATA.data(), lengths, strides, count0, 0, ISIGN);
    return;
  }
  if (IFORM == 0) {
    RealFirstDimension(DATA.data(), n1, lines, ISIGN, true);
    ComplexDimensions(DATA.data(), lengths, strides, count0, 1, ISIGN);
    return;
  }
  ComplexDimensions(DATA.data(), lengths, strides, count0, 1, ISIGN);
  RealFirstDimension(DATA.data(), n1, lines, ISIGN, false);
}

}  // namespace korvel
