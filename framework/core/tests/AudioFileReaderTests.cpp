/*
 * Checks AudioFileReader by way of real files in a temporary folder. Stores are filled with a
 * known signal, written or appended as WAVE, and then examined twice: byte by byte at fixed header
 * offsets, and by loading the data back as raw PCM from the offset where it starts. Loading raw
 * keeps the sample check independent of the header fields. Other tests feed hand-made bytes and
 * damaged files and pin down the exact error codes, and one uses a second thread to show that
 * replacing the samples waits for whoever holds them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/AudioFileReader.h"
#include "framework/core/tests/TempFolder.h"

namespace {

uint32_t Le32(const std::string& b, size_t at) {
  // The bytes go through uint8_t because a signed char would spread its sign: 0xFE would become
  // 0xFFFFFFFE and swamp the other bytes. There is no range check, so callers first make sure that
  // the string is long enough.
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// A store of `frames` frames: channel c, frame i holds a ramp inside full scale.
void Fill(AudioFileReader& r, uint32_t frames, uint32_t channels, uint16_t bits, int rate = 48000) {
  // A failed assertion here returns from Fill alone, and the calling test goes on. The last
  // argument, 0x3, is what the first test finds again at byte 40 of the long header.
  ASSERT_EQ(r.Allocate(frames, channels, bits, rate, 0x3), 0);
  for (uint32_t c = 0; c < channels; ++c) {
    float* s = r.GetChannelSamples(c, false);
    // The peak stays below 0.9, so writing does not scale the signal down. The channel number
    // shifts the phase, so swapped channels would not compare equal.
    for (uint32_t i = 0; i < frames; ++i) s[i] = 0.9f * std::sin(0.37f * float(i) + float(c));
  }
}

std::vector<float> Channel(AudioFileReader& r, uint32_t c) {
  const float* s = r.GetChannelSamples(c, false);
  // A store without samples gives a null pointer, which becomes an empty vector. Otherwise the
  // values are copied and stay valid after the store is replaced.
  return s ? std::vector<float>(s, s + r.GetFrameCount()) : std::vector<float>{};
}

TEST(AudioFileReader, WrittenWavesHaveTheirHeaderAndLoadBackAsRawPcm) {
  struct Row {
    uint16_t bits;
    uint32_t channels;
    // Not always bits / 8: an 8-bit store is written as 16-bit samples, two bytes each.
    uint32_t bytes;     // per written sample
    // True above 16 bits or above two channels, where the file gets the longer header.
    bool extensible;
    double tolerance;   // one step of the written depth
  };
  const Row rows[] = {
      {16, 1, 2, false, 1.0 / 32768}, {16, 2, 2, false, 1.0 / 32768}, {8, 2, 2, false, 1.0 / 32768},
      {16, 3, 2, true, 1.0 / 32768},  {24, 1, 3, true, 1.0 / 8388608}, {24, 2, 3, true, 1.0 / 8388608},
      {32, 2, 4, true, 0.0},
  };
  TempFolder dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.bits) + " bits, " + std::to_string(row.channels) + " channels");
    const uint32_t frames = 101;  // odd, so that mono 24-bit data needs a pad byte
    AudioFileReader r;
    Fill(r, frames, row.channels, row.bits);
    const std::string path = dir.Path() + "out.wav";
    ASSERT_EQ(r.WriteWave(path.c_str()), 0);
    const std::string b = dir.Read("out.wav");
    const uint32_t length = row.channels * row.bytes * frames;
    // The short header is 12 bytes of RIFF and WAVE, 24 of fmt chunk and 8 of data chunk header,
    // 44 in all. The long one has a 48-byte fmt chunk and a 12-byte fact chunk: 12 + 48 + 12 + 8 =
    // 80.
    const uint32_t header = row.extensible ? 80 : 44;
    // Mono 24-bit data is 101 * 3 = 303 bytes, so one pad byte follows and the file has 80 + 303 +
    // 1 = 384. The RIFF size counts the pad (376), while the data chunk's own size does not (303).
    ASSERT_EQ(b.size(), header + length + (length & 1));
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(Le32(b, 4), length + header - 8 + (length & 1));
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le32(b, 16), row.extensible ? 40u : 16u);
    EXPECT_EQ(Le16(b, 20), row.extensible ? 0xFFFE : 1);
    EXPECT_EQ(Le16(b, 22), row.channels);
    EXPECT_EQ(Le32(b, 24), 48000u);
    EXPECT_EQ(Le32(b, 28), 48000u * row.channels * row.bytes);
    EXPECT_EQ(Le16(b, 32), row.channels * row.bytes);
    EXPECT_EQ(Le16(b, 34), 8 * row.bytes);
    if (row.extensible) {
      EXPECT_EQ(Le16(b, 36), 22);
      EXPECT_EQ(Le16(b, 38), 8 * row.bytes);
      EXPECT_EQ(Le32(b, 40), 3u);
      EXPECT_EQ(Le16(b, 44), row.bytes == 4 ? 3 : 1);
      // The length is passed because the literal contains zero bytes, and a string made from the
      // bare pointer would end at the first one.
      EXPECT_EQ(b.substr(46, 14), std::string("\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 14));
      EXPECT_EQ(b.substr(60, 4), "fact");
      // The fact chunk holds frames, not samples times channels, so it is 101 for stereo too.
      EXPECT_EQ(Le32(b, 68), frames);
    }
    EXPECT_EQ(b.substr(header - 8, 4), "data");
    EXPECT_EQ(Le32(b, header - 4), length);
    if (length & 1) {
      EXPECT_EQ(b.back(), '\0');
    }

    AudioFileReader back;
    ASSERT_EQ(back.LoadRaw(path.c_str(), header, frames, row.channels, 8 * row.bytes, 48000, 0, row.bytes == 4,
                           false),
              0);
    ASSERT_EQ(back.GetFrameCount(), frames);
    EXPECT_EQ(back.GetChannelCount(), row.channels);
    for (uint32_t c = 0; c < row.channels; ++c) {
      const std::vector<float> a = Channel(r, c), d = Channel(back, c);
      // Integer depths may be off by one step of rounding. The 32-bit row has tolerance 0.0,
      // because float samples that need no scaling must come back exactly.
      for (uint32_t i = 0; i < frames; ++i) ASSERT_NEAR(d[i], a[i], row.tolerance) << c << " " << i;
    }
  }
}

TEST(AudioFileReader, RawPcmOfEveryDepthAndByteOrder) {
  struct Row {
    std::string bytes;
    uint32_t bits;
    // One flag with two meanings: unsigned for the 8-bit rows, float for the 32-bit ones. Unsigned
    // 0xFF reads as (255 - 128) / 128 = 127/128, signed 0xFF as -1/128.
    bool unsignedOrFloat, bigEndian;
    std::vector<float> values;
  };
  float half = 0.5f;
  std::string floatLe(4, '\0'), floatBe;
  // Takes the bytes in memory order, so the name holds on a little-endian machine, which this test
  // relies on.
  std::memcpy(floatLe.data(), &half, 4);
  floatBe.assign(floatLe.rbegin(), floatLe.rend());
  const Row rows[] = {
      {std::string("\x80\xFF\x00", 3), 8, true, false, {0.0f, 127 / 128.0f, -1.0f}},
      {std::string("\x80\xFF\x40", 3), 8, false, false, {-1.0f, -1 / 128.0f, 0.5f}},
      {std::string("\x00\x80\xFF\x7F", 4), 16, false, false, {-1.0f, 32767 / 32768.0f}},
      {std::string("\x80\x00\x7F\xFF", 4), 16, false, true, {-1.0f, 32767 / 32768.0f}},
      {std::string("\xFF\xFF\x7F\x00\x00\x80", 6), 24, false, false, {8388607 / 8388608.0f, -1.0f}},
      {std::string("\x7F\xFF\xFF\x80\x00\x00", 6), 24, false, true, {8388607 / 8388608.0f, -1.0f}},
      {std::string("\x00\x00\x00\x40\x00\x00\x00\xC0", 8), 32, false, false, {0.5f, -0.5f}},
      {std::string("\x40\x00\x00\x00", 4), 32, false, true, {0.5f}},
      {floatLe, 32, true, false, {0.5f}},
      {floatBe, 32, true, true, {0.5f}},
      {floatLe, 40, true, false, {0.5f}},  // above 32 bits counts as 32
  };
  TempFolder dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.bits) + (row.bigEndian ? " big-endian" : " little-endian"));
    dir.Write("raw", row.bytes);
    AudioFileReader r;
    // A frame count of 0 means as many whole frames as the file holds.
    ASSERT_EQ(r.LoadRaw((dir.Path() + "raw").c_str(), 0, 0, 1, row.bits, 44100, 0, row.unsignedOrFloat, row.bigEndian), 0);
    EXPECT_TRUE(r.IsLoaded());
    EXPECT_EQ(r.GetBitsPerSample(), std::min(row.bits, 32u));
    // Compared exactly: the expected values are integers of at most 24 bits over a power of two,
    // which a float holds without rounding.
    EXPECT_EQ(Channel(r, 0), row.values);
  }
}

TEST(AudioFileReader, RawOffsetCountsBytesAndTheFramesAfterIt) {
  TempFolder dir;
  // A 3-byte header, then three stereo 16-bit frames and a stray byte.
  dir.Write("raw", std::string("hdr\x01\x00\x02\x00\x03\x00\x04\x00\x05\x00\x06\x00\x07", 16));
  const std::string path = dir.Path() + "raw";
  AudioFileReader r;
  // Of 16 bytes 13 follow the header, and a stereo 16-bit frame takes 4, so three frames fit and
  // one byte is dropped.
  ASSERT_EQ(r.LoadRaw(path.c_str(), 3, 0, 2, 16, 44100, 0, false, false), 0);
  ASSERT_EQ(r.GetFrameCount(), 3u);
  EXPECT_EQ(Channel(r, 0), (std::vector<float>{1 / 32768.f, 3 / 32768.f, 5 / 32768.f}));
  EXPECT_EQ(Channel(r, 1), (std::vector<float>{2 / 32768.f, 4 / 32768.f, 6 / 32768.f}));
  ASSERT_EQ(r.LoadRaw(path.c_str(), 3, 2, 2, 16, 44100, 0, false, false), 0);
  // A count that is given limits the load, although a third frame is there.
  EXPECT_EQ(r.GetFrameCount(), 2u);
  // Nothing whole after the offset: an empty store, not loaded.
  ASSERT_EQ(r.LoadRaw(path.c_str(), 14, 0, 2, 16, 44100, 0, false, false), 0);
  EXPECT_EQ(r.GetFrameCount(), 0u);
  EXPECT_FALSE(r.IsLoaded());
  EXPECT_EQ(r.GetChannelSamples(0, false), nullptr);
  // An offset far past the end, and too large for a signed 32-bit integer, still gives an empty
  // store and no error.
  ASSERT_EQ(r.LoadRaw(path.c_str(), 4000000000u, 0, 2, 16, 44100, 0, false, false), 0);
  EXPECT_EQ(r.GetFrameCount(), 0u);
  // A 6-byte 24-bit mono file holds two frames.
  dir.Write("six", std::string("\xFF\xFF\x7F\x00\x00\x00", 6));
  ASSERT_EQ(r.LoadRaw((dir.Path() + "six").c_str(), 0, 0, 1, 24, 44100, 0, false, false), 0);
  EXPECT_EQ(Channel(r, 0), (std::vector<float>{8388607 / 8388608.0f, 0.0f}));
}

TEST(AudioFileReader, FailuresLeaveTheSamplesAsTheyWere) {
  TempFolder dir;
  AudioFileReader r;
  Fill(r, 10, 2, 16);
  const std::vector<float> before = Channel(r, 0);
  const std::string missing = dir.Path() + "missing";
  EXPECT_EQ(r.LoadRaw(missing.c_str(), 0, 0, 2, 16, 44100, 0, false, false), -1);
  EXPECT_EQ(r.LoadRaw("", 0, 0, 2, 16, 44100, 0, false, false), -1);
  EXPECT_EQ(r.LoadRaw(nullptr, 0, 0, 2, 16, 44100, 0, false, false), -1);
  EXPECT_EQ(r.LoadRaw(dir.Path().c_str(), 0, 0, 2, 16, 44100, 0, false, false), -1);  // a folder
  // The file is missing here as well, yet the answer is -7 and not -1: the channel count and the
  // depth are checked before the file is opened.
  EXPECT_EQ(r.LoadRaw(missing.c_str(), 0, 0, 0, 16, 44100, 0, false, false), -7);
  EXPECT_EQ(r.LoadRaw(missing.c_str(), 0, 0, 2, 0, 44100, 0, false, false), -7);
  EXPECT_EQ(r.Allocate(10, 0, 16, 44100, 0), -7);
  // After all these refusals the store must still hold the ten frames from Fill.
  EXPECT_TRUE(r.IsLoaded());
  EXPECT_EQ(Channel(r, 0), before);
  EXPECT_EQ(r.GetChannelSamples(2, false), nullptr);

  EXPECT_EQ(r.Allocate(0, 2, 16, 44100, 0), 0);  // no buffer, yet loaded
  // Unlike a raw load that finds no frames, an explicit allocation of zero frames counts as
  // loaded.
  EXPECT_TRUE(r.IsLoaded());
  EXPECT_EQ(r.GetFrameCount(), 0u);
  EXPECT_EQ(r.GetPeak(), 0.0f);

  AudioFileReader empty;
  EXPECT_EQ(empty.WriteWave((dir.Path() + "x.wav").c_str()), -7);
  // The store is checked before the file: x.wav does not exist, but the answer is -9 rather than
  // the -1 of a missing file.
  EXPECT_EQ(empty.AppendWave((dir.Path() + "x.wav").c_str()), -9);
  AudioFileReader noRate;
  ASSERT_EQ(noRate.Allocate(4, 1, 16, 0, 0), 0);
  EXPECT_EQ(noRate.WriteWave((dir.Path() + "x.wav").c_str()), -7);
  // This store has channels and a rate, though no frames, so it passes the check that gave -7
  // above and fails on the path.
  EXPECT_EQ(r.WriteWave(""), -1);
  EXPECT_EQ(r.WriteWave((dir.Path() + "no/such/folder.wav").c_str()), -1);
}

TEST(AudioFileReader, LevelsAndPeakScaling) {
  TempFolder dir;
  const std::string path = dir.Path() + "l.wav";
  struct Row {
    uint16_t bits;
    // The second sample, there to set the peak. Above 1 the whole store is divided by the peak, so
    // 1.0 beside 2.0 is written as 0.5 * 32768 = 16384; a peak of 0.5 changes nothing. Unscaled
    // full scale would be 32768 and is held at 32767.
    float value, peakOther;
    int32_t expected;
  };
  const Row rows[] = {
      {16, 1.0f, 0.0f, 32767},         {24, 1.0f, 0.0f, 8388607},       {16, 0.5f, 0.0f, 16384},
      {16, 1.0f, 2.0f, 16384},         {24, 1.0f, -2.0f, 4194304},      {16, -1.0f, 0.0f, -32768},
      {24, -0.25f, 0.5f, -2097152},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    AudioFileReader r;
    ASSERT_EQ(r.Allocate(2, 1, row.bits, 44100, 0), 0);
    float* s = r.GetChannelSamples(0, false);
    s[0] = row.value;
    s[1] = row.peakOther;
    EXPECT_EQ(r.GetPeak(), std::max(std::fabs(row.value), std::fabs(row.peakOther)));
    ASSERT_EQ(r.WriteWave(path.c_str()), 0);
    const std::string b = dir.Read("l.wav");
    const size_t at = row.bits == 16 ? 44 : 80;
    // For 24 bits the read starts one byte early, so the sample fills the upper three bytes and
    // the shift extends its sign. The bytes 00 00 E0 give 0xE0000000, and shifted right by 8 that
    // is -2097152, or -0.25 of full scale. The mask removes the byte that belongs to the data
    // size.
    const int32_t v = row.bits == 16 ? int16_t(Le16(b, at))
                                     : int32_t(Le32(b, at - 1) & 0xFFFFFF00) >> 8;  // three bytes from at
    EXPECT_EQ(v, row.expected);
  }
  // Float data written at half level when it peaks at 2, unchanged at 0.5.
  for (float peak : {2.0f, 0.5f}) {
    AudioFileReader r;
    ASSERT_EQ(r.Allocate(1, 1, 32, 44100, 0), 0);
    r.GetChannelSamples(0, false)[0] = peak;
    ASSERT_EQ(r.WriteWave(path.c_str()), 0);
    const std::string b = dir.Read("l.wav");
    float written;
    std::memcpy(&written, b.data() + 80, 4);
    EXPECT_EQ(written, peak > 1 ? 1.0f : peak);
  }
}

TEST(AudioFileReader, AppendingExtendsTheDataAndItsSizes) {
  TempFolder dir;
  const std::string path = dir.Path() + "a.wav";
  for (uint16_t bits : {16, 24, 32}) {
    for (uint32_t channels : {1u, 2u}) {
      SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(channels));
      AudioFileReader first, second;
      Fill(first, 7, channels, bits);
      Fill(second, 5, channels, bits);
      // The path is reused, so writing has to replace the longer file of the previous round; the
      // size check below would notice leftovers.
      ASSERT_EQ(first.WriteWave(path.c_str()), 0);
      ASSERT_EQ(second.AppendWave(path.c_str()), 0);
      const std::string b = dir.Read("a.wav");
      const uint32_t w = bits / 8, header = w > 2 || channels > 2 ? 80 : 44;
      // Seven frames plus five. In mono 24-bit the first write is 21 bytes and a pad, and the
      // appended data must overwrite that pad: the result is 36 bytes without one. A pad left in
      // the middle would shift the second part by a byte.
      const uint32_t length = 12 * channels * w;
      ASSERT_EQ(b.size(), header + length + (length & 1));
      EXPECT_EQ(Le32(b, 4), b.size() - 8);
      EXPECT_EQ(Le32(b, header - 4), length);
      if (header == 80) {
        EXPECT_EQ(Le32(b, 68), 12u);
      }
      AudioFileReader back;
      ASSERT_EQ(back.LoadRaw(path.c_str(), header, 0, channels, bits, 48000, 0, bits == 32, false), 0);
      ASSERT_EQ(back.GetFrameCount(), 12u);
      const double step = bits == 32 ? 0.0 : 1.0 / (1 << (bits - 1));
      for (uint32_t c = 0; c < channels; ++c) {
        const std::vector<float> a = Channel(first, c), s = Channel(second, c), d = Channel(back, c);
        for (int i = 0; i < 7; ++i) EXPECT_NEAR(d[i], a[i], step);
        // The appended store starts at frame 7, directly after the last frame of the first.
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(d[7 + i], s[i], step);
      }
    }
  }
}

TEST(AudioFileReader, AppendRefusesFilesItCannotExtendAndLeavesThemUnchanged) {
  TempFolder dir;
  AudioFileReader source;
  Fill(source, 6, 2, 16);
  ASSERT_EQ(source.WriteWave((dir.Path() + "good.wav").c_str()), 0);
  // Six stereo 16-bit frames: 24 data bytes behind a 44-byte header. The damaged copies patch
  // fixed places in it: the fmt name at 12, the format tag at 20, the data name at 36 and the data
  // size at 40.
  const std::string good = dir.Read("good.wav");
  AudioFileReader other;
  Fill(other, 3, 2, 16, 44100);

  std::string chunkAfterData = good;
  chunkAfterData += std::string("LIST\x04\0\0\0abcd", 12);
  std::string dataTooLong = good;
  dataTooLong[40] = char(0x40);  // 64 bytes claimed, 24 there
  std::string partialFrame = good;
  // A frame is 4 bytes, so 23 bytes end inside the sixth frame.
  partialFrame[40] = char(23);
  std::string noFmt = good;
  noFmt.replace(12, 4, "junk");
  std::string floatTag = good;
  floatTag[20] = 3;
  std::string noData = good;
  noData.replace(36, 4, "dat_");
  const struct {
    // Also picks the store: the row named "another rate" is appended from the 44100 Hz one, so
    // renaming it changes what is tested.
    const char* name;
    std::string bytes;
    int expected;
  } rows[] = {
      {"another rate", good, -8},  // the store below is at 44100 Hz
      {"chunk after data", chunkAfterData, -8},
      {"data past the end", dataTooLong, -8},
      {"part of a frame", partialFrame, -8},
      {"no fmt chunk", noFmt, -2},
      {"float tag on 16 bits", floatTag, -8},
      {"no data chunk", noData, -8},
      {"not RIFF", "RIFX" + good.substr(4), -6},
      {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12), -6},
      {"empty", "", -6},
      {"header only", good.substr(0, 11), -6},
      {"cut in fmt", good.substr(0, 30), -8},
      {"cut before data size", good.substr(0, 38), -8},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dir.Write("t.wav", row.bytes);
    AudioFileReader& r = std::string(row.name) == "another rate" ? other : source;
    EXPECT_EQ(r.AppendWave((dir.Path() + "t.wav").c_str()), row.expected);
    // The file must match byte for byte, so a refusal has to come before anything is written.
    EXPECT_EQ(dir.Read("t.wav"), row.bytes);
  }
  EXPECT_EQ(source.AppendWave((dir.Path() + "missing.wav").c_str()), -1);
}

TEST(AudioFileReader, ReplacingWaitsForTheHolderOfTheSamples) {
  TempFolder dir;
  dir.Write("raw", std::string(64, '\x10'));
  AudioFileReader r;
  Fill(r, 8, 1, 16);
  // Passing true holds the samples: until the matching call with false, a load on another thread
  // has to wait.
  const float* held = r.GetChannelSamples(0, true);
  ASSERT_NE(held, nullptr);
  const float first = held[1];
  std::atomic<bool> done{false};
  std::thread loader([&] {
    EXPECT_EQ(r.LoadRaw((dir.Path() + "raw").c_str(), 0, 0, 1, 16, 44100, 0, false, false), 0);
    done = true;
  });
  // Gives the loader time to reach the wait. If it starts late, done is still false, so a slow
  // machine cannot fail the test. Only EXPECT checks are used while the thread runs, since an
  // ASSERT would return before the join and end the program.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(done.load());
  EXPECT_EQ(held[1], first);  // still ours
  // Called for its release alone; without it the join below would wait for ever.
  r.GetChannelSamples(0, false);
  loader.join();
  EXPECT_TRUE(done.load());
  // The 64 bytes are 32 mono 16-bit frames, so the waiting load did replace the eight held before.
  EXPECT_EQ(r.GetFrameCount(), 32u);
}

TEST(AudioFileReader, ByteSwapsAndChunkSearch) {
  uint16_t a = 0x1234;
  uint32_t b = 0x12345678;
  AudioFileReader::Swap16(a);
  AudioFileReader::Swap32(b);
  EXPECT_EQ(a, 0x3412);
  EXPECT_EQ(b, 0x78563412u);
  TempFolder dir;
  // An odd-sized chunk is padded; big-endian sizes for AIFF.
  dir.Write("c", std::string("AAAA\0\0\0\x03xyz\0BBBB", 16));
  std::FILE* f = std::fopen((dir.Path() + "c").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The search passes 8 bytes of chunk header, 3 of data and 1 of padding to reach BBBB at 12, and
  // stops behind the name, at 16. Without the pad it would look at 11 and miss it. The four equal
  // letters make the byte order of the name irrelevant.
  EXPECT_TRUE(AudioFileReader::SeekChunk(f, 0x42424242, true));
  EXPECT_EQ(std::ftell(f), 16);
  // The search runs forward from the current position, so the file is rewound to let the absent
  // name be looked for among both chunks.
  std::rewind(f);
  EXPECT_FALSE(AudioFileReader::SeekChunk(f, 0x43434343, true));
  std::fclose(f);
}

}  // namespace
