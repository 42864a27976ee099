// The pick search: primitives of stored segments tested against a pick
// window, and picks through SMPHIT on what the screen drew.
#include <vector>

#include "graphics/kernel/attributes.h"
#include "graphics/kernel/picture.h"
#include "tests/graphics/kernel/kernel_fixture.h"
#include "tests/graphics/kernel/screen_fake.h"

namespace korvel::graphicstest {
namespace {

// Stores segments in a buffer handed to the kernel and asks the pick search which of them lies
// under a small window. Segment wraps a body's output in a stored, detectable segment, normally
// inside name 1; G1HITS then walks the stored words and returns ten numbers, the segment
// identifier followed by up to nine names, with 0 in front for a miss. Most tests call that search
// directly, while the SMPHIT test goes through the public routine and the fake screen. The base
// set-up must run first because it resets all state, which would undo the buffer and screen set up
// after it.
class PickTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    buffer_.assign(4000, 0);
    OpenFakeScreen();
    NITBUF(buffer_, 4000);
    RETAIN(1);
  }
  static void Point(int32_t sub, float x, float y) {
    // Coordinates travel as words made by PutReal, with z fixed at 0. In the line tests, sub-code
    // 1 starts at a point and 3 draws to it.
    const int32_t words[3] = {PutReal(x), PutReal(y), PutReal(0.0f)};
    G1CMDA(5, sub, words, 3);
  }
  // Stored segment ID, detectable, holding BODY's output inside name 1.
  template <typename Body>
  static void Segment(int32_t id, Body body, bool named = true) {
    BGNPIC(id);
    if (named) BGNNAM(1);
    body();
    if (named) ENDNAM();
    ENDPIC();
    LPSPIC(id, 1);
  }
  static int32_t Hit(float x, float y, float aperture) { return G1HITS(x, y, aperture, aperture, -1)[0]; }
  std::vector<int32_t> buffer_;
};

struct Probe {
  float x, y, aperture;
  bool hit;
};

// A miss is expected as 0, so a hit on some other stored segment fails the probe as well.
void ExpectProbes(const char* what, std::initializer_list<Probe> probes, int32_t id) {
  for (const Probe& p : probes)
    EXPECT_EQ(G1HITS(p.x, p.y, p.aperture, p.aperture, -1)[0], p.hit ? id : 0)
        << what << " at " << p.x << ", " << p.y << " aperture " << p.aperture;
}

TEST_F(PickTest, LinesAreHitAcrossThroughAndNearTheirEnds) {
  Segment(3, [] {
    Point(1, 0.1f, 0.5f);
    Point(3, 0.9f, 0.5f);  // ends left and right of the pick window
    Point(1, 0.1f, 0.1f);
    Point(3, 0.3f, 0.3f);  // diagonal
  });
  ExpectProbes("line",
               {{0.5f, 0.5f, 0.01f, true},
                {0.5f, 0.52f, 0.01f, false},
                {0.2f, 0.205f, 0.02f, true},
                {0.25f, 0.15f, 0.02f, false},
                {0.3f, 0.3f, 0.001f, true},
                {0.5f, 0.8f, 0.1f, false}},
               3);
}

// Box and arc count by their outline. At the box's centre an aperture of 0.05 reaches the sides,
// which are 0.01 away, while 0.01 finds nothing. The arc has centre (0.5, 0.3) and radius 0.1, so
// its top (0.5, 0.4) is hit, but neither the centre nor (0.5, 0.2) below it.
TEST_F(PickTest, MarkersBoxesAndArcsAreHitWhereTheyLie) {
  Segment(4, [] {
    Point(1, 0.2f, 0.8f);
    G1CMDV(8, 0, 3);  // marker
    Point(9, 0.80f, 0.80f);
    Point(5, 0.82f, 0.82f);
    G1CMDV(8, 14, 0);  // box
    Point(1, 0.6f, 0.3f);
    Point(9, 0.5f, 0.3f);
    Point(5, 0.4f, 0.3f);
    G1CMDV(8, 8, 0);  // upper half circle, counter-clockwise from (0.6, 0.3)
  });
  ExpectProbes("shapes",
               {{0.2f, 0.8f, 0.01f, true},
                {0.25f, 0.8f, 0.01f, false},
                {0.81f, 0.81f, 0.05f, true},
                {0.81f, 0.81f, 0.01f, false},
                {0.5f, 0.4f, 0.02f, true},
                {0.5f, 0.2f, 0.02f, false},
                {0.5f, 0.3f, 0.02f, false}},
               4);
}

