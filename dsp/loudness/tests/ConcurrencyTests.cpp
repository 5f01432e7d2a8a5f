// The editor reads the meter from its own thread, without a lock, while the audio thread measures
// (built with -fsanitize=thread this shows any data race).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "dsp/loudness/LoudnessMeter.h"

TEST(LoudnessMeter, ReadOutsFromAnotherThreadWhileMeasuring) {
  LoudnessMeter m;
  ASSERT_TRUE(m.Setup(48000.0, 3000.0, 400.0, LoudnessMeter::kGate10));
  std::atomic<bool> done{false};
  // Only the editor thread writes this, and it is read here after the join, so it needs no atomic.
  // One NaN or infinite read-out would keep the sum non-finite to the end.
  double seen = 0.0;
  // No ASSERT may return between here and the join, since destroying a joinable std::thread
  // terminates the program.
  std::thread editor([&] {
    while (!done.load()) {
      seen += m.GetMomentaryLoudness() + m.GetShortTermLoudness() + m.GetIntegratedLoudness() +
              m.GetLoudnessRange() + m.GetLoudnessRangeLow() + m.GetPeakToLoudnessRatio() +
              m.GetPeakToShortTermRatio() + m.GetMaxTruePeak() + m.GetTruePeak() + m.GetSamplePeak() +
              m.GetChannelLevel(0) + m.GetChannelPeakHold(1) + m.GetChannelMaxPeak(0) + m.HasIntegratedLoudness() +
              m.MomentaryWindow().HasValue() + m.DialogueSpeechBlocks();
    }
  });
  ChannelActivity two;
  two.active[0] = two.active[1] = 1;
  for (int i = 0; i < 48000; ++i) {
    const double v = 0.3 * std::sin(i * 0.13);
    double x[LoudnessMeter::kChannels] = {v, -v};
    m.ProcessPeaks(x, two, 1);
    m.ProcessLoudness(x, two, 1, 1, 0.0);
    if (i % 4800 == 0) m.ClearSinceClearPeaks();
  }
  done = true;
  editor.join();
  EXPECT_TRUE(std::isfinite(seen));
  // Amplitude 0.3 gives each channel a mean square of 0.045, so the pair sums to 0.09, about
  // -10.46 dB, for a tone near 993 Hz (0.13 * 48000 / 2 pi).
  EXPECT_NEAR(m.GetMomentaryLoudness(), 10.0 * std::log10(2.0 * 0.045), 0.1);
}
