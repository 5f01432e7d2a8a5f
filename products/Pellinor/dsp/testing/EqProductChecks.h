#pragma once
// Checks that the twelve-band equalisers' tests (Pellinor, Orrisan) make of what they share
// (EqProductParts.h), on an instance of either through the recording wrapper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/core/testing/ProductSignals.h"
#include "framework/dsp/CSampleRing.h"

// A change of the meters' channels (to meterChannelMode), and one of the latency (filter mode
// linearPhaseMode to 0 and back), restart the input meters' delay silent: nothing heard before
// either comes out of it, at any later length. settle(plugin) puts a filter mode's kernels in force.
template <class P, class Settle>
void ExpectInputMeterDelayRestartsSilent(P& plugin, int filterModeIndex, int linearPhaseMode, int meterChannelIndex,
                                         int meterChannelMode, Settle&& settle) {
  using namespace product_signals;
  Set(plugin, filterModeIndex, linearPhaseMode);
  settle(plugin);
  const int longLength = plugin.inputMeterDelay[0].length;
  ASSERT_GT(longLength, 0);
  const Channels noise(2, Noise(size_t(longLength) + 2048, 9, 0.5));
  auto expectSilent = [&](const char* after) {
    for (CSampleRing& ring : plugin.inputMeterDelay) {
      double loudest = 0.0;
      for (int i = 0; i < ring.length; ++i) loudest = std::max(loudest, std::fabs(ring.Process(0.0)));
      EXPECT_EQ(loudest, 0.0) << after;
    }
  };
  RunBlocks(plugin, noise, 2, 512);
  Set(plugin, meterChannelIndex, meterChannelMode);
  expectSilent("a meter channel change");
  RunBlocks(plugin, noise, 2, 512);
  Set(plugin, filterModeIndex, 0);
  settle(plugin);
  ASSERT_LT(plugin.inputMeterDelay[0].length, longLength);
  RunBlocks(plugin, noise, 2, 512);
  Set(plugin, filterModeIndex, linearPhaseMode);
  settle(plugin);
  ASSERT_EQ(plugin.inputMeterDelay[0].length, longLength);
  expectSilent("a longer latency");
}
