// Text output: CHARC and the character attributes, the escape-sequence
// scanner, software characters (kernel strokes or device stroke text),
// hardware characters and the text extent of DATCXC.
#include "graphics/kernel/text.h"

#include <algorithm>
#include <cmath>

#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/transform.h"

namespace korvel {
namespace {

TextRunVectors& Vectors() { return ModuleState<TextRunVectors, Lifetime::Program, ResetLayer::Interface>::Get(); }

// Absolute values are summed so that opposite factors such as 0.5 and -0.5 do not cancel out.
// Factors that are practically zero count as none, which spares G1TEXT the measuring pass.
bool Justified() {
  const KernelState& k = Kernel();
  return std::fabs(k.justH) + std::fabs(k.justV) >= 1e-6f;
}

bool StrokeFontDrawing() {
  const KernelState& k = Kernel();
  return k.softwareChars == 1 && k.strokeFont >= 1 && k.strokeFont <= 7;
}

bool ProportionalRun() { return StrokeFontDrawing() && Kernel().proportional == 1; }

// The clamp keeps the index inside the table: with no current device, an index of 0 or below reads
// record 0.
const GraphicsDeviceRecord& CurrentDevice() {
  const KernelState& k = Kernel();
  return k.device[static_cast<std::size_t>(std::clamp(k.currentIndex, 0, kOpenDevices))];
}

// The advance vector of a run WIDTH long and the up vector of the state.
void SetRunVectors(float width) {
  // The up vector is the character height at right angles to the baseline plus slant times the
  // height along it. At angle 0 with height 2 and slant 0.5 it is (1, 2); at 90 degrees it is (-2,
  // 1).
  const KernelState& k = Kernel();
  TextRunVectors& v = Vectors();
  v.advance = {width * k.charCos, width * k.charSin};
  v.up = {(k.charCos * k.slant - k.charSin) * k.charHeight, (k.charCos + k.slant * k.charSin) * k.charHeight};
}

// Sends a changed flag's command, keeping the flag set while only the pick
// device hears the kernel, so that the device still receives it later.
void ClearChanged(bool& flag) { flag = Kernel().pickOnly; }

void SendCharacterBox() {
  KernelState& k = Kernel();
  if (!k.boxChanged) return;
  const int32_t words[2] = {PutReal(k.boxWidth), PutReal(k.boxHeight)};
  G1CMDA(4, 7, words, 2);
  ClearChanged(Kernel().boxChanged);
}

void SendJustification() {
  KernelState& k = Kernel();
  if (!k.justChanged) return;
  const int32_t words[2] = {PutReal(k.justH), PutReal(k.justV)};
  G1CMDA(4, 4, words, 2);
  ClearChanged(Kernel().justChanged);
}

void SendFont() {
  KernelState& k = Kernel();
  if (!k.fontChanged) return;
  // One flag stands for both precision and font, so the two commands are sent together.
  G1CMDV(8, 12, k.precision);
  G1CMDV(8, 13, Kernel().font);
  ClearChanged(Kernel().fontChanged);
}

// Device stroke text of a font-0 run (the device draws the strokes from the
// codes and the character matrix).
void DeviceStrokeText(const int32_t* codes, int32_t count) {
  SendCharacterBox();
  KernelState& k = Kernel();
  if (k.pendingMove) {
    std::array<float, 3> p{};
    // The previous point is homogeneous and is divided by its fourth component unless that is 1:
    // (4, 2, 0, 2) is sent as (2, 1, 0).
    for (std::size_t i = 0; i < 3; ++i) p[i] = k.previous[3] == 1.0f ? k.previous[i] : k.previous[i] / k.previous[3];
    const int32_t words[3] = {PutReal(p[0]), PutReal(p[1]), PutReal(p[2])};
    G1CMDA(5, 1, words, 3);
    Kernel().pendingMove = false;
  }
  if (Kernel().lineTypeSent != 1) {
    Kernel().lineTypeSent = 1;
    G1CMDV(8, 1, 1);
  }
  const KernelState& s = Kernel();
  const TextRunVectors& v = Vectors();
  GraphicsMatrix m{};
  G2IDMT(m);
  // Elements 0 and 1 hold the image of a unit step in x, one character width along the baseline.
  // Elements 4 and 5 hold that of a unit step in y, the up vector, which G1TBOX must have set for
  // this run.
  m[0] = s.charWidth * s.charCos;
  m[1] = s.charWidth * s.charSin;
  m[4] = v.up[0];
  m[5] = v.up[1];
  if (s.matrixActive) {
    GraphicsMatrix product{};
    G2MMUL(s.matrix, m, product);  // the character matrix first, then the current one
    m = product;
  }
  std::array<int32_t, 16> words{};
  for (std::size_t i = 0; i < 16; ++i) words[i] = PutReal(m[i]);
  G1CMDA(4, 12, words.data(), 16);
  G1TSND(2, codes, count);
  G1CMDV(4, 14, 0);
  // Moves the kernel's pen over the run without drawing, so that the next run starts where this
  // one ends.
  G1RLIN(Vectors().advance[0], Vectors().advance[1], false);
}

// Hands out copies, so that G1HCHR can shorten its run without altering the shared vectors.
void SaveBox(std::array<float, 2>& advance, std::array<float, 2>& up) {
  advance = Vectors().advance;
  up = Vectors().up;
}

}  // namespace

TextRunVectors& TextVectors() { return Vectors(); }
void ResetGraphicsTextState() { ModuleState<TextRunVectors, Lifetime::Program, ResetLayer::Interface>::Reset(); }

// ---- attributes ----

void CSIZES(float WIDTH, float HEIGHT) {
  if (!G1ENTR(190, kNoRequirement)) return;
  KernelState& k = Kernel();
  k.charWidth = WIDTH;
  k.charHeight = HEIGHT;
  k.charSizeSet = true;
}

void CROTA(float ANGLE) {
  if (!G1ENTR(193, kNoRequirement)) return;
  KernelState& k = Kernel();
  k.charAngle = ANGLE;
  k.charSin = std::sin(ANGLE);
  k.charCos = std::cos(ANGLE);
}

void CROTAD(float DEGREES) {
  if (!G1ENTR(194, kNoRequirement)) return;
  const float angle = DEGREES * kSingleRadiansPerDegree;
  KernelState& k = Kernel();
  // Angle, sine and cosine are set together: the run vectors use the last two, and DATCHR reports
  // all three.
  k.charAngle = angle;
  k.charSin = std::sin(angle);
  k.charCos = std::cos(angle);
}

void CJUST(float H, float V) {
  if (!G1ENTR(195, kNoRequirement)) return;
  KernelState& k = Kernel();
  k.justH = H;
  k.justV = V;
  // The factors reach the device only when SendJustification next finds this flag set.
  k.justChanged = true;
}

void CFONT(int32_t FONT) {
  if (!G1ENTR(196, kNoRequirement)) return;
  G1ARGN(1);
  G2ICHK(FONT, 0, 127);
  KernelState& k = Kernel();
  k.font = FONT;
  // Fonts 1 to 7 are also stroke fonts. Font 12, for example, leaves 0 here, which sends software
  // text down the other path of G1SCHR.
  k.strokeFont = FONT <= 7 ? FONT : 0;
  k.fontChanged = true;
}

void CESCAP(std::string_view TEXT) {
  if (!G1ENTR(91, kNoRequirement)) return;
  G1ARGN(1);
  // Only the first character counts. Empty text is checked as 0, which lies below the permitted
  // range.
  const int32_t code = TEXT.empty() ? 0 : static_cast<unsigned char>(TEXT.front());
  Kernel().escape = G2ICHK(code, 32, 127);
}

void SOFCHA(int32_t ON) {
  if (!G1ENTR(90, kNoRequirement)) return;
  G1ARGN(1);
  Kernel().softwareChars = G2ICHK(ON, 0, 1);
}

void DATCHR(std::span<int32_t> IOUT, int32_t NI, std::span<float> ROUT, int32_t NR) {
  if (!G1ENTR(313, kNoRequirement)) return;
  G1ARGN(2);
  G2ICHK(NI, 0, 10000);
  G1ARGN(4);
  G2ICHK(NR, 0, 10000);
  const KernelState& k = Kernel();
  // The escape character sits in the low byte with three blanks above it.
  const int32_t escapeWord = k.escape | (32 << 8) | (32 << 16) | (32 << 24);
  const int32_t ints[4] = {k.softwareChars, escapeWord, k.precision, k.font};
  const float reals[10] = {k.charWidth, k.charHeight, k.boxWidth,  k.boxHeight, k.charSin,
                           k.charCos,   k.slant,      k.charAngle, k.justH,     k.justV};
  // The smallest of the request, the values there are and the room in the span decides, so a short
  // span is not overrun.
  const std::size_t ni = std::min({static_cast<std::size_t>(NI), std::size_t{4}, IOUT.size()});
  const std::size_t nr = std::min({static_cast<std::size_t>(NR), std::size_t{10}, ROUT.size()});
  std::copy_n(ints, ni, IOUT.begin());
  std::copy_n(reals, nr, ROUT.begin());
}

// ---- scanner ----

void G2NULC(int32_t code, int32_t& counter) { counter = code == 0 ? counter + 1 : 0; }

// Gathers codes up to the next event and returns what stopped it. Position, case mode and
// half-finished escapes live in the scan record, so the next call resumes there. Codes gathered
// before the stop are valid with every result, and callers must use them before acting on it.
int32_t G1TSCN(TextScan& s) {
  const KernelState& k = Kernel();
  s.count = 0;
  while (true) {
    if (s.next >= s.text.size()) return kScanEnd;
    int32_t c = static_cast<unsigned char>(s.text[s.next++]);
    if (s.upperHalf) {
      // The shift applies to one character and comes before the escape test: after S, an "A" (65)
      // becomes 193.
      c += 128;
      s.upperHalf = false;
    }
    if (!s.escapePending && c == k.escape) {
      s.escapePending = true;
      continue;
    }
    if (s.escapePending) {
      s.escapePending = false;
      // A doubled escape character falls through and is stored as itself, without case folding or
      // the replacement of control codes.
      if (c != k.escape) {
        switch (c) {
          case '.': return kScanEnd;
          case 'C': return kScanReturn;
          case 'N': return kScanNewLine;
          case 'L': s.caseMode = 0; continue;
          case 'U': s.caseMode = 1; continue;
          case 'P': continue;
          case 'S': s.upperHalf = true; continue;
          default: G1ERR(172, c); return kScanError;
        }
      }
    } else {
      // Three zero codes in a row are taken as an error; another unescaped character in between
      // starts the count again.
      G2NULC(c, s.nulCount);
      if (s.nulCount >= 3) {
        G1ERR(172, 0);
        return kScanError;
      }
      // The range runs past Z (90) to 93, so the brackets and the backslash are shifted as well:
      // 91 becomes 123.
      if (s.caseMode == 0 && c >= 65 && c <= 93) c += 32;
      const bool symbolFont = k.softwareChars == 1 && k.font == 6;
      // Control codes become blanks. The symbol font keeps 128 to 159 but blanks 176 to 223
      // instead.
      if (c < 32 || (!symbolFont && c >= 128 && c <= 159) || (symbolFont && c >= 176 && c <= 223)) c = 32;
    }
    s.codes[static_cast<std::size_t>(s.count++)] = c;
    // Returning as soon as the buffer is full keeps the next store inside it. The line is not
    // finished, and the next call continues it.
    if (s.count == kTextRun) return kScanFull;
  }
}

// ---- pen movement ----

void G1MOVE(float x, float y, float z, bool relative, bool pen) {
  KernelState& k = Kernel();
  if (relative) {
    k.userPoint[0] += x;
    k.userPoint[1] += y;
    k.userPoint[2] += z;
    // The fourth component 0 marks a displacement, on which the translation of a matrix has no
    // effect. An absolute point carries 1. The user point holds the absolute position in both
    // cases.
    k.work = {x, y, z, 0.0f};
    k.primitiveKind = 1;
  } else {
    k.userPoint = {x, y, z};
    k.work = {x, y, z, 1.0f};
    k.primitiveKind = 0;
  }
  k.lineKind = pen ? 1 : 0;
  G1LOUT();
}

void G1RLIN(float dx, float dy, bool pen) { G1MOVE(dx, dy, 0.0f, true, pen); }

// ---- runs ----

int32_t G1BOXC(const std::array<float, 2>& advance, const std::array<float, 2>& up) {
  const KernelState& k = Kernel();
  const float corners[4][2] = {
      {0.0f, 0.0f}, {advance[0], advance[1]}, {up[0], up[1]}, {advance[0] + up[0], advance[1] + up[1]}};
  // If the four outside codes share a bit, the whole box lies beyond one boundary and the result
  // is 4. If no bit is set it is inside, 0. Everything else is 1: codes 0, 1, 0, 1 give 1, and so
  // do 1, 1, 2, 2, though no corner is inside.
  int32_t all = 63, any = 0;
  for (const auto& c : corners) {
    const float p[3] = {k.userPoint[0] + c[0], k.userPoint[1] + c[1], k.userPoint[2]};
    const int32_t code = G2RELC(p);
    all &= code;
    any |= code;
  }
  if (any == 0) return 0;
  return all != 0 ? 4 : 1;
}

int32_t G1TBOX(const int32_t* codes, int32_t count) {
  SetRunVectors(G1TWID(codes, count));
  TextRunVectors& v = Vectors();
  const int32_t box = Kernel().clipping ? G1BOXC(v.advance, v.up) : 0;
  // Sums the way back to the start of the line over all its runs: advances of (3, 0) and (2, 0)
  // leave (-5, 0), which G1TEXT uses for a return or a new line.
  v.lineOffset[0] -= v.advance[0];
  v.lineOffset[1] -= v.advance[1];
  return box;
}

void G1TSND(int32_t sub, const int32_t* codes, int32_t count) {
  KernelState& k = Kernel();
  // Two codes share a word, the first in the upper byte. Codes 65, 66, 67 become 16706 and 17152;
  // the count of 3 in the command word tells that the last byte is only filler.
  const int32_t words = (count + 1) / 2;
  for (int32_t i = 0; i < words; ++i) {
    const int32_t first = codes[2 * i] & 255;
    const int32_t second = 2 * i + 1 < count ? codes[2 * i + 1] & 255 : 0;
    k.words[static_cast<std::size_t>(i + 1)] = first * 256 + second;
  }
  k.words[0] = CommandWord(7, sub, count);
  k.wordCount = words + 1;
  G1EXEC();
}

void G1SCHR(const int32_t* codes, int32_t count) {
  const int32_t box = G1TBOX(codes, count);
  KernelState& k = Kernel();
  const bool clipping = k.clipping;
  if (k.strokeFont >= 1 && k.strokeFont <= 7) {
    // A run wholly inside needs no clipping, so it is switched off while drawing and then put
    // back.
    if (box == 0) k.clipping = false;
    G1FCHR(codes, count);
    Kernel().clipping = clipping;
    return;
  }
  if (clipping) {
    if (box == 4) {
      // Nothing would show, but the pen must still pass over the run for the text after it to be
      // placed correctly.
      G1RLIN(Vectors().advance[0], Vectors().advance[1], false);
      return;
    }
    if (box == 0) k.clipping = false;
  }
  if (count > 2 && (CurrentDevice().features & 2) != 0) {
    DeviceStrokeText(codes, count);
    Kernel().clipping = clipping;
    return;
  }
  const float stepX = Kernel().charWidth * Kernel().charCos, stepY = Kernel().charWidth * Kernel().charSin;
  for (int32_t i = 0; i < count; ++i) {
    const std::array<float, 2> last = G1SCHD(codes[i]);
    // The displacement returned for the glyph is taken off the step, so each character starts one
    // full step after the one before.
    G1RLIN(stepX - last[0], stepY - last[1], false);
  }
  Kernel().clipping = clipping;
}

void G1HCHR(const int32_t* codes, int32_t count) {
  const int32_t box = G1TBOX(codes, count);
  std::array<float, 2> advance{}, up{};
  SaveBox(advance, up);
  int32_t first = 0, kept = count;
  if (box == 4) {
    G1RLIN(advance[0], advance[1], false);
    return;
  }
  const KernelState& k = Kernel();
  const float stepX = k.charWidth * k.charCos, stepY = k.charWidth * k.charSin;
  if (box == 1) {
    // The run from the first wholly visible character up to the next one
    // that is not.
    auto visible = [&](int32_t i) {
      // Moves the user point to character i for the box test and puts it back afterwards, because
      // G1BOXC measures from that point.
      KernelState& s = Kernel();
      const std::array<float, 3> saved = s.userPoint;
      s.userPoint[0] += stepX * static_cast<float>(i);
      s.userPoint[1] += stepY * static_cast<float>(i);
      const bool inside = G1BOXC({stepX, stepY}, up) == 0;
      Kernel().userPoint = saved;
      return inside;
    };
    first = 0;
    while (first < count && !visible(first)) ++first;
    if (first == count) {
      G1RLIN(advance[0], advance[1], false);
      return;
    }
    int32_t end = first;
    while (end < count && visible(end)) ++end;
    // With 10 characters, of which the first 2 are cut and the next 5 visible, first is 2, kept is
    // 5 and 3 remain to be passed over at the end.
    kept = end - first;
    if (first > 0) G1RLIN(stepX * static_cast<float>(first), stepY * static_cast<float>(first), false);
    advance = {stepX * static_cast<float>(kept), stepY * static_cast<float>(kept)};
  }
  SendFont();
  // Positioning points: the top of the first character (not kept as the
  // previous point) and the end of the run.
  KernelState& s = Kernel();
  const int32_t lineKind = s.lineTypeSent;
  s.work = {up[0], up[1], 0.0f, 0.0f};
  s.primitiveKind = 3;
  s.lineKind = lineKind;
  G1LOUT();
  KernelState& t = Kernel();
  t.work = {advance[0], advance[1], 0.0f, 0.0f};
  t.primitiveKind = 2;
  t.lineKind = lineKind;
  G1LOUT();
  SendCharacterBox();
  SendJustification();
  G1TSND(1, codes + first, kept);
  KernelState& u = Kernel();
  // The positioning points above did not go through G1MOVE, so the user point is advanced by hand,
  // and the pending move makes later output position itself anew.
  u.userPoint[0] += advance[0];
  u.userPoint[1] += advance[1];
  u.pendingMove = true;
  u.primitiveKind = 0;
  // The rest of a partly visible run.
  const int32_t rest = count - first - kept;
  if (rest > 0) G1RLIN(stepX * static_cast<float>(rest), stepY * static_cast<float>(rest), false);
}

// ---- measurement ----

namespace {

// The run width measured by the device (hardware characters with the
// text-measurement bit in an open segment).
bool DeviceMeasures() {
  const KernelState& k = Kernel();
  // Outside a segment the width comes from G1TWID instead, so the same text may measure
  // differently there.
  return k.softwareChars == 0 && (CurrentDevice().features & 256) != 0 && k.segment != 0;
}

float DeviceRunWidth(const int32_t* codes, int32_t count) {
  // The attributes go out before the inquiry so that the device measures with the current ones.
  SendFont();
  SendCharacterBox();
  SendJustification();
  SetRunVectors(static_cast<float>(count) * Kernel().charWidth);
  KernelState& k = Kernel();
  // One code per word here, unlike the packed form of G1TSND.
  for (int32_t i = 0; i < count && i + 1 < kCommandWords; ++i) k.words[static_cast<std::size_t>(i + 1)] = codes[i];
  // Nominal vectors in normalised device coordinates.
  auto toNdc = [](const std::array<float, 2>& v, float& x, float& y) {
    float x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0, w0 = 0, w1 = 0, w2 = 0, e0 = 0, e1 = 0, e2 = 0;
    // The origin is converted along with the vector and subtracted, which removes the translation
    // and leaves a displacement.
    USRWIN(0.0f, 0.0f, 0.0f, w0, w1, w2);
    USRWIN(v[0], v[1], 0.0f, e0, e1, e2);
    WINNDC(w0, w1, w2, x0, y0, z0);
    WINNDC(e0, e1, e2, x1, y1, z1);
    x = x1 - x0;
    y = y1 - y0;
  };
  float ax = 0, ay = 0, ux = 0, uy = 0;
  toNdc(Vectors().advance, ax, ay);
  toNdc(Vectors().up, ux, uy);
  KernelState& s = Kernel();
  s.params[1] = -count;
  s.params[2] = PutReal(ax);
  s.params[3] = PutReal(ay);
  s.params[4] = PutReal(ux);
  s.params[5] = PutReal(uy);
  G1INQ(5, 74);
  const float dx = GetReal(Kernel().params[2]), dy = GetReal(Kernel().params[3]);
  // Back to user coordinates, as a displacement.
  const int32_t calls = Kernel().callCount;
  float w0 = 0, w1 = 0, w2 = 0, o0 = 0, o1 = 0, o2 = 0, u0 = 0, u1 = 0, u2 = 0, v0 = 0, v1 = 0, v2 = 0;
  NDCWIN(dx, dy, 0.0f, w0, w1, w2);
  NDCWIN(0.0f, 0.0f, 0.0f, o0, o1, o2);
  WINUSR(1, w0, w1, w2, u0, u1, u2);
  WINUSR(1, o0, o1, o2, v0, v1, v2);
  // The call counter is put back, so the four conversions just made leave no trace in it.
  Kernel().callCount = calls;
  return std::hypot(u0 - v0, u1 - v1);
}

}  // namespace

int32_t G1TEXX(std::string_view text, float& width, int32_t& lines) {
  TextScan s;
  s.text = text;
  width = 0.0f;
  lines = 1;
  float line = 0.0f;
  float lastEmpty = 0.0f;
  int32_t state = 0;
  auto endLine = [&]() {
    // The empty space after the last character is not part of the width. Three characters of width
    // 1 with a box width of 0.7 measure 3 - 0.3 = 2.7.
    if (line > 0.0f) width = std::max(width, line - lastEmpty);
    line = 0.0f;
  };
  do {
    state = G1TSCN(s);
    if (state == kScanError) break;
    if (s.count > 0) {
      line += DeviceMeasures() ? DeviceRunWidth(s.codes.data(), s.count) : G1TWID(s.codes.data(), s.count);
      const KernelState& t = Kernel();
      lastEmpty = ProportionalRun() ? (1.0f - t.boxWidth / 0.7f) * t.charWidth : (1.0f - t.boxWidth) * t.charWidth;
    }
    // A return ends the line's width but adds no line, since the text after it is written over the
    // same one. A full buffer ends neither.
    if (state == kScanNewLine) {
      endLine();
      ++lines;
    } else if (state == kScanReturn) {
      endLine();
    }
  } while (state != kScanEnd);
  endLine();
  return state;
}

void DATCXC(std::string_view TEXT, float& WIDTH, int32_t& LINES) {
  if (!G1ENTR(316, kNoRequirement)) return;
  G1TEXX(TEXT, WIDTH, LINES);
}

// ---- output ----

void G1TEXT(std::string_view text) {
  KernelState& k = Kernel();
  const bool justified = Justified();
  const std::array<float, 3> savedUser = k.userPoint;
  const std::array<float, 4> savedPoint = k.previous;
  TextScan s;
  s.text = text;
  bool draw = true;
  if (justified) {
    float width = 0.0f;
    int32_t lines = 0;
    // Measuring scans the whole text first, so justified text with a scan error is not drawn at
    // all. Without justification the runs before the error do appear.
    if (G1TEXX(text, width, lines) == kScanError) {
      draw = false;
    } else {
      const KernelState& t = Kernel();
      const float h = t.justH * width, v = t.justV * t.charHeight;
      // Shifts the start back by the justified part of the extent, turned by the character angle.
      // At angle 0 with H 0.5, V 1, width 4 and height 1 the shift is (-2, -1).
      G1RLIN(-(t.charCos * h - t.charSin * v), -(t.charSin * h + t.charCos * v), false);
    }
  }
  int32_t state = 0;
  while (draw) {
    // After a full buffer the same line goes on, so its offset must keep adding up.
    if (state != kScanFull) Vectors().lineOffset = {0.0f, 0.0f};
    state = G1TSCN(s);
    if (s.count > 0) {
      if (Kernel().softwareChars == 1) {
        G1SCHR(s.codes.data(), s.count);
      } else {
        G1HCHR(s.codes.data(), s.count);
      }
    }
    if (state == kScanError || state == kScanEnd) break;
    TextRunVectors& v = Vectors();
    if (state == kScanNewLine) {
      const KernelState& t = Kernel();
      // Adds one character height downwards, at right angles to the baseline: (0, -height) at
      // angle 0.
      v.lineOffset[0] += t.charSin * t.charHeight;
      v.lineOffset[1] -= t.charCos * t.charHeight;
    }
    if (state == kScanNewLine || state == kScanReturn) G1RLIN(v.lineOffset[0], v.lineOffset[1], false);
  }
  if (justified) {
    KernelState& t = Kernel();
    // Justified text leaves the current point where it was before the call; other text leaves it
    // at the end of the last run.
    t.userPoint = savedUser;
    t.previous = savedPoint;
    t.pendingMove = true;
  }
}

void CHARC(std::string_view TEXT) {
  if (!G1ENTR(145, kNeedSegment)) return;
  G1TEXT(TEXT);
}

}  // namespace korvel
