// Specific points created and changed in the common data set.
#include <array>
#include <string>
#include <vector>

#include "respstat/matrices.h"
#include "respstat/shortterm.h"
#include "tests/respstat/respstat_fixture.h"

namespace korvel::rstest {
namespace {

// Creates and changes a named point with CRESPP while directory 2 is current, then reads it back
// from directory 1 with GETSPP to see which calls took effect. Get enters directory 1 only for its
// own scope, so the test body stays in directory 2 throughout.
class SpecificPointTest : public RsTest {
 protected:
  void SetUp() override {
    RsTest::SetUp();
    NewModel();
    AddBody(2, "HULL");
    Select(2);
  }
  struct Point {
    // Starts at a value that no check expects, so a status left unset fails.
    int status = -9;
    std::string text;
    std::array<float, 3> xyz{};
  };
  static Point Get(std::string_view name) {
    ScopedDirectory common(1);
    Point p;
    Chars<72> text;
    GETSPP(name, text.span(), p.xyz, p.status);
    p.text = std::string(text.trimmed());
    return p;
  }
};

TEST_F(SpecificPointTest, CreatedOnceChangedInPlaceAndRefusedOtherwise) {
  const std::array<float, 3> a{1, 2, 3}, b{-4, 5, 6.5f};
  int st = -9;
  CRESPP(1, "BRIDGE", "Bridge wing", a, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(CurrentDirectory(), 2);
  Point p = Get("BRIDGE");
  ASSERT_EQ(p.status, 0);
  EXPECT_EQ(p.text, "Bridge wing");
  EXPECT_EQ(p.xyz, a);

  // A taken name, also with trailing blanks: refused, the point unchanged.
  CRESPP(1, "BRIDGE  ", "Other", b, st);
  EXPECT_EQ(st, 1);
  // The message keeps the name as passed: its two trailing blanks plus the separating one give
  // three.
  EXPECT_TRUE(Issued("Specific point named BRIDGE   already exist", 2));
  EXPECT_TRUE(Issued("Creation of specific point terminated", 2));
  EXPECT_EQ(Get("BRIDGE").xyz, a);

  CRESPP(2, "BRIDGE", "Moved", b, st);
  ASSERT_EQ(st, 0);
  p = Get("BRIDGE");
  EXPECT_EQ(p.text, "Moved");
  EXPECT_EQ(p.xyz, b);

  CRESPP(2, "KEEL", "Nowhere", b, st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Issued("Changing the specific point is terminated", 2));
  // The refused change must not have created the point.
  EXPECT_EQ(Get("KEEL").status, -1);
}

}  // namespace
}  // namespace korvel::rstest
