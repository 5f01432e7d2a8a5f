#include <gtest/gtest.h>

#include "framework/core/FourCharCode.h"
#include "framework/core/ProductFactory.h"
#include "products/Morvane/Morvane.h"

namespace {

TEST(MorvaneClass, TheFactoryHandsTheHostContextToTheWrapperWithTheProductsValues) {
  int context = 0;
  IFxBase* plugin = CreatePlugin(&context);
  ASSERT_NE(plugin, nullptr);
  auto* morvane = static_cast<Morvane*>(plugin);
  EXPECT_EQ(morvane->hostContext, &context);
  EXPECT_EQ(morvane->extras.hostParameterCount, 129);
  EXPECT_EQ(morvane->extras.sideChainChannels, 2);
  EXPECT_EQ(plugin->NumParameters(), 129);
  EXPECT_STREQ(plugin->effectName, "Morvane");
  EXPECT_STREQ(plugin->productName, "");
  EXPECT_STREQ(plugin->makerName, "Quenfield");
  EXPECT_EQ(plugin->version, 66305);
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QV34"));
  EXPECT_EQ(plugin->makerId, FourCharCode("QVXL"));
  EXPECT_EQ(plugin->NumInputs(), 4);
  EXPECT_EQ(plugin->NumOutputs(), 2);
  EXPECT_TRUE(plugin->doesChunks);
  EXPECT_FALSE(plugin->takesMidi);
  EXPECT_FALSE(plugin->isInstrument);
  EXPECT_TRUE(plugin->xmlState);
  EXPECT_NE(plugin->editor, nullptr);
  DestroyPlugin(plugin);
}

}  // namespace
