/*
 * Checks the curve files and the audio capture against real files in a temporary folder. Helpers
 * build a known curve, raw file bytes with chosen faults, and sine WAVs. The tests then read,
 * write or convert these and compare results, messages and bytes. A recurring pattern is to fill
 * the curve with known values before a call, so that both a missed write and an unwanted one show
 * up.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/AudioFileReader.h"
#include "framework/core/tests/TempFolder.h"
#include "products/Lurasol/match/AudioFileCapture.h"
#include "products/Lurasol/match/BuiltInReferences.h"
#include "products/Lurasol/match/CurveFiles.h"
#include "products/Pellinor/dsp/ReferenceFile.h"

namespace {

using namespace lurasol;

// The scale tells curves apart: a reader that did nothing would leave the 2.0 curve, which does
// not match the 0.5 one. The values fall from band 0 on, so band 0 is the loudest until a capture
// replaces them.
SpectrumCurve SixthOctaves(double scale) {
  SpectrumCurve c;
  c.Allocate(kMatchBandCount);
  for (int i = 0; i < c.count; ++i) {
    c.frequencies[i] = 10 * std::exp2(i / 6.0);
    c.values[i] = scale / (1 + i);
  }
  return c;
}

std::string Int32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Double(double d) { return std::string(reinterpret_cast<const char*>(&d), 8); }

// A file of the given fields (the platform is little-endian, as the format).
std::string CurveBytes(int32_t tag, int32_t version, int n, double f0 = 10, double bad = 1.0, int badAt = -1) {
  // The header's count and the array lengths both follow n, so a file of 133 bands is consistent
  // in itself and is refused only because the curve has 67.
  std::string out = Int32(tag) + Int32(version) + Int32(n);
  // The bad entry is a multiple of f0: 20.0 at band 30 gives 200 Hz, below the 285 Hz of band 29,
  // which breaks the ascending order.
  for (int i = 0; i < n; ++i) out += Double(i == badAt ? bad * f0 : f0 * std::exp2(i / 6.0));
  for (int i = 0; i < n; ++i) out += Double(1.0 / (1 + i));
  return out;
}

TEST(CurveFiles, RoundTripByteForByteAndEachTagItsOwn) {
  TempFolder dir;
  const SpectrumCurve written = SixthOctaves(0.5);
  ASSERT_TRUE(WriteCaptureFile((dir.Path() + "a.lsx").c_str(), written));
  ASSERT_TRUE(WriteReferenceFile((dir.Path() + "a.ref").c_str(), written));
  const std::string lsx = dir.Read("a.lsx"), ref = dir.Read("a.ref");
  ASSERT_EQ(lsx.size(), 1084u);
  EXPECT_EQ(lsx.substr(0, 4), " XSL");
  EXPECT_EQ(ref.substr(0, 4), " FER");
  // Past the tag the two files must be identical, as the same curve went into both.
  EXPECT_EQ(lsx.substr(4), ref.substr(4));
  SpectrumCurve read = SixthOctaves(2.0);
  EXPECT_EQ(ReadCaptureFile((dir.Path() + "a.lsx").c_str(), read), CurveFileResult::kRead);
  EXPECT_TRUE(read.Matches(written));
  // Writing the curve just read must give the first file again, which shows that no bit of a
  // double was lost on the way.
  ASSERT_TRUE(WriteCaptureFile((dir.Path() + "b.lsx").c_str(), read));
  EXPECT_EQ(dir.Read("b.lsx"), lsx);
  read = SixthOctaves(2.0);
  EXPECT_EQ(ReadReferenceFile((dir.Path() + "a.ref").c_str(), read), CurveFileResult::kRead);
  EXPECT_TRUE(read.Matches(written));
}

TEST(CurveFiles, AnythingButAWholeSoundFileChangesNothing) {
  TempFolder dir;
  const double nan = std::nan("");
  const struct {
    const char* name;
    std::string bytes;
    CurveFileResult result;
  } rows[] = {
      {"a reference file", CurveBytes(kReferenceFileTag, 3, 67), CurveFileResult::kWrongType},
      {"version 2", CurveBytes(kCaptureFileTag, 2, 67), CurveFileResult::kWrongVersion},
      {"133 bands", CurveBytes(kCaptureFileTag, 3, 133), CurveFileResult::kWrongFile},
      {"one byte short", CurveBytes(kCaptureFileTag, 3, 67).substr(0, 1083), CurveFileResult::kWrongFile},
      {"one byte more", CurveBytes(kCaptureFileTag, 3, 67) + "x", CurveFileResult::kWrongFile},
      {"header only", CurveBytes(kCaptureFileTag, 3, 67).substr(0, 12), CurveFileResult::kWrongFile},
      {"tag cut", std::string(" XS"), CurveFileResult::kWrongType},
      {"empty", std::string(), CurveFileResult::kWrongType},
      {"frequency 0", CurveBytes(kCaptureFileTag, 3, 67, 0.0), CurveFileResult::kWrongFile},
      {"negative frequency", CurveBytes(kCaptureFileTag, 3, 67, -10.0), CurveFileResult::kWrongFile},
      {"frequency not a number", CurveBytes(kCaptureFileTag, 3, 67, 10, nan, 30), CurveFileResult::kWrongFile},
      {"frequencies not ascending", CurveBytes(kCaptureFileTag, 3, 67, 10, 20.0, 30), CurveFileResult::kWrongFile},
  };
  // Each row gets a fresh curve, so a change made by one bad file cannot hide in the next.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dir.Write("x.lsx", row.bytes);
    SpectrumCurve curve = SixthOctaves(3.0);
    EXPECT_EQ(ReadCaptureFile((dir.Path() + "x.lsx").c_str(), curve), row.result);
    EXPECT_TRUE(curve.Matches(SixthOctaves(3.0)));
    EXPECT_NE(CurveFileMessage(row.result), nullptr);
  }
  // A value that is not finite, bytes of the family's own reference-curve format.
  std::string infinite = CurveBytes(kCaptureFileTag, 3, 67);
  const double inf = INFINITY;
  // Skips the 12-byte header, the 67 frequencies and five values, so the infinity lands at byte
  // 588, the value of band 5; the frequencies stay sound.
  std::memcpy(&infinite[12 + 8 * 67 + 8 * 5], &inf, 8);
  dir.Write("inf.lsx", infinite);
  std::vector<double> fa(67), la(67);
  for (int i = 0; i < 67; ++i) fa[i] = 10.0 + i, la[i] = -1.0 * i;
  // The leading :: picks the family's own writer, not the one in lurasol. Its file has the same
  // extension but must be refused by its tag.
  ASSERT_TRUE(::WriteReferenceFile((dir.Path() + "family.ref").c_str(), 67, fa.data(), la.data()));
  // One curve goes through all three failing reads below; the match after them covers the three
  // together.
  SpectrumCurve curve = SixthOctaves(3.0);
  EXPECT_EQ(ReadCaptureFile((dir.Path() + "inf.lsx").c_str(), curve), CurveFileResult::kWrongFile);
  EXPECT_EQ(ReadReferenceFile((dir.Path() + "family.ref").c_str(), curve), CurveFileResult::kWrongType);
  EXPECT_STREQ(CurveFileMessage(CurveFileResult::kWrongType), "Wrong File Type");
  EXPECT_STREQ(CurveFileMessage(CurveFileResult::kWrongVersion), "Wrong File Version");
  EXPECT_STREQ(CurveFileMessage(CurveFileResult::kWrongFile), "Wrong File");
  EXPECT_EQ(ReadCaptureFile((dir.Path() + "missing.lsx").c_str(), curve), CurveFileResult::kUnreadable);
  EXPECT_EQ(CurveFileMessage(CurveFileResult::kUnreadable), nullptr);
  EXPECT_TRUE(curve.Matches(SixthOctaves(3.0)));
  // A write that cannot be made says so.
  EXPECT_FALSE(WriteCaptureFile((dir.Path() + "no/such/folder.lsx").c_str(), curve));
  // The target is the folder itself, which a file cannot replace.
  EXPECT_FALSE(WriteReferenceFile(dir.Path().c_str(), curve));
}

// A float WAV of the given channels.
std::string WriteWav(const TempFolder& dir, const std::string& name, int channels, int frames, double f, int rate) {
  AudioFileReader store;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
  // function that returns a string.
  EXPECT_EQ(store.Allocate(uint32_t(frames), uint32_t(channels), 32, rate, 0), 0);
  for (int c = 0; c < channels; ++c) {
    float* s = store.GetChannelSamples(uint32_t(c), false);
    // The same half-scale sine goes into each channel; with 0 frames the loop does not run and the
    // file holds no samples.
    for (int i = 0; i < frames; ++i) s[i] = float(0.5 * std::sin(2 * std::numbers::pi * f * i / rate));
  }
  const std::string path = dir.Path() + name;
  EXPECT_EQ(store.WriteWave(path.c_str()), 0);
  return path;
}

// The comparison is strict, so the lower band wins a tie.
int LoudestBand(const SpectrumCurve& c) {
  int best = 0;
  for (int i = 1; i < c.count; ++i)
    if (c.values[i] > c.values[best]) best = i;
  return best;
}

TEST(AudioFileCapture, BandsOfAToneAndWhatFailsChangesNothing) {
  TempFolder dir;
  // 1015.9 Hz is band 40. The tenth of a second at 44.1 kHz is fed until one hop has passed.
  const struct {
    const char* name;
    std::string path;
    const char* status;
  } rows[] = {
      {"a second, mono", WriteWav(dir, "mono.wav", 1, 48000, 1015.9, 48000), "Success!"},
      {"a tenth of a second", WriteWav(dir, "short.wav", 2, 4410, 1015.9, 44100), "Success!"},
      {"three channels", WriteWav(dir, "three.wav", 3, 48000, 1015.9, 48000), "Error: channel count > 2!"},
      {"no frames", WriteWav(dir, "none.wav", 1, 0, 1015.9, 48000), "Error: no frames detected!"},
      {"missing", dir.Path() + "missing.wav", "Error: file corrupt or unsupported!"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SpectrumCurve curve = SixthOctaves(1.0);
    // The old text must be replaced on success as well as on failure.
    HeapString status("old");
    const bool ok = CaptureFromAudioFile(row.path.c_str(), curve, status);
    EXPECT_STREQ(status.Get(), row.status);
    EXPECT_EQ(ok, std::string(row.status) == "Success!");
    if (ok) {
      // The starting curve peaks at band 0, so 40 can only come from the capture.
      EXPECT_EQ(LoudestBand(curve), 40);
      for (int i = 0; i < curve.count; ++i) EXPECT_EQ(curve.frequencies[i], 10 * std::exp2(i / 6.0));
    } else {
      EXPECT_TRUE(curve.Matches(SixthOctaves(1.0)));
    }
  }
}

TEST(AudioFileCapture, ConversionWritesItsThreeFilesBesideTheAudioFile) {
  TempFolder dir;
  // The folder has to exist before the WAV is written into it.
  std::filesystem::create_directory(dir.Path() + "takes");
  // The extra dot in the name shows that only the last extension is exchanged: take.1.wav gives
  // take.1.lsx.
  const std::string wav = WriteWav(dir, "takes/take.1.wav", 2, 48000, 1015.9, 48000);
  HeapString status;
  ASSERT_TRUE(ExportCaptureFiles(wav.c_str(), status));
  EXPECT_STREQ(status.Get(), "Success!");
  // The readers accept only a file of the curve's own count, so both curves need their 67 bands
  // beforehand.
  SpectrumCurve capture = SixthOctaves(1.0), reference = SixthOctaves(1.0);
  ASSERT_EQ(ReadCaptureFile((dir.Path() + "takes/take.1.lsx").c_str(), capture), CurveFileResult::kRead);
  ASSERT_EQ(ReadReferenceFile((dir.Path() + "takes/take.1.ref").c_str(), reference), CurveFileResult::kRead);
  EXPECT_TRUE(capture.Matches(reference));
  EXPECT_EQ(LoudestBand(capture), 40);
  // The exported grid ends at 22000 Hz, whereas the capture test above expects 10 * 2^11 = 20480
  // Hz for the same band.
  EXPECT_EQ(capture.frequencies[66], 22000.0);  // the analyser's grid

  // The record's text: the file named, then the version and five rows of 12 to 265 bands.
  const std::string text = dir.Read("takes/take.1.cpp");
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test. What follows the creation label is left unchecked.
  EXPECT_EQ(text.rfind("// Filename     : " + wav + "\n// Creation     : ", 0), 0u);
  const size_t head = text.find("SEPCREFDATA2 ref_xxx =\n{\n\t3,\n");
  ASSERT_NE(head, std::string::npos);
  // Each row opens with its index, its count of 11 b + 1 and the first two frequencies. At b = 6
  // that is 67 bands, with 10 * 2^(1 / 6) = 11.2 Hz second.
  const char* rows[] = {"\t0, 12, {10.0 ,20.0 ,", "\t1, 34, {10.0 ,12.6 ,", "\t2, 67, {10.0 ,11.2 ,",
                        "\t3, 133, {10.0 ,10.6 ,", "\t4, 265, {10.0 ,10.3 ,"};
  size_t at = head;
  for (const char* row : rows) {
    // Searching on from the last hit also proves that the rows come in order.
    const size_t found = text.find(row, at);
    ASSERT_NE(found, std::string::npos) << row;
    at = found;
  }
  EXPECT_NE(text.find(",20480.0 },{"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 5), "}\n};\n");
  // Two comment lines, three lines up to the version, five rows and the closing line: 11 line
  // ends, so no row is broken across lines.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 3 + 5 + 1);
  // A failed analysis writes nothing.
  EXPECT_FALSE(ExportCaptureFiles((dir.Path() + "takes/none.wav").c_str(), status));
  EXPECT_STREQ(status.Get(), "Error: file corrupt or unsupported!");
  // The capture file stands for the outputs here; it must not appear when the audio file is
  // missing.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "takes/none.lsx"));
}

}  // namespace
