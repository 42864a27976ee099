// A function of the environment library's table as a test reads it back
// from an open model: its parameters and its abscissas and ordinates.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "envfat/funtab.h"
#include "foundation/text/chars.h"

namespace korvel {

struct StoredFunction {
  bool found = false;
  std::vector<float> par, x, y;
};

// The function NAME of the open model; found false when it is not there or
// cannot be read.
inline StoredFunction ReadFunction(std::string_view name) {
  StoredFunction f;
  if (!ZUEXIS("FUN.NAM", "", name)) return f;
  Chars<16> type;
  Chars<216> text;
  std::array<int32_t, 2> scl{};
  std::array<float, 10> par{};
  int npar = 10, st = 0;
  ZUAFUN("GET", name, type.span(), text.span(), scl, npar, par, st);
  if (st != 0) return f;
  f.found = true;
  f.par.assign(par.begin(), par.begin() + npar);
  std::array<float, 201> x{}, y{};
  int n = 0;
  ZUGFUA(name, n, x, y, st);
  f.x.assign(x.begin(), x.begin() + n);
  f.y.assign(y.begin(), y.begin() + n);
  return f;
}

}  // namespace korvel
