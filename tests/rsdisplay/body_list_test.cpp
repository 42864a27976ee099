// The body list of the module's displays offers the bodies of the
// hydrodynamic import and their pairs, never the common data set or a
// superelement of the main program stored beside them.
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "qb/src/store.h"
#include "rsdisplay/rsdisplay.h"
#include "respstat/startup.h"
#include "tests/respstat/respstat_fixture.h"
#include "ui/xs.h"

namespace korvel {
namespace {

class BodyList : public rstest::RsTest {};

std::vector<std::string> Offered() {
  std::vector<char> names(20 * 72, ' ');
  int32_t n = 0;
  int st = 0;
  XSGTVC("MBody", names, 20, n, st, 72);
  std::vector<std::string> out;
  for (int i = 0; st == 0 && i < n; ++i) out.emplace_back(PaddedTrim(std::string_view(names.data() + i * 72, 72)));
  return out;
}

TEST_F(BodyList, OffersTheBodiesAndTheirPairsOnly) {
  NewModel();
  int st = 0;
  rstest::Select(1);
  LSTSUP("PANEL", 1, 0, "NONE", 1, 2, "17-DEC-2026", 0, st);  // a transferred superelement
  ASSERT_EQ(st, 0);
  LSTSUP("BARGE", -1, -1, "Barge", -1, 32, "17-DEC-2026", 0, st);
  LSTSUP("TUG", -1, -1, "Tug", -1, 33, "17-DEC-2026", 0, st);
  ASSERT_EQ(st, 0);
  HBCHIC("BODY ON PLOT", 2);  // all bodies on the plot: the list is offered
  for (const auto& [multiple, want] :
       {std::pair{0, std::vector<std::string>{"BARGE", "TUG"}},
        std::pair{1, std::vector<std::string>{"BARGE", "TUG", "BARGE-TUG", "TUG-BARGE"}}}) {
    HBCHIC("MULTIPLE BODY", multiple);
    XSPUND("MBody", st);
    int status = 0;
    KCDISF("Dis+RSp+Bdy+Fil", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Offered(), want) << "multiple " << multiple;
  }
}

}  // namespace
}  // namespace korvel
