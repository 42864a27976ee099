// The presentation graphics' test fixture: a fresh kernel and presentation
// state for each test, a device served by the recording driver with a
// picture open, and the recorded command runs read back as polylines and
// filled areas in page (window) coordinates.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/kernel/kernel.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/recorder.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/transform.h"
#include "graphics/plots/presentation.h"
#include "graphics/plots/state.h"
#include "tests/graphics/kernel/kernel_fixture.h"

namespace korvel::plotstest {

using graphicstest::KernelTest;

struct Point {
  float x = 0.0f, y = 0.0f;
};

// One run of connected lines: the points from a move on, in one colour and
// line type.
struct Polyline {
  int32_t colour = 1;
  int32_t lineType = 1;
  std::vector<Point> points;
};

// One filled area: its style, colour and outline points.
struct Fill {
  int32_t colour = 1;
  int32_t style = 1;
  std::vector<Point> points;
};

// One hardware text (drawn with SOFCHA(0)) at the pen position it began at.
struct Text {
  Point at;
  Point end;  // the end of the run: the text's direction
  std::string text;
  float Angle() const { return std::atan2(end.y - at.y, end.x - at.x) * 57.29578f; }
  Point Middle() const { return {0.5f * (at.x + end.x), 0.5f * (at.y + end.y)}; }
};

struct Drawing {
  std::vector<Polyline> lines;
  std::vector<Text> texts;
  std::vector<Fill> fills;
  int32_t markers = 0;  // kernel markers (8/0)
};

// The drawing made of the recorded runs of SLOT.
inline Drawing Decode(int32_t slot) {
  Drawing d;
  int32_t colour = 1, lineType = 1;
  bool filling = false;
  Point pen, runEnd;
  bool penDown = false;  // the last polyline ends at the pen
  for (const RecordedCall& call : RecorderCalls(slot)) {
    if (call.code != kDriverExecute || call.words.empty()) continue;
    const int32_t w = call.words[0];
    const int32_t kind = w & 15, sub = (w >> 4) & 15, value = static_cast<int32_t>(static_cast<uint32_t>(w) >> 8);
    if (kind == 11 && sub == 0 && call.words.size() > 1) colour = call.words[1];
    if (kind == 8 && sub == 1) lineType = value;
    if (kind == 8 && sub == 0) ++d.markers;
    if (kind == 8 && sub == 11) {
      if (value != 0) {
        filling = true;
        d.fills.push_back(Fill{colour, value, {}});
      } else {
        filling = false;
      }
      penDown = false;
    }
    if (kind == 7) {
      std::string text;
      for (int32_t i = 0; i < value; ++i) {
        const std::size_t word = 1 + static_cast<std::size_t>(i / 2);
        if (word >= call.words.size()) break;
        text += static_cast<char>(i % 2 == 0 ? (call.words[word] >> 8) & 0xFF : call.words[word] & 0xFF);
      }
      d.texts.push_back(Text{pen, runEnd, text});
    }
    if (kind == 5 && call.words.size() >= 4) {
      const Point p{GetReal(call.words[1]), GetReal(call.words[2])};
      if (sub == 5) runEnd = p;
      if (sub == 5 || sub == 9) continue;
      if (filling) {
        d.fills.back().points.push_back(p);
      } else if (sub == 1) {
        pen = p;
        penDown = false;
      } else if (sub == 3) {
        if (!penDown || d.lines.empty() || d.lines.back().colour != colour || d.lines.back().lineType != lineType) {
          d.lines.push_back(Polyline{colour, lineType, {pen}});
        }
        d.lines.back().points.push_back(p);
        pen = p;
        penDown = true;
      }
    }
  }
  return d;
}

class PlotsTest : public KernelTest {
 protected:
  // Metres of one normalised-device unit: a page of 200 mm, so that one
  // millimetre is 0.005 page units.
  static constexpr float kMetresPerUnit = 0.2f;
  static constexpr float kMillimetre = 0.005f;

  void SetUp() override {
    KernelTest::SetUp();
    RecorderAnswers answers;
    answers.capability = 1;
    answers.reals = {1.0f, 1.0f, 1.0f, kMetresPerUnit};
    slot_ = OpenRecorded(72, answers);
    BGNPIC(1);
    RecorderClear(slot_);
  }

  Drawing Drawn() const { return Decode(slot_); }

  // The seven lines of the last error report written (blank lines where
  // the report has none). A death test's child writes its report after what
  // it ran before the fatal call: natively from where the parent stood, under
  // Wine after running the test's earlier statements again.
  std::vector<std::string> LastReport() {
    const std::vector<std::string> lines = Report();
    std::size_t start = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind(" **VRAX ERROR", 0) == 0) start = i;
    }
    std::vector<std::string> last(7);
    for (std::size_t i = 0; i < 7 && start + i < lines.size(); ++i) last[i] = lines[start + i];
    return last;
  }
  void Clear() { RecorderClear(slot_); }

  // A standard page: the default page ranges, x from 0 to 10 by 2, y from
  // 0 to 100 by 20.
  static void StandardAxes() {
    DEFAX(0.0f, 10.0f, 2.0f, 1);
    DEFAX(0.0f, 100.0f, 20.0f, 2);
  }

  int32_t slot_ = 0;
};

inline bool Near(float a, float b, float tolerance = 1e-4f) { return std::fabs(a - b) <= tolerance; }

}  // namespace korvel::plotstest
