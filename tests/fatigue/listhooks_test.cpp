// The session's dialog lists read through the hooks that the engine
// installs: the wave environment built from the tables and the long-term
// settings of the run areas.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/listhooks.h"
#include "fatigue/runareas.h"
#include "session/listfill.h"
#include "session/run_positions.h"
#include "tests/fatigue/waveenv_fixture.h"

namespace korvel::waveenvtest {
namespace {

const std::vector<float> kFreqs{0.2f, 0.5f, 0.8f};

class EngineLists : public WaveEnvTest {
 protected:
  void SetUp() override {
    WaveEnvTest::SetUp();
    ResetFatigueEngineState();
    KvInstallListHooks();
  }
  void TearDown() override {
    KvListEngine() = KvListHooks{};
    ResetFatigueEngineState();
    WaveEnvTest::TearDown();
  }
  static std::vector<float> Reals(std::string_view option) {
    std::array<float, 8> r{};
    std::array<int32_t, 8> i{};
    int n = 0, ignored = 0;
    KVFENV(option, 8, n, r, i, ignored);
    return std::vector<float>(r.begin(), r.begin() + n);
  }
  static std::vector<int32_t> Ints(std::string_view option) {
    std::array<float, 8> r{};
    std::array<int32_t, 8> i{};
    int n = 0, ignored = 0;
    KVFENV(option, 8, n, r, i, ignored);
    return std::vector<int32_t>(i.begin(), i.begin() + n);
  }
};

TEST_F(EngineLists, TheWaveEnvironmentListsComeFromTheTablesTheEngineAssembled) {
  Model(true);
  Function("COS2", "WAV-SPR-COS", {2.0f});
  Statistics("S1", {{2, 8.0f, 0.5f, "PM1", "COS2"}, {3, 9.0f, 0.5f}});
  Statistics("S2", {{1, 8.0f, 0.6f}, {5, 12, 0.4f}});
  Direction(0, 0.6f, "S1", kFreqs);
  Direction(90, 0.4f, "S2", kFreqs);
  Direction(180, 0.0f, "NONE", kFreqs);
  ASSERT_EQ(KvListEngine().buildWaveEnvironment("NON", false), 0) << AllText();

  EXPECT_EQ(Reals("Wav"), (std::vector<float>{0.0f, 90.0f, 180.0f}));
  EXPECT_EQ(Reals("WaU"), (std::vector<float>{0.0f, 90.0f}));
  EXPECT_EQ(Reals("Frq"), kFreqs);
  // The two directions have statistics of their own: sea states are
  // numbered through the environment, those of the current direction
  // listed (the first sea state's direction while none is chosen).
  EXPECT_EQ(Ints("Sea"), (std::vector<int32_t>{1, 2}));
  FatigueState().areas.I(runint::kVtfDirection) = 2;
  EXPECT_EQ(Ints("Sea"), (std::vector<int32_t>{3, 4}));
}

TEST_F(EngineLists, SameStatisticsInEveryDirectionNumberTheSeaStatesWithinTheirDirection) {
  Model(true);
  Statistics("S1", {{2, 8.0f, 0.5f}, {3, 9.0f, 0.3f}, {4, 10.0f, 0.2f}});
  Direction(0, 0.5f, "S1", kFreqs);
  Direction(90, 0.5f, "S1", kFreqs);
  ASSERT_EQ(KvListEngine().buildWaveEnvironment("NON", false), 0) << AllText();
  FatigueState().areas.I(runint::kVtfDirection) = 2;
  EXPECT_EQ(Ints("Sea"), (std::vector<int32_t>{1, 2, 3}));
}

// Listing a stored run's components must not change the components that
// the next run uses; the level lists keep at most five values.
TEST_F(EngineLists, ARunsComponentsAreKeptApartFromTheDefinedOnes) {
  RunAreas& a = FatigueState().areas;
  a.I(runint::kLongTermComponents) = 2;
  a.SetText(49, "Sp1");
  a.SetText(50, "Sxx");
  KvRunLongTerm run;
  run.components = 1;
  run.codes[0] = "Seq";
  KvListHooks& h = KvListEngine();
  h.applyRunLongTerm(run);
  EXPECT_EQ(h.runLongTermComponents(), (std::vector<std::string>{"Seq"}));
  EXPECT_EQ(h.longTermComponents(), (std::vector<std::string>{"Sp1", "Sxx"}));

  const std::vector<int32_t> seven{1, 2, 3, 4, 5, 6, 7};
  h.setProbabilityExponents(seven);
  EXPECT_EQ(h.probabilityExponents(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  h.setReturnPeriods(std::vector<float>{10.0f, 100.0f});
  EXPECT_EQ(h.returnPeriods(), (std::vector<float>{10.0f, 100.0f}));
  EXPECT_EQ(a.R(runreal::kReturnPeriods + 2), 0.0f);
}

}  // namespace
}  // namespace korvel::waveenvtest
