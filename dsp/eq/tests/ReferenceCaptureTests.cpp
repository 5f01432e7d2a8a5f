/*
 * Checks the path from a sound file to a reference curve: ConvertWav2Capture turns a file into a
 * CMFFT analysis, CaptureReferenceBands reduces that to band levels, ResampleReferenceCurve
 * spreads band points over an evenly spaced curve, and CaptureReference goes from file to curve in
 * one call. The helpers synthesise tones and noise of known spectrum and write them as float WAV
 * files, so the expected levels can be computed here. Failures matter as much as results: the
 * message text must match, and some cases check that a failing call leaves the caller's arrays
 * alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "dsp/eq/ReferenceCapture.h"
#include "framework/core/AudioFileReader.h"
#include "framework/core/tests/TempFolder.h"
#include "framework/dsp/RadixTwoFft.h"

namespace {

using Vec = std::vector<double>;

// A float WAV of the given channels.
std::string WriteWav(const TempFolder& dir, const std::string& name, const std::vector<Vec>& channels, int rate) {
  AudioFileReader store;
  // The first channel sets the frame count, so the others must be at least as long. One empty
  // channel gives a file with a header and no frames.
  const uint32_t frames = uint32_t(channels[0].size());
  EXPECT_EQ(store.Allocate(frames, uint32_t(channels.size()), 32, rate, 0), 0);
  for (size_t c = 0; c < channels.size(); ++c) {
    float* s = store.GetChannelSamples(uint32_t(c), false);
    for (uint32_t i = 0; i < frames; ++i) s[i] = float(channels[c][i]);
  }
  const std::string path = dir.Path() + name;
  EXPECT_EQ(store.WriteWave(path.c_str()), 0);
  return path;
}

Vec Tone(int frames, double f, int rate) {
  Vec x(frames);
  for (int i = 0; i < frames; ++i) x[i] = 0.5 * std::sin(2 * std::numbers::pi * f * i / rate);
  return x;
}

// Noise of 2^bits samples whose spectrum falls by `slope` dB an octave, every bin at its exact
// level and of random phase.
Vec ShapedNoise(int bits, double slope, int rate, unsigned seed) {
  const int n = 1 << bits;
  // The two extra values make room for n/2 + 1 complex bins. The first pair (0 Hz) and the last
  // (half the rate) stay 0, so the noise has no offset.
  Vec x(size_t(n) + 2, 0.0);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> phase(0, 2 * std::numbers::pi);
  for (int k = 1; k < n / 2; ++k) {
    const double f = double(k) * rate / n;
    // The exponent turns dB an octave into a power of frequency: a slope of -3.01 gives -0.5, so
    // 2000 Hz gets 0.707 of the level at 1000 Hz. Bins under 5 Hz are left out, as a falling slope
    // would make them the largest of all.
    const double level = f < 5 ? 0.0 : std::pow(f / 1000, slope / (20 * std::log10(2.0)));
    const double p = phase(rng);
    x[2 * k] = level * std::cos(p);
    x[2 * k + 1] = level * std::sin(p);
  }
  RealFftInPlace(x.data(), n, -1);
  x.resize(n);
  // Scaling to a peak of 0.5 shifts every bin by the same number of dB. The slope survives but the
  // absolute level depends on the random phases, so tests can only compare bands with one another.
  const double peak = std::max(*std::max_element(x.begin(), x.end()), -*std::min_element(x.begin(), x.end()));
  for (double& v : x) v *= 0.5 / peak;
  return x;
}

TEST(ConvertWav2Capture, AShortFileIsFedUntilOneHopHasPassed) {
  TempFolder dir;
  const Vec tone = Tone(1000, 1000, 44100);
  const std::string path = WriteWav(dir, "short.wav", {tone}, 44100);
  const char* message = nullptr;
  const std::unique_ptr<CMFFT> capture = ConvertWav2Capture(path.c_str(), &message);
  ASSERT_NE(capture, nullptr);
  EXPECT_STREQ(message, "Success!");
  EXPECT_EQ(capture->SampleRate(), 44100.0);
  EXPECT_EQ(capture->GetInfo(CMFFT::kInfoBins), 16384);
  EXPECT_EQ(capture->GetInfo(CMFFT::kInfoResolution), 3);

  // The same tone fed 17 times, 17000 samples, gives the same analysis; 16 times would not
  // complete a frame.
  CMFFT expected;
  expected.SetInputChannels(1);
  expected.SetSampleRate(44100);
  expected.SetParam(CMFFT::kBins, 16384);
  // The file holds 32-bit floats, so the direct feed has to be rounded the same way for the exact
  // comparison below to hold.
  Vec stored(tone.size());
  for (size_t i = 0; i < tone.size(); ++i) stored[i] = float(tone[i]);
  const double* in[1] = {stored.data()};
  for (int pass = 0; pass < 16; ++pass) expected.AnalyseBlock(in, nullptr, 1000);
  // 16 passes make 16000 samples, short of the 16384 bins; the next pass brings 17000.
  EXPECT_EQ(expected.GetInfo(CMFFT::kInfoNewData), 0);
  expected.AnalyseBlock(in, nullptr, 1000);
  ASSERT_EQ(expected.GetInfo(CMFFT::kInfoNewData), 1);
  const double* a = capture->GetDataPointer(CMFFT::kAverage);
  const double* b = expected.GetDataPointer(CMFFT::kAverage);
  EXPECT_EQ(Vec(a, a + 16384), Vec(b, b + 16384));
}

TEST(ConvertWav2Capture, OutcomesOfFilesItCannotUse) {
  TempFolder dir;
  const Vec tone = Tone(20000, 440, 48000);
  // A copy cut off half way through its samples: damaged, though what it holds would analyse.
  const std::string cut = WriteWav(dir, "cut.wav", {tone, tone}, 48000);
  // The header still announces the full length, which is what lets the reader notice the loss.
  std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
  const struct {
    const char* name;
    std::string path;
    const char* message;
  } rows[] = {
      {"stereo", WriteWav(dir, "stereo.wav", {tone, tone}, 48000), "Success!"},
      {"cut short", cut, "Error: file corrupt or unsupported!"},
      {"three channels", WriteWav(dir, "three.wav", {tone, tone, tone}, 48000), "Error: channel count > 2!"},
      {"empty data", WriteWav(dir, "empty.wav", {Vec{}}, 48000), "Error: no frames detected!"},
      {"missing", dir.Path() + "missing.wav", "Error: file corrupt or unsupported!"},
      {"not audio", (dir.Write("text.wav", "RIFF and then some text"), dir.Path() + "text.wav"),
       "Error: file corrupt or unsupported!"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const char* message = nullptr;
    const std::unique_ptr<CMFFT> capture = ConvertWav2Capture(row.path.c_str(), &message);
    EXPECT_STREQ(message, row.message);
    // A capture comes back exactly when the message reports success, so callers may test either.
    EXPECT_EQ(capture != nullptr, std::string(row.message) == "Success!");
  }
  // A stereo AIFF: 16-bit big-endian samples of the tone.
  std::string ssnd(8, '\0');
  for (double v : tone) {
    const int16_t s = int16_t(std::lround(v * 32767));
    // High byte first, and the same sample for both channels, which makes 4 bytes a frame.
    for (int c = 0; c < 2; ++c) ssnd += {char(s >> 8), char(s)};
  }
  const auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  // The explicit lengths keep the embedded zero bytes, which would otherwise end the literals. 2 +
  // 4 + 12 bytes give the chunk size of 18 written below.
  const std::string comm = std::string("\0\x02", 2) + be32(20000) + std::string("\0\x10\x40\x0E\xBB\x80\0\0\0\0\0\0", 12);
  const std::string body = "AIFFCOMM" + be32(18) + comm + "SSND" + be32(uint32_t(ssnd.size())) + ssnd;
  dir.Write("stereo.aiff", "FORM" + be32(uint32_t(body.size())) + body);
  const char* message = nullptr;
  const std::unique_ptr<CMFFT> aiff = ConvertWav2Capture((dir.Path() + "stereo.aiff").c_str(), &message);
  ASSERT_NE(aiff, nullptr);
  EXPECT_STREQ(message, "Success!");
  EXPECT_EQ(aiff->SampleRate(), 48000.0);
  EXPECT_EQ(aiff->InputChannels(), 2);
}

// The reference levels in dB at the bands from lo to hi, less the slope expected of them.
Vec LevelsOffSlope(const Vec& f, const Vec& levels, double lo, double hi, double slope) {
  Vec off;
  // The slope is taken relative to 1000 Hz: at 2000 Hz with a slope of -3.01, a level of 0.5
  // (-6.02 dB) gives -3.01. If the spectrum has the expected slope, all results are equal,
  // whatever the overall level.
  for (size_t j = 0; j < f.size(); ++j)
    if (f[j] >= lo && f[j] <= hi) off.push_back(20 * std::log10(levels[j]) - slope * std::log2(f[j] / 1000));
  return off;
}

TEST(CaptureReferenceBands, PinkNoiseFallsThreeDecibelsAnOctaveAndWhiteNoiseIsFlat) {
  TempFolder dir;
  // Halving the power with each octave is -10 log10(2), about -3.01 dB; 0 is white noise.
  for (double slope : {-10 * std::log10(2.0), 0.0}) {
    SCOPED_TRACE(slope);
    const std::string path = WriteWav(dir, "noise.wav", {ShapedNoise(22, slope, 48000, 11)}, 48000);
    const char* message = nullptr;
    const std::unique_ptr<CMFFT> capture = ConvertWav2Capture(path.c_str(), &message);
    ASSERT_NE(capture, nullptr);
    Vec f(kReferenceBandCount), levels(kReferenceBandCount);
    ASSERT_TRUE(CaptureReferenceBands(*capture, f.data(), levels.data(), kReferenceBandCount));
    const Vec off = LevelsOffSlope(f, levels, 50, 10000, slope);
    // Guards against a pass on too few bands, since the loop below would accept an empty list.
    ASSERT_GT(off.size(), 80u);
    double mean = 0;
    for (double v : off) mean += v / double(off.size());
    // Compared with their own mean because the peak scaling in ShapedNoise leaves the absolute
    // level unknown.
    for (size_t j = 0; j < off.size(); ++j) EXPECT_NEAR(off[j], mean, 0.5) << j;
  }
}

TEST(CaptureReferenceBands, BandsAboveTheFilesNyquistFrequencyAreSilentInANewCapture) {
  TempFolder dir;
  const std::string low = WriteWav(dir, "low.wav", {ShapedNoise(17, 0, 16000, 5)}, 16000);
  const char* message = nullptr;
  const std::unique_ptr<CMFFT> capture = ConvertWav2Capture(low.c_str(), &message);
  ASSERT_NE(capture, nullptr);
  // What an earlier reference left in the arrays must not survive above 8 kHz.
  Vec f(kReferenceBandCount), levels(kReferenceBandCount, 1.0);
  ASSERT_TRUE(CaptureReferenceBands(*capture, f.data(), levels.data(), kReferenceBandCount));
  for (int j = 0; j < kReferenceBandCount; ++j) {
    // The next band's frequency serves as the upper edge of band j, and the last band uses its
    // own. A band that straddles 8 kHz therefore counts as silent too.
    const double upper = f[std::min(j + 1, kReferenceBandCount - 1)];
    if (upper > 8000)
      EXPECT_EQ(levels[j], 0.0) << f[j];
    else
      EXPECT_GT(levels[j], 0.0) << f[j];
  }
  // One element short of the required count: the call must refuse and write nothing. The same
  // array serves for both outputs, so a write through either pointer would show.
  Vec small(kReferenceBandCount - 1, 7.0);
  EXPECT_FALSE(CaptureReferenceBands(*capture, small.data(), small.data(), kReferenceBandCount - 1));
  EXPECT_EQ(small, Vec(kReferenceBandCount - 1, 7.0));
}

TEST(FindCurvePointAtOrBelow, ThePointAtOrBelowAndTheOneAfterIt) {
  const Vec f = {10, 100, 1000}, l = {1, 2, 3};
  const struct {
    double at;
    bool atOrBelow, found;
    double freq, level;
  } rows[] = {
      {500, true, true, 100, 2},    {500, false, true, 1000, 3}, {100, true, true, 100, 2},
      {100, false, true, 1000, 3},  {5, true, false, -1, -1},    {5, false, false, -1, -1},
      {2000, true, true, 1000, 3},  {2000, false, true, 1000, 3}, {10, false, true, 100, 2},
  };
  for (const auto& row : rows) {
    // The -1 marks are what the rows with found == false expect back, which proves that a failed
    // look-up does not touch its outputs.
    double freq = -1, level = -1;
    EXPECT_EQ(FindCurvePointAtOrBelow(3, f.data(), l.data(), row.at, &freq, &level, row.atOrBelow), row.found)
        << row.at << " " << row.atOrBelow;
    EXPECT_EQ(freq, row.freq);
    EXPECT_EQ(level, row.level);
  }
  double freq = -1, level = -1;
  // With a count of 1 there is no following point to give, although 10 Hz lies below 50. With
  // three points, 2000 Hz above finds the last point again.
  EXPECT_FALSE(FindCurvePointAtOrBelow(1, f.data(), l.data(), 50, &freq, &level, false));
}

TEST(ResampleReferenceCurve, InterpolatesInFrequencyAtTheCurvesBinFrequencies) {
  const Vec f = {10, 1000, 2000, 20000}, l = {1, 1, 3, 3};
  // 11 points over 0 .. 24000 Hz: 2400 Hz a point, limited to 10 .. 20000 Hz.
  Vec curve(11, -1);
  ResampleReferenceCurve(f.data(), l.data(), 4, curve.data(), 11, 48000);
  EXPECT_EQ(curve[0], 1.0);  // 10 Hz
  // Point 1 is at 2400 Hz, already between the points at 2000 and 20000 Hz that both have level 3,
  // so everything from there on is 3.
  EXPECT_EQ(Vec(curve.begin() + 1, curve.end()), Vec(10, 3.0));
  Vec fine(49, -1);  // 500 Hz a point
  ResampleReferenceCurve(f.data(), l.data(), 4, fine.data(), 49, 48000);
  EXPECT_EQ(fine[0], 1.0);  // 0 Hz counts as 10 Hz
  EXPECT_EQ(fine[2], 1.0);
  EXPECT_EQ(fine[3], 2.0);  // 1500 Hz, half way from 1000 to 2000 Hz
  EXPECT_EQ(fine[4], 3.0);
  EXPECT_EQ(fine[48], 3.0);

  // Points that start above 10 Hz or repeat a frequency hold their level instead of dividing by 0.
  const Vec odd = {100, 100, 100}, levels = {4, 5, 6};
  Vec held(5, -1);
  // Five points fall at 10 (raised from 0), 6000, 12000, 18000 and 20000 Hz, so both sides of the
  // repeated 100 Hz are covered.
  ResampleReferenceCurve(odd.data(), levels.data(), 3, held.data(), 5, 48000);
  for (double v : held) {
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_GE(v, 4.0);
    EXPECT_LE(v, 6.0);
  }
}

// Each value is what the two point look-ups give at its frequency, for points in any order.
TEST(ResampleReferenceCurve, EveryValueIsTheInterpolationBetweenTheLookedUpPoints) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (bool ascending : {true, false}) {
    Vec f(134), l(134);
    for (size_t i = 0; i < f.size(); ++i) {
      // The range of 5 to 22005 Hz puts some points outside the 10 to 20000 Hz limits of the
      // curve.
      f[i] = 5.0 + 22000.0 * unit(rng);
      l[i] = unit(rng);
    }
    if (ascending) std::sort(f.begin(), f.end());
    const int length = 4096;
    Vec curve(length);
    ResampleReferenceCurve(f.data(), l.data(), int(f.size()), curve.data(), length, 44100);
    for (int j = 0; j < length; ++j) {
      // ASSERT_EQ below wants bit-equal values, so the order of operations here and in the
      // interpolation matters; an algebraically equal form could round differently.
      const double at = std::clamp(j * (44100 * 0.5 / (length - 1)), 10.0, 20000.0);
      // A failed look-up leaves its outputs alone, so these starting values make the first point
      // the fallback.
      double f1 = f[0], l1 = l[0], f2 = f1, l2 = l1;
      FindCurvePointAtOrBelow(int(f.size()), f.data(), l.data(), at, &f1, &l1, true);
      FindCurvePointAtOrBelow(int(f.size()), f.data(), l.data(), at, &f2, &l2, false);
      // Without a rising pair around the frequency the lower level is held. This covers
      // frequencies below the first point, the end of the curve, and unsorted points whose
      // successor is lower.
      const double expected = f2 > f1 && at >= f1 ? l1 + (l2 - l1) / (f2 - f1) * (at - f1) : l1;
      ASSERT_EQ(curve[j], expected) << j << (ascending ? " ascending" : " in any order");
    }
  }
}

TEST(CaptureReference, FillsTheReferenceOrLeavesItAsItWas) {
  TempFolder dir;
  const std::string path = WriteWav(dir, "tone.wav", {Tone(30000, 1000, 48000)}, 48000);
  Vec f(kReferenceBandCount, -1), levels(kReferenceBandCount, -1), curve(1024, -1);
  const char* message = nullptr;
  // The file runs at 48000 Hz and the curve at 44100 Hz, so the tone must land by frequency and
  // not by bin number.
  ASSERT_TRUE(CaptureReference(path.c_str(), 44100, f.data(), levels.data(), kReferenceBandCount, curve.data(), 1024,
                               &message));
  EXPECT_STREQ(message, "Success!");
  // The curve peaks at the tone: index j stands for j 22050 / 1023 Hz.
  const int loudest = int(std::max_element(curve.begin(), curve.end()) - curve.begin());
  // 1000 Hz falls at index 46.4. The tolerance of one and a half steps, about 32 Hz, accepts the
  // neighbouring indexes.
  EXPECT_NEAR(loudest * 22050.0 / 1023, 1000, 22050.0 / 1023 * 1.5);

  // The curve now holds a real result, so the failing call has something to spoil.
  const Vec before = curve;
  EXPECT_FALSE(CaptureReference((dir.Path() + "missing.wav").c_str(), 44100, f.data(), levels.data(),
                                kReferenceBandCount, curve.data(), 1024, &message));
  EXPECT_STREQ(message, "Error: file corrupt or unsupported!");
  EXPECT_EQ(curve, before);
}

}  // namespace
