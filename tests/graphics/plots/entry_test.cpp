// The entry and exit bracket with its routine-number stack, the state's
// defaults and their reset, and the option-name matching.
#include "tests/graphics/plots/plots_fixture.h"

namespace korvel::plotstest {
namespace {

TEST_F(PlotsTest, OptionNamesMatchByTheirLettersFirstExactlyThenIgnoringCase) {
  struct Case {
    std::string_view text;
    int32_t entry;
  };
  const Case cases[] = {{"cen", 5}, {"CE", 0}, {"Last", 2}, {"BOT", 1}, {"bottom", 1}, {"NONE", 4}, {"", 0}, {"XYZ", 0}};
  for (const Case& c : cases) EXPECT_EQ(G6OPTN("BOTLASFIRNONCEN", 5, c.text, 3), c.entry) << c.text;
  // Entries shorter than their width end at their first blank; the first
  // match in table order wins.
  EXPECT_EQ(G6OPTN("DAT   DATA  ", 2, "DATA", 6), 1);
  EXPECT_EQ(G6OPTN("BOXDI BOXCO ", 2, "boxco", 6), 2);
  EXPECT_EQ(G6OPTN("BOT", 0, "BOT", 3), 0);
}

}  // namespace
}  // namespace korvel::plotstest
