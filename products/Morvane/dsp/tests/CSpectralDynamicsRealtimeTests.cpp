// Audio-path guarantees: no allocation once set up, silence stays exact silence, and a decaying
// tail never produces denormal numbers. Counts every allocation of this program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "framework/core/HeapBuffer.h"
#include "framework/core/testing/AllocationCounter.h"
#include "products/Morvane/dsp/CSpectralDynamics.h"
#include "products/Morvane/dsp/tests/SpectralTestSupport.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

using spectral::Stereo;

// Loud noise on both inputs, then silence; returns the output. heapClosed makes every heap
// growth of the framework's buffers fail while the engine runs.
Stereo BurstThenSilence(CSpectralDynamics& engine, size_t burst, size_t total, bool heapClosed, long* news) {
  Stereo main(total), detector(total);
  for (int ch = 0; ch < 2; ++ch) {
    const std::vector<double> noise = spectral::Noise(burst, 7 + ch);
    std::copy(noise.begin(), noise.end(), main.ch[ch].begin());
    std::copy(noise.begin(), noise.end(), detector.ch[ch].begin());
  }
  Stereo out(total);
  const long before = AllocationCount();
  if (heapClosed) HeapBuffer::SetAllocationLimit(1);
  for (size_t t = 0; t < total; t += 512) {
    const int n = int(std::min<size_t>(512, total - t));
    const double* m[2] = {main.ch[0].data() + t, main.ch[1].data() + t};
    const double* d[2] = {detector.ch[0].data() + t, detector.ch[1].data() + t};
    double* o[2] = {out.ch[0].data() + t, out.ch[1].data() + t};
    engine.ProcessBlock(m, d, o, n, 2, 1.0);
  }
  HeapBuffer::SetAllocationLimit(0);
  *news = AllocationCount() - before;
  return out;
}

void Configure(CSpectralDynamics& engine) {
  engine.SetThreshold(-20);
  engine.SetStrength(3);
  engine.SetTimes(0, 20);
  engine.selectivity = 0.4;
  engine.slope = 3;
  engine.slopeReadoutEnabled = true;
}

TEST(CSpectralDynamicsRealtime, NothingIsAllocatedAfterSetUpInAnyMode) {
  for (int quality = 0; quality <= 4; ++quality) {
    CSpectralDynamics engine, twin;
    for (CSpectralDynamics* e : {&engine, &twin}) {
      ASSERT_TRUE(e->Setup(48000, quality, 1, false));
      Configure(*e);
    }
    const size_t total = 6 * size_t(engine.FrameSize()) + 1000;
    long news = 0, twinNews = 0;
    const Stereo open = BurstThenSilence(twin, total / 2, total, false, &twinNews);
    const Stereo closed = BurstThenSilence(engine, total / 2, total, true, &news);
    EXPECT_EQ(news, 0) << "quality " << quality;
    // With the heap closed the output is the same as with it open: nothing needed to grow.
    for (int ch = 0; ch < 2; ++ch) ASSERT_EQ(open.ch[ch], closed.ch[ch]) << "quality " << quality;
  }
}

TEST(CSpectralDynamicsRealtime, SilenceInIsExactSilenceOutWhateverTheDetector) {
  for (int quality = 0; quality <= 4; ++quality) {
    CSpectralDynamics engine;
    engine.Setup(44100, quality, 1, false);
    Configure(engine);
    const size_t n = 5 * size_t(engine.FrameSize());
    Stereo silent(n), detector(n);
    detector.ch[0] = spectral::Noise(n, 1);
    for (const Stereo* d : {&silent, &detector}) {
      const Stereo out = spectral::Run(engine, silent, *d);
      for (int ch = 0; ch < 2; ++ch)
        for (size_t t = 0; t < n; ++t) ASSERT_EQ(out.ch[ch][t], 0.0) << "quality " << quality << " sample " << t;
    }
  }
}

// Long enough after the burst for every decaying state, the held read-out included, to have
// fallen far below the smallest normal number had it kept decaying geometrically. A low rate and
// the fastest times make that happen in few frames, and let the gains return exactly to unity.
TEST(CSpectralDynamicsRealtime, DecayingTailHasNoDenormalsAndEndsInExactSilence) {
  CSpectralDynamics engine;
  engine.Setup(8000, 0, 1, false);
  Configure(engine);
  engine.SetTimes(0, 0);
  const int N = engine.FrameSize();
  const size_t burst = 20 * size_t(N);
  Stereo warm(burst), warmDetector(burst);
  warm.ch[0] = warmDetector.ch[0] = spectral::Noise(burst, 11);
  warm.ch[1] = warmDetector.ch[1] = spectral::Noise(burst, 12);
  spectral::Run(engine, warm, warmDetector);
#if defined(__SSE__)
  constexpr unsigned kDenormalFlags = 0x0002 | 0x0010;  // denormal operand, underflow
  _mm_setcsr(_mm_getcsr() & ~0x3Fu);
#endif
  const int block = 512;
  std::vector<double> silence(block, 0.0), out0(block), out1(block);
  const double* in[2] = {silence.data(), silence.data()};
  double* out[2] = {out0.data(), out1.data()};
  const size_t frames = 4000;
  for (size_t t = 0; t < frames * size_t(N); t += block) {
    engine.ProcessBlock(in, in, out, block, 2, 1.0);
    for (const std::vector<double>* o : {&out0, &out1})
      for (double v : *o) {
        ASSERT_NE(std::fpclassify(v), FP_SUBNORMAL) << t;
        if (t >= 3 * size_t(N)) {
          ASSERT_EQ(v, 0.0) << t;
        }
      }
  }
#if defined(__SSE__)
  EXPECT_EQ(_mm_getcsr() & kDenormalFlags, 0u);
#endif
  EXPECT_EQ(engine.GainReductionReadout(), 1.0);
}

}  // namespace
