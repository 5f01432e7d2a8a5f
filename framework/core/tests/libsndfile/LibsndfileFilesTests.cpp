// The store's reading of files that libsndfile writes, compared with what libsndfile reads back
// from them.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/AudioFileReader.h"
#include "framework/core/tests/TempFolder.h"

namespace {

// Writes a generated signal through libsndfile, opens the file with AudioFileReader and compares
// the header fields and samples. The reference is normally libsndfile's own decoding of the file,
// so that quantising on writing does not count as a difference; the 24-bit case rounds its source
// first and compares with that directly. Two tests edit header bytes between writing and reading,
// and assert the bytes they rely on before changing them.
constexpr int kFrames = 1000;

// Interleaved test signal inside full scale: a sweep per channel, peaking near ±0.95.
std::vector<double> Signal(int channels) {
  std::vector<double> x(size_t(kFrames) * channels);
  for (int i = 0; i < kFrames; ++i)
    for (int c = 0; c < channels; ++c) x[size_t(i) * channels + c] = 0.95 * std::sin(0.001 * i * i + c);
  return x;
}

bool Write(const std::string& path, int format, int channels, int rate, const std::vector<double>& x) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  // The result is kept rather than returned at once, so that sf_close also runs after a short
  // write.
  const bool complete = sf_writef_double(f, x.data(), kFrames) == kFrames;
  return sf_close(f) == 0 && complete;
}

