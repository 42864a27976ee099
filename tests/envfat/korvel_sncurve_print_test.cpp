// The print of user S-N curves through the shipped program in line mode:
// a curve whose second segment is not arbitrary has no third segment of its
// own, also when the command before it made a three-segment curve whose
// choice the dialog still holds; the three-segment curves print theirs.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/korvel_run.h"

namespace korvel::sessiontest {
namespace {

class SnCurvePrint : public KorvelRun {};

// The block of curve NAME in the print (from its name line to the next
// curve's or the end).
std::string Block(const std::string& out, const std::string& name, const std::string& next) {
  const std::size_t at = out.find("\n" + name + " ");
  if (at == std::string::npos) return {};
  const std::size_t end = next.empty() ? out.find("\nEXIT", at) : out.find("\n" + next + " ", at);
  return out.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST_F(SnCurvePrint, ACurveWithoutAnArbitrarySecondSegmentPrintsNoThirdSegment) {
  const std::string folder = Folder("snprint");
  const KorvelResult r = Run(folder, "T1", "NEW",
                             "CREATE SN-CURVE 'U3' USER 'Three' 3 100 7 ARBITRARY-TAIL 5 ARBITRARY-TAIL 9 7\n"
                             "CREATE SN-CURVE 'U1' USER 'Default' 3 100 6.3 DEFAULT-TAIL\n"
                             "CREATE SN-CURVE 'U4' USER 'Flat third' 3 100 7 ARBITRARY-TAIL 5 HORISONTAL-TAIL 8\n"
                             "CREATE SN-CURVE 'U2' USER 'Flat second' 3 100 6.3 HORISONTAL-TAIL\n"
                             "CREATE SN-CURVE 'U5' USER 'Aligned' 3 100 6.3 ALIGNED-WITH-FIRST\n"
                             "PRINT SN-CURVE ( U1 U2 U3 U4 U5 )\n"
                             "EXIT\n",
                             "");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::string u1 = Block(r.out, "U1", "U2"), u2 = Block(r.out, "U2", "U3"), u3 = Block(r.out, "U3", "U4"),
                    u4 = Block(r.out, "U4", "U5"), u5 = Block(r.out, "U5", "");
  for (const std::string* b : {&u1, &u2, &u3, &u4, &u5}) ASSERT_NE(*b, "") << r.out;
  // The default tail: slope 2 m0 - 1 = 5 from logN 6.3 on, and no third.
  EXPECT_NE(u1.find("Second     5.000                     16.300\n"), std::string::npos) << u1;
  EXPECT_NE(u2.find("Second     Horisontal tail\n"), std::string::npos) << u2;
  for (const std::string* b : {&u1, &u2, &u5}) EXPECT_EQ(b->find("Third"), std::string::npos) << *b;
  EXPECT_NE(u3.find("Third      7.000                     20.200\n"), std::string::npos) << u3;
  EXPECT_NE(u4.find("Third      Horisontal tail\n"), std::string::npos) << u4;
}

}  // namespace
}  // namespace korvel::sessiontest
