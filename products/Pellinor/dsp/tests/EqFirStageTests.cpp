#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
