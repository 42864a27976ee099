// Curves through tables, markers of the marker font, bars (outlined,
// hatched, filled), rectangles and legend entries.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/kernel/attributes.h"
#include "graphics/kernel/poly.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/transform.h"
#include "graphics/plots/presentation.h"
#include "graphics/plots/state.h"

namespace korvel {
namespace {

std::size_t U(int32_t i) { return static_cast<std::size_t>(i); }

// One part of a marker symbol: points on the grid from -40 to 40.
struct SymbolPart {
  bool closed;
  std::vector<std::array<int8_t, 2>> points;
};

const std::vector<SymbolPart>& Symbol(int32_t k) {
  static const std::vector<std::vector<SymbolPart>> kSymbols = {
      {{true, {{-20, -20}, {-20, 20}, {20, 20}, {20, -20}}}},
      {{true, {{-34, -20}, {34, -20}, {0, 40}}}},
      {{true, {{-40, -40}, {40, -40}, {40, 40}, {-40, 40}}}},
      {{true, {{0, -40}, {40, 0}, {0, 40}, {-40, 0}}}},
      {{true,
        {{-37, -15},
         {-28, -28},
         {-15, -37},
         {0, -40},
         {15, -37},
         {28, -28},
         {37, -15},
         {40, 0},
         {37, 15},
         {28, 28},
         {15, 37},
         {0, 40},
         {-15, 37},
         {-28, 28},
         {-37, 15},
         {-40, 0}}}},
      {{true, {{0, -25}, {40, 0}, {0, 25}, {-40, 0}}}},
      {{true, {{25, 0}, {0, 40}, {-25, 0}}}},
      {{false, {{0, -40}, {0, 40}}}, {false, {{-40, 0}, {40, 0}}}},
      {{false, {{-40, -40}, {40, 40}}}, {false, {{-40, 40}, {40, -40}}}},
      {{false, {{-34, -20}, {0, 0}, {34, -20}}}, {false, {{0, 0}, {0, 40}}}},
      {{false, {{-20, -20}, {20, 20}}}, {false, {{-20, 20}, {20, -20}}}},
      {{false, {{-28, -28}, {28, 28}}}, {false, {{-28, 28}, {28, -28}}}},
      {{false, {{-40, 0}, {40, 0}}}, {false, {{0, 25}, {0, -25}}}},
      {{true, {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}}},
      {{true, {{23, 0}, {0, 40}, {-23, 0}}}},
      {{true, {{-23, 0}, {-34, -20}, {34, -20}, {23, 0}}}},
      {{true, {{40, 0}, {40, 40}, {-40, 40}, {-40, 0}}}},
      {{true, {{-40, -40}, {40, -40}, {0, 0}, {40, 40}, {-40, 40}, {0, 0}}}},
      {{true,
        {{28, 28},
         {15, 37},
         {0, 40},
         {-15, 37},
         {-28, 28},
         {0, 0},
         {-28, -28},
         {-15, -37},
         {0, -40},
         {15, -37},
         {28, -28},
         {0, 0}}}},
      {{true, {{-34, -20}, {0, -20}, {0, 40}}}},
      {{true, {{0, -20}, {34, -20}, {0, 40}}}},
      {{true, {{40, 0}, {0, 25}, {-40, 0}}}},
      {{true, {{40, 0}, {0, 40}, {-40, 0}}}},
      {{true, {{40, 0}, {37, 15}, {28, 28}, {15, 37}, {0, 40}, {-15, 37}, {-28, 28}, {-37, 15}, {-40, 0}}}},
  };
  return kSymbols[U(std::clamp(k, 0, 23))];
}

constexpr int16_t kMarkerCodes[90] = {
    0,    1,    51,   7,    8,    2,    3,   4,    708,  703,  700,  901,  5951, 1205, 3730, 702,  703,  704,
    904,  5904, 800,  901,  5951, 5,    30,  802,  1003, 1104, 104,  5104, 1300, 1301, 1351, 1305, 1330, 1302,
    1303, 1304, 504,  3004, 0,    1,    51,  5,    30,   2,    3,    4,    1702, 4202, 0,    1401, 6551, 2105,
    630,  1602, 2203, 2304, 1804, 4304, 0,   1501, 6451, 7105, 5630, 6602, 7203, 7304, 104,  5104, 0,    1901,
    7051, 8105, 9630, 9102, 9703, 9804, 504, 3004, 0,    2001, 6951, 3105, 4630, 4102, 4703, 4804, 502,  3002};

// Moves the pen to the right end of axis 1 at the current point's height.
void G6TRES() {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  DATUSR(x, y, z);
  G6PEN(Presentation().pmax[1], y, 0);
}

// Page units in one millimetre along x and y.
void PageMillimetre(float& xmm, float& ymm) { MMLENG("PAGE", xmm, ymm); }

int32_t Direction(int32_t idir) {
  G6ICHK(idir, -1, 3);
  const int32_t k = idir <= 0 ? idir + 3 : idir;
  if (k == 3) G6ERR(113, idir);
  return k;
}

// The body of the bar routines: FLAG 0 outline only, -1 hatched, >= 1 the
// fill style.
void G6BARS(std::span<const float> X, std::span<const float> B, std::span<const float> V, int32_t N, float W,
            float angle, int32_t idir, int32_t flag, AreaRoutine area) {
  PresentationState& p = Presentation();
  const std::array<int32_t, 4> savedAxes = p.coordinateAxis;
  const int32_t other = idir == 1 ? 2 : 1;
  p.coordinateAxis = {0, idir, other, other};
  G6AXTR();
  const float wp = W * Presentation().scale[U(idir)];
  float spacing = 0.0f;
  if (flag < 0) {
    float xmm = 0.0f, ymm = 0.0f;
    PageMillimetre(xmm, ymm);
    spacing = Presentation().hatchSpacing * xmm;
  }
  const float undefined = Presentation().undefinedValue;
  for (int32_t i = 1; i <= N; ++i) {
    const float pos = G6TVAL(1, X, i), base = G6TVAL(2, B, i), value = G6TVAL(3, V, i);
    const std::array<float, 4> raw = Presentation().lastRaw;
    if (!(raw[1] < undefined) || !(raw[2] < undefined) || !(raw[3] < undefined)) continue;
    float x0 = 0.0f, y0 = 0.0f, width = 0.0f, height = 0.0f;
    if (idir == 1) {
      x0 = pos - wp / 2.0f;
      width = wp;
      y0 = base;
      height = value - base;
    } else {
      y0 = pos - wp / 2.0f;
      height = wp;
      x0 = base;
      width = value - base;
    }
    if (flag != 0 && area != nullptr) {
      std::array<float, 4> xs{x0 + width, x0, x0, x0 + width}, ys{y0, y0, y0 + height, y0 + height};
      area(xs, ys, 4, std::span<const int32_t>{}, 0, x0 + width / 2.0f, y0 + height / 2.0f, spacing, angle,
           flag < 0 ? 1 : flag);
    }
    G6BOX(x0, y0, width, height, flag);
  }
  Presentation().coordinateAxis = savedAxes;
}

// Sets the character rotation and justification to 0 for a legend entry;
// restores them afterwards.
class LegendText {
 public:
  LegendText() {
    G6CHRS();
    chars_ = Presentation().chars;
    if (chars_[7] != 0.0f) CROTA(0.0f);
    if (chars_[8] != 0.0f || chars_[9] != 0.0f) CJUST(0.0f, 0.0f);
    DATUSR(x0, y0, z_);
  }
  ~LegendText() {
    if (chars_[7] != 0.0f) CROTA(chars_[7]);
    if (chars_[8] != 0.0f || chars_[9] != 0.0f) CJUST(chars_[8], chars_[9]);
  }
  LegendText(const LegendText&) = delete;
  LegendText& operator=(const LegendText&) = delete;

