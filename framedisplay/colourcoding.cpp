// Colour-coding settings and the colour of a value.
#include "framedisplay/colourcoding.h"

#include <algorithm>
#include <array>
#include <string>

#include "qb/src/store.h"
#include "drawing/drawing.h"

namespace korvel {
namespace {

// The settings are read only when they exist: a model whose colour coding
// was never defined draws its members without a message per member.
void ReadInt(std::string_view key, int& value) {
  if (!HBEXKY("IC", key)) return;
  int32_t v = value;
  HBGEIC(key, v);
  value = v;
}
void ReadReal(std::string_view key, float& value) {
  if (HBEXKY("RC", key)) HBGERC(key, value);
}
void ReadText(std::string_view key, YxColourName& value) {
  if (HBEXKY("TC", key)) HBGETC(key, value.span());
}

}  // namespace

void YXCCOD(std::string_view ACTION, float VALUE, int& ON, int& NLEV, int& SHOWVAL, int& LEGEND,
            std::span<YxColourName, 9> COLOURS, std::span<float, 8> LIMITS, int SETLINE, float& LWIDTH,
            std::span<char> COLOUR) {
  static constexpr std::array<std::string_view, 9> kNumbers = {"ONE", "TWO",   "THREE", "FOUR", "FIVE",
                                                               "SIX", "SEVEN", "EIGHT", "NINE"};
  if (ACTION == "GET") {
    ON = 0;
    ReadInt("COLOR CODING", ON);
    if (ON == 0) return;
    NLEV = 9;
    ReadInt("COLCOD NOFLEV", NLEV);
    LWIDTH = 3.0f;
    ReadReal("CCLINE WIDTH", LWIDTH);
    SHOWVAL = 1;
    ReadInt("COLCOD VALUE", SHOWVAL);
    LEGEND = 1;
    ReadInt("COLCOD LEGEND", LEGEND);
    for (std::size_t i = 0; i < 9; ++i) ReadText(std::string("COLOR ") + std::string(kNumbers[i]), COLOURS[i]);
    for (std::size_t i = 0; i < 8; ++i) ReadReal(std::string("CCLIM ") + std::string(kNumbers[i]), LIMITS[i]);
    return;
  }
  // The levels in use lie within the nine colours there are.
  const int nlev = std::clamp(NLEV, 1, 9);
  int level = nlev;
  for (int i = 1; i <= nlev - 1; ++i) {
    if (LIMITS[static_cast<std::size_t>(i - 1)] < VALUE) {
      level = i;
      break;
    }
  }
  const YxColourName& c = COLOURS[static_cast<std::size_t>(level - 1)];
  PadInto(COLOUR, c.view());
  if (SETLINE == 1) {
    YxColourName line = c;
    SKOCOL("PUT", "LINE", 0, line.span());
  }
}

}  // namespace korvel
