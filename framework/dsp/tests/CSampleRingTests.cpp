// The delay ring sample by sample and over blocks that wrap it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/dsp/CSampleRing.h"

namespace {

TEST(CSampleRing, BlocksDelayAsSampleStepsDoAcrossTheWrap) {
  for (int length : {0, 1, 7, 64}) {
    CSampleRing steps, blocks, written;
    for (CSampleRing* ring : {&steps, &blocks, &written}) ASSERT_TRUE(ring->Allocate(64, length));
    std::vector<double> x(300);
    for (size_t i = 0; i < x.size(); ++i) x[i] = double(i + 1);
    std::vector<double> y = x;
    // Blocks of 1 to 26 samples, shorter and longer than the ring.
    for (int from = 0, n = 1; from < int(y.size()); from += n, n = n % 26 + 5) {
      n = std::min(n, int(y.size()) - from);
      blocks.ProcessBlock(y.data() + from, n);
      written.Write(x.data() + from, n);
    }
    for (size_t i = 0; i < x.size(); ++i)
      ASSERT_EQ(y[i], steps.Process(x[i])) << "length " << length << ", sample " << i;
    // What was written comes out as from the ring that gave its output.
    for (int i = 0; i < 2 * length + 3; ++i) ASSERT_EQ(written.Process(0.0), blocks.Process(0.0)) << length;
  }
}

TEST(CSampleRing, ClearGivesSilenceForTheWholeLength) {
  CSampleRing ring;
  ASSERT_TRUE(ring.Allocate(16, 5));
  for (int i = 0; i < 8; ++i) ring.Process(1.0);
  ring.Clear();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ring.Process(2.0), 0.0) << i;
  EXPECT_EQ(ring.Process(0.0), 2.0);
}

}  // namespace