TEST_F(PickTest, AFilledAreaIsHitInsideAndAHollowOneOnlyOnItsBoundary) {
  Segment(5, [] {
    G1CMDV(8, 11, 1);
    Point(1, 0.1f, 0.1f);
    Point(3, 0.3f, 0.1f);
    Point(3, 0.3f, 0.3f);
    Point(3, 0.1f, 0.3f);
    Point(3, 0.1f, 0.1f);
    G1CMDV(8, 11, 0);
  });
  Segment(6, [] {
    G1CMDV(8, 11, 2);
    Point(1, 0.6f, 0.6f);
    Point(3, 0.8f, 0.6f);
    Point(3, 0.8f, 0.8f);
    Point(3, 0.6f, 0.8f);
    Point(3, 0.6f, 0.6f);
    G1CMDV(8, 11, 0);
  });
  EXPECT_EQ(Hit(0.2f, 0.2f, 0.01f), 5);
  EXPECT_EQ(Hit(0.35f, 0.2f, 0.01f), 0);
  // The same kind of interior point that hit segment 5 misses here, since fill style 2 leaves just
  // the boundary to pick.
  EXPECT_EQ(Hit(0.7f, 0.7f, 0.01f), 0);
  EXPECT_EQ(Hit(0.8f, 0.7f, 0.01f), 6);
}

TEST_F(PickTest, OnlyNamedDetectableSegmentsAnswerAndTheSmallerIdentifierWins) {
  Segment(
      8,
      [] {
        Point(1, 0.1f, 0.5f);
        Point(3, 0.9f, 0.5f);
      },
      false);
  EXPECT_EQ(Hit(0.5f, 0.5f, 0.01f), 0) << "drawn outside any name";
  Segment(7, [] {
    Point(1, 0.5f, 0.1f);
    Point(3, 0.5f, 0.9f);
  });
  Segment(2, [] {
    Point(1, 0.4f, 0.4f);
    Point(3, 0.6f, 0.6f);
  });
  // Segments 7 and 2 cross at this point. Segment 7 was stored first, so the answer 2 comes from
  // the identifier and not from the order of storing.
  EXPECT_EQ(Hit(0.5f, 0.5f, 0.01f), 2);
  LPSPIC(2, 0);
  EXPECT_EQ(Hit(0.5f, 0.5f, 0.01f), 7);
}

TEST_F(PickTest, DeepNamesKeepNineTheLastBeingTheInnermost) {
  BGNPIC(11);
  for (int32_t n = 1; n <= 11; ++n) G1CMD1(3, n);  // deeper than the public routine allows
  Point(1, 0.1f, 0.5f);
  Point(3, 0.9f, 0.5f);
  for (int32_t n = 1; n <= 11; ++n) G1CMD1(3, 0);
  ENDPIC();
  LPSPIC(11, 1);
  const std::array<int32_t, 10> report = G1HITS(0.5f, 0.5f, 0.01f, 0.01f, -1);
  // The leading 11 is the segment, the last one the innermost name. Names 1 to 8 keep their
  // places, and 9 and 10 are lost.
  EXPECT_EQ(report, (std::array<int32_t, 10>{11, 1, 2, 3, 4, 5, 6, 7, 8, 11}));
}

