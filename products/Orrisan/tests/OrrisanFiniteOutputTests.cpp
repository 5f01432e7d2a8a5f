// Orrisan as a host would try it: every band type at the ends of its settings at the lowest rates
// and each factor, random automation of everything with NaN and infinite input mixed in, and any
// block lengths giving what one long block gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "framework/core/testing/BandTypeTrial.h"
#include "platform/os/testing/RunLength.h"
#include "products/Orrisan/tests/OrrisanTesting.h"

namespace {

using namespace orrisan;
using namespace product_signals;

using OrrisanFinite = OrrisanTest;

TEST_F(OrrisanFinite, EveryBandTypeStaysFiniteAtTheLowestRatesAndEachFactor) {
  const BandTypeTrial trials[] = {{BandParam(0, kFilterType),
                                   {BandParam(0, kFilterFreq), BandParam(0, kFilterGain), BandParam(0, kFilterQ)},
                                   {{BandParam(0, kFilterActive), 1}, {BandParam(0, kFilterSlope), 15}}}};
  ExpectEveryBandTypeFinite<Orrisan>(trials, kOsMode, kLowHostRates);
}

// Every parameter at random, the modes now and then, blocks of random length with a NaN or an
// infinity in the input: the output stays finite, and after the bad sample is gone so is its
// trace.
TEST_F(OrrisanFinite, RandomAutomationWithBadInputKeepsTheOutputFinite) {
  for (double rate : {22050.0, 96000.0}) {
    SCOPED_TRACE(rate);
    OrrisanPtr plugin = MakeAt(rate, 1024);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int steps = platform::RunLength(120, 30);
    for (int step = 0; step < steps; ++step) {
      for (int k = 0; k < 8; ++k) {
        const int index = step % 20 == 0 ? (k % 2 ? kOsMode : kFilterMode) : int(unit(random) * int(kNumParams));
        if (index != kReset) plugin->SetParameterFromHost(index, unit(random));
      }
      const size_t n = 1 + size_t(unit(random) * 1023);
      Channels in{Noise(n, unsigned(step)), Noise(n, unsigned(step) + 1000)};
      if (step % 7 == 3) in[step % 2][n / 2] = step % 3 ? std::numeric_limits<double>::quiet_NaN()
                                                        : std::numeric_limits<double>::infinity();
      const Channels out = RunBlocks(*plugin, in, 2, int(n));
      for (const auto& channel : out)
        for (double v : channel) ASSERT_TRUE(std::isfinite(v)) << "step " << step;
    }
  }
}

TEST_F(OrrisanFinite, AnyBlockLengthsGiveWhatOneLongBlockGives) {
  for (int mode : {0, 5}) {
    SCOPED_TRACE(mode);
    auto run = [&](int block) {
      OrrisanPtr plugin = MakeAt(48000.0, block);
      SetBand(*plugin, 0, 0, 700, 6, 1);
      SetBand(*plugin, 1, 11, 9000, 0, 0.7, 3, 4);
      Set(*plugin, kFilterMode, mode);
      Set(*plugin, kOsMode, 1);
      const size_t n = size_t(plugin->pluginLatency) + 6000;
      return RunBlocks(*plugin, {Noise(n, 21), Noise(n, 22)}, 2, block);
    };
    const Channels whole = run(8192);
    for (int block : {1, 37, 512}) {
      const Channels pieces = run(block);
      double worst = 0;
      for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < whole[c].size(); ++i) worst = std::max(worst, std::fabs(pieces[c][i] - whole[c][i]));
      EXPECT_LT(worst, 1e-9) << "blocks of " << block;
    }
  }
}

}  // namespace