  float w() const { return chars_[0]; }
  float h() const { return chars_[1]; }
  // Writes TEXT at (X, Y) and moves below the entry.
  void Finish(float x, float y, std::string_view text) const {
    const std::string_view t = G6TRIM(text);
    float width = 0.0f;
    int32_t lines = 1;
    if (!t.empty()) {
      DATCXC(t, width, lines);
      G6PEN(x, y, 0);
      CHARC(t);
    }
    G6PEN(x0, y0 - (static_cast<float>(std::max(lines, 1)) + 0.5f) * h(), 0);
  }

  float x0 = 0.0f, y0 = 0.0f;

 private:
  std::array<float, 10> chars_{};
  float z_ = 0.0f;
};

}  // namespace

int32_t G6MCODE(int32_t m) { return (m >= 0 && m < 90) ? kMarkerCodes[m] : 0; }

void G6BOX(float x0, float y0, float width, float height, int32_t flag) {
  if (flag == 1) return;
  const float xs[4] = {x0 + width, x0, x0, x0 + width}, ys[4] = {y0, y0, y0 + height, y0 + height};
  G6PLIN(xs, ys, 4, true, Presentation().outlineLineType);
}

void G6MARK(int32_t imark, float xp, float yp, float& size) {
  int32_t m = 0;
  if (imark >= 0) {
    m = imark % 100;
    if (m > 89) m = 0;
  }
  const bool filled = imark >= 0 && (m >= 40 || (imark >= 100 && m < 8));
  float xmm = 0.0f, ymm = 0.0f;
  if (size < 0.0f || filled) PageMillimetre(xmm, ymm);
  if (size < 0.0f) {
    float kernelSize = 0.0f;
    DATMAR(kernelSize);
    float millimetres = 3.0f;
    if (kernelSize > 0.0f) {
      float nx = 0.0f, ny = 0.0f;
      MMLENG("NDC", nx, ny);
      millimetres = kernelSize / nx;
    }
    size = millimetres * xmm;
  }
  const float u = size / 80.0f;
  const int32_t code = G6MCODE(m);
  const int32_t components[2] = {code < 100 ? code : code / 100, code < 100 ? -1 : code % 100};
  for (int ci = 0; ci < 2; ++ci) {
    const int32_t c = components[ci];
    if (c < 0) continue;
    const int32_t r = c / 25, k = c % 25;
    for (const SymbolPart& part : Symbol(k)) {
      std::vector<float> xs, ys;
      for (const auto& g : part.points) {
        const float gx = static_cast<float>(g[0]) * u, gy = static_cast<float>(g[1]) * u;
        switch (r) {
          case 0: xs.push_back(xp + gx), ys.push_back(yp + gy); break;
          case 1: xs.push_back(xp + gy), ys.push_back(yp - gx); break;
          case 2: xs.push_back(xp - gx), ys.push_back(yp - gy); break;
          default: xs.push_back(xp - gy), ys.push_back(yp + gx); break;
        }
      }
      const int32_t n = static_cast<int32_t>(xs.size());
      if (part.closed && filled && ci == 0) {
        PresentationState& p = Presentation();
        const int32_t lines = p.hatchLines, cross = p.crossLines;
        const float band = p.hatchBand, crossBand = p.crossBand;
        p.hatchLines = 1;
        p.hatchBand = 0.0f;
        p.crossLines = 0;
        p.crossBand = 0.0f;
        std::vector<float> hx = xs, hy = ys;
        G6HATC(hx, hy, n, std::span<const int32_t>{}, 0, hx[0], hy[0], p.fineHatch * xmm, 0.0f, 1);
        PresentationState& q = Presentation();
        q.hatchLines = lines;
        q.hatchBand = band;
        q.crossLines = cross;
        q.crossBand = crossBand;
      }
      G6PLIN(xs, ys, n, part.closed, 1);
    }
  }
}

void PLOTAB(std::span<const float> X, std::span<const float> Y, int32_t N, int32_t LTYPE) {
  G6ENTR(621);
  G6AXTR();
  G6ARGN(3);
  G6ICHK(N, 1, 10000);
  const float undefined = Presentation().undefinedValue;
  bool move = true;
  for (int32_t i = 1; i <= N; ++i) {
    const float x = G6TVAL(1, X, i), y = G6TVAL(2, Y, i);
    const std::array<float, 4> raw = Presentation().lastRaw;
    if (raw[1] < undefined && raw[2] < undefined) {
      G6PEN(x, y, move ? 0 : LTYPE);
      move = false;
    } else {
      move = true;
    }
  }
  G6TRES();
  G6EXIT();
}

void PLOMAR(std::span<const float> X, std::span<const float> Y, int32_t N, int32_t IMARK) {
  G6ENTR(624);
  G6AXTR();
  G6ARGN(3);
  G6ICHK(N, 1, 10000);
  G6ARGN(4);
  G6ICHK(IMARK, -255, 255);
  const float undefined = Presentation().undefinedValue;
  float size = -1.0f, lastX = 0.5f, lastY = 0.5f;
  for (int32_t i = 1; i <= N; ++i) {
    const float x = G6TVAL(1, X, i), y = G6TVAL(2, Y, i);
    const std::array<float, 4> raw = Presentation().lastRaw;
    if (!(raw[1] < undefined && raw[2] < undefined)) continue;
    G6MARK(IMARK, x, y, size);
    lastX = x;
    lastY = y;
  }
  G6PEN(lastX, lastY, 0);
  G6TRES();
  G6EXIT();
}

void PLOBAR(std::span<const float> X, std::span<const float> B, std::span<const float> V, int32_t N, float W,
            int32_t IDIR) {
  G6ENTR(626);
  G6ARGN(4);
  G6ICHK(N, 1, 100);
  G6ARGN(6);
  const int32_t k = Direction(IDIR);
  G6BARS(X, B, V, N, W, -1.0f, k, 0, nullptr);
  G6EXIT();
}

void HACBAR(std::span<const float> X, std::span<const float> B, std::span<const float> V, int32_t N, float W,
            float ANGLE, int32_t IDIR) {
  G6ENTR(627);
  G6ARGN(4);
  G6ICHK(N, 1, 100);
  G6ARGN(7);
  const int32_t k = Direction(IDIR);
  const float radians = (ANGLE + (k == 2 ? 90.0f : 0.0f)) * 0.017453293f;
  G6BARS(X, B, V, N, W, radians, k, ANGLE >= 0.0f ? -1 : 0, G6HATC);
  G6EXIT();
}

void FILBAR(std::span<const float> X, std::span<const float> B, std::span<const float> V, int32_t N, float W,
            int32_t STYLE, int32_t IDIR) {
  G6ENTR(682);
  G6ARGN(4);
  G6ICHK(N, 1, 100);
  G6ARGN(6);
  G6ICHK(STYLE, 1, 8191);
  G6ARGN(7);
  const int32_t k = Direction(IDIR);
  G6BARS(X, B, V, N, W, 0.0f, k, STYLE, G6FILL);
  G6EXIT();
}

void PLOREC(float X1, float X2, float Y1, float Y2, int32_t LTYPE) {
  G6ENTR(676);
  G6ARGN(5);
  G6ICHK(LTYPE, 0, 255);
  if (LTYPE != 0) {
    const float xs[6] = {(X1 + X2) / 2.0f, X2, X2, X1, X1, (X1 + X2) / 2.0f};
    const float ys[6] = {Y1, Y1, Y2, Y2, Y1, Y1};
    G6PLIN(xs, ys, 6, false, LTYPE);
  }
  G6EXIT();
}

void TABLEG(int32_t LTYPE, int32_t IMARK, std::string_view TEXT) {
  G6ENTR(631);
  G6ARGN(1);
  G6ICHK(LTYPE, 0, 255);
  G6ARGN(2);
  G6ICHK(IMARK, -255, 255);
  {
    LegendText entry;
    const float w = entry.w(), x0 = entry.x0, y0 = entry.y0;
    if (IMARK < 0) {
      const float xs[2] = {x0 + w, x0 + 3.0f * w}, ys[2] = {y0 + w / 2.0f, y0 + w / 2.0f};
      G6PLIN(xs, ys, 2, false, LTYPE);
    } else {
      float size = -1.0f;
      G6MARK(IMARK, x0 + 2.0f * w, y0 + w / 2.0f, size);
      const float xs[3] = {x0 + w / 2.0f, x0 + 2.0f * w, x0 + 3.5f * w}, ys[3] = {y0, y0 + w / 2.0f, y0};
      G6PLIN(xs, ys, 3, false, LTYPE);
    }
    entry.Finish(x0 + 4.0f * w, y0, TEXT);
  }
  G6EXIT();
}

void BARLEG(float SIZE, float ANGLE, std::string_view TEXT) {
  G6ENTR(632);
  {
    LegendText entry;
    const float s = SIZE < 0.001f ? 2.0f * entry.w() : SIZE;
    const float x0 = entry.x0, y0 = entry.y0;
    const float left = x0 + s / 2.0f, bottom = y0;
    if (ANGLE >= 0.0f) {
      float xmm = 0.0f, ymm = 0.0f;
      PageMillimetre(xmm, ymm);
      std::array<float, 4> xs{left + s, left, left, left + s}, ys{bottom, bottom, bottom + s / 2.0f, bottom + s / 2.0f};
      G6HATC(xs, ys, 4, std::span<const int32_t>{}, 0, left + s / 2.0f, bottom + s / 4.0f,
             Presentation().hatchSpacing * xmm, ANGLE * 0.017453f, 1);
    }
    G6BOX(left, bottom, s, s / 2.0f, 0);
    entry.Finish(x0 + 2.0f * s, y0, TEXT);
  }
  G6EXIT();
}

void FILLEG(float SIZE, int32_t STYLE, std::string_view TEXT) {
  G6ENTR(635);
  G6ARGN(2);
  G6ICHK(STYLE, 1, 8191);
  {
    LegendText entry;
    const float s = SIZE < 0.001f ? 2.0f * entry.w() : SIZE;
    const float x0 = entry.x0, y0 = entry.y0;
    const float left = x0 + s / 2.0f, bottom = y0;
    const float xs[4] = {left + s, left, left, left + s},
                ys[4] = {bottom, bottom, bottom + s / 2.0f, bottom + s / 2.0f};
    POLY(xs, ys, 4, STYLE);
    G6BOX(left, bottom, s, s / 2.0f, STYLE);
    entry.Finish(x0 + 2.0f * s, y0, TEXT);
  }
  G6EXIT();
}

}  // namespace korvel
