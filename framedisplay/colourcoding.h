// Colour coding of member values: the settings kept by DEFINE, and the
// colour of one value by its level.
#pragma once

#include <span>
#include <string_view>

#include "foundation/text/chars.h"

namespace korvel {

using YxColourName = Chars<20>;

// ACTION "GET": ON the setting "COLOR CODING" (0 off); when it is not 0,
// also NLEV, SHOWVAL, LEGEND, COLOURS (9), LIMITS (8, descending) and
// LWIDTH, each left as given when its setting is absent. Any other ACTION:
// COLOUR the colour of VALUE, that of the first of the levels 1 to NLEV-1
// whose limit lies below VALUE, else of level NLEV; with SETLINE 1 it
// becomes the display's colour of lines.
void YXCCOD(std::string_view ACTION, float VALUE, int& ON, int& NLEV, int& SHOWVAL, int& LEGEND,
            std::span<YxColourName, 9> COLOURS, std::span<float, 8> LIMITS, int SETLINE, float& LWIDTH,
            std::span<char> COLOUR);

}  // namespace korvel
