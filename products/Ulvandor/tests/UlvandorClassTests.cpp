#include "products/Ulvandor/tests/UlvandorTesting.h"

namespace {

using namespace ulvandor;

TEST_F(UlvandorTest, ANewInstanceHasItsDefaults) {
  EXPECT_EQ(plugin->NumParameters(), 160);
  EXPECT_EQ(plugin->settings.channelCount + 1, 8);
}

}  // namespace
