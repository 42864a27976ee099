// Axis drawing: the axis line and ticks, tick labels on linear axes and on
// axes of powers of ten, axis titles and grids. Every element moves the
// current axis's offset outward past itself, so the next one starts beyond.
#include <algorithm>
#include <cmath>

#include "graphics/kernel/attributes.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/transform.h"
#include "graphics/plots/presentation.h"
#include "graphics/plots/state.h"

namespace korvel {
namespace {

// Tilt that Labels gives labels too wide to sit side by side, with the sign chosen per axis. Its
// sine is about 0.51, so labels tilted this far from the axis need ticks roughly 1.6 character
// heights apart before the overprint test keeps them all.
constexpr float kTurn = 0.5340708f;  // 30.6 degrees

std::size_t U(int32_t i) { return static_cast<std::size_t>(i); }

// Page point at A along and C across the current axis frame.
void FramePoint(float a, float c, float& x, float& y) {
  // Elements 12 and 13 hold the frame's origin on the page, 0 and 1 the direction along the axis,
  // 4 and 5 the direction across it. AXIS sets the origin, so it must run before any point is
  // taken here.
  const PresentationMatrix& m = Presentation().current.frame;
  x = m[12] + a * m[0] + c * m[4];
  y = m[13] + a * m[1] + c * m[5];
}

// Reads the height from the character record, so callers run G6CHRS first to bring that record up
// to date.
float CharHeight() { return Presentation().chars[1]; }

// Between this call and the matching ENDTRN, drawing coordinates are (along, across) in the axis
// frame. Each caller must close it before returning.
void OpenFrame() {
  BGNTRN();
  MODTRN(0);
  COMP(Presentation().current.frame);
}

void G6AXLN() {
  G6CHRS();
  PresentationState& p = Presentation();
  CurrentAxisRecord& r = p.current;
  // A tick is half a character high, and the sign of the axis decides which side it points to. The
  // same signed length moves the offset at the end, even when the axis has no ticks.
  const float t = r.sign * CharHeight() * 0.5f;
  const int32_t ltype = p.axisLineType;
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  FramePoint(0.0f, r.offset, x0, y0);
  FramePoint(r.length, r.offset, x1, y1);
  G6PEN(x0, y0, 0);
  G6PEN(x1, y1, ltype);
  for (int32_t i = 1; i <= r.ticks; ++i) {
    const float a = r.d0 + static_cast<float>(i - 1) * r.spacing;
    FramePoint(a, r.offset, x0, y0);
    FramePoint(a, r.offset + t, x1, y1);
    G6PEN(x0, y0, 0);
    G6PEN(x1, y1, ltype);
  }
  Presentation().current.offset += t;
}

// The labels of the current axis; LOGARITHMIC labels 10^v.
void Labels(int32_t KIND, int32_t WIDTH, int32_t NDEC, bool logarithmic) {
  G6ARGN(1);
  G6ICHK(KIND, 1, 3);
  // NDEC is checked only for kinds 2 and 3; for kind 1 any value passes.
  if (KIND >= 2) {
    G6ARGN(3);
    G6ICHK(NDEC, 0, 29);
  }
  if (Presentation().axis == 0) {
    G6ERR(633, 0);
    return;
  }
  PresentationState& p = Presentation();
  const int32_t c = p.axis;
  const int32_t position = p.annotation[U(c)];
  // The positions are those AXANOT stores: 0 writes both end labels, 1 drops the first, 2 drops
  // the last, 3 drops both, and 4 centres labels between ticks. Centring drops the last because it
  // would lie beyond the final tick: ticks at 0, 2, 4 give labels at 1 and 3.
  const bool first = position == 0 || position == 2 || position == 4;
  const bool last = position == 0 || position == 1;
  // A copy, so the starting offset stays fixed while the labels are laid out; the new offset is
  // written back only at the end.
  const CurrentAxisRecord r = p.current;
  float at = r.d0 + (position == 4 ? 0.5f * r.spacing : 0.0f);
  float start = r.t0;
  float factor = 1.0f;
  if (logarithmic) {
    // The starting exponent is rounded to the nearest whole number, halves away from zero, so -2.5
    // becomes -3. Of the step only the sign counts: a start of 2 with a positive step gives 100,
    // 1000, 10000.
    const float e = r.t0 < 0.0f ? -std::floor(-r.t0 + 0.5f) : std::floor(r.t0 + 0.5f);
    start = std::pow(10.0f, e);
    factor = r.step < 0.0f ? 0.1f : 10.0f;
  }
  auto valueOf = [&](int32_t i) {
    if (logarithmic) return start * std::pow(factor, static_cast<float>(i - 1));
    return r.t0 + static_cast<float>(i - 1) * r.step;
  };

  G6CHRS();
  std::array<float, 10> chars = Presentation().chars;
  const float w = chars[0], savedAngle = chars[7], savedH = chars[8], savedV = chars[9];
  bool turned = false;
  // Only labels running along the axis are candidates for turning. The wider of the first and last
  // label plus one character width must stay below the tick spacing: widths 1.2 and 1.6 with
  // character width 0.3 need 1.9, so a spacing of 1.8 turns them.
  if (std::fabs(chars[4]) < 0.05f && r.ticks >= 1) {
    float w1 = 0.0f, w2 = 0.0f;
    int32_t lines = 0;
    DATCXC(G6LFMT(valueOf(1), KIND, WIDTH, NDEC), w1, lines);
    DATCXC(G6LFMT(valueOf(r.ticks), KIND, WIDTH, NDEC), w2, lines);
    turned = std::max(w1, w2) + w >= std::fabs(r.spacing);
  }
  OpenFrame();
  if (turned) {
    if (Presentation().standardRotation) {
      // Axis 1 turns by plus kTurn and axis 2 by minus kTurn, since 3 - 2c is 1 or -1.
      CROTA(savedAngle + static_cast<float>(3 - 2 * c) * kTurn);
    } else {
      // An axis of the 3-D group: turned by the direction its ticks run on
      // the window.
      float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f, z = 0.0f;
      // The frame must already be open here, because these points are given as along and across
      // values. The first two axes tilt against the slope they show on the window; the third takes
      // a quarter turn whose sign follows the side its ticks point to.
      if (c <= 2) {
        USRWIN(r.d0, r.offset, 0.0f, xa, ya, z);
        USRWIN(r.d0 + r.spacing, r.offset, 0.0f, xb, yb, z);
        CROTA(savedAngle + ((xb - xa) * (yb - ya) >= 0.0f ? -kTurn : kTurn));
      } else {
        USRWIN(r.d0, r.offset, 0.0f, xa, ya, z);
        USRWIN(r.d0, r.offset + r.sign * chars[1], 0.0f, xb, yb, z);
        CROTA(savedAngle + (xb > xa ? 1.5707963f : -1.5707963f));
      }
    }
    // The rotation has changed the sine and cosine, so the character record is refreshed and
    // copied again before the layout below uses it.
    G6CHRS();
    chars = Presentation().chars;
  }
  const float h = chars[1], q = chars[3], sine = chars[4], cosine = chars[5];
  const float s = r.sign;
  constexpr float J = 0.5f;
  float offset = r.offset + 0.25f * h * s;
  enum class Direction { Along, Across, Other };
  const Direction direction = std::fabs(sine) < 0.05f     ? Direction::Along
                              : std::fabs(cosine) < 0.05f ? Direction::Across
                                                          : Direction::Other;
  // Text running across the axis is anchored at whichever end faces the axis: its start when it
  // reads outward, its end when it reads inward. Either way it extends away from the ticks.
  if (direction == Direction::Across) {
    CJUST(s * sine > 0.0f ? 0.0f : 1.0f, q * J);
  } else {
    CJUST(J, q * J);
  }
  // Signed depth the labels take up outward. For labels along the axis it is fixed at one text
  // height, so that room is reserved even if no label is written; otherwise it grows from zero to
  // the deepest label written.
  float extent = direction == Direction::Along ? h * s * q : 0.0f;
  // The place along the axis and the width of the label written last: a
  // label that would overprint it is left out (the turning test above looks
  // at the first and the last label only; one between them can be wider, or
  // the ticks too close even for turned labels).
  bool written = false;
  float lastAt = 0.0f, lastWidth = 0.0f;
  for (int32_t i = 1; i <= r.ticks; ++i) {
    bool skip = (i == 1 && !first) || (i == r.ticks && !last);
    std::string text;
    float alongWidth = 0.0f;
    float place = at;
    if (!skip) {
      text = G6LFMT(valueOf(i), KIND, WIDTH, NDEC);
      int32_t lines = 0;
      DATCXC(text, alongWidth, lines);
      alongWidth = std::fabs(alongWidth);
      // A y label centred on the origin's tick reaches below the x axis,
      // into the x axis's first label, and one at the far end past the
      // plot: each is moved along to lie within the axis, its end at the
      // tick.
      if (direction == Direction::Along && c == 2 && p.standardRotation && alongWidth < r.length)
        place = std::clamp(at, 0.5f * alongWidth, r.length - 0.5f * alongWidth);
      if (written) {
        const float gap = std::fabs(place - lastAt);
        // Along the axis the two texts meet when their half widths reach
        // across the gap; turned ones when their lines come closer than
        // most of a character's height.
        skip = direction == Direction::Along ? gap < 0.5f * (alongWidth + lastWidth)
                                             : gap * std::fabs(sine) < 0.8f * std::fabs(h);
      }
    }
    if (!skip) {
      float across = offset;
      if (direction == Direction::Along) {
        across = offset + q * h * s * J;
      } else {
        float width = 0.0f;
        int32_t lines = 0;
        DATCXC(text, width, lines);
        if (direction == Direction::Across) {
          if (std::fabs(width) > std::fabs(extent)) extent = s * width;
        } else {
          // Depth of the tilted text box measured across the axis. With q 1, height 0.3, width 2
          // and a tilt of 30.6 degrees it is 0.258 + 1.018 = 1.276, and the label's centre goes
          // half of that beyond the offset.
          const float reach = q * h * std::fabs(cosine) + std::fabs(sine) * width;
          across = offset + J * s * reach;
          if (reach > std::fabs(extent)) extent = s * reach;
        }
      }
      LINE3(place, across, 0.0f, 0);
      CHARC(text);
      // Updated only for labels really written, so the next one is compared with its nearest
      // visible predecessor and not with one left out.
      written = true;
      lastAt = place;
      lastWidth = alongWidth;
    }
    // Advances for skipped labels too, which keeps each value at its own tick.
    at += r.spacing;
  }
  // Leaves half a character height beyond the deepest label, so the next element starts clear of
  // it.
  Presentation().current.offset = offset + h * s * J + extent;
  ENDTRN();
  if (turned) CROTA(savedAngle);
  CJUST(savedH, savedV);
}

// Grid lines (MODE 1 linear, 2 logarithmic subdivision) across the plot.
void G6GRID(float frac, int32_t n, int32_t ltype, int32_t mode) {
  PresentationState& p = Presentation();
  const CurrentAxisRecord r = p.current;
  const int32_t c = p.axis;
  const int32_t o = c == 1 ? 2 : 1;
  const float length = r.length;
  // Extent of the plot in the other direction; rows of marks that start at the upper end are
  // measured down from it.
  const float lo = p.pmax[U(o)] - p.pmin[U(o)];
  // The near edge of the other direction is the axis's own side.
  const float nearEdge = p.side == 2 ? p.pmax[U(o)] : p.pmin[U(o)];
  const float farEdge = p.side == 2 ? p.pmin[U(o)] : p.pmax[U(o)];
  const int32_t otherTicks = p.ticks[U(o)];
  const float otherSpacing = p.spacing[U(o)];
  // Also refuses an undefined spacing, which a plain test for zero or less would let through.
  if (!(r.spacing > 0.0f)) return;
  auto point = [&](float along, float other, float& x, float& y) {
    if (c == 1) {
      x = p.pmin[1] + along;
      y = other;
    } else {
      x = other;
      y = p.pmin[2] + along;
    }
  };
  bool reverse = false;
  bool fromTop = true;
  int32_t guard = 0;
  // Starts one spacing before the first tick, so subdivisions lying between the plot edge and that
  // tick are drawn too; positions outside the axis are skipped below. The guard ends the loop
  // should the spacing be too small to advance the sum.
  for (float begin = r.d0 - r.spacing; begin <= length + 0.001f && guard < 100000; begin += r.spacing, ++guard) {
    for (int32_t j = 1; j <= n; ++j) {
      float at = begin;
      if (mode == 1) {
        at = begin + static_cast<float>(j - 1) * frac * r.spacing;
      } else if (j > 1) {
        // Places the line at the logarithm of its multiple within the decade. With N 9 the second
        // line stands for 2 and lies 0.301 of a spacing on; on a descending axis it is mirrored to
        // 0.699.
        const float l = std::log10(1.0f + static_cast<float>(j - 1) * frac);
        at = begin + (r.step < 0.0f ? 1.0f - l : l) * r.spacing;
      }
      if (at < 0.0f || at > length + 0.001f) continue;
      float x = 0.0f, y = 0.0f;
      if (ltype != 2 && ltype != -1) {
        const float a = reverse ? nearEdge : farEdge, b = reverse ? farEdge : nearEdge;
        point(at, a, x, y);
        G6PEN(x, y, 0);
        point(at, b, x, y);
        G6PEN(x, y, ltype);
        // For line type 1 the next line starts at the edge where this one ended; other types
        // always run from the far edge to the near one.
        if (ltype == 1) reverse = !reverse;
      } else {
        float size = -1.0f;
        // Types 2 and -1 draw no continuous line but a dot or a mark at each tick spacing of the
        // other axis, with successive rows running in opposite directions.
        for (int32_t i = 0; i < otherTicks; ++i) {
          const float d = fromTop ? lo - static_cast<float>(i) * otherSpacing : static_cast<float>(i) * otherSpacing;
          point(at, p.pmin[U(o)] + d, x, y);
          if (ltype == 2) {
            G6PEN(x, y, 0);
            G6PEN(x, y, 1);
          } else {
            G6MARK(3, x, y, size);
          }
        }
        fromTop = !fromTop;
      }
    }
  }
}

void Grid(int32_t routine, int32_t N, int32_t LTYPE, int32_t mode) {
  G6ENTR(routine);
  G6ARGN(1);
  G6ICHK(N, 1, 100);
  G6ARGN(2);
  G6ICHK(LTYPE, -1, 255);
  // Line type 0 draws nothing and therefore does not require a current axis.
  if (LTYPE != 0) {
    if (Presentation().axis == 0) {
      G6ERR(633, 0);
    } else {
      // Logarithmic subdivision splits the range 1 to 10 into N equal steps, hence 9 / N: with N 9
      // the lines fall on 1, 2, 3 up to 9 times each power.
      const float frac = mode == 1 ? 1.0f / static_cast<float>(N) : 9.0f / static_cast<float>(N);
      G6GRID(frac, N, LTYPE, mode);
    }
  }
  G6EXIT();
}

}  // namespace

// Places the axis, and draws its line only when IPOS is not negative; a negative IPOS still sets
// up the frame and offset for labels, titles or grids. Size 1 starts at the plot edge, 2 resumes
// at the saved offset of that axis and side, 0 and 3 go through the current position.
void AXIS(int32_t IPOS, int32_t IAX) {
  G6ENTR(610);
  G6AXTR();
  G6ARGN(1);
  G6ICHK(IPOS, -3, 3);
  int32_t mode = IPOS < 0 ? -IPOS : IPOS;
  if (mode == 3) mode = 0;
  SELAX(IAX);
  PresentationState& p = Presentation();
  if (p.axis == 0) {
    G6EXIT();
    return;
  }
  const int32_t c = p.axis;
  const int32_t side = p.side;
  if (mode == 2) {
    // Resuming needs an axis already set up on this side; without one, error 642 is reported and
    // the axis starts afresh at the edge.
    if (p.drawn[U(c)][U(side)]) {
      p.current.offset = p.savedOffset[U(c)][U(side)];
    } else {
      G6ARGN(1);
      G6ERR(642, 2);
      mode = 1;
    }
  }
  PresentationState& q = Presentation();
  float edge = 0.0f;
  if (mode == 1) {
    q.drawn[U(c)][U(side)] = true;
    q.savedOffset[U(c)][U(side)] = 0.0f;
    q.current.offset = 0.0f;
  }
  if (mode == 0) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    DATUSR(x, y, z);
    PresentationState& t = Presentation();
    t.side = 0;
    t.current.offset = 0.0f;
    // Only the coordinate across the axis is taken from the current position; along it the axis
    // still starts at the plot's lower limit.
    edge = c == 1 ? y : x;
  } else {
    edge = c == 1 ? (side == 1 ? q.pmin[2] : q.pmax[2]) : (side == 1 ? q.pmin[1] : q.pmax[1]);
  }
  PresentationState& t = Presentation();
  if (c == 1) {
    t.current.frame[12] = t.pmin[1];
    t.current.frame[13] = edge;
  } else {
    t.current.frame[12] = edge;
    t.current.frame[13] = t.pmin[2];
  }
  if (IPOS >= 0) G6AXLN();
  G6EXIT();
}

