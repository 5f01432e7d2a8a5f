/*
 * Drives the audio callback by hand, with plain arrays as the device's buffers and a pass-through
 * product that notes what it is given. Prepare sets the shape of the stream and has to come before
 * Run, which delivers whole buffers. A prepared stream begins muted, so tests of the processed
 * sound first run kMutedBuffers buffers; the buffer after those fades in, and the one after that
 * is the first at full level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include "app/standalone/StandaloneAudio.h"
#include "app/standalone/tests/PassThroughProduct.h"

namespace {

// The device buffers of a stream, driven without a device.
struct Stream {
  explicit Stream(const char* layouts = "2-2") : product(nullptr, true, layouts), audio(settings, 10) {
    audio.SetPlugin(&product);
  }
  // The buffers are planar: all frames of channel 0, then all of channel 1. The frame count is
  // kept for Run, which derives channel and index from it.
  void Prepare(unsigned frames, unsigned sigvs, int slots, int inputs, int outputs) {
    ASSERT_TRUE(audio.PrepareStream(48000, frames, sigvs, slots, inputs, outputs));
    n = frames;
    in.assign(size_t(inputs) * frames, 0.0);
    out.assign(size_t(outputs) * frames, 0.0);
  }
  // One buffer of input channel c = (c + 1) * 1000 + sample index.
  void Run(int buffers = 1) {
    for (int b = 0; b < buffers; ++b) {
      // With 64 frames, k = 69 is sample 5 of the second channel and becomes 2005. Channels cannot
      // be confused as long as a buffer has fewer than 1000 frames.
      for (size_t k = 0; k < in.size(); ++k) in[k] = double((k / n + 1) * 1000 + k % n);
      audio.ProcessDeviceBuffer(out.data(), in.data(), n, false);
    }
  }
  // Members are built in this order and destroyed in reverse, so the settings and the product
  // exist before the audio object is given them and outlive it.
  SettingsRecords settings;
  PassThroughProduct product;
  StandaloneAudio audio;
  unsigned n = 0;
  std::vector<double> in, out;
};

TEST(AudioCallback, SilentFor51BuffersThenFadesInToExactlyUnity) {
  for (unsigned frames : {256u, 480u, 96u}) {
    Stream s;
    s.Prepare(frames, 32 == frames % 32 ? 32 : 16, 2, 2, 2);
    s.Run(StandaloneAudio::kMutedBuffers);
    for (double v : s.out) ASSERT_EQ(v, 0.0);
    // While muted, the product is not called at all, rather than called and its output dropped.
    EXPECT_EQ(s.product.blocks.load(), 0);
    s.Run();
    // The gain of sample i is (i + 1) / frames: with 256 frames the first sample is 1000 / 256 =
    // 3.90625 and the last has the full gain. Rounding is allowed for at that last sample, but not
    // in the next buffer.
    EXPECT_DOUBLE_EQ(s.out[0], 1000.0 / frames);
    EXPECT_NEAR(s.out[frames - 1], 1000.0 + frames - 1, 1e-9 * frames);
    s.Run();
    // From now on every sample is the input, unscaled.
    for (unsigned i = 0; i < frames; ++i) {
      ASSERT_EQ(s.out[i], 1000.0 + i) << frames;
      ASSERT_EQ(s.out[frames + i], 2000.0 + i) << frames;
    }
  }
}

TEST(AudioCallback, SubBlocksOfTheSignalVectorSizeWalkThroughTheBuffer) {
  Stream s;
  s.Prepare(512, 32, 2, 2, 2);
  s.Run(StandaloneAudio::kMutedBuffers);
  // Switched on after the muted buffers, so that the record holds just the 512 / 32 = 16
  // sub-blocks of one buffer.
  s.product.record = true;
  s.Run();
  ASSERT_EQ(s.product.recordedInputs.size(), 16u);
  for (size_t b = 0; b < 16; ++b) {
    // Addresses are compared, not samples: the product works directly in the device's buffers.
    // Sub-block 3 of the second channel starts at 512 + 96 = 608.
    EXPECT_EQ(s.product.recordedInputs[b][0], s.in.data() + 32 * b);
    EXPECT_EQ(s.product.recordedInputs[b][1], s.in.data() + 512 + 32 * b);
    EXPECT_EQ(s.product.recordedOutputs[b][1], s.out.data() + 512 + 32 * b);
  }
  EXPECT_EQ(s.product.lastFrames.load(), 32);
  EXPECT_EQ(s.product.frameChanges.load(), 0);
  EXPECT_EQ(s.product.blockSize, 32);
  EXPECT_EQ(s.product.sampleRate, 48000.0);
}

TEST(AudioCallback, SubBlockSizesThatDoNotTileTheBufferAreCorrected) {
  // Each size used divides its buffer. 480 / 64 is no whole number, so 32 is taken and gives 15
  // sub-blocks; 100 frames come down to 4, which gives 25; 1024 is more than the buffer, so the
  // whole buffer is one block.
  struct Case {
    unsigned frames, asked, used;
  } cases[] = {{512, 32, 32}, {512, 0, 32}, {480, 64, 32}, {256, 1024, 256}, {100, 32, 4}, {512, 8, 8}};
  for (const Case& c : cases) {
    Stream s;
    s.Prepare(c.frames, c.asked, 2, 2, 2);
    EXPECT_EQ(s.audio.SignalVectorSize(), c.used) << c.frames << "/" << c.asked;
    s.Run(StandaloneAudio::kMutedBuffers + 1);
    EXPECT_EQ(s.product.lastFrames.load(), int(c.used));
    EXPECT_EQ(s.product.blocks.load(), int(c.frames / c.used));
  }
}

TEST(AudioCallback, ABufferOfAnotherLengthStaysSilent) {
  Stream s;
  s.Prepare(256, 64, 2, 2, 2);
  s.Run(StandaloneAudio::kMutedBuffers + 2);
  // The output starts at 5.0, so zeros afterwards prove that the callback wrote the silence
  // itself.
  std::vector<double> in(2 * 100, 1.0), out(2 * 100, 5.0);
  s.audio.ProcessDeviceBuffer(out.data(), in.data(), 100, false);
  for (double v : out) EXPECT_EQ(v, 0.0);
}

TEST(AudioCallback, OneInputFeedsBothSlotsAndMonoInputReadsTheFirstChannel) {
  Stream one;
  one.Prepare(64, 32, 2, 1, 2);
  one.Run(StandaloneAudio::kMutedBuffers + 2);
  for (unsigned i = 0; i < 64; ++i) {
    EXPECT_EQ(one.out[i], 1000.0 + i);
    EXPECT_EQ(one.out[64 + i], 1000.0 + i);
  }
  Stream mono;
  mono.Prepare(64, 32, 2, 2, 2);
  mono.audio.SetMonoInput(true);
  mono.Run(StandaloneAudio::kMutedBuffers + 2);
  EXPECT_EQ(mono.out[64 + 5], 1000.0 + 5);
  mono.audio.SetMonoInput(false);
  // The switch takes effect with the next buffer, without a new Prepare or another fade.
  mono.Run();
  EXPECT_EQ(mono.out[64 + 5], 2000.0 + 5);
}

TEST(AudioCallback, SpareSlotsReadZerosAndWriteNowhere) {
  // A product of ten channels on a stereo device: slots 2 to 9 read the zero scratch.
  Stream s("10-10");
  s.Prepare(64, 32, 2, 2, 2);
  s.Run(StandaloneAudio::kMutedBuffers + 2);
  // The last sample of the second channel, 2000 + 63: the spare outputs have not written over it.
  EXPECT_EQ(s.out[127], 2063.0);
  EXPECT_EQ(s.product.spareInputSum, 0.0);
}

TEST(AudioCallback, TheProductRunsWithDenormalsFlushedAndTheDeviceThreadKeepsItsMode) {
#if defined(__SSE__) || defined(__x86_64__)
  Stream s;
  s.Prepare(64, 32, 2, 2, 2);
  s.Run(StandaloneAudio::kMutedBuffers);
  const unsigned original = _mm_getcsr();
  constexpr unsigned kDefaultMode = 0x1F80, kFlags = 0x3F;  // the low bits are exception flags
  // The callback runs on this very thread, so its mode can be set to a known value before and read
  // after.
  _mm_setcsr(kDefaultMode);
  s.Run();
  const unsigned after = _mm_getcsr();
  // Put back before the checks, so that the later tests run in the mode they started with.
  _mm_setcsr(original);
  EXPECT_TRUE(s.product.flushedInBlock);
  // Arithmetic may leave exception flags set, so those bits are masked out and only the mode
  // itself is compared.
  EXPECT_EQ(after & ~kFlags, kDefaultMode);
#else
  GTEST_SKIP() << "no SSE control register";
#endif
}

// No gap is needed between callbacks: a latency the product asks for holds from the end of the
// block that asked.
TEST(AudioCallback, ARequestedLatencyHoldsAfterTheNextBlock) {
  Stream s;
  s.Prepare(64, 32, 2, 2, 2);
  s.Run(StandaloneAudio::kMutedBuffers);
  // Set after the muted buffers, because the product is not called during them and could not ask.
  s.product.requestedLatency = 48;
  s.Run();
  EXPECT_EQ(s.product.latency, 48);
}

TEST(AudioCallback, XrunsAreCounted) {
  Stream s;
  s.Prepare(64, 32, 2, 2, 2);
  // This is the first buffer of the stream, still muted: an xrun counts whether or not the product
  // runs.
  s.audio.ProcessDeviceBuffer(s.out.data(), s.in.data(), 64, true);
  EXPECT_EQ(s.audio.XrunCount(), 1u);
}

}  // namespace