TEST_F(PickTest, AperturesOfThePolygonCursorsPickAPoint) {
  Segment(3, [] {
    Point(1, 0.1f, 0.5f);
    Point(3, 0.9f, 0.5f);
  });
  // These negative apertures give the window no extent: 0.002 beside the line already misses,
  // though an aperture of 0.01 hits from the same place.
  EXPECT_EQ(G1HITS(0.5f, 0.502f, -10.5f, -10.5f, -1)[0], 0);
  EXPECT_EQ(G1HITS(0.5f, 0.5f, -20.5f, -20.5f, -1)[0], 3);
  EXPECT_EQ(G1HITS(0.5f, 0.502f, 0.01f, 0.01f, -1)[0], 3);
}

TEST_F(PickTest, SmphitFindsADrawnPolylineAndPolygonWhenTheScreenLeavesItToTheKernel) {
  Segment(101, [] {
    BGNNAM(20);
    LINE(0.1f, 0.1f, 0);
    LINE(0.3f, 0.1f, 1);
    LINE(0.3f, 0.3f, 1);
    ENDNAM();
    BGNNAM(21);
    G1CMDV(8, 11, 1);
    LINE(0.6f, 0.6f, 0);
    LINE(0.9f, 0.6f, 1);
    LINE(0.9f, 0.9f, 1);
    LINE(0.6f, 0.6f, 1);
    G1CMDV(8, 11, 0);
    ENDNAM();
  });
  Screen().hit.fill(-1);
  struct Case {
    float x, y;
    std::vector<int32_t> names;
  };
  // The polyline is hit on both legs but not beside them. The polygon is the triangle below the
  // diagonal y = x, so (0.85, 0.7) lies inside and (0.65, 0.8) outside.
  const Case cases[] = {{0.2f, 0.1f, {101, 1, 20}},
                        {0.3f, 0.2f, {101, 1, 20}},
                        {0.2f, 0.15f, {}},
                        {0.85f, 0.7f, {101, 1, 21}},
                        {0.65f, 0.8f, {}}};
  for (const Case& c : cases) {
    Screen().pick = {c.x, c.y, 0.01f, 0.01f};
    // Filled with values no case expects, so that outputs SMPHIT left untouched cannot pass for a
    // result.
    std::vector<int32_t> names(10, -7);
    int32_t count = -1;
    SMPHIT(3, 10, names, count);
    EXPECT_EQ(count, static_cast<int32_t>(c.names.size())) << c.x << ", " << c.y;
    // A negative count would turn into a huge size here, hence the lower bound of 0.
    names.resize(static_cast<std::size_t>(std::max(count, 0)));
    EXPECT_EQ(names, c.names) << c.x << ", " << c.y;
  }
}

TEST_F(PickTest, AStoredWordTheSearchDoesNotExpectEndsItWithoutAHit) {
  auto line = [] {
    Point(1, 0.1f, 0.5f);
    Point(3, 0.9f, 0.5f);
  };
  Segment(2, line);
  Segment(3, line);
  const int32_t record = GraphicsFindSegment(1, 2);
  ASSERT_GT(record, 0);
  // The record position counts from 1, so 1 comes off for the vector index; the first item lies
  // six words further on. The kernel searches this very memory, so writing through the reference
  // changes the stored segment.
  int32_t& first = buffer_[static_cast<std::size_t>(record - 1 + 6)];
  const int32_t kept = first;
  // The first item of segment 2 (its name) becomes a class-6 word, then a
  // colour run longer than any run: either ends the whole walk, so segment
  // 3 behind it is not reached either.
  for (const int32_t item : {6 + 16, 11 + 32 + 256 * 200}) {
    // The item sits in the low 16 bits and the high half is kept. The second one, 11 + 32 + 51200
    // = 51243, still fits there.
    first = (kept & ~65535) | item;
    EXPECT_EQ(Hit(0.5f, 0.5f, 0.01f), 0) << item;
  }
  // With the word put back the hit returns, which ties the misses to that one word.
  first = kept;
  EXPECT_EQ(Hit(0.5f, 0.5f, 0.01f), 2);
}

}  // namespace
}  // namespace korvel::graphicstest