void AXANOT(std::string_view OPTION, int32_t IAX) {
  G6ENTR(605);
  G6ARGN(2);
  const int32_t axis = G6ICHK(IAX, 1, 3);
  const int32_t entry = G6OPTN("BOTLASFIRNONCEN", 5, OPTION, 3);
  if (entry == 0) {
    G6ARGN(1);
    G6ERR(682, -1);
  } else {
    // Stored as 0 to 4 in the order of the keyword table, the numbering Labels tests. An unknown
    // word leaves the previous setting in place.
    Presentation().annotation[U(axis)] = entry - 1;
  }
  G6EXIT();
}

void AXLAB(int32_t KIND, int32_t WIDTH, int32_t NDEC) {
  G6ENTR(611);
  Labels(KIND, WIDTH, NDEC, false);
  G6EXIT();
}

void AXGLAB(int32_t KIND, int32_t WIDTH, int32_t NDEC) {
  G6ENTR(613);
  Labels(KIND, WIDTH, NDEC, true);
  G6EXIT();
}

void AXALAB() {
  G6ENTR(672);
  if (Presentation().axis == 0) {
    G6ERR(633, 0);
  } else {
    const CurrentAxisRecord r = Presentation().current;
    int32_t kind = 0, width = 0, ndec = 0;
    // The upper limit is one step past the last label: start 0, step 5 and 5 ticks label up to 20,
    // but the format is chosen for 25.
    NICFMT(r.t0, r.t0 + static_cast<float>(r.ticks) * r.step, r.step, kind, width, ndec);
    AXLAB(kind, width, ndec);
  }
  G6EXIT();
}