std::vector<double> ReadBack(const std::string& path, int* channels) {
  // sf_open wants the format field zero when it reads a file that has a header.
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  // *channels keeps the caller's value here. The first test sets it to 0 beforehand, so its
  // channel check fails before the empty vector is indexed.
  if (!f) return {};
  std::vector<double> x(size_t(info.frames) * info.channels);
  sf_readf_double(f, x.data(), info.frames);
  sf_close(f);
  *channels = info.channels;
  return x;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LibsndfileFiles, ReadAsLibsndfileReadsThemWithinOneStep) {
  const struct {
    const char* name;
    int format;
    int channels;
    // For integer formats this is 2 / 2^bits, so 16 bits give 1 / 32768. The 6e-8 rows allow just
    // over 2^-24, the spacing of floats from 0.5 to 1.
    double step;  // of the format; 32-bit samples are kept as floats
  } rows[] = {
      {"wav 8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, 1.0 / 128},
      {"wav 16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 1.0 / 32768},
      {"wav 24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 1.0 / 8388608},
      {"wav 32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2, 6e-8},
      {"wav float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 6e-8},
      {"wav six channels", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 1.0 / 32768},
      {"wavex 24", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2, 1.0 / 8388608},
      {"wavex float", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 2, 6e-8},
      {"aiff 8", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 2, 1.0 / 128},
      {"aiff 16", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 1.0 / 32768},
      {"aiff 24", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 1, 1.0 / 8388608},
      {"aiff 32", SF_FORMAT_AIFF | SF_FORMAT_PCM_32, 2, 6e-8},
      {"aifc fl32", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 2, 6e-8},
  };
  TempFolder dir;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // With no extension in the name, the format has to be told from the contents.
    const std::string path = dir.Path() + "f";
    ASSERT_TRUE(Write(path, row.format, row.channels, 44100, Signal(row.channels)));
    int channels = 0;
    const std::vector<double> expected = ReadBack(path, &channels);
    ASSERT_EQ(channels, row.channels);
    AudioFileReader r;
    ASSERT_EQ(r.Open(path.c_str(), 0, 0, false), 0);
    EXPECT_EQ(r.GetSampleRate(), 44100);
    ASSERT_EQ(r.GetChannelCount(), row.channels);
    ASSERT_EQ(r.GetFrameCount(), uint32_t(kFrames));
    for (int c = 0; c < row.channels; ++c) {
      const float* s = r.GetChannelSamples(c, false);
      ASSERT_NE(s, nullptr);
      for (int i = 0; i < kFrames; ++i) {
        // The reader's samples are one array per channel, libsndfile's are interleaved: frame 3 of
        // channel 1 in stereo is expected[7].
        const size_t k = size_t(i) * row.channels + c;
        ASSERT_NEAR(s[i], expected[k], row.step) << c << " " << i;
      }
    }
  }
}

TEST(LibsndfileFiles, ExtensibleWithTwentyFourValidBitsInThirtyTwo) {
  // libsndfile writes all 32 bits valid; the samples are kept to 24 bits and the field says so.
  TempFolder dir;
  const std::string path = dir.Path() + "x.wav";
  std::vector<double> source = Signal(2);
  // Multiples of 2^-23 inside full scale fit a float exactly, which lets the last loop ask for
  // equality.
  for (double& v : source) v = std::round(v * 8388608) / 8388608;
  ASSERT_TRUE(Write(path, SF_FORMAT_WAVEX | SF_FORMAT_PCM_32, 2, 96000, source));
  std::string b = Bytes(path);
  ASSERT_EQ(b.substr(20, 2), std::string("\xFE\xFF", 2));
  // The fmt data starts at 20; its 16 common bytes and the 2-byte extension size put the
  // valid-bits field at 38, low byte first. The container size at 34 stays 32, which is what
  // GetBitsPerSample is expected to give.
  b[38] = 24;
  TempFolder::WriteAt(path, b);
  AudioFileReader r;
  ASSERT_EQ(r.Open(path.c_str(), 0, 0, false), 0);
  EXPECT_EQ(r.GetBitsPerSample(), 32);
  EXPECT_EQ(r.GetSampleRate(), 96000);
  EXPECT_EQ(r.GetChannelMask(), 0x3);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < kFrames; ++i) ASSERT_EQ(r.GetChannelSamples(c, false)[i], float(source[size_t(i) * 2 + c]));
}

TEST(LibsndfileFiles, AifcWithoutCompressionAndRefusedCodings) {
  TempFolder dir;
  const std::string path = dir.Path() + "a.aiff";
  const std::vector<double> source = Signal(1);
  // libsndfile writes 16-bit big-endian data as plain AIFF: the same chunks as AIFC "NONE".
  ASSERT_TRUE(Write(path, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 48000, source));
  int channels = 0;
  // Decoded before the header is edited, since the edited bytes go to the same path.
  const std::vector<double> expected = ReadBack(path, &channels);
  std::string b = Bytes(path);
  ASSERT_EQ(b.substr(8, 8), "AIFFCOMM");
  ASSERT_EQ(b.substr(16, 4), std::string("\0\0\0\x12", 4));
  b.replace(8, 4, "AIFC");
  // COMM grows from 18 to 24 bytes: four for the compression type and two for an empty, padded
  // name. Its data runs from 20 to 37, so they go in at 38.
  b[19] = 0x18;
  b.insert(38, std::string("NONE\0\0", 6));
  // Taken after the insertion, because the FORM size counts everything past its own 8-byte header.
  // It is stored high byte first.
  const uint32_t form = uint32_t(b.size() - 8);
  b[4] = char(form >> 24), b[5] = char(form >> 16), b[6] = char(form >> 8), b[7] = char(form);
  TempFolder::WriteAt(path, b);
  AudioFileReader r;
  ASSERT_EQ(r.Open(path.c_str(), 0, 0, false), 0);
  EXPECT_EQ(r.GetSampleRate(), 48000);
  ASSERT_EQ(r.GetFrameCount(), uint32_t(kFrames));
  for (int i = 0; i < kFrames; ++i) ASSERT_NEAR(r.GetChannelSamples(0, false)[i], expected[i], 1.0 / 32768) << i;

  const struct {
    const char* name;
    int format;
  } refused[] = {
      {"wav double", SF_FORMAT_WAV | SF_FORMAT_DOUBLE},
      {"aifc sowt", SF_FORMAT_AIFF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE},
      {"aifc double", SF_FORMAT_AIFF | SF_FORMAT_DOUBLE},
      {"wav a-law", SF_FORMAT_WAV | SF_FORMAT_ALAW},
  };
  // The reader that holds the AIFC samples is used again on purpose, to show what a refused Open
  // leaves in place.
  for (const auto& row : refused) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(Write(path, row.format, 1, 48000, source));
    EXPECT_EQ(r.Open(path.c_str(), 0, 0, false), -7);
    EXPECT_EQ(r.GetFrameCount(), uint32_t(kFrames));  // the samples read before stay
  }
}

}  // namespace
