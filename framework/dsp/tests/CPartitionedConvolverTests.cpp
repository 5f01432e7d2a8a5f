/*
 * Checks a partitioned FFT convolver against direct convolution computed in double, often with
 * input in pieces that do not match its block length. A stage loads an impulse, then goes round a
 * cycle: PushInput queues samples, ProcessAvailable turns whole blocks into output and returns how
 * many samples are ready, OutputReadPointers says where they are and ConsumeOutput releases them.
 * Half the transform size is the block length, and many counts below follow from it. Output begins
 * with the first input sample, without leading zeros, so results are compared with the reference
 * index by index.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "framework/dsp/CPartitionedConvolver.h"
#include "framework/dsp/tests/ConvolverTestSupport.h"
#include "framework/dsp/tests/DftReference.h"

namespace {

using convtest::Signal;

// Gives 0 for an empty or silent signal; the float cases divide by the result, so their expected
// output must hold something.
double Peak(const Signal& x) {
  double peak = 0.0;
  for (double v : x) peak = std::max(peak, std::fabs(v));
  return peak;
}

// Float spectra against the direct convolution in double, as a fraction of the output's peak:
// measured at most 2.9e-7 (-131 dB) over these cases, plain and AVX2 forms alike.
constexpr double kFloatSpectraBound = 6e-7;

TEST(CPartitionedConvolver, MatchesDirectConvolutionOfRandomSignals) {
  struct Case {
    // The partition count is the taps over half the transform size, rounded up: 150 taps at 64
    // give 150 / 32 = 4.7, so 5. With fftSize 0 the impulse fits one partition: 1000 taps need a
    // block of 1024, so a transform of 2048.
    int taps, fftSize, channels, maxBlock;
    bool stereoImpulse;
    int expectedSize, expectedPartitions;
  } cases[] = {
      {150, 64, 1, 7, false, 64, 5},     {150, 64, 2, 40, false, 64, 5},    {1000, 0, 1, 300, false, 2048, 1},
      {1000, -100, 2, 64, true, 256, 8}, {5000, 512, 2, 1000, true, 512, 20}, {1, 0, 1, 5, false, 32, 1},
      {3000, 6000, 1, 200, false, 8192, 1},  // a size that is not a power of two goes up to one
  };
  for (const Case& c : cases)
  for (bool floatSpectra : {false, true}) {
    ConvolverImpulse impulse;
    std::vector<Signal> h = {dftref::RandomSignal(c.taps, c.taps)};
    // Another seed makes the second channel differ from the first; equal channels would be merged
    // into one by this load.
    if (c.stereoImpulse) h.push_back(dftref::RandomSignal(c.taps, c.taps + 1));
    convtest::Fill(impulse, h);
    CPartitionedConvolver stage;
    stage.SetFloatSpectra(floatSpectra);
    // The load returns the block length, half the transform size: 32 for a transform of 64.
    EXPECT_EQ(stage.LoadImpulse(impulse, c.fftSize, 0, 0, false, false, true), c.expectedSize / 2) << c.taps;
    EXPECT_EQ(stage.FftSize(), c.expectedSize);
    EXPECT_EQ(stage.PartitionCount(), c.expectedPartitions);
    std::vector<Signal> x;
    for (int ch = 0; ch < c.channels; ++ch) x.push_back(dftref::RandomSignal(6000, 100 + ch));
    const std::vector<Signal> y = convtest::Run(stage, x, c.maxBlock, c.expectedSize, 3);
    for (int ch = 0; ch < c.channels; ++ch) {
      // A one-channel impulse serves both inputs: for channel 1 the index is min(1, 0) = 0.
      const Signal expected = dftref::Convolve(x[ch], h[std::min<size_t>(ch, h.size() - 1)]);
      // Float rounding errors grow with the signal, so that bound is relative to the peak; the
      // double form is held to an absolute one.
      if (floatSpectra)
        EXPECT_LT(convtest::WorstDifference(y[ch], expected) / Peak(expected), kFloatSpectraBound) << c.taps << " ch " << ch;
      else
        EXPECT_LT(convtest::WorstDifference(y[ch], expected), 1e-11) << c.taps << " ch " << ch;
    }
  }
}

TEST(CPartitionedConvolver, EqualInputsShareTransformsAndStayExact) {
  // Two equal inputs with a two-channel impulse share one transform; once they part, each runs on
  // its own ring. Both outputs must stay the direct convolutions throughout, and with float
  // spectra (where sharing copies the spectrum) the same bits as without sharing.
  ConvolverImpulse impulse;
  const std::vector<Signal> h = {dftref::RandomSignal(300, 1), dftref::RandomSignal(300, 2)};
  convtest::Fill(impulse, h);
  Signal left = dftref::RandomSignal(8000, 3);
  Signal right = left;
  // The inputs part inside a block: 5000 is 78 blocks of 64 plus 8 samples, so one block is equal
  // at its start and different at its end.
  for (size_t i = 5000; i < right.size(); ++i) right[i] = -0.5 * right[i];
  for (bool floatSpectra : {false, true}) {
  // Keeps the float outputs of the pass with noShare false, which has to run first, for the pass
  // with noShare true to compare bit for bit.
  Signal unshared[2];
  for (bool noShare : {false, true}) {
    CPartitionedConvolver stage;
    stage.SetFloatSpectra(floatSpectra);
    stage.LoadImpulse(impulse, 128, 0, 0, false, false, true);
    Signal outLeft, outRight;
    for (size_t t = 0; t < left.size(); t += 100) {
      const double* block[2] = {left.data() + t, right.data() + t};
      stage.PushInput(block, 100, 2);
      const int n = stage.ProcessAvailable(100, noShare);
      const double* const* out = stage.OutputReadPointers();
      // The samples are copied out before ConsumeOutput gives them up, and the pointers are
      // fetched again after each ProcessAvailable.
      outLeft.insert(outLeft.end(), out[0], out[0] + n);
      outRight.insert(outRight.end(), out[1], out[1] + n);
      stage.ConsumeOutput(n);
    }
    const Signal expectedLeft = dftref::Convolve(left, h[0]);
    const Signal expectedRight = dftref::Convolve(right, h[1]);
    // Output comes in whole blocks and may trail the input, so the reference is cut to what
    // arrived. This floor keeps a stalled stage from passing with little or nothing compared.
    ASSERT_GE(outLeft.size(), 7900u);
    // The left peak scales the bound for both channels; the right input is never larger than the
    // left one.
    const double bound = floatSpectra ? kFloatSpectraBound * Peak(expectedLeft) : 1e-11;
    EXPECT_LT(convtest::WorstDifference(outLeft, Signal(expectedLeft.begin(), expectedLeft.begin() + outLeft.size())), bound);
    EXPECT_LT(convtest::WorstDifference(outRight, Signal(expectedRight.begin(), expectedRight.begin() + outRight.size())), bound);
    if (!floatSpectra) continue;
    if (noShare) {
      EXPECT_EQ(outLeft, unshared[0]);
      EXPECT_EQ(outRight, unshared[1]);
    } else {
      unshared[0] = outLeft;
      unshared[1] = outRight;
    }
  }
  }
}

TEST(CPartitionedConvolver, EqualImpulseChannelsAreMergedUnlessKept) {
  ConvolverImpulse impulse;
  const Signal h = dftref::RandomSignal(100, 4);
  convtest::Fill(impulse, {h, h});
  CPartitionedConvolver stage;
  stage.LoadImpulse(impulse, 64, 0, 0, false, false, true);
  EXPECT_EQ(stage.ImpulseChannelCount(), 1);
  // The sixth argument set to true keeps equal channels apart.
  stage.LoadImpulse(impulse, 64, 0, 0, false, true, true);
  EXPECT_EQ(stage.ImpulseChannelCount(), 2);
  // A change of 1e-9 in the last of 100 taps must prevent the merge, so the comparison has to
  // reach the end and cannot tolerate a difference of that size.
  impulse.Samples(1)[99] += 1e-9;
  stage.LoadImpulse(impulse, 64, 0, 0, false, false, true);
  EXPECT_EQ(stage.ImpulseChannelCount(), 2);
}

TEST(CPartitionedConvolver, OneSamplePerCallWaitsForAWholeBlock) {
  ConvolverImpulse impulse;
  convtest::Fill(impulse, {{1.0, 0.5}});
  CPartitionedConvolver stage;
  stage.LoadImpulse(impulse, 64, 0, 0, false, false, true);
  const Signal x = dftref::RandomSignal(32, 5);
  for (int i = 0; i < 32; ++i) {
    const double* block[1] = {&x[i]};
    stage.PushInput(block, 1, 1);
    const int available = stage.ProcessAvailable(1, false);
    // The 32nd sample completes the block, and all 32 outputs are ready at once although this call
    // passed a count of 1.
    ASSERT_EQ(available, i < 31 ? 0 : 32) << i;
  }
  const double* out = stage.OutputReadPointers()[0];
  for (int i = 0; i < 32; ++i) EXPECT_NEAR(out[i], x[i] + (i ? 0.5 * x[i - 1] : 0.0), 1e-14);
}

TEST(CPartitionedConvolver, EmptySliceAndDirectMode) {
  ConvolverImpulse impulse;
  convtest::Fill(impulse, {{0.5, 0.5, 0.25}});
  const Signal x = dftref::RandomSignal(50, 6);
  const double* block[1] = {x.data()};

  CPartitionedConvolver empty;  // nothing left after the offset: the input passes unchanged
  empty.LoadImpulse(impulse, 64, 3, 0, false, false, true);
  empty.PushInput(block, 50, 1);
  // All 50 samples are ready, where whole blocks of 32 would give only 32: the pass-through does
  // not wait for a block.
  ASSERT_EQ(empty.ProcessAvailable(50, false), 50);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(empty.OutputReadPointers()[0][i], x[i]);

  CPartitionedConvolver direct;  // taps [0.5, 0.5]: the cap drops the third
  // The fourth argument caps the taps and the fifth selects direct mode, whose returned block
  // length is 0 because it does not wait for input.
  EXPECT_EQ(direct.LoadImpulse(impulse, 64, 0, 2, true, false, true), 0);
  EXPECT_EQ(direct.Latency(), 0);
  direct.PushInput(block, 20, 1);
  EXPECT_EQ(direct.ProcessAvailable(20, false), 20);
  const double* y = direct.OutputReadPointers()[0];
  for (int j = 0; j < 20; ++j) EXPECT_DOUBLE_EQ(y[j], 0.5 * x[j] + (j ? 0.5 * x[j - 1] : 0.0)) << j;
  direct.ConsumeOutput(20);
  direct.Clear();
  const double* rest[1] = {x.data() + 20};
  direct.PushInput(rest, 30, 1);
  // Read with no ProcessAvailable after the push, so this relies on direct mode having its output
  // ready once PushInput returns.
  y = direct.OutputReadPointers()[0];
  EXPECT_DOUBLE_EQ(y[0], 0.5 * x[20]);  // x[-1] = 0 after a clear
  EXPECT_DOUBLE_EQ(y[29], 0.5 * x[49] + 0.5 * x[48]);
}

TEST(CPartitionedConvolver, SilenceAfterClearIsExactlyZero) {
  ConvolverImpulse impulse;
  convtest::Fill(impulse, {dftref::RandomSignal(500, 7)});
  CPartitionedConvolver stage;
  stage.LoadImpulse(impulse, 256, 0, 0, false, false, true);
  const Signal x = dftref::RandomSignal(1000, 8);
  const double* block[1] = {x.data()};
  stage.PushInput(block, 1000, 1);
  stage.ProcessAvailable(1000, false);
  // Seven blocks of 128, 896 samples, are unread here and 104 inputs wait for an eighth. Clear
  // must drop both: unread output would make the next count nonzero, and leftover input would
  // sound in the silence below.
  stage.Clear();
  EXPECT_EQ(stage.ProcessAvailable(1000, false), 0);
  // A null input stands for silence. 2048 samples are 16 whole blocks, so all of them come out,
  // well past the 500 taps.
  stage.PushInput(nullptr, 2048, 1);
  ASSERT_EQ(stage.ProcessAvailable(2048, false), 2048);
  const double* y = stage.OutputReadPointers()[0];
  for (int i = 0; i < 2048; ++i) ASSERT_EQ(y[i], 0.0) << i;
}

TEST(CPartitionedConvolver, ReloadWithAnotherPlanOnRunningChannels) {
  // A reload that changes the transform size and partition count rebuilds the rings; from one
  // new impulse length after the reload on, the output is the convolution with the new impulse.
  ConvolverImpulse first, second;
  convtest::Fill(first, {dftref::RandomSignal(200, 9), dftref::RandomSignal(200, 10)});
  const std::vector<Signal> h2 = {dftref::RandomSignal(2000, 11), dftref::RandomSignal(2000, 12)};
  convtest::Fill(second, h2);
  const std::vector<Signal> x = {dftref::RandomSignal(12000, 13), dftref::RandomSignal(12000, 14)};
  CPartitionedConvolver stage;
  stage.LoadImpulse(first, 64, 0, 0, false, false, true);
  std::vector<Signal> y(2);
  // Must be a multiple of the 75-sample step, or the reload never happens: 3000 is 40 steps.
  const int reloadAt = 3000;
  for (int t = 0; t < 12000; t += 75) {
    // Goes from 7 partitions of 32 samples to 4 of 512. The last argument is false for this
    // mid-stream load alone; the other loads here pass true.
    if (t == reloadAt) stage.LoadImpulse(second, 1024, 0, 0, false, false, false);
    const double* block[2] = {x[0].data() + t, x[1].data() + t};
    stage.PushInput(block, 75, 2);
    const int n = stage.ProcessAvailable(75, false);
    for (int c = 0; c < 2; ++c) y[c].insert(y[c].end(), stage.OutputReadPointers()[c], stage.OutputReadPointers()[c] + n);
    stage.ConsumeOutput(n);
  }
  EXPECT_EQ(stage.FftSize(), 1024);
  for (int c = 0; c < 2; ++c) {
    const Signal expected = dftref::Convolve(x[c], h2[c]);
    ASSERT_GT(y[c].size(), 11000u);
    double worst = 0;
    // Comparing at the same index also proves that the reload loses and adds no samples: 3000 is
    // 93 blocks of 32 plus 24 still waiting, and those 24 must come out later.
    for (size_t t = reloadAt + 2000; t < y[c].size(); ++t) worst = std::max(worst, std::abs(y[c][t] - expected[t]));
    EXPECT_LT(worst, 1e-11) << c;
  }
}

TEST(CPartitionedConvolver, APreparedKernelSwapsInOnRunningChannelsAndOneOfAnotherPlanIsRefused) {
  // Swapped in mid-stream, from one impulse length on the output is the new impulse's
  // convolution, as after a reload; the kernel then holds the old partitions, which swap back.
  ConvolverImpulse first, second, longer;
  convtest::Fill(first, {dftref::RandomSignal(512, 21), dftref::RandomSignal(512, 22)});
  const std::vector<Signal> h2 = {dftref::RandomSignal(512, 23), dftref::RandomSignal(512, 24)};
  convtest::Fill(second, h2);
  convtest::Fill(longer, {dftref::RandomSignal(1500, 25)});
  CPartitionedConvolver stage;
  stage.LoadImpulse(first, 512, 0, 0, false, false, true);
  CPartitionedConvolver::Kernel kernel, other;
  // Preparing needs no stage, so the caller has to pass the transform size the stage runs with.
  // 512 taps at 512 make 2 partitions, the same as the loaded impulse.
  ASSERT_TRUE(CPartitionedConvolver::PrepareKernel(kernel, second, 512, false));
  ASSERT_TRUE(CPartitionedConvolver::PrepareKernel(other, longer, 512, false));
  // 1500 taps make 6 partitions of 256 against the 2 loaded, and one channel against two.
  EXPECT_FALSE(stage.Fits(other));
  EXPECT_FALSE(stage.SwapKernel(other));
  const std::vector<Signal> x = {dftref::RandomSignal(8000, 26), dftref::RandomSignal(8000, 27)};
  std::vector<Signal> y(2);
  const int swapAt = 2000;
  for (int t = 0; t < 8000; t += 100) {
    if (t == swapAt) {
      ASSERT_TRUE(stage.SwapKernel(kernel));
    }
    const double* block[2] = {x[0].data() + t, x[1].data() + t};
    stage.PushInput(block, 100, 2);
    const int n = stage.ProcessAvailable(100, false);
    for (int c = 0; c < 2; ++c) y[c].insert(y[c].end(), stage.OutputReadPointers()[c], stage.OutputReadPointers()[c] + n);
    stage.ConsumeOutput(n);
  }
  for (int c = 0; c < 2; ++c) {
    const Signal expected = dftref::Convolve(x[c], h2[c]);
    ASSERT_GT(y[c].size(), 7000u);
    double worst = 0;
    // Starts at sample 3024, one impulse length later than the swap requires.
    for (size_t t = swapAt + 2 * 512; t < y[c].size(); ++t) worst = std::max(worst, std::abs(y[c][t] - expected[t]));
    EXPECT_LT(worst, 1e-11) << c;
  }
  EXPECT_EQ(kernel.length, 512);
  ASSERT_TRUE(stage.SwapKernel(kernel));
  EXPECT_EQ(stage.ImpulseLength(), 512);
}

TEST(CPartitionedConvolver, ANewChannelLayoutForgetsThePastInputAndReadPointersFollowTheChannels) {
  ConvolverImpulse impulse;
  const Signal h = dftref::RandomSignal(300, 15);
  convtest::Fill(impulse, {h});
  const Signal a = dftref::RandomSignal(1024, 16), b = dftref::RandomSignal(1024, 17);
  const Signal expected = dftref::Convolve(b, h);
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "layout reset" : "layout kept");
    CPartitionedConvolver stage;
    stage.LoadImpulse(impulse, 256, 0, 0, false, false, true);
    const double* first[2] = {a.data(), a.data()};
    stage.PushInput(first, 1024, 2);
    // 1024 samples are 8 whole blocks of 128, so none wait and the next output starts with the
    // second signal, in line with expected[0].
    ASSERT_EQ(stage.ProcessAvailable(1024, false), 1024);
    stage.ConsumeOutput(1024);
    if (reset) {
      stage.ResetChannelLayout();
      // After a layout reset there is no read position until a push sets up channels again.
      EXPECT_EQ(stage.OutputReadPointers()[0], nullptr);
    }
    const double* second[2] = {b.data(), b.data()};
    stage.PushInput(second, 1024, 2);
    ASSERT_EQ(stage.ProcessAvailable(1024, false), 1024);
    const double* const* y = stage.OutputReadPointers();
    ASSERT_NE(y[1], nullptr);
    double worst = 0;
    for (int i = 0; i < 1024; ++i) worst = std::max(worst, std::fabs(y[1][i] - expected[i]));
    // Without the reset the first signal's tail runs on into the second.
    if (reset)
      EXPECT_LT(worst, 1e-11);
    else
      EXPECT_GT(worst, 1e-3);
  }
  // One channel: the second slot has no read position.
  CPartitionedConvolver mono;
  mono.LoadImpulse(impulse, 256, 0, 0, false, false, true);
  const double* one[1] = {a.data()};
  mono.PushInput(one, 1024, 1);
  mono.ProcessAvailable(1024, false);
  EXPECT_NE(mono.OutputReadPointers()[0], nullptr);
  EXPECT_EQ(mono.OutputReadPointers()[1], nullptr);
}

}  // namespace
