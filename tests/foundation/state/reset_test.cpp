// The reset registry: one "reset all" reaches every registered module, a
// layer's reset reaches only that layer, and a routine registers once.
#include <gtest/gtest.h>

#include "foundation/state/module_state.h"
#include "foundation/state/reset.h"
#include "foundation/utility/options.h"

namespace korvel {
namespace {

int foundationResets = 0;
int interfaceResets = 0;
void CountFoundation() { ++foundationResets; }
void CountInterface() { ++interfaceResets; }

TEST(ResetRegistryTest, AllReachesEveryLayerAndALayerOnlyItsOwn) {
  const std::size_t before = RegisteredResetCount();
  RegisterReset(CountFoundation, ResetLayer::Foundation);
  RegisterReset(CountInterface, ResetLayer::Interface);
  RegisterReset(CountInterface, ResetLayer::Interface);  // kept once
  EXPECT_EQ(RegisteredResetCount(), before + 2);

  foundationResets = interfaceResets = 0;
  ResetLayerState(ResetLayer::Interface);
  EXPECT_EQ(foundationResets, 0);
  EXPECT_EQ(interfaceResets, 1);
  ResetAllState();
  EXPECT_EQ(foundationResets, 1);
  EXPECT_EQ(interfaceResets, 2);
}

int modelResets = 0;
void CountModel() { ++modelResets; }

// Opening a model resets the layers that hold a model's state and leaves the
// foundation, the database library and the interface alone.
TEST(ResetRegistryTest, ModelResetLeavesTheLayersThatRunTheProgram) {
  RegisterReset(CountFoundation, ResetLayer::Foundation);
  RegisterReset(CountInterface, ResetLayer::Interface);
  RegisterReset(CountModel, ResetLayer::Environment);
  foundationResets = interfaceResets = modelResets = 0;
  ResetModelState();
  EXPECT_EQ(foundationResets, 0);
  EXPECT_EQ(interfaceResets, 0);
  EXPECT_EQ(modelResets, 1);
}

TEST(ResetRegistryTest, ResetAllClearsAModuleThatRegisteredItself) {
  ASSERT_EQ(ClPutInt("WINDOW", 7), 0);
  ASSERT_EQ(ClIsSet("WINDOW"), 1);
  ResetAllState();
  EXPECT_EQ(ClIsSet("WINDOW"), 0);
}

// ---- module states -----------------------------------------------------

// Count how often a test state is made, so that a test sees when it is
// built. The never-used state counts on its own: the resets of one test
// re-create the states that earlier tests of the same process registered.
int madeStates = 0;
int madeNeverUsed = 0;

struct CountedState {
  CountedState() { ++madeStates; }
  int value = 0;
};
struct NeverUsedState {
  NeverUsedState() { ++madeNeverUsed; }
};
struct ProgramTestState {
  int value = 0;
};
struct ModelTestState {
  int value = 0;
};
struct LayerTestState {
  int value = 0;
};

using Counted = ModuleState<CountedState, Lifetime::Program, ResetLayer::Foundation>;
using NeverUsed = ModuleState<NeverUsedState, Lifetime::Model, ResetLayer::Session>;
using ProgramState = ModuleState<ProgramTestState, Lifetime::Program, ResetLayer::Interface>;
using ModelState = ModuleState<ModelTestState, Lifetime::Model, ResetLayer::Session>;
using LayerState = ModuleState<LayerTestState, Lifetime::Model, ResetLayer::Environment>;

TEST(ModuleStateTest, FirstUseBuildsAndRegistersOnce) {
  const std::size_t before = RegisteredResetCount();
  const int made = madeStates;
  EXPECT_FALSE(Counted::Built());
  CountedState& first = Counted::Get();
  EXPECT_TRUE(Counted::Built());
  EXPECT_EQ(RegisteredResetCount(), before + 1);
  EXPECT_EQ(&Counted::Get(), &first);  // the same state on every later use
  EXPECT_EQ(RegisteredResetCount(), before + 1);
  EXPECT_EQ(madeStates, made + 1);

  // A reset makes the state afresh in place: a reference taken before still
  // reaches it, and the registration stays single.
  first.value = 5;
  ResetAllState();
  EXPECT_EQ(first.value, 0);
  EXPECT_EQ(&Counted::Get(), &first);
  EXPECT_EQ(RegisteredResetCount(), before + 1);
}

TEST(ModuleStateTest, AStateNeverUsedIsNeverBuilt) {
  const std::size_t before = RegisteredResetCount();
  // Neither its own reset nor any reset of the registry builds it.
  NeverUsed::Reset();
  ResetAllState();
  ResetModelState();
  ResetLayerState(ResetLayer::Session);
  EXPECT_FALSE(NeverUsed::Built());
  EXPECT_EQ(madeNeverUsed, 0);
  EXPECT_EQ(RegisteredResetCount(), before);
}

// Which states each reset clears: opening a model clears the model's states
// and keeps the program's; a layer's reset clears that layer only.
TEST(ModuleStateTest, EachResetClearsTheStatesOfItsLifetimeOrLayer) {
  struct Case {
    const char* reset;
    void (*run)();
    bool programCleared, modelCleared, layerCleared;
  };
  const Case cases[] = {
      {"all", ResetAllState, true, true, true},
      {"model", ResetModelState, false, true, true},
      {"interface layer", [] { ResetLayerState(ResetLayer::Interface); }, true, false, false},
      {"environment layer", [] { ResetLayerState(ResetLayer::Environment); }, false, false, true},
      {"foundation layer", [] { ResetLayerState(ResetLayer::Foundation); }, false, false, false},
  };
  for (const Case& c : cases) {
    ProgramState::Get().value = 1;
    ModelState::Get().value = 2;
    LayerState::Get().value = 3;
    c.run();
    EXPECT_EQ(ProgramState::Get().value, c.programCleared ? 0 : 1) << c.reset;
    EXPECT_EQ(ModelState::Get().value, c.modelCleared ? 0 : 2) << c.reset;
    EXPECT_EQ(LayerState::Get().value, c.layerCleared ? 0 : 3) << c.reset;
  }
}

// A module that must do more on reset names its own routine, which the
// registry runs in place of re-creating the state.
struct OwnResetState {
  int openFiles = 0;
  int kept = 0;
};
int ownResets = 0;
void ResetOwnState();
using OwnReset = ModuleState<OwnResetState, Lifetime::Model, ResetLayer::Results, ResetOwnState>;
void ResetOwnState() {
  ++ownResets;
  OwnReset::Get().openFiles = 0;  // "closes" them; kept stays as it was
}

TEST(ModuleStateTest, AModuleResetRunsInPlaceOfTheFreshState) {
  OwnReset::Get() = OwnResetState{3, 7};
  ownResets = 0;
  ResetModelState();
  EXPECT_EQ(ownResets, 1);
  EXPECT_EQ(OwnReset::Get().openFiles, 0);
  EXPECT_EQ(OwnReset::Get().kept, 7);
  // The module can still start its state afresh by the template's reset.
  OwnReset::Reset();
  EXPECT_EQ(OwnReset::Get().kept, 0);
  EXPECT_EQ(ownResets, 1);
}

}  // namespace
}  // namespace korvel
