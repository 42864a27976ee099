// The reset registry: one "reset all" reaches every registered module, a
// layer's reset reaches only that layer, and a routine registers once.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace korvel
