// Run-time lookup of the J-constants and the library parameters.
#include "qb/src/jcon.h"

#include "foundation/text/chars.h"
#include "qb/src/qbint.h"

namespace korvel {

namespace {
constexpr bool NamesUnique() {
  for (size_t i = 0; i < kJConstants.size(); ++i) {
    if (kJConstants[i].name.size() > 6) return false;
    for (size_t j = i + 1; j < kJConstants.size(); ++j) {
      if (kJConstants[i].name == kJConstants[j].name) return false;
    }
  }
  return true;
}
static_assert(NamesUnique(), "J-constant names are at most 6 characters and unique");
static_assert(JIVAR == 101 && JCARD == 128 && JMXINT == 2147483647);
}  // namespace

void QBJCON(std::string_view NAME, int& VALUE) {
  // Blank-padded comparison: trailing blanks of either side do not count;
  // no case folding.
  const std::string_view name = PaddedTrim(NAME);
  for (const JConstant& j : kJConstants) {
    if (j.name == name) {
      VALUE = j.value;
      return;
    }
  }
  VALUE = 0;
}

void QBPARS(int& version, int& nbyin, int& nbyre, int& nbydp, int& mxcky, int& mxpag, int& lnpag) {
  version = JQBVNO;
  nbyin = JNBYIN;
  nbyre = JNBYRE;
  nbydp = JNBYDP;
  mxcky = JMXCKY;
  const int frames = qb::Initialised() ? qb::Frames() : 0;
  mxpag = frames >= JMXPAG ? frames : JMXPAG;
  lnpag = JLNPAG;
}

}  // namespace korvel
