// The paper shade of a colour and the sheet of a page.
#include "graphics/drivers/paper.h"

#include <algorithm>
#include <cmath>

namespace korvel {

int32_t PaperLuminance(int32_t red, int32_t green, int32_t blue) {
  const int32_t r = std::clamp(red, 0, 255), g = std::clamp(green, 0, 255), b = std::clamp(blue, 0, 255);
  return (30 * r + 59 * g + 11 * b + 50) / 100;
}

std::array<int32_t, 3> PaperShade(int32_t red, int32_t green, int32_t blue) {
  const int32_t r = std::clamp(red, 0, 255), g = std::clamp(green, 0, 255), b = std::clamp(blue, 0, 255);
  // White and the greys next to it carry no hue to darken: they are the
  // foreground colour of the screen and draw black on paper.
  if (std::min({r, g, b}) >= 230) return {0, 0, 0};
  const int32_t y = 30 * r + 59 * g + 11 * b;  // hundredths
  const int32_t limit = 100 * kPaperLuminanceLimit;
  if (y <= limit) return {r, g, b};
  const auto scaled = [&](int32_t c) { return static_cast<int32_t>((static_cast<int64_t>(c) * limit) / y); };
  return {scaled(r), scaled(g), scaled(b)};
}

std::array<int32_t, 3> PaperShadeOf(int32_t index, int32_t red, int32_t green, int32_t blue) {
  if (index == kPaperBackgroundIndex)
    return {std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255)};
  return PaperShade(red, green, blue);
}

PaperSheet PaperSheetOf(float widthMm, float heightMm) {
  struct Iso {
    std::string_view name;
    float shortMm, longMm;
    int32_t shortPt, longPt, pcl;
  };
  static constexpr Iso kSheets[6] = {
      {"A5", 148, 210, 420, 595, 25},  {"A4", 210, 297, 595, 842, 26},  {"A3", 297, 420, 842, 1191, 27},
      {"A2", 420, 594, 1191, 1684, 0}, {"A1", 594, 841, 1684, 2384, 0}, {"A0", 841, 1189, 2384, 3370, 0},
  };
  const float shortMm = std::min(widthMm, heightMm), longMm = std::max(widthMm, heightMm);
  for (const Iso& i : kSheets) {
    if (shortMm <= i.shortMm + 0.5f && longMm <= i.longMm + 0.5f) return {i.name, i.shortPt, i.longPt, i.pcl};
  }
  const auto points = [](float mm) { return static_cast<int32_t>(std::ceil(mm / 25.4f * 72.0f)); };
  return {"Custom", points(shortMm), points(longMm), 0};
}

}  // namespace korvel
