// The frame-structure module's "Fatigue Constants" dialog offered by a menu
// file and driven through the real program in line mode: what the model
// file holds afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "session/program.h"
#include "tests/session/opened_model.h"
#include "tests/support/korvel_run.h"

namespace korvel::frametest {
namespace {

using sessiontest::KorvelResult;
using sessiontest::KorvelRun;
using testing::ReadFile;
using testing::WriteFile;

// The built-in menu with the dialog block taken from the test menu file and
// its entry in the Define pull-down offered.
void FatigueMenu(const std::string& folder) {
  const std::string block = ReadFile(std::string(KORVEL_FRAME_DATA) + "/define_settings.mnu");
  std::string text;
  bool skipping = false;
  for (const char* const* line = kKorvelMenuText; *line != nullptr; ++line) {
    std::string l = *line;
    if (l.find("RefCopy DialogBox Fatigue IfState") != std::string::npos) l = l.substr(0, l.find(" IfState"));
    if (l == "Fatigue:") {
      skipping = true;
      text += block;
      continue;
    }
    if (skipping) {
      if (l == "}") skipping = false;
      continue;
    }
    text += l + "\n";
  }
  WriteFile((std::filesystem::path(folder) / "korvel.mnu").string(), text);
}

struct Stored {
  float life = -1, marshall = -1, sf = -1;
  std::string run, curve;
  std::vector<float> minimum;
};

Stored Read(const std::string& model) {
  Stored s;
  sessiontest::OpenedModel m(model);
  EXPECT_EQ(m.status(), 0);
  if (m.status() != 0) return s;
  s.life = sessiontest::OpenedModel::Real("FATIGUE LIFE");
  s.marshall = sessiontest::OpenedModel::Real("MARSHALL FACTOR");
  s.sf = sessiontest::OpenedModel::Real("DEFAULT FATIGUE SF");
  s.run = sessiontest::OpenedModel::Text("ACCUMULATE FATIGUE RUN");
  s.curve = sessiontest::OpenedModel::Text("DEFAULT SN CURVE");
  std::vector<float> v(3, 0.0f);
  int n = 3, ierr = 0;
  HBGERA("MINIMUM SCF", 3, 1, n, v, ierr);
  v.resize(static_cast<std::size_t>(std::max(n, 0)));
  s.minimum = v;
  return s;
}

class KorvelDefineSettings : public KorvelRun {};

TEST_F(KorvelDefineSettings, TheFatigueConstantsDialogStoresAndChecksThroughTheProgram) {
  const std::string menu = "/FORCED-EXIT=ON /MENUFILE=korvel.mnu";
  // Accepted: every value stored.
  const std::string ok = Folder("ok");
  FatigueMenu(ok);
  const KorvelResult r =
      Run(ok, "M", "NEW", "DEFINE FATIGUE-CONSTANTS YTXC-I 0.7 30 -1 1.5 0 USERSPEC 2 2.1 2.2 1 1 1 1 1\nFILE EXIT\n",
          menu);
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  const Stored s = Read(In(ok, "M.MOD"));
  EXPECT_FLOAT_EQ(s.life, 30.0f) << r.out;
  EXPECT_FLOAT_EQ(s.marshall, 0.7f);
  EXPECT_FLOAT_EQ(s.sf, 1.5f);
  EXPECT_EQ(s.run, "USERSPEC");
  EXPECT_EQ(s.curve, "YTXC-I");
  EXPECT_EQ(s.minimum, (std::vector<float>{2.0f, 2.1f, 2.2f}));

  // A run that does not exist: the reals before it are stored, the run is
  // reset to NONE, the rest keeps its values.
  const std::string bad = Folder("bad");
  FatigueMenu(bad);
  const KorvelResult b = Run(
      bad, "M", "NEW", "DEFINE FATIGUE-CONSTANTS YTXC-I 0.7 30 -1 1.5 0 NOSUCH 2 2.1 2.2 1 1 1 1 1\nFILE EXIT\n", menu);
  EXPECT_NE(b.out.find("The Run Name:"), std::string::npos) << b.out << b.err;
  EXPECT_NE(b.out.find("Accumulate fatigue run is reset to"), std::string::npos) << b.out;
  const Stored t = Read(In(bad, "M.MOD"));
  EXPECT_FLOAT_EQ(t.life, 30.0f);
  EXPECT_FLOAT_EQ(t.marshall, 0.8f) << "the default";
  EXPECT_EQ(t.run, "NONE");
  EXPECT_EQ(t.minimum, (std::vector<float>{2.5f, 2.5f, 2.5f}));
}

}  // namespace
}  // namespace korvel::frametest
