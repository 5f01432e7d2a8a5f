/*
 * Holds the convolver to plain convolution: each test loads an impulse, streams a signal through
 * and compares what comes out with a reference sum or with a second convolver. The streaming order
 * is the same throughout: push a block, ask how many samples are ready, copy them from the read
 * pointers, then consume that many. Outputs are appended to one signal whose sample t belongs to
 * input sample t, so latency shows as samples still missing at the end and not as leading zeros.
 * The reload and swap tests change the impulse between two blocks of a running stream.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "framework/dsp/CLowLatencyConvolver.h"
#include "framework/dsp/tests/ConvolverTestSupport.h"
#include "framework/dsp/tests/DftReference.h"

namespace {

using convtest::Signal;

TEST(CLowLatencyConvolver, StagePlans) {
  // One impulse length with its settings and the plan expected for it. The starts are tap offsets,
  // and a stage runs up to where the next one starts. The sizes are FFT sizes, twice the partition
  // length, so the stage of size 128 from tap 64 to 256 holds three partitions of 64. Size 0 marks
  // a direct stage, which uses no FFT.
  struct Case {
    int taps, maxPartition, minSize, blockSize;
    std::vector<int> starts, sizes;
    int lastPartitions, latency;
  } cases[] = {
      {100000, 0, 0, 32, {0, 64, 256, 1024, 4096, 16384}, {64, 128, 512, 2048, 8192, 32768}, 6, 32},
      {150, 0, 0, 1, {0}, {64}, 5, 32},
      {5000, 0, 1024, 1, {0, 512}, {512, 1024}, 9, 256},  // f = minSize / 2
      {5000, 0, 1000, 1, {0, 64, 256, 1024}, {64, 128, 512, 2048}, 4, 32},
      {5000, 0, 128, 1, {0, 64, 256, 1024}, {64, 128, 512, 2048}, 4, 32},
      {5000, 0, 0, 100, {0, 128, 512}, {128, 256, 1024}, 9, 64},  // f: the least power of two above B
      {100000, 256, 0, 1, {0, 64, 256}, {64, 128, 512}, 390, 32},  // FFT sizes stop at 2 x 256
      {128, 0, 0, 0, {0}, {0}, 0, 0},                              // a direct FIR of up to 2 f
      {129, 0, 0, 0, {0, 64}, {0, 128}, 2, 0},
      {300, 0, 0, 0, {0, 64}, {0, 128}, 4, 0},
  };
  for (const Case& c : cases) {
    ConvolverImpulse impulse;
    convtest::Fill(impulse, {dftref::RandomSignal(c.taps, 1)});
    CLowLatencyConvolver convolver;
    // The latency is half the first stage's FFT size: 32 for 64, 256 for 512, and 0 when the first
    // stage is direct.
    EXPECT_EQ(convolver.LoadImpulse(impulse, c.maxPartition, c.minSize, 0, 0, c.blockSize, false), c.latency) << c.taps;
    // This must stop the test on a mismatch, because the loop below indexes the expected lists by
    // the convolver's own stage count.
    ASSERT_EQ(convolver.StageCount(), static_cast<int>(c.starts.size())) << c.taps << " " << c.minSize;
    for (int i = 0; i < convolver.StageCount(); ++i) {
      EXPECT_EQ(convolver.Stage(i)->startOffset, c.starts[i]) << c.taps << " stage " << i;
      EXPECT_EQ(convolver.Stage(i)->FftSize(), c.sizes[i]) << c.taps << " stage " << i;
    }
    // The last stage takes all remaining taps, rounded up to whole partitions. For 100000 taps
    // from offset 16384 that is 83616 / 16384 = 5.1, so 6; for 129 taps behind a direct stage of
    // 64 it is 65 / 64, so 2.
    EXPECT_EQ(convolver.Stage(convolver.StageCount() - 1)->PartitionCount(), c.lastPartitions) << c.taps;
    EXPECT_EQ(convolver.LatencySamples(), c.latency);
  }
}

TEST(CLowLatencyConvolver, UnitImpulseShowsTheLatency) {
  ConvolverImpulse impulse;
  convtest::Fill(impulse, {{1.0}});
  const Signal x = dftref::RandomSignal(64, 2);
  // Block size 1 gives a partitioned first stage with 32 samples of latency; block size 0 gives a
  // direct one with none.
  for (int blockSize : {1, 0}) {
    CLowLatencyConvolver convolver;
    convolver.LoadImpulse(impulse, 0, 0, 0, 0, blockSize, false);
    convolver.Clear();
    EXPECT_EQ(convolver.LatencySamples(), blockSize ? 32 : 0);
    for (int i = 0; i < 32; ++i) {
      const double* block[1] = {&x[i]};
      convolver.PushInput(block, 1, 1);
      const int available = convolver.ProcessAvailable(32, false);
      if (blockSize == 0) {
        ASSERT_EQ(available, 1) << i;
        // Exact equality is right here: the direct stage multiplies by 1.0, which does not round.
        // The FFT path below needs a tolerance.
        EXPECT_EQ(convolver.OutputReadPointers()[0][0], x[i]);
        convolver.ConsumeOutput(1);
      } else {
        // Nothing can be read until the first partition of 32 samples is full; the 32nd push, i =
        // 31, then releases the whole block at once. Since the block is not consumed, it can still
        // be read after the loop.
        ASSERT_EQ(available, i < 31 ? 0 : 32) << i;
      }
    }
    if (blockSize) {
      for (int i = 0; i < 32; ++i) EXPECT_NEAR(convolver.OutputReadPointers()[0][i], x[i], 1e-15);
    }
  }
}

TEST(CLowLatencyConvolver, LongImpulseThroughEveryStage) {
  // Two impulses into 100000 random taps: the output is the impulse response, shifted and
  // summed, through all six stages, the primed middle stages included.
  ConvolverImpulse impulse;
  const Signal h = dftref::RandomSignal(100000, 3);
  convtest::Fill(impulse, {h});
  CLowLatencyConvolver convolver;
  convolver.LoadImpulse(impulse, 0, 0, 0, 0, 32, false);
  convolver.Clear();
  ASSERT_EQ(convolver.StageCount(), 6);
  // The signal is longer than the impulse, so both copies of the response reach the taps of the
  // last stage, which begin at 16384.
  Signal x(110000, 0.0);
  x[37] = 1.0;
  x[5000] = -0.5;
  const double* first[1] = {x.data()};
  // These 16 samples are less than the first stage's block of 32, so the prime counts are looked
  // at before any output has been taken.
  convolver.PushInput(first, 16, 1);
  for (int i = 1; i + 1 < convolver.StageCount(); ++i)
    EXPECT_EQ(convolver.Stage(i)->primeCount, convolver.Stage(i)->Latency() / 4) << i;
  EXPECT_EQ(convolver.Stage(0)->primeCount, 0);
  EXPECT_EQ(convolver.Stage(5)->primeCount, 0);
  Signal y;
  // Starts at 16 because those samples are already in. The remaining 109984 samples make 214
  // blocks of 512 and a last one of 416.
  for (size_t t = 16; t < x.size(); t += 512) {
    const double* block[1] = {x.data() + t};
    const int n = static_cast<int>(std::min<size_t>(512, x.size() - t));
    convolver.PushInput(block, n, 1);
    const int available = convolver.ProcessAvailable(1 << 20, false);
    // The copy has to come before ConsumeOutput, which gives these samples up.
    y.insert(y.end(), convolver.OutputReadPointers()[0], convolver.OutputReadPointers()[0] + available);
    convolver.ConsumeOutput(available);
  }
  ASSERT_GE(y.size(), x.size() - 32);
  double worst = 0;
  for (size_t t = 0; t < y.size(); ++t) {
    double expected = 0;
    // At t = 5100, for example, the sum is h[5063] - 0.5 * h[100]. The lower bounds are tested
    // first because t is unsigned and the difference would wrap round to a huge index.
    if (t >= 37 && t - 37 < h.size()) expected += h[t - 37];
    if (t >= 5000 && t - 5000 < h.size()) expected -= 0.5 * h[t - 5000];
    worst = std::max(worst, std::abs(y[t] - expected));
  }
  EXPECT_LT(worst, 1e-12);
}

TEST(CLowLatencyConvolver, MatchesDirectConvolutionOfRandomSignals) {
  // Between them the cases take a direct first stage (block size 0), a raised minimum FFT size,
  // odd block lengths, and stereo input through both a mono and a stereo impulse.
  struct Case {
    int taps, minSize, blockSize, maxBlock, channels;
    bool stereoImpulse;
  } cases[] = {
      {1000, 0, 64, 64, 1, false}, {7000, 0, 0, 300, 2, true}, {7000, 1024, 256, 256, 2, false},
      {3000, 0, 1, 37, 2, true},
  };
  for (const Case& c : cases) {
    ConvolverImpulse impulse;
    std::vector<Signal> h = {dftref::RandomSignal(c.taps, 4)};
    if (c.stereoImpulse) h.push_back(dftref::RandomSignal(c.taps, 5));
    convtest::Fill(impulse, h);
    CLowLatencyConvolver convolver;
    const int latency = convolver.LoadImpulse(impulse, 0, c.minSize, 0, 0, c.blockSize, false);
    convolver.Clear();
    std::vector<Signal> x;
    for (int ch = 0; ch < c.channels; ++ch) x.push_back(dftref::RandomSignal(12000, 6 + ch));
    const std::vector<Signal> y = convtest::Run(convolver, x, c.maxBlock, latency + c.maxBlock, 7);
    for (int ch = 0; ch < c.channels; ++ch) {
      // A mono impulse serves both channels: with one entry in h the index stays at 0 for channel
      // 1 as well.
      const Signal expected = dftref::Convolve(x[ch], h[std::min<size_t>(ch, h.size() - 1)]);
      EXPECT_LT(convtest::WorstDifference(y[ch], expected), 1e-11) << c.taps << " ch " << ch;
    }
  }
}

TEST(CLowLatencyConvolver, ProcessingAfterSetUpNeedsNoNewStorage) {
  // Every framework buffer refuses to grow from here on: the output must still be exact.
  ConvolverImpulse impulse;
  const std::vector<Signal> h = {dftref::RandomSignal(5000, 20), dftref::RandomSignal(5000, 21)};
  convtest::Fill(impulse, h);
  CLowLatencyConvolver convolver;
  convolver.LoadImpulse(impulse, 0, 0, 0, 0, 256, false);
  convolver.Clear();
  const std::vector<Signal> x = {dftref::RandomSignal(12000, 22), dftref::RandomSignal(12000, 23)};
  // The limit is static and outlives this test, so it is lifted straight after the run. No
  // assertion that could return early may stand between the two calls, or later tests would
  // inherit the limit.
  HeapBuffer::SetAllocationLimit(1);
  const std::vector<Signal> y = convtest::Run(convolver, x, 256, 1024, 24);
  HeapBuffer::SetAllocationLimit(0);
  for (int ch = 0; ch < 2; ++ch)
    EXPECT_LT(convtest::WorstDifference(y[ch], dftref::Convolve(x[ch], h[ch])), 1e-11) << ch;
}

TEST(CLowLatencyConvolver, ClearStartsAgainFromSilence) {
  ConvolverImpulse impulse;
  const Signal h = dftref::RandomSignal(2000, 8);
  convtest::Fill(impulse, {h});
  CLowLatencyConvolver convolver;
  convolver.LoadImpulse(impulse, 0, 0, 0, 0, 64, false);
  convolver.Clear();
  const Signal x = dftref::RandomSignal(6000, 9);
  const Signal expected = dftref::Convolve(x, h);
  for (int round = 0; round < 2; ++round) {
    // Round 1 passes only if nothing of round 0 is left: 2000 taps ring on for 1999 samples, and a
    // remainder of that tail would add to the start of the second output.
    const std::vector<Signal> y = convtest::Run(convolver, {x}, 64, 128, round);
    EXPECT_LT(convtest::WorstDifference(y[0], expected), 1e-11) << round;
    convolver.Clear();
  }
}

// Runs x through the convolver in blocks of 128, reloading `next` at sample reloadAt.
Signal RunWithReload(CLowLatencyConvolver& convolver, const Signal& x, int reloadAt, const ConvolverImpulse& next,
                     int minSize) {
  Signal y;
  // Only whole blocks are run; a remainder shorter than 128 samples is dropped.
  for (int t = 0; t + 128 <= static_cast<int>(x.size()); t += 128) {
    // The reload comes before the push, so the block at reloadAt is the first to arrive after it.
    // reloadAt must be a multiple of 128 below the signal length, otherwise t never equals it and
    // no reload takes place.
    if (t == reloadAt) convolver.ReloadImpulse(next, 0, minSize, 0, 0, 128, false);
    const double* block[1] = {x.data() + t};
    convolver.PushInput(block, 128, 1);
    const int n = convolver.ProcessAvailable(128, false);
    y.insert(y.end(), convolver.OutputReadPointers()[0], convolver.OutputReadPointers()[0] + n);
    convolver.ConsumeOutput(n);
  }
  return y;
}

TEST(CLowLatencyConvolver, ReloadEveryBlockWithADirectFirstStageStaysExact) {
  // A time-varying filter reloads before every block; reloading the same impulse must change
  // nothing, the direct first stage included.
  ConvolverImpulse impulse;
  const Signal h = dftref::RandomSignal(1500, 30);
  convtest::Fill(impulse, {h});
  CLowLatencyConvolver convolver;
  EXPECT_EQ(convolver.LoadImpulse(impulse, 0, 0, 0, 0, 0, false), 0);
  convolver.Clear();
  const Signal x = dftref::RandomSignal(8000, 31);
  Signal y;
  for (size_t t = 0; t < x.size(); t += 100) {
    convolver.ReloadImpulse(impulse, 0, 0, 0, 0, 0, false);
    const double* block[1] = {x.data() + t};
    convolver.PushInput(block, 100, 1);
    // With no latency each block of 100 is complete at once. The check must be fatal, as exactly
    // 100 samples are copied next.
    ASSERT_EQ(convolver.ProcessAvailable(100, false), 100);
    y.insert(y.end(), convolver.OutputReadPointers()[0], convolver.OutputReadPointers()[0] + 100);
    convolver.ConsumeOutput(100);
  }
  EXPECT_LT(convtest::WorstDifference(y, dftref::Convolve(x, h)), 1e-11);
}

TEST(CLowLatencyConvolver, ReloadKeepsTheStreamRunning) {
  // Same plan: the partitions change block by block. Another plan (a longer impulse, another
  // first size): the stages are built anew and the output stays in step with the input.
  const Signal x = dftref::RandomSignal(24576, 10);
  ConvolverImpulse first, samePlan, otherPlan;
  convtest::Fill(first, {dftref::RandomSignal(3000, 11)});
  const Signal h2 = dftref::RandomSignal(3000, 12);
  const Signal h3 = dftref::RandomSignal(6000, 13);
  convtest::Fill(samePlan, {h2});
  convtest::Fill(otherPlan, {h3});
  const int reloadAt = 128 * 40;
  // The next impulse, its taps for the reference, and the minimum FFT size for the reload. The
  // third case keeps the impulse and raises that size from 0 to 2048, which alone calls for
  // another plan.
  struct Case {
    const ConvolverImpulse* next;
    const Signal* h;
    int minSize;
  } cases[] = {{&samePlan, &h2, 0}, {&otherPlan, &h3, 0}, {&samePlan, &h2, 2048}};
  // These references use the new impulse from the first sample on, so they hold only for output
  // late enough to have forgotten the first impulse.
  const Signal expected2 = dftref::Convolve(x, h2), expected3 = dftref::Convolve(x, h3);
  for (const Case& c : cases) {
    CLowLatencyConvolver convolver;
    convolver.LoadImpulse(first, 0, 0, 0, 0, 128, false);
    convolver.Clear();
    const int stagesBefore = convolver.StageCount();
    const Signal y = RunWithReload(convolver, x, reloadAt, *c.next, c.minSize);
    if (c.next == &samePlan && c.minSize == 0) {
      EXPECT_EQ(convolver.StageCount(), stagesBefore);
    }
    const Signal& expected = c.h == &h2 ? expected2 : expected3;
    // A rebuild restarts the first stage's block, which the reader here does not catch up on.
    ASSERT_GE(y.size(), x.size() - 512) << c.h->size() << " " << c.minSize;
    // Comparison starts at 5120 + 3000 + 8192 = 16312 for the 3000-tap impulse and at 19312 for
    // the 6000-tap one. The size check above guarantees at least 24064 samples, so the range is
    // never empty.
    double worst = 0;
    // Every stage has run at least two blocks on the new impulse from here on.
    for (size_t t = reloadAt + c.h->size() + 8192; t < y.size(); ++t) worst = std::max(worst, std::abs(y[t] - expected[t]));
    EXPECT_LT(worst, 1e-11) << c.h->size() << " " << c.minSize;
  }
}

}  // namespace

namespace {

// Kernels made ready beside the convolver and swapped in give what a reload of the same plan
// gives, sample for sample; kernels of another plan are refused and change nothing.
TEST(CLowLatencyConvolver, SwappedKernelsActAsAReloadOfTheSamePlan) {
  const Signal x = dftref::RandomSignal(40000, 20);
  ConvolverImpulse first, next, longer;
  convtest::Fill(first, {dftref::RandomSignal(20000, 21), dftref::RandomSignal(20000, 22)});
  convtest::Fill(next, {dftref::RandomSignal(20000, 23), dftref::RandomSignal(20000, 24)});
  convtest::Fill(longer, {dftref::RandomSignal(40000, 25), dftref::RandomSignal(40000, 26)});
  CLowLatencyConvolver::Kernels kernels, other;
  // Preparing is static and needs no convolver. The sizes given here have to agree with those of
  // LoadImpulse below, since a swap is accepted only for the same plan.
  ASSERT_TRUE(CLowLatencyConvolver::PrepareKernels(kernels, next, 0, 128, 128, true));
  ASSERT_TRUE(CLowLatencyConvolver::PrepareKernels(other, longer, 0, 128, 128, true));
  EXPECT_FALSE(CLowLatencyConvolver::PrepareKernels(other, longer, 0, 128, 0, true));  // a direct stage
  CLowLatencyConvolver reloaded, swapped;
  for (CLowLatencyConvolver* c : {&reloaded, &swapped}) c->LoadImpulse(first, 0, 128, 0, 0, 128, true);
  const int swapAt = 128 * 100;
  Signal a[2], b[2];
  for (int t = 0; t + 128 <= int(x.size()); t += 128) {
    if (t == swapAt) {
      reloaded.ReloadImpulse(next, 0, 128, 0, 0, 128, true);
      // The refused swap is tried first, so the convolver must still accept the matching kernels
      // right after it and keep in step with the reloaded one.
      EXPECT_FALSE(swapped.SwapKernels(other));
      ASSERT_TRUE(swapped.SwapKernels(kernels));
    }
    for (auto [c, out] : {std::pair{&reloaded, a}, std::pair{&swapped, b}}) {
      // Both channels get the same input but have different impulses, so mixed-up channels would
      // show in the output.
      const double* block[2] = {x.data() + t, x.data() + t};
      c->PushInput(block, 128, 2);
      const int n = c->ProcessAvailable(128, true);
      for (int ch = 0; ch < 2; ++ch) out[ch].insert(out[ch].end(), c->OutputReadPointers()[ch], c->OutputReadPointers()[ch] + n);
      c->ConsumeOutput(n);
    }
  }
  for (int ch = 0; ch < 2; ++ch) {
    ASSERT_EQ(a[ch].size(), b[ch].size());
    // Makes sure the comparison runs more than a full impulse length of 20000 samples past the
    // swap, beyond the change from old to new kernels.
    ASSERT_GT(a[ch].size(), size_t(swapAt + 20000));
    for (size_t t = 0; t < a[ch].size(); ++t) ASSERT_NEAR(a[ch][t], b[ch][t], 1e-12) << ch << " " << t;
  }
}

}  // namespace
