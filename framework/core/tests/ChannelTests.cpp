/*
 * Runs audio blocks through a wrapper's 32-bit and 64-bit entry points and compares what comes out
 * sample by sample. Gain marks what it processes, input times 2 plus 100, so a processed block is
 * easy to tell from one that was copied or delayed around the product. FloatBus holds the host's
 * arrays. AllocationLimit makes buffer growth fail through a static setting, so a test first lets
 * its buffers reach their size and then sets the limit to show that nothing grows, or sets it
 * early to make growth fail. The last test covers the sample conversions on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "framework/core/IScopedLock.h"
#include "framework/core/SampleConversion.h"
#include "framework/core/testing/RecordingWrapper.h"

namespace {

// The limit is static in HeapBuffer and holds for every buffer until the scope ends. The
// destructor sets 0, which lets buffers grow again, and does not bring back an earlier limit, so
// do not nest two of these.
struct AllocationLimit {
  explicit AllocationLimit(size_t limit) { HeapBuffer::SetAllocationLimit(limit); }
  ~AllocationLimit() { HeapBuffer::SetAllocationLimit(0); }
};

// Host-side audio: per-channel float arrays.
struct FloatBus {
  // The pointers are taken once, after all channels have their size. Giving a channel more frames
  // than that can move its storage and leave the old pointer dangling, and a copied bus would
  // still point into the first one.
  FloatBus(int channels, int frames) : data(channels, std::vector<float>(frames, 0.0f)) {
    for (auto& c : data) pointers.push_back(c.data());
  }
  std::vector<std::vector<float>> data;
  // Kept apart from the data so that a test can null one entry, as a host does for a channel it
  // leaves out.
  std::vector<float*> pointers;
  float** get() { return pointers.data(); }
};

// A product that marks its output so the tests can tell processing from pass-through.
class Gain : public RecordingWrapper {
 public:
  using RecordingWrapper::RecordingWrapper;
  // An output without a matching input counts as fed by silence and gets 0 * 2 + 100 = 100, so
  // even silence leaves a mark.
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override {
    ++blocks;
    for (int i = 0; i < NumOutputs(); ++i)
      for (int k = 0; k < frames; ++k) outputs[i][k] = (i < NumInputs() ? inputs[i][k] : 0.0) * 2.0 + 100.0;
  }
  // Counts the blocks that reached the product; a plain bypassed block leaves it as it was.
  int blocks = 0;
};

TEST(BlockProcessing, BaseCopiesInputsAndSilencesTheRest) {
  RecordingWrapper fx(0, "1-2");
  FloatBus in(1, 4), out(2, 4);
  in.data[0] = {1, 2, 3, 4};
  // Stale values, so that the zeros expected below prove the second output was written and not
  // merely left alone.
  out.data[1] = {9, 9, 9, 9};
  ASSERT_TRUE(fx.ProcessFloatBlock(in.get(), 1, out.get(), 2, 4));
  EXPECT_EQ(out.data[0], (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(out.data[1], (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(fx.blockSize, 4) << "the block size grew to the block";
}

// A host may hand over a null channel, or no array at all: that input reads silence and that
// output is left alone, in either sample size.
TEST(BlockProcessing, NullHostChannelsAreSilenceInAndNothingOut) {
  Gain fx(0, "2-2");
  fx.Setup(48000, 4);
  FloatBus in(2, 4), out(2, 4);
  in.data[0] = {1, 1, 1, 1};
  in.pointers[1] = nullptr;
  out.data[0].assign(4, 9.0f);
  float* outputs[] = {out.data[0].data(), nullptr};
  ASSERT_TRUE(fx.ProcessFloatBlock(in.get(), 2, outputs, 2, 4));
  // 1 * 2 + 100 = 102 on the one output the host supplied; the null second output must not be
  // written through.
  EXPECT_EQ(out.data[0], (std::vector<float>{102, 102, 102, 102}));
  EXPECT_TRUE(fx.ProcessFloatBlock(nullptr, 2, nullptr, 2, 4));

  std::vector<double> left(4, 1.0), kept(4, 9.0);
  // The null channels are crossed here: the second input is missing while the second output is
  // present, so that output gets 0 * 2 + 100 = 100 in place of its 9s.
  double* din[] = {left.data(), nullptr};
  double* dout[] = {nullptr, kept.data()};
  ASSERT_TRUE(fx.ProcessDoubleBlock(din, 2, dout, 2, 4));
  EXPECT_EQ(kept, std::vector<double>(4, 100.0)) << "the second output hears the silent second input";
  EXPECT_TRUE(fx.ProcessDoubleBlock(nullptr, 2, nullptr, 2, 4));
}

TEST(BlockProcessing, BypassDelaysByTheLatencyWithoutAGap) {
  Gain fx(0, "2-2", 3);
  fx.Setup(48000, 8);
  FloatBus in(2, 8), out(2, 8);
  // One impulse per channel, at different frames, shows that the channels do not mix: with a
  // latency of 3, frame 0 comes out at frame 3 and frame 1 at frame 4.
  in.data[0][0] = 1.0f;
  in.data[1][1] = 0.5f;
  fx.bypassed = true;
  fx.ProcessFloatBlock(in.get(), 2, out.get(), 2, 8);
  EXPECT_EQ(out.data[0], (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(out.data[1], (std::vector<float>{0, 0, 0, 0, 0.5f, 0, 0, 0}));
  EXPECT_EQ(fx.blocks, 0);

  // Processing keeps feeding the line, so bypass continues the delayed signal at once.
  fx.bypassed = false;
  // The 7 enters on the last frame of a processed block, where the product makes 7 * 2 + 100 = 114
  // of it. Delayed by 3 it is due at frame 7 + 3 = 10, which is frame 2 of the next, bypassed
  // block of 8.
  in.data[0] = {0, 0, 0, 0, 0, 0, 0, 7};
  in.data[1].assign(8, 0.0f);
  fx.ProcessFloatBlock(in.get(), 2, out.get(), 2, 8);
  EXPECT_EQ(fx.blocks, 1);
  EXPECT_EQ(out.data[0][7], 114.0f);
  fx.bypassed = true;
  in.data[0].assign(8, 0.0f);
  fx.ProcessFloatBlock(in.get(), 2, out.get(), 2, 8);
  EXPECT_EQ(out.data[0], (std::vector<float>{0, 0, 7, 0, 0, 0, 0, 0}));
}

TEST(BlockProcessing, DelayLineCoversChannelsBelowBothCounts) {
  struct Case {
    const char* layout;
    int inputs, outputs;
    std::vector<float> lastOutput;
  } cases[] = {
      // 3 inputs, 2 outputs: channels 0 and 1 pass the line, the side chain goes nowhere.
      {"3-2", 3, 2, {0, 0, 1, 0}},
      // 1 input, 2 outputs: the second output has no delayed input and stays silent.
      {"1-2", 1, 2, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Gain fx(0, c.layout, 2);
    fx.Setup(44100, 4);
    FloatBus in(c.inputs, 4), out(c.outputs, 4);
    for (int i = 0; i < c.inputs; ++i) in.data[i][0] = 1.0f;
    // The line also takes in this block's impulse. The bypassed block then gives its frames 2 and
    // 3, both 0, followed by its own impulse at frame 2. Outputs still hold 100 or more from here,
    // so a zero later on proves that bypass wrote it.
    fx.ProcessFloatBlock(in.get(), c.inputs, out.get(), c.outputs, 4);  // leaves processed output behind
    fx.bypassed = true;
    fx.ProcessFloatBlock(in.get(), c.inputs, out.get(), c.outputs, 4);
    EXPECT_EQ(out.data[0], (std::vector<float>{0, 0, 1, 0})) << c.layout;
    EXPECT_EQ(out.data[c.outputs - 1], c.lastOutput) << c.layout;
  }
}

// The product runs and is counted, yet its 102s must not be heard. Without latency the input is
// copied over them; with a latency of 2 the still empty line gives two zeros before the first 1.
TEST(BlockProcessing, ProcessWhileBypassedRunsTheProductFirst) {
  for (int latency : {0, 2}) {
    Gain fx(0, "1-1", latency);
    fx.processWhileBypassed = true;
    fx.bypassed = true;
    FloatBus in(1, 4), out(1, 4);
    in.data[0] = {1, 1, 1, 1};
    fx.ProcessFloatBlock(in.get(), 1, out.get(), 1, 4);
    EXPECT_EQ(fx.blocks, 1);
    const std::vector<float> expected = latency ? std::vector<float>{0, 0, 1, 1} : std::vector<float>{1, 1, 1, 1};
    EXPECT_EQ(out.data[0], expected) << "the pass-through overwrites the product's output";
  }
}

// With finiteFloatInputs a 32-bit host's NaN and infinities reach the product as 0, and the
// product is told so; a bypassed block passes them as they come, and 64-bit inputs are the host's.
TEST(BlockProcessing, FiniteFloatInputsReachTheProductFiniteOnlyWhenItRuns) {
  class Reading : public Gain {
   public:
    using Gain::Gain;
    void ProcessAudioBlock(double** inputs, double** outputs, int frames) override {
      // Read inside the block, because the answer belongs to the block being processed; the test
      // looks at the stored copy afterwards.
      finite = InputFinite(0);
      Gain::ProcessAudioBlock(inputs, outputs, frames);
    }
    bool finite = false;
  };
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity();
  for (bool ask : {false, true}) {
    SCOPED_TRACE(ask);
    Reading fx(0, "1-1");
    // Lets the product run in the bypassed block too, so that it can record what it is told there.
    fx.processWhileBypassed = true;
    fx.finiteFloatInputs = ask;
    FloatBus in(1, 4), out(1, 4);
    // When asked for, NaN and -infinity become 0 and give 100, -0.0 gives 100 as well, and 0.5
    // passes through as 101. Otherwise NaN stays NaN and -infinity * 2 + 100 is still -infinity.
    in.data[0] = {kNaN, -kInf, -0.0f, 0.5f};
    ASSERT_TRUE(fx.ProcessFloatBlock(in.get(), 1, out.get(), 1, 4));
    EXPECT_EQ(fx.finite, ask);
    if (ask) {
      EXPECT_EQ(out.data[0], (std::vector<float>{100, 100, 100, 101}));
    } else {
      // NaN is not equal to itself, so comparing whole vectors would fail here even with the right
      // output.
      EXPECT_TRUE(std::isnan(out.data[0][0]));
      EXPECT_EQ(out.data[0][1], -kInf);
    }
    fx.bypassed = true;
    ASSERT_TRUE(fx.ProcessFloatBlock(in.get(), 1, out.get(), 1, 4));
    EXPECT_FALSE(fx.finite);
    EXPECT_TRUE(std::isnan(out.data[0][0])) << "a bypassed block passes its input as it comes";
    EXPECT_EQ(out.data[0][1], -kInf);
    fx.bypassed = false;
    std::vector<double> left{1.0, 2.0, 3.0, 4.0}, right(4);
    double* din[] = {left.data()};
    double* dout[] = {right.data()};
    ASSERT_TRUE(fx.ProcessDoubleBlock(din, 1, dout, 1, 4));
    EXPECT_FALSE(fx.finite) << "a 64-bit host's own array";
  }
}

TEST(BlockProcessing, UnconnectedSideChainReadsSilence) {
  RecordingWrapper fx(0, "2-2 3-2");
  FloatBus in(3, 4), out(2, 4);
  in.data[2] = {5, 5, 5, 5};
  fx.ProcessFloatBlock(in.get(), 3, out.get(), 2, 4);
  // Shows that the 5s really reached the third channel's buffer; otherwise the silence checked
  // after the side chain is dropped would prove nothing.
  EXPECT_EQ(fx.InputChannel(2)->Scratch()[0], 5.0);
  fx.ProcessFloatBlock(in.get(), 2, out.get(), 2, 4);  // the host drops the side chain
  EXPECT_FALSE(fx.InputConnected(2));
  const double* sideChain = fx.InputPointers()[2];
  for (int k = 0; k < 4; ++k) EXPECT_EQ(sideChain[k], 0.0);
}

TEST(BlockProcessing, AttachConsumesHostArraysOnlyForConnectedChannels) {
  RecordingWrapper fx(0, "3-3");
  fx.ChangeBlockSize(2);
  fx.SetInputChannelsConnected(0, 3, true);
  fx.SetInputChannelsConnected(1, 1, false);
  FloatBus in(2, 2);
  in.data[0] = {1, 1};
  in.data[1] = {2, 2};
  // Channel 1 is disconnected and uses up no host array, so two arrays serve three channels:
  // channel 0 reads the first and channel 2 the second, which holds the 2s.
  fx.AttachFloatInputs(0, 3, in.get(), 2);
  EXPECT_EQ(fx.InputPointers()[0][0], 1.0);
  // A disconnected input points at its own buffer, which must be silent, so a product can read
  // every input pointer without asking whether it is connected.
  EXPECT_EQ(fx.InputPointers()[1], fx.InputChannel(1)->Scratch());
  EXPECT_EQ(fx.InputPointers()[1][0], 0.0);
  EXPECT_EQ(fx.InputPointers()[2][1], 2.0);
  // Ranges are clamped to the channels that exist.
  fx.SetOutputChannelsConnected(-4, 100, true);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(fx.OutputConnected(i));
  EXPECT_FALSE(fx.OutputConnected(3));
  EXPECT_FALSE(fx.InputConnected(-1));
  fx.SetOutputChannelsConnected(1, 0, false);
  EXPECT_TRUE(fx.OutputConnected(1)) << "a count of 0 changes nothing";
  fx.SetOutputChannelsConnected(-2, 3, false);
  EXPECT_FALSE(fx.OutputConnected(0));
  EXPECT_TRUE(fx.OutputConnected(1)) << "channels -2 to 0 leave channel 1 alone";
}

TEST(BlockProcessing, ChangeBlockSizeKeepsOrZeroes) {
  RecordingWrapper fx(0, "1-1");
  fx.ChangeBlockSize(4);
  // A marker in the buffer: asking for the same size again must keep it, while growing to 6 frames
  // must clear it.
  fx.InputChannel(0)->Scratch()[3] = 42.0;
  fx.ChangeBlockSize(4);
  EXPECT_EQ(fx.InputChannel(0)->Scratch()[3], 42.0);
  fx.ChangeBlockSize(6);
  EXPECT_EQ(fx.InputChannel(0)->ScratchFrames(), 6);
  EXPECT_EQ(fx.InputChannel(0)->Scratch()[3], 0.0);
  EXPECT_EQ(fx.InputPointers()[0], fx.InputChannel(0)->Scratch()) << "unconnected channels follow their buffer";
  {
    // 100 bytes leave room for the present 6 doubles, 48 bytes, but not for 100000. The inner
    // scope lifts the limit before the checks.
    AllocationLimit limit(100);
    fx.ChangeBlockSize(100000);
  }
  EXPECT_EQ(fx.blockSize, 6) << "a size the buffers cannot reach is not taken";
  EXPECT_EQ(fx.OutputChannel(0)->ScratchFrames(), 6);
}

TEST(BlockProcessing, GrowthFailureStopsTheBlock) {
  RecordingWrapper fx(0, "1-1");
  FloatBus in(1, 8), out(1, 8);
  // The block fails because its buffers have no size yet and cannot get one. The output must then
  // be silence, not the 3s that were in the host's array.
  out.data[0].assign(8, 3.0f);
  AllocationLimit limit(1);
  EXPECT_FALSE(fx.ProcessFloatBlock(in.get(), 1, out.get(), 1, 8));
  EXPECT_EQ(out.data[0], std::vector<float>(8, 0.0f));
}

TEST(BlockProcessing, NoAllocationOnceBuffersHaveTheirSize) {
  Gain fx(0, "2-2 3-2", 16);
  fx.Setup(48000, 64);
  FloatBus in(3, 64), out(2, 64);
  // The first block uses all three inputs at the full 64 frames, the largest case the loop asks
  // for, so whatever is sized on first use is sized before the limit is set.
  fx.ProcessFloatBlock(in.get(), 3, out.get(), 2, 64);
  AllocationLimit limit(1);  // any growth from here on would fail the block
  for (int round = 0; round < 4; ++round) {
    // Rounds 1 and 3 are bypassed, round 2 drops the side chain and round 3 also shortens the
    // block to 32. Gain therefore runs in the first block and in rounds 0 and 2, 3 blocks in all.
    fx.bypassed = round % 2 == 1;
    EXPECT_TRUE(fx.ProcessFloatBlock(in.get(), round < 2 ? 3 : 2, out.get(), 2, round == 3 ? 32 : 64));
  }
  EXPECT_EQ(fx.blocks, 3);
}

TEST(BlockProcessing, DoubleHostsWriteStraightIntoTheirArrays) {
  Gain fx(0, "1-1");
  std::vector<double> inData{1, 2}, outData{0, 0};
  double* in[] = {inData.data()};
  double* out[] = {outData.data()};
  fx.ProcessDoubleBlock(in, 1, out, 1, 2);
  EXPECT_EQ(outData, (std::vector<double>{102, 104}));
}

TEST(ChangeLatency, ResizesAndClearsTheLine) {
  RecordingWrapper fx(0, "2-2", 4);
  ASSERT_NE(fx.bypassDelay, nullptr);
  fx.ChangeLatency(10);
  EXPECT_EQ(fx.latency, 10);
  EXPECT_EQ(fx.bypassDelay->length, 10);
  // The line holds one double per sample of latency for each of the two channels: 10 * 2 * 8 = 160
  // bytes.
  EXPECT_EQ(fx.bypassDelay->buffer.Size(), static_cast<int>(10 * 2 * sizeof(double)));
  // Exactly one notice goes to the host, carrying the new value; the latency of 4 given at
  // construction is not among the calls.
  EXPECT_EQ(fx.CallsOf(HostCallKind::ChangeLatency), (std::vector<HostCall>{{HostCallKind::ChangeLatency, 10}}));
  EXPECT_TRUE(fx.latencyReported);
  fx.ChangeLatency(0);
  EXPECT_EQ(fx.bypassDelay->buffer.Allocated(), 0) << "a latency of 0 frees the line";
  fx.bypassed = true;
  FloatBus in(2, 2), out(2, 2);
  in.data[0] = {3, 4};
  fx.ProcessFloatBlock(in.get(), 2, out.get(), 2, 2);
  EXPECT_EQ(out.data[0], (std::vector<float>{3, 4})) << "bypass then copies without delay";
}

// A product that reserves its largest latency at set-up: latency changes within it (made on a
// host's audio thread) allocate nothing, and the bypassed signal keeps each new latency.
TEST(ChangeLatency, WithinTheReservedLatencyAllocatesNothingAndDelaysTheBypass) {
  RecordingWrapper fx(0, "2-2", 4);
  fx.ReserveLatency(300);
  fx.bypassed = true;
  FloatBus in(2, 8), out(2, 8);
  fx.ProcessFloatBlock(in.get(), 2, out.get(), 2, 8);  // the block's own buffers
  in.data[0] = {1, 0, 0, 0, 0, 0, 0, 0};
  AllocationLimit limit(1);  // any growth from here on would fail
  // The order jumps up and down inside the reserve. An impulse left in the line by 300 or 256 must
  // not come out after the next change, so each change has to start with a cleared line.
  for (int samples : {300, 5, 0, 256, 3}) {
    SCOPED_TRACE(samples);
    fx.ChangeLatency(samples);
    ASSERT_EQ(fx.bypassDelay->length, samples);
    fx.ProcessFloatBlock(in.get(), 2, out.get(), 2, 8);
    // The impulse at frame 0 comes out at frame 5, 0 or 3 for the short latencies. For 300 and 256
    // that frame lies beyond the block, so all 8 samples must be 0.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(out.data[0][size_t(k)], k == samples ? 1.0f : 0.0f) << k;
  }
}

TEST(SampleConversion, RoundTrip) {
  const float in[] = {0.5f, -1.0f, 1e-30f};
  double wide[3];
  float back[3];
  FloatToDouble(wide, in, 3);
  DoubleToFloat(back, wide, 3);
  EXPECT_EQ(wide[0], 0.5);
  // Each float has an exact double, so widening and narrowing again must give back the same value,
  // and plain equality is the right check.
  EXPECT_EQ(back[2], 1e-30f);
  // Every length converts each sample and no more: runs of four and what is left of them.
  const float values[] = {0.25f, -0.75f, 3e38f, -1e-20f, 1.0f / 3, 7.0f, -2.5f, 1e-7f, 0.0f, -9.0f, 0.125f};
  for (int count : {0, 1, 4, 5, 8, 11}) {
    SCOPED_TRACE(count);
    double doubles[12];
    float floats[12];
    // The arrays are one longer than the largest count, and -1 is not among the values, so the
    // element just past the count shows any write that goes too far.
    std::fill(std::begin(doubles), std::end(doubles), -1.0);
    std::fill(std::begin(floats), std::end(floats), -1.0f);
    FloatToDouble(doubles, values, count);
    DoubleToFloat(floats, doubles, count);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(doubles[i], double(values[i])) << i;
      EXPECT_EQ(floats[i], values[i]) << i;
    }
    EXPECT_EQ(doubles[count], -1.0);
    EXPECT_EQ(floats[count], -1.0f);
  }
  // A finite number past the 32-bit range is its end, not an infinity; NaN and the infinities
  // stay what they are.
  const double far[] = {1e39, -1e300, 3.5e38, -3.5e38, std::numeric_limits<double>::max(), 2.0,
                        std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  float narrow[8];
  DoubleToFloat(narrow, far, 8);
  // The largest finite float is about 3.4e38, so 3.5e38 is just past it, and the doubles beyond it
  // on either side must end at plus or minus this value.
  const float top = std::numeric_limits<float>::max();
  EXPECT_EQ(narrow[0], top);
  EXPECT_EQ(narrow[1], -top);
  EXPECT_EQ(narrow[2], top);
  EXPECT_EQ(narrow[3], -top);
  EXPECT_EQ(narrow[4], top);
  EXPECT_EQ(narrow[5], 2.0f);
  EXPECT_EQ(narrow[6], std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(narrow[7]));
}

}  // namespace
