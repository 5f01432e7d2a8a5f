/*
 * Checks the MPEG audio decoder from outside, with MP3 files that lame encodes from known sines,
 * and its dither and buffered reader directly. Decode runs the decoder into a Decoded, whose
 * Collect flattens the queue of blocks into one vector per channel. BestLag then finds the codec's
 * delay, and RmsError measures how far the shifted signal is from its source. Other tests cover
 * block sizes, progress calls, repeatability and files that cannot be decoded to the end.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/standalone/MpegAudioDecoder.h"
#include "app/standalone/tests/Mp3Fixture.h"
#include "framework/core/tests/TempFolder.h"

namespace {

using mp3fixture::Signal;

// The constructor points info.queue at this object's own queue, so a Decoded must stay where it
// was made: a copy would still point at the first one's queue. The result starts at -1, which is
// neither the success value 0 nor the failure value 1.
struct Decoded {
  int result = -1;
  std::string message;
  DecodedAudioInfo info;
  DecodedBlockQueue queue;
  std::vector<double> left, right;
  std::vector<int64_t> blockFrames;

  Decoded() { info.queue = &queue; }
  ~Decoded() { queue.Clear(); }
  // Appends to the vectors without clearing them, so a Decoded is good for one Decode.
  void Collect() {
    for (auto* node = queue.first; node; node = node->next) {
      blockFrames.push_back(node->block->frameCount);
      for (int64_t i = 0; i < node->block->frameCount; ++i) {
        left.push_back(node->block->channels[0][i]);
        right.push_back(node->block->channels[1][i]);
      }
    }
  }
};

void Decode(const std::string& path, Decoded& out, int fillInfo = 1, DecodeProgress progress = nullptr) {
  // Zeroed so that a decoder that writes no message leaves an empty string rather than stray
  // bytes.
  char message[kDecoderMessageSize] = {};
  out.result = CbMpegAudioDecoder(path.c_str(), nullptr, fillInfo, message, progress, nullptr, &out.info);
  out.message = message;
  out.Collect();
}

// The decoded signal trails the source by the codec's delay; the lag with the least error.
int BestLag(const std::vector<double>& decoded, const std::vector<double>& source) {
  // Compares samples 2000 to 5999 at lags 0 to 2999, so the source needs at least 6000 samples and
  // the decoded signal at least 8999 (5999 + 2999, plus one). On a tie the smaller lag wins.
  int best = 0;
  double bestError = 1e300;
  for (int lag = 0; lag < 3000; ++lag) {
    double error = 0;
    for (size_t i = 2000; i < 6000; ++i) error += std::pow(decoded[i + lag] - source[i], 2);
    if (error < bestError) bestError = error, best = lag;
  }
  return best;
}

// Leaves out 2000 samples at either end, where the signal starts and stops. The source must be
// longer than 4000 samples, or n stays 0 and the result is not a number.
double RmsError(const std::vector<double>& decoded, const std::vector<double>& source, int lag) {
  double error = 0;
  size_t n = 0;
  for (size_t i = 2000; i + 2000 < source.size(); ++i, ++n) error += std::pow(decoded[i + lag] - source[i], 2);
  return std::sqrt(error / double(n));
}

class DecoderTest : public ::testing::Test {
 protected:
  // Only notes a failed encoding and still returns the path, so the test goes on to the decoder's
  // own result.
  std::string Make(const std::string& name, const Signal& s) {
    EXPECT_TRUE(mp3fixture::MakeMp3(folder.Path(), name, s)) << "lame could not make " << name;
    return folder.Path() + name;
  }
  TempFolder folder;
};

TEST_F(DecoderTest, StereoFileMatchesItsSourceWithinTheCodecsError) {
  const int frames = 44100;
  Signal source = mp3fixture::Sines(frames, 440, 1000, false);
  std::string path = Make("stereo.mp3", source);
  Decoded d;
  Decode(path, d);
  ASSERT_EQ(d.result, 0) << d.message;
  EXPECT_EQ(d.info.sampleRate, 44100);
  EXPECT_EQ(d.info.channelCount, 2);
  EXPECT_EQ(d.info.blockFrames, kDecodedBlockFrames);
  // Whole frames of 1152 samples: the source, the encoder's delay and its padding.
  EXPECT_EQ(d.info.totalFrames % 1152, 0);
  // 44100 samples need 39 frames of 1152 (44928), and the upper bound of 47556 allows 41 at most.
  EXPECT_GE(d.info.totalFrames, frames);
  EXPECT_LE(d.info.totalFrames, frames + 3 * 1152);
  ASSERT_EQ(int64_t(d.left.size()), d.info.totalFrames);
  // Only the last block may be short. Writing i + 1 < size rather than i < size - 1 avoids the
  // unsigned wrap when there are no blocks.
  for (size_t i = 0; i + 1 < d.blockFrames.size(); ++i) EXPECT_EQ(d.blockFrames[i], kDecodedBlockFrames);
  EXPECT_GT(d.blockFrames.back(), 0);
  EXPECT_LE(d.blockFrames.back(), kDecodedBlockFrames);
  EXPECT_EQ(d.queue.count, int32_t(d.blockFrames.size()));
  EXPECT_EQ(d.queue.cursor[0], d.queue.last);
  EXPECT_EQ(d.queue.cursorIndex[0], d.queue.count - 1);

  // The codec's noise sits under the tone's masking, some 30 dB below a -9 dB RMS sine; a signal
  // 20 samples off, or the other channel, is far outside it.
  int lag = BestLag(d.left, source.left);
  EXPECT_EQ(lag, 576 + 529);  // the encoder's and the decoder's delays
  EXPECT_LT(RmsError(d.left, source.left, lag), 0.02);
  EXPECT_LT(RmsError(d.right, source.right, lag), 0.02);
  EXPECT_GT(RmsError(d.left, source.left, lag + 20), 0.1);
  EXPECT_GT(RmsError(d.left, source.right, lag), 0.1);

  const std::string expected = std::to_string(d.info.totalFrames / 1152) + " frames decoded (0:0";
  // rfind from position 0 matches only at the start, so this is a prefix check; the exact duration
  // is tested with the fixed lengths below.
  EXPECT_EQ(d.message.rfind(expected, 0), 0u) << d.message;
}

TEST_F(DecoderTest, BlocksAreWholeUntilTheLastAndNoneIsEmpty) {
  // Source lengths for which lame writes ten and sixteen frames of 1152 samples.
  struct Case {
    int sourceFrames;
    std::vector<int64_t> blocks;
  } cases[] = {
      {9800, {2048, 2048, 2048, 2048, 2048, 1280}},
      {17000, std::vector<int64_t>(9, 2048)},  // 18432 frames: nine full blocks exactly
  };
  for (const Case& c : cases) {
    Decoded d;
    Decode(Make("frames" + std::to_string(c.sourceFrames) + ".mp3", mp3fixture::Sines(c.sourceFrames, 440, 880, false)),
           d);
    ASSERT_EQ(d.result, 0) << d.message;
    EXPECT_EQ(d.blockFrames, c.blocks) << c.sourceFrames;
    const int64_t total = int64_t(c.blocks.size() - 1) * 2048 + c.blocks.back();
    EXPECT_EQ(d.info.totalFrames, total);
    char expected[64];
    // The milliseconds are cut, not rounded: 11520 samples give 261 and 18432 give 417 (from
    // 417.96). Both lengths stay below one second, so "0:00." can be fixed.
    std::snprintf(expected, sizeof expected, "%d frames decoded (0:00.%03d).\n", int(total / 1152),
                  int(total * 1000 / 44100));
    EXPECT_EQ(d.message, expected);
  }
}

TEST_F(DecoderTest, MonoFileGivesTwoEqualChannels) {
  Signal source = mp3fixture::Sines(20000, 300, 0, true, 48000);
  Decoded d;
  Decode(Make("mono.mp3", source), d);
  ASSERT_EQ(d.result, 0) << d.message;
  EXPECT_EQ(d.info.sampleRate, 48000);
  // Exact equality holds only if the right channel copies the dithered left one; dithering each
  // separately would make them differ.
  EXPECT_EQ(d.left, d.right);
  EXPECT_LT(RmsError(d.left, source.left, BestLag(d.left, source.left)), 0.02);
}

TEST_F(DecoderTest, SameFileTwiceGivesIdenticalBlocksAndInfoFlagZeroLeavesTheRecord) {
  std::string path = Make("twice.mp3", mp3fixture::Sines(10000, 440, 660, false));
  Decoded a, b;
  Decode(path, a);
  // Impossible values, so that any write to these fields with the flag at 0 would show.
  b.info.sampleRate = -7;
  b.info.channelCount = -8;
  Decode(path, b, 0);
  ASSERT_EQ(a.result, 0);
  ASSERT_EQ(b.result, 0);
  EXPECT_EQ(b.info.sampleRate, -7);
  EXPECT_EQ(b.info.channelCount, -8);
  ASSERT_EQ(a.left.size(), b.left.size());
  // Compared bit by bit: the dither must run through the same sequence in each decode, with no
  // state carried over from the one before.
  EXPECT_EQ(std::memcmp(a.left.data(), b.left.data(), a.left.size() * sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(a.right.data(), b.right.data(), a.right.size() * sizeof(double)), 0);
}

// The callback is a plain function and cannot capture, so its state lives in globals, which a test
// must zero before decoding. The first call must then report frame 1.
uint32_t gProgressCalls, gLastFrames, gLastBytes;
void CountProgress(uint32_t frames, uint32_t bytes, const mad_frame* frame) {
  ++gProgressCalls;
  EXPECT_EQ(frames, gLastFrames + 1);
  EXPECT_GE(bytes, gLastBytes);
  EXPECT_NE(frame, nullptr);
  gLastFrames = frames;
  gLastBytes = bytes;
}

TEST_F(DecoderTest, ProgressComesAfterEveryFrame) {
  std::string path = Make("progress.mp3", mp3fixture::Sines(30000, 440, 660, false));
  gProgressCalls = gLastFrames = gLastBytes = 0;
  Decoded d;
  Decode(path, d, 1, CountProgress);
  ASSERT_EQ(d.result, 0);
  EXPECT_EQ(int64_t(gProgressCalls) * 1152, d.info.totalFrames);
}

TEST_F(DecoderTest, FilesThatAreNoWholeMpegStreamFail) {
  std::string good = Make("whole.mp3", mp3fixture::Sines(30000, 440, 660, false));
  std::string bytes = folder.Read("whole.mp3");
  // Cut a little past the middle: the frames before the cut must still be delivered and counted
  // although the result is a failure.
  folder.Write("truncated.mp3", bytes.substr(0, bytes.size() / 2 + 100));
  folder.Write("empty.mp3", "");
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "This is a text file and no audio. ";
  folder.Write("text.mp3", text);

  struct Case {
    const char* name;
    const char* message;  // start of the message
    bool framesDelivered;
  } cases[] = {
      {"missing.mp3", "", false},
      {"empty.mp3", "No MPEG audio frame in ", false},
      {"text.mp3", "No MPEG audio frame in ", false},
      {"truncated.mp3", "", true},
  };
  for (const Case& c : cases) {
    Decoded d;
    std::string path = folder.Path() + c.name;
    Decode(path, d);
    EXPECT_EQ(d.result, 1) << c.name << ": " << d.message;
    EXPECT_EQ(d.info.totalFrames > 0, c.framesDelivered) << c.name;
    EXPECT_EQ(int64_t(d.left.size()), d.info.totalFrames) << c.name;
    // An empty text in the table means that the message is not checked for that case.
    if (*c.message) {
      EXPECT_EQ(d.message.rfind(c.message, 0), 0u) << d.message;
    }
  }
  Decoded missing;
  // Set beforehand to show that a file that cannot be opened leaves the record alone instead of
  // zeroing the count.
  missing.info.totalFrames = 5;
  Decode(folder.Path() + "missing.mp3", missing);
  EXPECT_EQ(missing.message, folder.Path() + "missing.mp3 not found!\n");
  EXPECT_EQ(missing.info.totalFrames, 5);  // untouched
}

// Samples are libmad's fixed-point numbers with 28 fraction bits, so 0x10000000 is 1.0 and one
// 16-bit step is 0x2000. The third case, -0x10002000, thus lies one step below -1.0.
TEST(DecoderDither, FullScaleClipsInsteadOfWrapping) {
  struct Case {
    int32_t sample;
    int16_t expected;
    double asDouble;
  } cases[] = {
      {0x0FFFFFFF, 32767, 1.0},
      {0x7FFFFFFF, 32767, 1.0},  // near +8.0: the 32-bit sum would wrap to a negative click
      {-0x10002000, -32768, -1.0},
      {INT32_MIN, -32768, -1.0},
  };
  for (const Case& c : cases) {
    DecoderDither dither;
    // The dither changes from call to call, so one conversion would prove little; none of the
    // hundred may leave the limit.
    for (int i = 0; i < 100; ++i) {
      int16_t l, r;
      dither.Convert(c.sample, c.sample, false, &l, &r);
      EXPECT_EQ(l, c.expected) << c.sample;
      EXPECT_EQ(r, c.expected) << c.sample;
      EXPECT_EQ(SampleToDouble(l), c.asDouble);
    }
  }
}

TEST(DecoderDither, SilenceDithersByAtMostOneStepAndMonoCopiesLeft) {
  DecoderDither dither;
  int counts[3] = {};
  for (int i = 0; i < 10000; ++i) {
    int16_t l, r;
    dither.Convert(0, 0, i % 2 == 0, &l, &r);
    ASSERT_GE(l, -1);
    ASSERT_LE(l, 1);
    // Steps -1, 0 and 1 are counted at indexes 0, 1 and 2; the assertions before keep the index in
    // range.
    ++counts[l + 1];
    if (i % 2 == 0) {
      EXPECT_EQ(l, r);
    }
  }
  EXPECT_GT(counts[1], counts[0]);  // triangular: zero is the most likely step
  EXPECT_GT(counts[1], counts[2]);
  EXPECT_EQ(SampleToDouble(0), 0.0);
}

TEST(BufferedFileRead, EndFlagComesWithTheLastBytes) {
  TempFolder folder;
  folder.Write("f.bin", std::string(10000, 'a'));
  FILE* file = std::fopen((folder.Path() + "f.bin").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  bstdfile_t reader;
  reader.file = file;
  std::vector<char> out(20000);
  EXPECT_EQ(BufferedFileRead(out.data(), 100, &reader), 100u);
  EXPECT_FALSE(reader.eof);
  EXPECT_EQ(BufferedFileRead(out.data(), 9000, &reader), 9000u);
  // 9100 of the 10000 bytes are gone, so a request for 5000 gets the last 900, and the end flag
  // must be set by that same call.
  EXPECT_EQ(BufferedFileRead(out.data(), 5000, &reader), 900u);
  EXPECT_TRUE(reader.eof);
  EXPECT_EQ(BufferedFileRead(out.data(), 5000, &reader), 0u);
  std::fclose(file);

  errno = 0;
  // The file is closed by now, so these calls rely on the arguments being checked before anything
  // is read.
  EXPECT_EQ(BufferedFileRead(out.data(), 1, nullptr), 0u);
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(BufferedFileRead(nullptr, 1, &reader), 0u);
  EXPECT_EQ(errno, EFAULT);
  EXPECT_EQ(BufferedFileRead(out.data(), 0, &reader), 0u);
  EXPECT_EQ(errno, EINVAL);
}

}  // namespace