void AXXLAB() {
  G6ENTR(673);
  if (Presentation().axis == 0) {
    G6ERR(633, 0);
  } else {
    const CurrentAxisRecord r = Presentation().current;
    int32_t kind = 0, width = 0, ndec = 0;
    NIGFMT(r.t0, r.t0 + static_cast<float>(r.ticks) * r.step, kind, width, ndec);
    AXGLAB(kind, width, ndec);
  }
  G6EXIT();
}

void AXTIT(std::string_view TEXT) {
  G6ENTR(614);
  if (Presentation().axis == 0) {
    G6ERR(633, 0);
    G6EXIT();
    return;
  }
  G6CHRS();
  const std::array<float, 10> chars = Presentation().chars;
  const float cosine = chars[5], sine = chars[4];
  // A title must run nearly along or nearly across the axis; the layout below has only these two
  // cases.
  if (std::fabs(cosine) > 0.05f && std::fabs(cosine) < 0.95f) {
    G6ERR(651, 0);
    G6EXIT();
    return;
  }
  const float factor = Presentation().titleFactor;
  if (factor != 1.0f) CSIZES(chars[0] * factor, chars[1] * factor);
  std::string_view text = G6TRIM(TEXT);
  // A blank title keeps one character, so an empty text is never measured or written.
  if (text.empty()) text = TEXT.empty() ? std::string_view(" ") : TEXT.substr(0, 1);
  float width = 0.0f;
  int32_t lines = 1;
  DATCXC(text, width, lines);
  // The copied record still holds the unscaled height, so the title factor is applied here by
  // hand.
  const float h = chars[1] * factor, q = chars[3];
  const CurrentAxisRecord r = Presentation().current;
  const float s = r.sign, length = r.length;
  const float f0 = r.offset + 0.25f * h * s;
  const float n = static_cast<float>(std::max(lines, 1));
  float across = f0, offset = f0;
  // Along the axis, a block of n lines is q + n - 1 character heights deep and centred at half
  // that depth: q 0.7 with two lines takes 1.7 heights. Across the axis, the text width is the
  // depth instead.
  if (std::fabs(sine) < 0.5f) {
    CJUST(cosine * length < 0.0f ? 0.0f : 1.0f, (q - (n - 1.0f)) * 0.5f);
    across = f0 + 0.5f * (q + n - 1.0f) * h * s;
    offset = f0 + (q + n - 1.0f) * h * s;
  } else {
    CJUST(s * sine > 0.0f ? 0.0f : 1.0f, sine * length >= 0.0f ? -(n - 1.0f) : q);
    offset = f0 + width * s;
  }
  OpenFrame();
  LINE3(length, across, 0.0f, 0);
  CHARC(text);
  ENDTRN();
  Presentation().current.offset = offset + 0.5f * h * s;
  // Sizes and justification go back to the copies taken before the title was scaled, so later text
  // is unaffected.
  if (factor != 1.0f) CSIZES(chars[0], chars[1]);
  CJUST(chars[8], chars[9]);
  G6EXIT();
}

void AXGRD(int32_t N, int32_t LTYPE) { Grid(617, N, LTYPE, 1); }

void AXGGRD(int32_t N, int32_t LTYPE) { Grid(618, N, LTYPE, 2); }

}  // namespace korvel
