#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/core/IDenormalGuard.h"
#include "products/Pellinor/dsp/EqFirStage.h"

namespace {

// Kernels are built on the editor's thread, which computes with the host's floating-point mode:
// the bands' ringing decays through the subnormal numbers there unless the build flushes them
// (the band series leaves them to the flushing mode), and so a long build would get slow.
TEST(MakeEqImpulseResponses, TheBandsRingDownWithoutSubnormalNumbersOnAThreadThatDoesNotFlush) {
  ASSERT_FALSE(IDenormalGuard::Flushing());
  EqBandState bands;
  const int32_t modes[EqBandState::kBands] = {};  // both channels: the pairs of the band series
  for (int b = 0; b < EqBandState::kBands; ++b) {
    bands.active[b] = 1;
    bands.type[b] = 0;  // "A - Peak"
    bands.frequency[b] = 2000.0 + 1500.0 * b;  // ringing briefly, so that it reaches the subnormal range
    bands.gain[b] = b % 2 ? 6.0 : -6.0;
    bands.q[b] = 0.7;
  }
  constexpr int32_t kLength = 16384;
  std::vector<double> storage(4 * kLength);
  double* responses[4];
  for (int r = 0; r < 4; ++r) responses[r] = storage.data() + r * kLength;
  CEqBandFilter filtersA[EqBandState::kBands], filtersB[EqBandState::kBands];
  MakeEqImpulseResponses(responses, kLength, bands, modes, filtersA, filtersB, 48000.0, false);
  EXPECT_FALSE(IDenormalGuard::Flushing()) << "the thread's own mode is back";
  for (int r = 0; r < 4; ++r) {
    EXPECT_NE(responses[r][0], 0.0) << r;
    for (int32_t i = 0; i < kLength; ++i)
      ASSERT_NE(std::fpclassify(responses[r][i]), FP_SUBNORMAL) << "response " << r << ", sample " << i;
  }
}

// Eleven bells on the pair, and a twelfth on mid when asked; none soloed.
EqBandState ElevenBells(bool midBand, int32_t* modes) {
  EqBandState bands;
  for (int b = 0; b < EqBandState::kBands; ++b) {
    bands.active[b] = b < 11 || midBand;
    bands.frequency[b] = 40.0 * std::pow(1.7, b);
    bands.gain[b] = b % 2 ? 6.0 : -4.5;
    bands.q[b] = 1.2;
    modes[b] = bands.channelMode[b] = b == 11 ? 3 : 0;
  }
  return bands;
}

TEST(EqMidSideDelay, IsFoundExactlyWhileNoBandShapesMidOrSide) {
  for (int32_t n : {2048, 4096, 16384}) {
    for (bool linear : {false, true}) {
      for (bool midBand : {false, true}) {
        std::vector<double> storage(4 * size_t(n));
        double* r[4];
        for (int i = 0; i < 4; ++i) r[i] = storage.data() + i * size_t(n);
        int32_t modes[EqBandState::kBands];
        const EqBandState bands = ElevenBells(midBand, modes);
        static CEqBandFilter filtersA[EqBandState::kBands], filtersB[EqBandState::kBands];
        MakeEqImpulseResponses(r, n, bands, modes, filtersA, filtersB, 48000.0, linear);
        const double delay = EqMidSideDelay(r[EqFirStage::kMid], r[EqFirStage::kSide], n, linear);
        if (!midBand) {
          EXPECT_NEAR(delay, 1.0, 1e-4) << "the window's height at its start";
        }
        EXPECT_EQ(delay > 0, !midBand)
            << n << (linear ? " linear" : " minimum") << (midBand ? " with" : " without") << " a mid band";
      }
    }
  }
}

// A stage whose mid band comes and goes by kernel swaps, beside two whose mid/side convolvers
// always run, one with the band and one without.
struct MidSideStages {
  EqFirStage swapped, with, without;
  EqFirKernels kernels;
  bool linear;
  uint32_t seed = 12345;

  explicit MidSideStages(bool linearPhase) : linear(linearPhase) {
    for (EqFirStage* stage : {&swapped, &with, &without}) {
      int32_t modes[EqBandState::kBands];
      const EqBandState bands = ElevenBells(stage == &with, modes);
      EXPECT_TRUE(stage->Allocate(2048));
      MakeEqImpulseResponses(*stage, bands, modes, kernels.filtersA, kernels.filtersB, 48000.0, linear);
      InstallEqFirKernels(*stage, true, true, linear);
    }
    without.midSideDelay = 0.0;
  }
  void Swap(bool midBand) {
    int32_t modes[EqBandState::kBands];
    const EqBandState bands = ElevenBells(midBand, modes);
    ASSERT_TRUE(BuildEqFirKernels(kernels, bands, modes, 2048, 48000.0, linear, false));
    ASSERT_TRUE(SwapEqFirKernels(swapped, kernels));
  }
  // Noise in blocks of 1 to 700 through the three; the largest difference of the swapped stage's
  // output from the one with its bands, over that one's peak.
  double Run(int32_t frames, bool midBand) {
    double worst = 0.0, peak = 1e-300;
    std::vector<double> x[3][2];
    EqFirStage* stages[3] = {&swapped, &with, &without};
    for (int32_t done = 0, n = 1; done < frames; done += n, n = n * 7 % 701 + 1) {
      n = std::min(n, frames - done);
      for (auto& pair : x)
        for (auto& channel : pair) channel.resize(size_t(n));
      for (int32_t i = 0; i < n; ++i)
        for (int c = 0; c < 2; ++c) {
          seed = seed * 1664525u + 1013904223u;
          for (auto& pair : x) pair[c][size_t(i)] = double(int32_t(seed)) / 2147483648.0;
        }
      for (int s = 0; s < 3; ++s) stages[s]->Process(x[s][0].data(), x[s][1].data(), n, true);
      const auto& reference = x[midBand ? 1 : 2];
      for (int c = 0; c < 2; ++c)
        for (int32_t i = 0; i < n; ++i) {
          worst = std::max(worst, std::abs(x[0][c][size_t(i)] - reference[c][size_t(i)]));
          peak = std::max(peak, std::abs(reference[c][size_t(i)]));
        }
    }
    return worst / peak;
  }
};

// The delay gives what the convolver gives within -120 dB of the peak (the convolvers' float
// spectra: up to 4.9e-7, -126 dB, measured over the two in series); a mid band swapped in
// sounds from the swap on as in a stage that always had it (the convolver back from the delay's
// history), and swapped out as in one that never had it.
TEST(EqFirStage, TheMidSideDelayStandsInForItsConvolverAcrossKernelSwaps) {
  for (bool linear : {false, true}) {
    MidSideStages stages(linear);
    ASSERT_GT(stages.swapped.midSideDelay, 0.0);
    EXPECT_LT(stages.Run(9000, false), 1e-6) << linear;
    stages.Swap(true);
    EXPECT_EQ(stages.swapped.midSideDelay, 0.0);
    EXPECT_LT(stages.Run(9000, true), 1e-6) << linear << ": the mid band switched on";
    stages.Swap(false);
    EXPECT_GT(stages.swapped.midSideDelay, 0.0);
    EXPECT_LT(stages.Run(9000, false), 1e-6) << linear << ": and off";
  }
}

}  // namespace
