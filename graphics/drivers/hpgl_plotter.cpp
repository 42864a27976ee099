// The HP-GL pen-plotter driver. Plot instructions are absolute ("PA") after
// labels, arcs, markers, paper changes and picture begins, else relative
// ("PR" and comma-separated lists); pens, paper and the operator's hand are
// handled per model. Online, every wait for the plotter is bounded: a
// plotter that stops answering makes the driver give up waiting, report
// error 2342 once and go on writing without waits.
#include "graphics/drivers/hpgl_plotter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "graphics/drivers/hpgl_output.h"
#include "graphics/kernel/gs.h"
#include "graphics/kernel/kernel.h"
#include "platform/serial.h"

namespace korvel {
namespace {

constexpr int32_t kEsc = 27;
constexpr int32_t kFirstLine = 900;  // descriptors of serial lines

struct Line {
  int handle = platform::kInvalidSerialHandle;
  std::string ahead;  // bytes read beyond the last line feed
};

// Serial lines by descriptor, with the limits of the waits. A status wait sleeps up to 240 times
// 500 ms, two minutes, and an operator wait up to ten, with the time spent on replies added.
struct Lines {
  std::map<int32_t, Line> open;
  int32_t replyMs = 5000, statusPolls = 240, operatorPolls = 1200;
};

// Declared ahead because the store type names it as its reset function, while its body needs L(),
// which is built on that store.
void ResetLines();
using LineStore = ModuleState<Lines, Lifetime::Program, ResetLayer::Interface, ResetLines>;
Lines& L() { return LineStore::Get(); }
void ResetLines() {
  // A Line holds a bare handle with no destructor, so each one must be closed before the map is
  // replaced. The assignment also brings the wait limits back to their defaults.
  for (auto& [d, line] : L().open) platform::SerialClose(line.handle);
  L() = Lines{};
}

// Sends a full buffer to the serial line registered under the descriptor, or to GsWriteChars when
// there is none, so the rest of the driver need not know which it writes to.
void LineSink(int32_t descriptor, const int32_t* chars, int32_t n) {
  auto it = L().open.find(descriptor);
  if (it == L().open.end()) {
    GsWriteChars(descriptor, chars, n);
    return;
  }
  std::string bytes(static_cast<std::size_t>(n), '\0');
  for (int32_t i = 0; i < n; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(chars[i] & 0xFF);
  int err = 0;
  platform::SerialWrite(it->second.handle, bytes.data(), bytes.size(), err);
}

// One reply line (without its line feed and a carriage return before it);
// false when none came within the reply time.
bool ReadReply(int32_t descriptor, std::string& reply) {
  // A read may bring part of a line or more than one. On a serial line the bytes after the line
  // feed stay in the line's store for the next call, and a timeout leaves a partial reply there to
  // be completed later.
  reply.clear();
  Lines& lines = L();
  auto it = lines.open.find(descriptor);
  Line terminal;
  Line* line = nullptr;
  int handle = 0;  // standard input for the terminal line
  if (it != lines.open.end()) {
    line = &it->second;
    handle = line->handle;
  } else if (descriptor <= 1) {
    line = &terminal;
  } else {
    // A plot file answers nothing.
    return false;
  }
  for (;;) {
    const std::size_t lf = line->ahead.find('\n');
    if (lf != std::string::npos) {
      reply = line->ahead.substr(0, lf);
      line->ahead.erase(0, lf + 1);
      break;
    }
    char chunk[80];
    int err = 0;
    const long n = platform::SerialRead(handle, chunk, sizeof chunk, lines.replyMs, err);
    if (n <= 0) return false;
    line->ahead.append(chunk, static_cast<std::size_t>(n));
  }
  // The carriage return goes before the cut to 80 characters, so it does not count toward that
  // length.
  if (!reply.empty() && reply.back() == '\r') reply.pop_back();
  if (reply.size() > 80) reply.resize(80);
  return true;
}

struct Point {
  float x = 0.0f, y = 0.0f;
};

// Everything the driver knows about one open plotter. Fields ending in W, with siW to esB, hold
// what was last written, so that an instruction goes out only on a change; their starting values
// are out of range to force the first write.
struct PlotterState {
  hpgl::CharOut out;
  int32_t descriptor = 1;
  bool online = false;
  int32_t model = 0, pens = 0;
  double unitMetres = 0.000025;
  bool arcs7440 = false, roll = false, relativeDash = true;
  int32_t paperCode = 0;
  bool on = false;
  bool inPicture = false;
  // plotting area
  int32_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  // The unit is the shorter side of the plotting area in plotter units, and it scales normalized
  // coordinates. The origin stays zero except on models from 7580 up, where Area sets it.
  float unit = 7649.0f, originX = 0.0f, originY = 0.0f;
  std::array<float, 7> reals{};
  // transformation
  float vxe = 1, vxo = 0.5f, vye = 1, vyo = 0.5f;
  float wxe = 1, wxo = 0.5f, wye = 1, wyo = 0.5f;
  float xs = 1, ys = 1, xo = 0, yo = 0;
  // False means xs, ys, xo and yo are out of date; ToDevice and Picture then recompute them before
  // use.
  bool transformCurrent = false;
  // points
  Point current, second, reference;
  // The prev pair is where the next drawn line starts; the last pair is the coordinate last sent,
  // from which relative steps are counted. They differ after a move, which sends nothing.
  int32_t prevX = 0, prevY = 0, lastX = 0, lastY = 0;
  // 2 after a move or marker, 1 after text, 0 after a drawn line or arc. Any value but 0 makes the
  // next line or arc travel to the prev point with the pen up; text travels only on 2.
  int32_t penState = 2;
  int32_t penDown = -1;   // as last written: 1 down, 0 up, -1 not known
  int32_t coordMode = 1;  // 1 next plot "PA", 2 next plot "PR", 0 inside a relative list
  // attributes
  int32_t pen = 1, penW = -1;
  int32_t lineType = 1, lineTypeW = -1;
  float dash = 1.0f, dashW = 1.0f, dashBase = 2.0f;
  int32_t charSetIndex = 2;
  float widthFactor = 0.67f, heightFactor = 0.5f, markerSize = 80.0f;
  int32_t charSetW = -1;
  float siW = -1e9f, siH = -1e9f, diRun = 1e9f, diRise = 1e9f, esA = -1e9f, esB = -1e9f, slW = 0.0f;
  bool symbolSet = false, slantSet = false;
  // pending work
  bool paperPending = false, penPending = false, manualPen = false;
  // operator's digitized point
  int32_t digX = 0, digY = 0, digPen = 0;
  // waits
  bool silent = false;
  // Set by GiveUp and held until inquiry 67 hands it over and clears it.
  int32_t error = 0;
};

using Store = ModuleState<PlotterState, Lifetime::Program, ResetLayer::Interface>;
PlotterState& St() { return Store::Get(); }

float Arg(int i) { return GetReal(Kernel().words[static_cast<std::size_t>(i)]); }
int32_t IArg(int i) { return Kernel().words[static_cast<std::size_t>(i)]; }

bool Newer() { return St().model >= 7550; }
// Model 0, an unknown device number, belongs to none of the three groups, which is why some
// callers test for it separately.
bool UpTo7475() { return St().model > 0 && St().model <= 7475; }
bool Family7580() { return St().model >= 7580; }

void Pause(int32_t ms) {
  if (St().online) GsSleep(ms);
}

// The plotter stopped answering: the waits end from now on.
void GiveUp() {
  // The flag stays set until the next open or reset, so the message and the error code arise once
  // however many waits fail afterwards.
  PlotterState& s = St();
  if (s.silent) return;
  s.silent = true;
  s.error = kPlotterSilent;
  G1WRTV("HP-GL plotter does not answer on descriptor", s.descriptor);
}

// One reply as numbers. COUNT gets how many numbers it held (0 no answer).
std::array<int32_t, 4> Reply(int32_t& count) {
  PlotterState& s = St();
  std::array<int32_t, 4> values{};
  count = 0;
  if (!s.online || s.silent) return values;
  // The question may still be in the buffer; without this flush the plotter would not have
  // received it and the read would run into its time limit.
  s.out.Flush();
  std::string line;
  if (!ReadReply(s.descriptor, line)) {
    GiveUp();
    return values;
  }
  // An empty line or one starting with character 6 is an answer without numbers: the count is 0,
  // but the plotter is not given up.
  if (line.empty() || line[0] == 6) return values;
  int32_t ended = 0;
  int64_t value = 0;
  bool negative = false, digits = false;
  for (char c : line) {
    if (c >= '0' && c <= '9') {
      // The cap keeps a long run of digits from overflowing and lets the value fit the 32-bit
      // result.
      value = std::min<int64_t>(value * 10 + (c - '0'), 99999999);
      digits = true;
    } else if (c == '-') {
      negative = true;
    } else if (digits) {
      if (ended < 3) values[static_cast<std::size_t>(ended)] = static_cast<int32_t>(negative ? -value : value);
      ++ended;
      value = 0;
      negative = digits = false;
    }
  }
  const int32_t last = static_cast<int32_t>(negative ? -value : value);
  // A number is stored when the character after it arrives, the last one after the loop.
  // "0,0,10300,7650" has three separators, so 7650 lands in slot 3 and the count is 4. Other than
  // one, three or four numbers, the result is a single zero.
  if (ended == 0) {
    values[0] = last;
    count = 1;
  } else if (ended == 2 || ended == 3) {
    values[static_cast<std::size_t>(ended)] = last;
    count = ended + 1;
  } else {
    values = {};
    count = 1;
  }
  return values;
}

// Writes the escape sequence ESC "." BODY.
void Device(const char* body) {
  PlotterState& s = St();
  s.out.Put(kEsc);
  s.out.Put('.');
  s.out.Put(body);
}

// Polls with ESC ".O" every 500 ms until TEST holds for the status; false
// when the plotter stopped answering or the polls ran out.
template <typename Test>
bool WaitStatus(const char* query, Test test, int32_t polls) {
  // Offline there is nobody to ask, so the wait counts as met. Online, each round sends the query
  // and tests the first number of the reply; a missing answer sets the silent flag, which ends the
  // loop.
  PlotterState& s = St();
  if (!s.online) return true;
  for (int32_t i = 0; i < polls && !s.silent; ++i) {
    s.out.Put(query);
    int32_t n = 0;
    const auto v = Reply(n);
    if (n > 0 && test(v[0])) return true;
    GsSleep(500);
  }
  GiveUp();
  return false;
}

// Switches the plotter's attention on or off. Model 7440 gets neither escape sequence, but the
// buffer is still flushed and the flag kept, so callers treat all models alike.
void OnOff(bool on) {
  PlotterState& s = St();
  if (s.model != 7440) {
    if (on) {
      Pause(500);
      Device("(");
    } else {
      Device(")");
    }
  }
  s.out.Flush();
  s.on = on;
}

void SwitchOn() {
  if (!St().on) OnOff(true);
}

// Before an instruction that is not a coordinate: a relative list ends.
void Instruction(const char* mnemonic) {
  PlotterState& s = St();
  // The next Plot then opens a new "PR" list. Left at 0, it would write a comma and a pair after
  // the instruction put here, and the plotter would read them as its parameters.
  if (s.coordMode == 0) s.coordMode = 2;
  s.out.Put(mnemonic);
}

// Writes one coordinate pair, with the pen instruction only when the pen changes. After a label, a
// move to 100,200 and lines to 150,200 and 150,260 give "PUPA100,200", "PDPR50,0" and ",0,60".
// Code that moves the pen by other instructions must set coordMode back to 1, or the relative
// steps start from the wrong place.
void Plot(int32_t x, int32_t y, bool down) {
  PlotterState& s = St();
  if (down && s.penDown != 1) s.out.Put("PD");
  if (!down && s.penDown != 0) s.out.Put("PU");
  s.penDown = down ? 1 : 0;
  if (s.coordMode == 1) {
    s.out.Put("PA");
    s.out.Int(x);
    s.out.Put(',');
    s.out.Int(y);
    s.coordMode = 2;
  } else {
    s.out.Put(s.coordMode == 2 ? "PR" : ",");
    s.out.Int(x - s.lastX);
    s.out.Put(',');
    s.out.Int(y - s.lastY);
    s.coordMode = 0;
  }
  s.lastX = x;
  s.lastY = y;
}

void Transform() {
  PlotterState& s = St();
  s.xs = s.vxe / s.wxe * s.unit;
  s.ys = s.vye / s.wye * s.unit;
  s.xo = s.vxo * s.unit - s.wxo * s.xs + s.originX;
  s.yo = s.vyo * s.unit - s.wyo * s.ys + s.originY;
  s.transformCurrent = true;
}

// The nominal plotting area by model and paper code, used offline and when an online plotter does
// not give its limits.
void FileArea() {
  PlotterState& s = St();
  const int32_t c = s.paperCode;
  auto set = [&](int32_t a, int32_t b, int32_t cc, int32_t d) { s.xmin = a, s.ymin = b, s.xmax = cc, s.ymax = d; };
  if (s.model == 7475) {
    c == 4 ? set(0, 0, 11040, 7721) : set(0, 0, 16158, 11040);
  } else if (s.model == 7550) {
    c == 4 ? set(0, 0, 10870, 7600) : set(0, 0, 15970, 10870);
  } else if (c == 0) {
    set(-22790, -16340, 22790, 16340);
  } else if (c == 1) {
    set(-15720, -11360, 15720, 11360);
  } else if (c == 2) {
    s.model == 7580 ? set(-10880, -7860, 10880, 7860) : set(-7475, -11385, 7475, 11385);
  } else if (c == 3) {
    set(-7380, -5430, 7380, 5430);
  } else if (c == 4) {
    set(-3300, -5430, 3300, 5430);
  } else {
    // Other codes hold half width and half height in steps of 200 units: 1512 gives 15 * 200 =
    // 3000 and 12 * 200 = 2400, so the area runs from -3000 to 3000 and -2400 to 2400.
    const int32_t hw = std::clamp(c / 100, 0, 999) * 200, hh = std::clamp(c % 100, 0, 99) * 200;
    set(-hw, -hh, hw, hh);
  }
}

// Finds the plotting area and derives the unit, the origin, the values reported by inquiry 65 and
// the dash length from it. It must run again after a paper change, as the new sheet may differ in
// size.
void Area() {
  PlotterState& s = St();
  if (s.online) {
    if (Newer()) {
      Device("L");
      int32_t n = 0;
      // The number is not used; reading it makes the driver wait for this answer and keeps it from
      // being taken for the status reply that is asked for next.
      Reply(n);
      WaitStatus(
          "\x1b.O", [](int32_t v) { return (v & 0x30) == 0 && (v & 0x08) != 0; }, L().statusPolls);
    }
    Instruction("OH;");
    int32_t n = 0;
    const auto v = Reply(n);
    // Only a full set of four limits is accepted; a shorter reply falls back to the nominal area.
    if (n == 4) {
      s.xmin = v[0], s.ymin = v[1], s.xmax = v[2], s.ymax = v[3];
    } else {
      FileArea();  // no answer: the plotter's nominal area stands in
    }
  } else {
    FileArea();
  }
  const int32_t w = std::abs(s.xmax - s.xmin), h = std::abs(s.ymax - s.ymin);
  // At least 1, because the ratios below divide by it; a zero-sized area therefore gives no
  // division by zero.
  s.unit = static_cast<float>(std::max(1, std::min(w, h)));
  if (Family7580()) {
    // These areas are centred on zero, so the lower left corner is negative, such as -7380, -5430.
    // Taking it as origin lets normalized coordinates start at 0.
    s.originX = static_cast<float>(std::min(s.xmin, s.xmax));
    s.originY = static_cast<float>(std::min(s.ymin, s.ymax));
  }
  const float S = s.unit;
  s.reals = {0.0f,
             static_cast<float>(w) / S,
             static_cast<float>(h) / S,
             10000.0f,
             static_cast<float>(S * s.unitMetres),
             1.0f / S,
             0.6f};
  s.coordMode = 1;
  if (!s.relativeDash) {
    s.dashBase = 2.0f;
  } else if (s.model <= 7550) {
    s.dashBase = s.ymax <= 10000 ? 1.623f : 1.099f;
  } else {
    const double wc = w * s.unitMetres * 100.0, hc = h * s.unitMetres * 100.0;
    // Half a centimetre as a percentage of the area's diagonal, after 3 cm is taken off each side.
    // An area of 43 by 33 cm leaves 40 by 30, diagonal 50, so the base is 1.0.
    s.dashBase = static_cast<float>(50.0 / std::sqrt((wc - 3) * (wc - 3) + (hc - 3) * (hc - 3)));
  }
  // Unit and origin have just changed. The 7475 reaches this method only from Open, where the
  // transformation is still marked as out of date, so it needs no call here.
  if (Newer()) Transform();
}

// The operator presses the digitize key: the point is kept.
void OperatorPause() {
  // Besides taking a point, this is how the driver holds still while the operator changes paper or
  // a pen. Offline it does nothing. If the wait fails or the reply lacks three numbers, the
  // previous point stays.
  PlotterState& s = St();
  if (!s.online) return;
  if (s.penDown == 1) {
    s.out.Put("PU");
    s.penDown = 0;
  }
  Instruction("DP;");
  s.out.Flush();
  if (!WaitStatus(
          "OS;", [](int32_t v) { return (v & 4) != 0; }, L().operatorPolls))
    return;
  s.out.Put("OD;");
  int32_t n = 0;
  const auto v = Reply(n);
  if (n == 3) s.digX = v[0], s.digY = v[1], s.digPen = v[2];
}

void PenUpHome(int32_t y) {
  PlotterState& s = St();
  // Absolute, so that the move does not depend on where the plotter was left.
  s.coordMode = 1;
  Plot(0, y, false);
}

// Carries out paper and pen changes that earlier commands only noted. Drawing methods call it
// first, so a change followed by no drawing costs no sheet and no pen movement. Paper comes before
// the pen because changing it can make the pen selection void.
void PenAndPaper() {
  PlotterState& s = St();
  if ((s.paperPending || s.penPending) && Newer() && s.penDown == 1) {
    s.out.Put("PU");
    s.penDown = 0;
  }
  if (s.paperPending) {
    s.paperPending = false;
    if (UpTo7475()) {
      if (s.online) {
        // Forgets the selected pen, so that a pending selection below is sent even for the same
        // number.
        s.penW = -1;
        PenUpHome(0);
        s.coordMode = 1;
        OperatorPause();
      }
    } else if (s.model == 7550) {
      Instruction("PG1;");
    } else if (!s.roll) {
      Instruction("NR;");
    } else {
      Instruction(s.model == 9001 ? "AH;" : "PG;");
      if (s.model != 9001)
        WaitStatus(
            "\x1b.O", [](int32_t v) { return (v & 4) != 0; }, L().statusPolls);
    }
    if (Newer()) {
      // The new sheet has its own area, and the pen's place on it is not known, so the next plot
      // must be absolute.
      s.coordMode = 1;
      Area();
    }
  }
  if (s.penPending) {
    s.penPending = false;
    // A picture begin asks for pen 1 again; when that pen is already in use, nothing is sent and
    // no time is lost.
    if (s.pen != s.penW) {
      if (s.manualPen) {
        OperatorPause();  // the hand-loaded pen goes back first
        s.manualPen = false;
      }
      if (s.model == 7440 || s.model == 7475) PenUpHome(0);
      if (s.model == 7470) PenUpHome(3820);
      // This model has two pen places. For a higher number the bare "SP" empties the holder and
      // the operator loads the pen; manualPen then makes the next change pause once more so that
      // it can be taken out.
      if (s.model == 7470 && s.pen > 2) {
        Instruction("SP");
        OperatorPause();
        s.manualPen = true;
      } else {
        Instruction("SP");
        s.out.Int(s.pen);
      }
      s.penW = s.pen;
      if (UpTo7475()) s.penDown = 0;
    }
  }
}

// The HP-GL pattern number for styles 3 to 8: style 6 gives '3', style 5 gives '5'. The first
// three places are not read, because LineType turns those styles into 1, which is written without
// a pattern.
constexpr char kPattern[9] = {0, 0, 0, '1', '2', '5', '3', '4', '6'};

// The type holds the style in its last digit and a pattern length in the digits before it, where 0
// means the default length. It writes nothing if the type is already in force.
void LineType() {
  PlotterState& s = St();
  int32_t type = s.lineType;
  // Style 2 is drawn as single dots by Position, so the plotter itself gets a solid line for it.
  if (type % 10 == 2) type = type - 2 + 1;
  if (type == s.lineTypeW) return;
  int32_t style = type % 10;
  if (style < 3 || style > 8) style = 1;
  int32_t tens = type / 10;
  bool fixed = false;
  // On newer models, 10 added to the length marks it as fixed, which is written as a negative
  // pattern: type 153 has style 3 and 15 - 10 = 5, giving "LT-1,5.0".
  if (Newer() && tens > 9) {
    tens -= 10;
    fixed = true;
  }
  Instruction("LT");
  if (style != 1) {
    s.dashW = s.dash;
    float length = static_cast<float>(tens);
    if (tens == 0) {
      length = style == 3 ? s.dashBase * s.dash * 0.5f : s.dashBase * s.dash;
      // Patterns 4, 5 and 6 get twice the length when lengths are relative: with a base of 1.623
      // and factor 1, style 5 gets 3.246, while style 3 was halved above.
      if (s.relativeDash && kPattern[style] > '3') length *= 2.0f;
    }
    if (fixed) s.out.Put('-');
    s.out.Put(kPattern[style]);
    s.out.Put(',');
    s.out.Real(length);
  }
  s.lineTypeW = type;
}

Point ToDevice(float x, float y) {
  PlotterState& s = St();
  if (!s.transformCurrent) Transform();
  // Truncated to whole plotter units, so that the relative steps taken from these points add up
  // without a growing rounding error.
  return {static_cast<float>(static_cast<int32_t>(x * s.xs + s.xo)),
          static_cast<float>(static_cast<int32_t>(y * s.ys + s.yo))};
}

// Codes 4 to 7 store the second point and 8 to 11 the reference point, both for a later arc or
// text. Codes 0 to 3 move, or draw when bit 2 is set.
void Position(int32_t sub) {
  PlotterState& s = St();
  SwitchOn();
  // Must come before ToDevice: a paper change can alter the unit and the origin, and the point has
  // to be computed with the new ones.
  PenAndPaper();
  const Point p = ToDevice(Arg(1), Arg(2));
  if (sub >= 4 && sub <= 7) {
    s.second = p;
    return;
  }
  if (sub >= 8) {
    s.reference = p;
    return;
  }
  if ((sub & 2) == 0) {
    // A move writes nothing; it is remembered, and the travel goes out once something is drawn. A
    // row of moves therefore costs one pen-up step.
    s.penState = 2;
  } else {
    const int32_t style = s.lineType % 10;
    if (style != 2 && s.penState != 0) Plot(s.prevX, s.prevY, false);
    LineType();
    const int32_t x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
    // For a dot the pen goes to the point while up and comes down there, so no line joins it to
    // the point before.
    if (style == 2) Plot(x, y, false);
    Plot(x, y, true);
    s.penState = 0;
  }
  s.current = p;
  s.prevX = static_cast<int32_t>(p.x);
  s.prevY = static_cast<int32_t>(p.y);
}

// Draws from the current point to the second point around the reference point. It must be given
// those two points by earlier Position calls.
void Arc(int32_t value) {
  PlotterState& s = St();
  SwitchOn();
  PenAndPaper();
  // These models have no arc instruction here, so the current point only moves to the arc's end as
  // if by a move. Inquiry 65 reports the missing arcs in item 15.
  if (s.model == 7470 || (s.model == 7440 && !s.arcs7440)) {
    s.current = s.second;
    s.prevX = static_cast<int32_t>(s.second.x), s.prevY = static_cast<int32_t>(s.second.y);
    s.penState = 2;
    return;
  }
  if (s.penState != 0) Plot(s.prevX, s.prevY, false);
  LineType();
  auto zeroed = [](float v) { return std::fabs(v) < 1.0f ? 0.0f : v; };
  float ex = zeroed(s.second.x - s.current.x), ey = zeroed(s.second.y - s.current.y);
  const float cx = zeroed(s.reference.x - s.current.x), cy = zeroed(s.reference.y - s.current.y);
  if (cx != 0.0f || cy != 0.0f) {
    // Older models take an arc centre only within the 16-bit range; beyond it the arc is replaced
    // by a straight line to its end.
    if (Newer() || (std::fabs(s.reference.x) <= 32767.0f && std::fabs(s.reference.y) <= 32767.0f)) {
      if (s.penDown != 1) {
        Instruction("PD");
        s.penDown = 1;
      }
      // The angle between chord and radius gives the sweep. From 100,0 to 0,100 around 0,0, dot
      // and cross are both 10000, so half is 45 and the sweep 90; value 1 turns it into -270. With
      // end equal to start, half is -90, which gives the full circle of 360 in either direction.
      const float dot = ex * cx + ey * cy;
      const float half =
          dot == 0.0f ? -90.0f : static_cast<float>(std::atan2(ex * cy - cx * ey, dot) * 180.0 / kDoublePi);
      float sweep = (90.0f - half) * 2.0f;
      if (value == 1 && sweep != 360.0f) sweep -= 360.0f;
      // The step is 5 degrees up to a radius of 1600 units and shrinks beyond, so that large arcs
      // stay smooth: at radius 3200 it is 2.5.
      const float chord = std::min(5.0f, 8000.0f / std::sqrt(cx * cx + cy * cy));
      Instruction("AA");
      s.out.Int(static_cast<int32_t>(s.reference.x));
      s.out.Put(',');
      s.out.Int(static_cast<int32_t>(s.reference.y));
      s.out.Put(',');
      s.out.Real(sweep);
      s.out.Put(',');
      s.out.Real(chord);
    } else {
      s.coordMode = 1;
      Plot(static_cast<int32_t>(s.second.x), static_cast<int32_t>(s.second.y), true);
    }
  }
  s.current = s.second;
  s.prevX = s.lastX = static_cast<int32_t>(s.second.x);
  s.prevY = s.lastY = static_cast<int32_t>(s.second.y);
  s.penState = 0;
  // The arc moved the pen without Plot, so the next coordinate is absolute instead of trusting the
  // computed end.
  s.coordMode = 1;
}

// A polyline on a grid from 0 to 4 whose centre is 2,2; n is the number of points used, and 0
// means no stroke.
struct Stroke {
  int32_t n;
  int32_t xy[9][2];
};
constexpr Stroke kStrokes[][2] = {
    {{5, {{1, 1}, {1, 3}, {3, 3}, {3, 1}, {1, 1}}}, {0, {}}},
    {{4, {{0, 0}, {4, 0}, {2, 4}, {0, 0}}}, {0, {}}},
    {{4, {{2, 0}, {4, 4}, {0, 4}, {2, 0}}}, {0, {}}},
    {{2, {{2, 0}, {2, 4}}}, {2, {{0, 2}, {4, 2}}}},
    {{2, {{0, 0}, {4, 4}}}, {2, {{0, 4}, {4, 0}}}},
    {{5, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}}, {0, {}}},
    {{5, {{2, 0}, {4, 2}, {2, 4}, {0, 2}, {2, 0}}}, {0, {}}},
    {{9, {{1, 0}, {3, 0}, {4, 1}, {4, 3}, {3, 4}, {1, 4}, {0, 3}, {0, 1}, {1, 0}}}, {0, {}}},
};
constexpr char kSymbols[] = "OCHDEAFBLGIJKNM";

// Older and unknown models draw the marker as strokes; the rest write one character of a symbol
// set as a label. Types outside the range become 0.
void Marker(int32_t type) {
  PlotterState& s = St();
  SwitchOn();
  PenAndPaper();
  if (UpTo7475() || s.model == 0) {
    const int32_t kept = s.lineType;
    // Markers are drawn solid whatever the line type. The user's type is put back afterwards, and
    // as the written type is then solid, the next line sends its own again.
    s.lineType = 1;
    LineType();
    if (type < 0 || type > 8) type = 0;
    // A size of 80 gives h = 40 and q = 20, so the grid's 0 to 4 becomes -40 to 40 around the
    // current point.
    const int32_t h = static_cast<int32_t>(s.markerSize / 2), q = h / 2;
    const int32_t cx = static_cast<int32_t>(s.current.x), cy = static_cast<int32_t>(s.current.y);
    auto strokes = [&](int32_t t) {
      for (const Stroke& st : kStrokes[t]) {
        for (int32_t i = 0; i < st.n; ++i) Plot(st.xy[i][0] * q + cx - h, st.xy[i][1] * q + cy - h, i != 0);
      }
    };
    if (type == 8) {
      strokes(3);
      strokes(4);
    } else {
      strokes(type);
    }
    s.lineType = kept;
  } else {
    if (type < 0 || type > 14) type = 0;
    if (s.penState != 0) Plot(s.prevX, s.prevY, false);
    if (!s.symbolSet) {
      Instruction("SA");
      s.symbolSet = true;
    }
    const float w = s.markerSize, h = s.markerSize * 5.0f / 3.75f;
    if (std::fabs(w - s.siW) > 0.01f || std::fabs(h - s.siH) > 0.01f) {
      Instruction("SI");
      s.out.Real(w);
      s.out.Put(',');
      s.out.Real(h);
      s.siW = w, s.siH = h;
    }
    if (s.diRise != 0.0f) {
      Instruction("DI");
      s.out.Real(20.0f);
      s.out.Put(',');
      s.out.Real(0.0f);
      s.diRun = 20.0f, s.diRise = 0.0f;
    }
    if (s.slantSet) {
      Instruction("SL");
      s.slantSet = false;
      s.slW = 0.0f;
    }
    Instruction("LB");
    s.out.Put(kSymbols[type]);
    // Character 7 ends a label; Open declares it with "DT". Without it the plotter would take the
    // following instructions as text.
    s.out.Put(7);
    s.coordMode = 1;
  }
  s.penState = 2;
  if (s.penDown == 1) {
    s.out.Put("PU");
    s.penDown = 0;
  }
}

// Plotter set numbers by character set index, one table for 7440 and 7470, the other for the rest.
// Place 0 is not used, since CharSetIndex gives 1 to 11.
constexpr int32_t kOlderSets[12] = {0, 0, 3, 3, 2, 2, 0, 2, 4, 4, 3, 2};
constexpr int32_t kNewerSets[12] = {0, 0, 32, 30, 33, 34, 35, 36, 37, 38, 39, 31};
constexpr int32_t kNationalCodes[11] = {39, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
// Replacements for one character set index, in the order of kNationalCodes. A pair holds one or
// two characters to send, with 0 for no second one: under index 8, code 92 becomes 78 and 124.
struct National {
  int32_t index;
  int32_t to[11][2];  // {-1, 0}: kept
};
constexpr National kNational[] = {
    {2, {{-1, 0}, {-1, 0}, {92, 0}, {91, 0}, {65, 124}, {32, 0}, {-1, 0}, {94, 0}, {93, 0}, {97, 126}, {32, 0}}},
    {3,
     {{-1, 0}, {-1, 0}, {65, 123}, {79, 123}, {65, 124}, {32, 0}, {-1, 0}, {97, 125}, {111, 125}, {97, 126}, {32, 0}}},
    {10,
     {{-1, 0}, {-1, 0}, {65, 123}, {79, 123}, {65, 124}, {32, 0}, {-1, 0}, {97, 125}, {111, 125}, {97, 126}, {32, 0}}},
    {4,
     {{126, 0},
      {-1, 0},
      {65, 123},
      {79, 123},
      {85, 123},
      {32, 94},
      {32, 96},
      {97, 125},
      {111, 125},
      {117, 125},
      {32, 0}}},
    {5,
     {{126, 0}, {97, 96}, {32, 124}, {-1, 0}, {32, 0}, {32, 94}, {32, 96}, {101, 39}, {117, 96}, {101, 96}, {32, 125}}},
    {7,
     {{126, 0},
      {-1, 0},
      {32, 124},
      {-1, 0},
      {101, 39},
      {32, 94},
      {117, 96},
      {97, 96},
      {111, 96},
      {101, 96},
      {105, 96}}},
    {8, {{32, 39}, {-1, 0}, {92, 0}, {78, 124}, {35, 0}, {32, 94}, {-1, 0}, {32, 0}, {110, 126}, {99, 0}, {32, 126}}},
    {9, {{32, 39}, {-1, 0}, {65, 124}, {67, 0}, {79, 124}, {32, 94}, {-1, 0}, {97, 126}, {99, 0}, {111, 126}, {32, 0}}},
    {11,
     {{126, 0},
      {69, 0},
      {65, 123},
      {79, 123},
      {65, 124},
      {85, 123},
      {101, 39},
      {97, 125},
      {111, 125},
      {97, 124},
      {117, 125}}},
};

int32_t CharSetIndex() {
  const int32_t i = St().charSetIndex;
  return i < 1 || i > 11 ? 1 : i;
}

int32_t CharSetNumber() {
  return UpTo7475() && St().model != 7475 ? kOlderSets[CharSetIndex()] : kNewerSets[CharSetIndex()];
}

// Writes one label character, replaced by the national table if asked. A code that the table does
// not list, or marks as kept, goes out unchanged, so one code yields one or two characters.
void LabelChar(int32_t c, bool translate) {
  PlotterState& s = St();
  c = hpgl::LabelChar(c);
  if (translate) {
    const int32_t index = CharSetIndex();
    if (c == 35 && (index == 8 || index == 9)) c = 32;
    if (c == 95) {
      s.out.Put(32);
      s.out.Put(95);
      return;
    }
    for (const National& n : kNational) {
      if (n.index != index) continue;
      for (int k = 0; k < 11; ++k) {
        if (kNationalCodes[k] != c || n.to[k][0] < 0) continue;
        s.out.Put(n.to[k][0]);
        if (n.to[k][1] != 0) s.out.Put(n.to[k][1]);
        return;
      }
    }
  }
  s.out.Put(c);
}

// Fits n characters along the line from the current to the second point; the reference point gives
// height and slant. Size, direction, spacing and slant are each written only when they differ
// enough from the last ones sent.
void Text(int32_t n) {
  PlotterState& s = St();
  SwitchOn();
  PenAndPaper();
  const int32_t set = CharSetNumber();
  if (set != s.charSetW) {
    Instruction("CS");
    s.out.Int(set);
    s.charSetW = set;
  }
  // Only after a move. Text following text carries on where the last label left the pen.
  if (s.penState == 2) Plot(s.prevX, s.prevY, false);
  if (s.penDown != 0) {
    s.out.Put("PU");
    s.penDown = 0;
  }
  const float bx = s.second.x - s.current.x, by = s.second.y - s.current.y;
  const float ux = s.reference.x - s.current.x, uy = s.reference.y - s.current.y;
  const float length = std::sqrt(bx * bx + by * by);
  n = std::clamp(n, 0, 2 * (kCommandWords - 1));
  // A baseline under one unit or an empty text writes no label, which also keeps the divisions by
  // length and n sound; the current point still moves on.
  if (length >= 1.0f && n > 0) {
    if (Newer() && s.symbolSet) {
      Instruction("SS");
      s.symbolSet = false;
    }
    const float cross = bx * uy - by * ux;
    // 400 plotter units of 0.025 mm make a centimetre, the measure "SI" takes. Ten characters on
    // 4000 units get 400 each, so a factor of 0.67 gives 0.67 cm.
    const float w = length / static_cast<float>(n) * s.widthFactor / 400.0f;
    const float h = std::fabs(cross) / length * s.heightFactor / 400.0f;
    if (std::fabs(w - s.siW) > 0.01f || std::fabs(h - s.siH) > 0.01f) {
      Instruction("SI");
      s.out.Real(w);
      s.out.Put(',');
      s.out.Real(h);
      s.siW = w, s.siH = h;
    }
    const float big = std::max(std::fabs(bx), std::fabs(by));
    // Scales the direction down so that its larger part is at most 127; only the ratio of the two
    // matters.
    const float k = big > 127.0f ? 127.0f / big : 1.0f;
    if (std::fabs(bx * k - s.diRun) > 1.0f || std::fabs(by * k - s.diRise) > 1.0f) {
      Instruction("DI");
      s.out.Real(bx * k);
      s.out.Put(',');
      s.out.Real(by * k);
      s.diRun = bx * k, s.diRise = by * k;
    }
    if (Newer()) {
      // A plain character cell is one and a half character widths and two heights, and this is the
      // extra needed to fill the given space. A width factor of 0.5 gives 2 / 1.5 - 1, a third
      // more; a height factor of 0.5 gives 0.
      const float a = 2.0f / (3.0f * s.widthFactor) - 1.0f, b = 1.0f / (2.0f * s.heightFactor) - 1.0f;
      if (a != s.esA || b != s.esB) {
        Instruction("ES");
        s.out.Real(a);
        s.out.Put(',');
        s.out.Real(b);
        s.esA = a, s.esB = b;
      }
    }
    // The lean of the up direction: baseline 10,0 with up 2,10 gives 20 / 100 = 0.2, and a right
    // angle gives 0. Below 0.01, "SL" is sent without a value, which cancels the slant.
    const float slant = cross != 0.0f ? (ux * bx + uy * by) / cross : 0.0f;
    if (std::fabs(slant - s.slW) > 0.0005f) {
      Instruction("SL");
      if (std::fabs(slant) >= 0.01f) s.out.Real(slant);
      s.slW = slant;
      s.slantSet = std::fabs(slant) >= 0.01f;
    }
    // A code can become two characters, so this reserves the worst case with the label's frame. A
    // label of up to a hundred codes thus goes out in one piece.
    if (s.out.Count() + 2 * n + 6 >= hpgl::kBufferLimit) s.out.Flush();
    Instruction("LB");
    // Numbers 2 to 4 occur only in the older table; the sets from 30 up are sent untranslated.
    const bool translate = set >= 2 && set <= 4;
    const int32_t* chars = &Kernel().words[1];
    for (int32_t i = 0; i < n; ++i) LabelChar(hpgl::PackedChar(chars, i), translate);
    s.out.Put(7);
  }
  s.penState = 1;
  s.coordMode = 1;
  s.current = s.second;
  s.prevX = static_cast<int32_t>(s.second.x);
  s.prevY = static_cast<int32_t>(s.second.y);
}

void OffOnTerminal() {
  PlotterState& s = St();
  if (s.descriptor == 1) {
    OnOff(false);
  } else {
    s.out.Flush();
  }
}

// A begin writes nothing yet: it resets line type, dash and pen and leaves the pen selection
// pending for the first drawing. An end lifts the pen and, on the terminal line, switches the
// plotter off.
void Picture(int32_t operand) {
  PlotterState& s = St();
  if (operand >= 1) {
    if (!s.transformCurrent) Transform();
    s.coordMode = 1;
    s.lineType = 1;
    s.dash = 1.0f;
    s.pen = 1;
    s.penPending = true;
    s.inPicture = true;
  } else {
    SwitchOn();
    Instruction("PU;");
    s.penDown = 0;
    s.inPicture = false;
    OffOnTerminal();
  }
}

void Execute() {
  PlotterState& s = St();
  const int32_t word = IArg(0);
  // The low four bits are the kind, the next four the sub code, the rest the value: 792 (0x318) is
  // kind 8, sub 1, value 3, which sets line type 3. The unsigned shift keeps a high bit from
  // filling the value with ones.
  const int32_t kind = word & 15, sub = (word & 255) / 16,
                value = static_cast<int32_t>(static_cast<uint32_t>(word) >> 8);
  switch (kind) {
    case 4:
      if (sub == 6) {
        SwitchOn();
        // Done before the size is computed, as a new sheet can change the unit it is scaled by.
        PenAndPaper();
        if (UpTo7475() || s.model == 0) {
          const float size = static_cast<float>(static_cast<int32_t>(Arg(1) * s.unit));
          s.markerSize = size < 5.0f ? 80.0f : size;
        } else {
          // Here the size is in centimetres for "SI", above it is in plotter units for the
          // strokes. Sizes too small to draw become 0.3 cm or 80 units.
          const float size = Arg(1) * s.reals[4] * 100.0f;
          s.markerSize = size < 0.1f ? 0.3f : size;
        }
      } else if (sub == 7) {
        if (Newer()) s.widthFactor = Arg(1) > 0.0f ? Arg(1) : s.widthFactor;
        s.heightFactor = Arg(2);
      } else if (sub == 8 || sub == 9) {
        s.vxe = Arg(1), s.vxo = Arg(2), s.vye = Arg(3), s.vyo = Arg(4);
        s.transformCurrent = false;
      } else if (sub == 10 || sub == 11) {
        // Zero extents are ignored and the old window stays, because Transform divides by them.
        if (Arg(1) != 0.0f && Arg(3) != 0.0f) s.wxe = Arg(1), s.wxo = Arg(2), s.wye = Arg(3), s.wyo = Arg(4);
        Transform();
      }
      break;
    case 5:
      if (sub < 12) Position(sub);
      break;
    case 7:
      if (sub == 1) Text(value);
      break;
    case 8:
      switch (sub) {
        case 0: Marker(value); break;
        case 1: s.lineType = value; break;
        case 4:
          if (value < 255) s.paperPending = true;
          break;
        case 8:
        case 9: Arc(value); break;
        case 12: s.charSetIndex = value; break;
        default: break;
      }
      break;
    case 10: Picture(static_cast<int32_t>(static_cast<uint32_t>(word) >> 4)); break;
    case 11:
      if (sub == 0) {
        int32_t pen = IArg(1);
        // A number beyond the pen places becomes 1, except on an online 7470, where the operator
        // can load further pens by hand.
        if (pen > s.pens && !(s.model == 7470 && s.online)) pen = 1;
        if (pen < 0) pen = 1;
        s.pen = pen;
        s.penPending = true;
      }
      break;
    case 12:
      if (sub == 3) {
        s.dash = value == 0 ? 1.0f : static_cast<float>(value) / 10.0f;
        // A new dash factor has to reach the plotter even if the line type stays the same, so a
        // dashed type already written is forgotten. A solid line has no dashes and needs nothing.
        if (s.dash != s.dashW && s.lineTypeW % 10 > 2) s.lineTypeW = -1;
      }
      break;
    default: break;
  }
}

// Reads the options from the kernel parameters, starts from a fresh state, picks the model and
// sets the plotter up. Parameter 3 packs device number and character set: 1026 is 4 * 256 + 2, a
// 7475 with set 2.
void Open() {
  KernelState& k = Kernel();
  const int32_t descriptor = hpgl::OutputDescriptor(k.params[1], k.params[7]);
  const int32_t number = (k.params[3] >> 8) & 0xFF;
  const int32_t charSet = k.params[3] & 0xFF;
  const int32_t fileMode = k.params[9], option4 = k.params[10], option5 = k.params[11], option6 = k.params[12];
  // Also clears the silent flag, so a plotter that stopped answering gets a new chance at each
  // open.
  Store::Reset();
  PlotterState& s = St();
  s.out.Reset(descriptor, LineSink);
  s.descriptor = descriptor;
  s.charSetIndex = charSet;
  s.online = fileMode == 0;
  s.relativeDash = option6 == 0;
  switch (number) {
    case 4: s.model = 7475, s.pens = 6, s.unitMetres = 1.0 / 40200.0; break;
    case 9: s.model = 7470, s.pens = 2; break;
    case 18:
      s.model = 7580, s.pens = 8;
      // One device number serves several models; option 5 picks one, and -7586 means a 7586
      // without roll paper.
      if (option5 == 7585 || option5 == 7586 || option5 == 9001) s.model = option5;
      if (option5 == -7586) s.model = 7586;
      s.roll = option5 == 7586 || option5 == 9001;
      break;
    case 80: s.model = 7550, s.pens = 8; break;
    case 83: s.model = 7440, s.pens = 8; break;
    default: s.model = 0, s.pens = 0; break;
  }
  // These two models do not go through Area, so their unit, dash base and reported values are
  // fixed here.
  if (s.model == 7440 || s.model == 7470) {
    s.unit = 7649.0f;
    s.dashBase = s.relativeDash ? 1.623f : 2.0f;
    s.reals = {0.0f, 1.424f, 1.0f, 10000.0f, 0.19125f, 0.0001307f, 0.6f};
  }
  if (UpTo7475()) s.paperPending = s.penPending = true;
  if (!s.online) {
    if (s.model == 7440) s.arcs7440 = option4 == 1;
    if (s.model == 7475 || s.model == 7550) s.paperCode = std::clamp(option4, 3, 4);
    if (number == 18) {
      s.paperCode = option4 < 0 ? 1 : option4;
      if (s.model == 7580 && s.paperCode == 0) s.paperCode = 1;
    }
  } else if (s.model == 7475 || s.model == 7550) {
    s.paperCode = 3;
  } else if (number == 18) {
    s.paperCode = 1;
  }
  if (Family7580() && !s.roll) s.paperPending = true;
  OnOff(true);
  Device("I30;;17:");
  s.out.Flush();
  Pause(500);
  Device("N;19:");
  Device("M;0;10:");
  s.out.Flush();
  Pause(500);
  if (s.model == 7550 && s.online) {
    Device("T;;;;1000:");
    Device("L");
    int32_t n = 0;
    Reply(n);
  }
  s.out.Put("DF");
  if (Newer()) s.out.Put("AP7CA5");
  s.out.Put("DT");
  s.out.Put(7);
  s.out.Put("VS;");
  if (s.model == 7440 && s.online) {
    s.out.Put("OO;");
    s.out.Flush();
    std::string line;
    if (!s.silent && ReadReply(s.descriptor, line)) {
      // The ninth character is the fifth number of a reply of single digits, as in "0,0,0,0,1"; a
      // 1 there means the plotter can draw arcs.
      s.arcs7440 = line.size() >= 9 && line[8] == '1';
    } else {
      GiveUp();
    }
  } else if (s.model == 7475) {
    Area();
  } else if (s.model == 7550) {
    s.out.Put("CV0;");
    Area();
  } else if (Family7580()) {
    if (s.online) {
      Device("O");
      int32_t n = 0;
      const auto v = Reply(n);
      // With this bit set the paper counts as a roll and no sheet is asked for before the first
      // picture; otherwise one stays pending.
      if (n > 0 && (v[0] & 2) != 0) {
        s.roll = true;
        s.paperPending = false;
        Area();
      } else {
        s.paperPending = true;
        FileArea();
        Area();
      }
    } else {
      Area();
    }
  }
  if (s.descriptor == 1) {
    OnOff(false);
  } else {
    s.out.Flush();
  }
  k.params[4] = 0;
  k.params[5] = 1;
  k.params[6] = 1;
}

// The kernel packs class and number in bytes, while the cases below use decimal hundreds: 1293 is
// 5 * 256 + 13, giving 513.
int32_t InputDevice(int32_t kernelCode) { return (kernelCode / 256) * 100 + kernelCode % 256; }

void Inquiry() {
  KernelState& k = Kernel();
  PlotterState& s = St();
  // The remainder maps codes 0 to 63 onto 64 to 127, so both forms of an inquiry reach the same
  // case.
  switch (k.inquiry % 64 + 64) {
    case 64: Open(); break;
    case 65: {
      // A pending sheet may change the area, so it is loaded first and the sizes reported are
      // those of the paper drawn on.
      if (Newer() && s.paperPending) {
        SwitchOn();
        PenAndPaper();
      }
      std::array<int32_t, 25> items{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 33, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
      items[15] = (s.model == 7470 || (s.model == 7440 && !s.arcs7440)) ? 0 : 1;
      items[18] = s.pens;
      const int32_t ni = std::clamp(k.params[1], 0, 24), nr = std::clamp(k.params[3], 0, 6);
      for (int32_t i = 1; i <= ni; ++i) k.words[static_cast<std::size_t>(i)] = items[static_cast<std::size_t>(i)];
      for (int32_t i = 1; i <= nr; ++i) k.reals[static_cast<std::size_t>(i)] = s.reals[static_cast<std::size_t>(i)];
      if (!s.inPicture && s.descriptor == 1 && s.on) OnOff(false);
      break;
    }
    case 67:
      k.params[1] = s.error;
      s.error = 0;
      break;
    case 70: {
      // Stays 0 unless the digitizer, device 513, is in the list and the plotter answers; then it
      // holds the place of the first such entry. The point itself is fetched by inquiry 72.
      k.params[3] = 0;
      if (s.online) {
        const int32_t n = std::clamp(k.params[2], 0, kCommandWords - 1);
        for (int32_t i = 1; i <= n; ++i) {
          if (InputDevice(k.words[static_cast<std::size_t>(i)]) != 513) continue;
          SwitchOn();
          OperatorPause();
          if (!s.silent) k.params[3] = i;
          break;
        }
      }
      if (!s.inPicture && s.descriptor == 1 && s.on) OnOff(false);
      break;
    }
    case 71: OffOnTerminal(); break;
    case 72: {
      const int32_t device = InputDevice(k.params[1]);
      if (device == 513) {
        k.words[1] = s.digPen;
        // The reverse of the viewport scaling: plotter units back to fractions of the shorter
        // side.
        k.reals[1] = (static_cast<float>(s.digX) - s.originX) / s.unit;
        k.reals[2] = (static_cast<float>(s.digY) - s.originY) / s.unit;
      } else if (device == 2325 && k.params[2] > 0 && s.online && !s.silent) {
        s.out.Flush();
        std::string line;
        if (ReadReply(s.descriptor, line)) {
          const int32_t n =
              std::min<int32_t>(k.params[2], std::min<int32_t>(static_cast<int32_t>(line.size()), kCommandWords - 1));
          for (int32_t i = 0; i < n; ++i)
            k.words[static_cast<std::size_t>(i + 1)] = static_cast<unsigned char>(line[static_cast<std::size_t>(i)]);
        } else {
          GiveUp();
        }
      }
      break;
    }
    case 73: {
      const int32_t device = InputDevice(k.params[1]);
      if (device == 2316) {
        SwitchOn();
        Instruction("VS");
        if (k.params[4] > 0) s.out.Int(static_cast<int32_t>(k.reals[1]));
        if (Newer() && k.params[4] > 1) {
          s.out.Put(";AS");
          s.out.Int(static_cast<int32_t>(k.reals[2]));
        }
        s.out.Put(';');
      } else if (device == 2324 && k.params[2] > 0) {
        SwitchOn();
        const int32_t n = std::min(k.params[2], kCommandWords - 1);
        for (int32_t i = 1; i <= n; ++i) s.out.Put(k.words[static_cast<std::size_t>(i)]);
        s.out.Flush();
        Pause(1000);
      }
      if (s.descriptor == 1) OnOff(false);
      // The characters passed through may have moved the pen, so the next plot is absolute and
      // starts with a pen-up travel.
      s.coordMode = 1;
      s.penState = 2;
      break;
    }
    default: break;
  }
}

void Terminate() {
  PlotterState& s = St();
  // With a hand-loaded pen in the holder only the buffer goes out; neither the pen nor the paper
  // is moved.
  if (s.model == 7470 && s.manualPen) {
    s.out.Flush();
    return;
  }
  SwitchOn();
  Instruction("SP");
  if (UpTo7475()) PenUpHome(0);
  if (s.model == 7550 || s.roll) {
    Instruction(s.model == 9001 ? "AH" : "PG");
  } else if (Family7580()) {
    Instruction("NR");
  }
  s.out.Put(';');
  OnOff(false);
}

// One entry serves all five device numbers, since Open takes the model from the kernel parameters.
// Other codes do nothing.
void Entry(int32_t& code) {
  if (code == kDriverExecute) Execute();
  if (code == kDriverTerminate) Terminate();
  if (code == kDriverInquiry) Inquiry();
}

}  // namespace

void DRHP04(int32_t& code) { Entry(code); }
void DRHP09(int32_t& code) { Entry(code); }
void DRHP18(int32_t& code) { Entry(code); }
void DRHP80(int32_t& code) { Entry(code); }
void DRHP83(int32_t& code) { Entry(code); }

// Registers the line under the lowest free descriptor from 900 up, where LineSink and ReadReply
// look for it. On failure it returns -1 with the system's reason in the error text.
int32_t GrOpenPlotterLine(const std::string& path, std::string& error) {
  int err = 0;
  const int handle = platform::SerialOpen(path, err);
  if (handle == platform::kInvalidSerialHandle) {
    error = "cannot open the plotter line " + path + ": " + std::strerror(err);
    return -1;
  }
  Lines& lines = L();
  int32_t descriptor = kFirstLine;
  while (lines.open.count(descriptor) != 0) ++descriptor;
  lines.open[descriptor].handle = handle;
  error.clear();
  return descriptor;
}

void GrClosePlotterLine(int32_t descriptor) {
  auto it = L().open.find(descriptor);
  if (it == L().open.end()) return;
  platform::SerialClose(it->second.handle);
  L().open.erase(it);
}

// Zero or a negative number restores that limit's default. The limits are read at each wait, so
// they also apply to a plotter already open.
void GrSetPlotterWaits(int32_t replyMs, int32_t statusPolls, int32_t operatorPolls) {
  Lines& lines = L();
  const Lines defaults;
  lines.replyMs = replyMs > 0 ? replyMs : defaults.replyMs;
  lines.statusPolls = statusPolls > 0 ? statusPolls : defaults.statusPolls;
  lines.operatorPolls = operatorPolls > 0 ? operatorPolls : defaults.operatorPolls;
}

void ResetHpglPlotterState() {
  Store::Reset();
  // The lines are closed only if their store exists, so a reset does not create it just to empty
  // it.
  if (LineStore::Built()) ResetLines();
}

}  // namespace korvel
