#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "framework/dsp/CMFFT1.h"
#include "framework/dsp/SpectrumBandFits.h"
#include "framework/dsp/SpectrumBandMeans.h"

namespace {

constexpr double kFs = 44100.0;
constexpr double kPi = std::numbers::pi;
// The window sums to one and carries +11 dB; a sine's energy splits between two sides.
const double kToneGain = std::pow(10.0, 11.0 / 20) / 2;

std::vector<double> Sine(double f, double amplitude, int count, double fs = kFs) {
  std::vector<double> x(count);
  for (int n = 0; n < count; ++n) x[n] = amplitude * std::sin(2 * kPi * f * n / fs);
  return x;
}

// Runs x through channel 0 of a stereo analyser (channel 1 silent); checks the pass-through.
void Feed(CMFFT1& a, const std::vector<double>& x) {
  std::vector<double> silent(x.size(), 0.0), out0(x.size()), out1(x.size());
  const double* in[2] = {x.data(), silent.data()};
  double* out[2] = {out0.data(), out1.data()};
  a.ProcessBlock(in, out, int(x.size()));
  ASSERT_EQ(out0, x);
  ASSERT_EQ(out1, silent);
}

const double* Data(const CMFFT1& a, int id) { return a.GetDataPointer(id); }

TEST(CMFFT1, DefaultsAndBandTables) {
  CMFFT1 a;
  EXPECT_EQ(a.GetParamCount(), 5);
  EXPECT_EQ(a.GetInfo(CMFFT1::kInfoBins), 4096);
  EXPECT_EQ(a.GetParam(CMFFT1::kBins), 4096);
  EXPECT_EQ(a.GetInfo(CMFFT1::kInfoNewData), 0);
  char name[7];
  ASSERT_TRUE(a.GetName(name, 7));
  EXPECT_STREQ(name, "CMFFT1");
  EXPECT_FALSE(a.GetName(name, 6));
  for (int id : {0, 8, 9, 16, 19}) EXPECT_EQ(a.GetDataPointer(id), nullptr) << id;

  const struct { int resolution, bands; } rows[] = {{0, 34}, {3, 67}, {4, 134}, {5, 268}, {9, 34}};
  for (const auto& r : rows) {
    a.SetParam(CMFFT1::kResolution, r.resolution);
    ASSERT_EQ(a.GetInfo(CMFFT1::kInfoBandCount), r.bands) << r.resolution;
    const double* f = Data(a, CMFFT1::kBandFrequencies);
    EXPECT_EQ(f[0], 10.0);
    EXPECT_EQ(f[r.bands - 1], 22050.0);
    EXPECT_TRUE(std::is_sorted(f, f + r.bands));
    // About 24 table entries per octave, so 3, 6, 12 or 24 bands per octave.
    const int perOctave = 24 * r.bands / 268;
    EXPECT_NEAR(f[perOctave] / f[0], 2.0, 0.1) << r.resolution;
  }
}

TEST(CMFFT1, BandMeansOfKnownSpectra) {
  // A ramp spectrum k: each band is the middle of the bins between its neighbour frequencies;
  // at 44100 Hz the last band reaches the last bin, at 32000 Hz every band whose upper
  // neighbour lies above 16000 Hz keeps what it held.
  CMFFT1 a;
  const double* f = Data(a, CMFFT1::kBandFrequencies);
  const int count = int(a.GetInfo(CMFFT1::kInfoBandCount));
  std::vector<double> ramp(4096);
  for (int k = 0; k < 4096; ++k) ramp[k] = k;
  std::vector<double> out(count, -1.0);
  SpectrumBandMeans(ramp.data(), 4096, f, count, out.data(), 44100);
  EXPECT_EQ(out[0], 1.5);                          // bins 1 and 2: 10 and 12.5 Hz at 5.385 Hz per bin
  EXPECT_EQ(out[count - 1], (2971 + 4095) / 2.0);  // from 16000 Hz (the band below) to the last bin
  std::fill(out.begin(), out.end(), -1.0);
  SpectrumBandMeans(ramp.data(), 4096, f, count, out.data(), 32000);
  for (int j = 0; j < count; ++j) {
    const double upper = f[std::min(j + 1, count - 1)];
    if (upper > 16000)
      EXPECT_EQ(out[j], -1.0) << f[j];
    else
      EXPECT_GT(out[j], 0.0) << f[j];
  }
  EXPECT_EQ(SpectrumRangeMean(ramp.data(), 10, 20), 15.0);
}

TEST(CMFFT1, LineFitsAndSamplesOfKnownSpectra) {
  // An exponential spectrum is a straight line in logarithms: the fit gives it back exactly.
  const int bins = 1024;
  const double width = 24000.0 / (bins - 1);
  std::vector<double> m(bins);
  for (int k = 0; k < bins; ++k) m[k] = 0.5 * std::exp(-2e-4 * k * width);
  double start, end;
  FitLogSpectrumLine(m.data(), 100, 200, width, &start, &end);
  EXPECT_NEAR(start / m[100], 1.0, 1e-12);
  EXPECT_NEAR(end / m[200], 1.0, 1e-12);
  FitLogSpectrumLine(m.data(), 7, 7, width, &start, &end);
  EXPECT_EQ(start, m[7]);
  m[150] = 0;
  FitLogSpectrumLine(m.data(), 100, 200, width, &start, &end);
  EXPECT_EQ(start, 0.0);
  m[150] = 0.5 * std::exp(-2e-4 * 150 * width);

  const double f[] = {100, 1000, 10000, 24000};
  double out[4] = {-1, -1, -1, -1};
  EXPECT_EQ(FitSpectrumBands(m.data(), bins, f, 4, out, 48000), 3);
  for (int i = 0; i < 4; ++i) {
    const int k = int(f[i] * (bins - 1) / 24000);
    EXPECT_NEAR(out[i] / m[k], 1.0, 1e-9) << i;
  }
  std::fill(out, out + 4, -1.0);
  FitSpectrumBands(m.data(), bins, f, 4, out, 32000);  // 24000 Hz lies above half the rate
  EXPECT_EQ(out[2], -1.0);
  EXPECT_EQ(out[3], -1.0);

  // Value j stands for j / count of 24000 Hz: the first at or above each frequency.
  std::vector<double> ramp(bins);
  for (int j = 0; j < bins; ++j) ramp[j] = j;
  const double at[] = {0, 1000, 1001, 30000};
  double sampled[4] = {};
  EXPECT_EQ(SampleSpectrumAtFrequencies(ramp.data(), bins, at, 4, sampled, 48000), 3);
  EXPECT_EQ(sampled[0], 0);
  EXPECT_EQ(sampled[1], std::ceil(1000.0 * bins / 24000));
  EXPECT_EQ(sampled[2], sampled[1] + 1);  // one frequency per value
}

TEST(CMFFT1, ToneReadsItsAmplitudeAtItsBinAndNothingFarAway) {
  CMFFT1 a;
  const double f0 = 1000.0, amplitude = 0.5;
  Feed(a, Sine(f0, amplitude, 4 * 4096));
  EXPECT_EQ(a.GetInfo(CMFFT1::kInfoNewData), 1);
  const double* m = Data(a, CMFFT1::kMagnitude);
  const int peak = int(std::max_element(m, m + 4096) - m);
  EXPECT_EQ(peak, int(std::lround(f0 * 8192 / kFs)));
  // The flat top reads the amplitude whatever the tone's place between two bins.
  EXPECT_NEAR(20 * std::log10(m[peak] / (amplitude * kToneGain)), 0.0, 0.02);
  for (int k = 0; k < 4096; ++k)
    if (std::abs(k - peak) > 6) {
      ASSERT_LT(m[k], 1e-4 * m[peak]) << k;
    }
}

TEST(CMFFT1, WhiteNoiseGivesEqualBandMeans) {
  // The windowed transform of white noise of variance s^2 is complex Gaussian with mean square
  // s^2 sum w^2 per bin, whose magnitude averages sqrt(pi s^2 sum w^2) / 2.
  CMFFT1 a;
  a.SetParam(CMFFT1::kMode, 2);
  const int frames = 200;
  std::mt19937 rng(5);
  std::normal_distribution<double> noise(0.0, 0.1);
  std::vector<double> x(4096 * frames);
  for (double& v : x) v = noise(rng);
  Feed(a, x);

  const int length = 8192;
  std::vector<double> w(length);
  double sum = 0;
  for (int i = 0; i < length; ++i) {
    const double t = 2 * kPi * i / (length - 1);
    w[i] = 1 - 1.93 * std::cos(t) + 1.29 * std::cos(2 * t) - 0.388 * std::cos(3 * t) + 0.028 * std::cos(4 * t);
    sum += w[i];
  }
  double squares = 0;
  for (double v : w) squares += (v / sum * 2 * kToneGain) * (v / sum * 2 * kToneGain);
  const double expected = std::sqrt(kPi * 0.01 * squares) / 2;

  const double* mean = Data(a, CMFFT1::kMeanBands);
  const int count = int(a.GetInfo(CMFFT1::kInfoBandCount));
  double all = 0;
  for (int j = 0; j < count; ++j) {
    EXPECT_NEAR(mean[j] / expected, 1.0, 0.12) << j;
    all += mean[j];
  }
  EXPECT_NEAR(all / count / expected, 1.0, 0.03);
}

TEST(CMFFT1, ModesAverageHoldAndSmoothTheBands) {
  const int n = 4096;
  const int band = 13;  // 200 Hz
  {
    // Mode 2: as many loud frames as silent ones leave the running mean at half the loud
    // value; once the frames are wholly silent the smoothed value falls by a per frame.
    CMFFT1 a;
    a.SetParam(CMFFT1::kMode, 2);
    ASSERT_EQ(Data(a, CMFFT1::kBandFrequencies)[band], 200.0);
    Feed(a, Sine(200, 1.0, 40 * n));
    const double loud = Data(a, CMFFT1::kMeanBands)[band];
    Feed(a, std::vector<double>(40 * n, 0.0));
    EXPECT_NEAR(Data(a, CMFFT1::kMeanBands)[band] / loud, 0.5, 0.02);
    const double before = Data(a, CMFFT1::kSmoothedBands)[band];
    Feed(a, std::vector<double>(3 * n, 0.0));
    const double perFrame = std::pow(10.0, -n / kFs);
    EXPECT_NEAR(Data(a, CMFFT1::kSmoothedBands)[band] / before, perFrame * perFrame * perFrame, 1e-12);
  }
  {
    // Mode 3 holds the largest value since the last clear: a tone falling to a tenth keeps
    // its loud reading.
    std::vector<double> x = Sine(200, 1.0, 12 * n);
    for (int i = 4 * n; i < 12 * n; ++i) x[i] *= 0.1;
    CMFFT1 a, loud, quiet;
    for (CMFFT1* m : {&a, &loud, &quiet}) m->SetParam(CMFFT1::kMode, 3);
    Feed(a, x);
    Feed(loud, std::vector<double>(x.begin(), x.begin() + 4 * n));
    Feed(quiet, std::vector<double>(x.begin() + 4 * n, x.end()));
    EXPECT_GE(Data(a, CMFFT1::kMeanBands)[band], Data(loud, CMFFT1::kMeanBands)[band]);
    EXPECT_LT(Data(quiet, CMFFT1::kMeanBands)[band], 0.2 * Data(loud, CMFFT1::kMeanBands)[band]);
    a.SetParam(CMFFT1::kClear, 0);
    EXPECT_EQ(Data(a, CMFFT1::kMeanBands)[band], 0.0);
    EXPECT_EQ(a.GetInfo(CMFFT1::kInfoNewData), 0);
    EXPECT_EQ(a.GetInfo(CMFFT1::kInfoBandCount), 34);  // the band table stays
  }
}

TEST(CMFFT1, SettingsRefuseWhatCannotBeAnalysed) {
  CMFFT1 a;
  for (double bins : {1.0, 0.0, -4.0, 1000.0, 1e12, double(NAN)}) {
    a.SetParam(CMFFT1::kBins, bins);
    EXPECT_EQ(a.Bins(), 4096) << bins;
  }
  a.SetParam(CMFFT1::kBins, 1024);
  EXPECT_EQ(a.GetInfo(CMFFT1::kInfoBins), 1024);
  a.SetParam(CMFFT1::kBins, 2);
  Feed(a, Sine(1000, 1, 64));  // the smallest analyser still runs
  EXPECT_EQ(a.GetInfo(CMFFT1::kInfoNewData), 1);

  a.SetParam(CMFFT1::kTimeConstant, 0.0);
  EXPECT_EQ(a.TimeConstant(), 0.001);
  EXPECT_TRUE(a.TimeWasClamped());
  a.SetParam(CMFFT1::kTimeConstant, 10.0);
  EXPECT_TRUE(a.HoldsForever());
  EXPECT_FALSE(a.TimeWasClamped());
  a.SetParam(CMFFT1::kTimeConstant, 2.0);
  EXPECT_FALSE(a.HoldsForever());

  a.SetParam(CMFFT1::kDelay, 100000);
  EXPECT_EQ(a.DelayLength(), 65536);
  a.SetParam(CMFFT1::kDelay, -3);
  EXPECT_EQ(a.DelayLength(), 0);

  a.SetSampleRate(0.0);
  a.SetSampleRate(NAN);
  a.SetInputChannels(-1);
  a.SetInputChannels(CMFFT1::kMaxChannels + 1);
  EXPECT_EQ(a.SampleRate(), 44100.0);
  EXPECT_EQ(a.InputChannels(), 2);
  a.SetParam(99, 1.0);  // nothing
  EXPECT_EQ(a.GetParam(99), 0.0);
  EXPECT_EQ(a.GetInfo(99), 0.0);
}

TEST(CMFFT1, QueuesAnalyseMidSideAndDelayedInput) {
  const int n = 4096;
  const std::vector<double> tone = Sine(1000, 0.5, 2 * n + 1);
  const double* both[2] = {tone.data(), tone.data()};
  const int peak = int(std::lround(1000.0 * 2 * n / kFs));
  {
    // Equal channels: all of it is mid, nothing side.
    CMFFT1 mid;
    mid.SetParam(CMFFT1::kSelection, 0);
    mid.FeedRing(both, int(tone.size()), true);
    EXPECT_EQ(mid.GetInfo(CMFFT1::kInfoNewData), 1);
    EXPECT_NEAR(Data(mid, CMFFT1::kMagnitude)[peak], 0.5 * kToneGain, 5e-3);
    CMFFT1 side;
    side.SetParam(CMFFT1::kSelection, 1);
    side.FeedRing(both, int(tone.size()), true);
    EXPECT_EQ(side.GetInfo(CMFFT1::kInfoNewData), 1);
    const double* m = Data(side, CMFFT1::kMagnitude);
    EXPECT_EQ(*std::max_element(m, m + n), 0.0);
    // One channel has no mid and side: the positions still advance over silence.
    CMFFT1 mono;
    mono.SetInputChannels(1);
    mono.FeedRing(both, int(tone.size()), true);
    EXPECT_EQ(mono.GetInfo(CMFFT1::kInfoNewData), 1);
    m = Data(mono, CMFFT1::kMagnitude);
    EXPECT_EQ(*std::max_element(m, m + n), 0.0);
  }
  {
    // A delay of a whole frame holds the tone back past the first analyses.
    for (int delay : {0, 2 * n}) {
      CMFFT1 a;
      a.SetParam(CMFFT1::kDelay, delay);
      a.FeedRingDelayed(both, int(tone.size()), false);
      EXPECT_EQ(a.GetInfo(CMFFT1::kInfoNewData), 0);
      a.AnalyseRingAndBands();
      EXPECT_EQ(a.GetInfo(CMFFT1::kInfoNewData), 1);
      const double* mean = Data(a, CMFFT1::kMeanSpectrum);
      if (delay == 0)
        EXPECT_GT(mean[peak], 0.0);
      else
        EXPECT_EQ(*std::max_element(mean, mean + n), 0.0);
    }
  }
  {
    // A steady tone: the smoothed spectrum and its bands settle on the tone.
    CMFFT1 a;
    a.SetParam(CMFFT1::kSelection, 0);
    const std::vector<double> longTone = Sine(1000, 0.5, 40 * n);
    const double* one[2] = {longTone.data(), longTone.data()};
    for (int i = 0; i < 40; ++i) {
      const double* block[2] = {one[0] + i * n, one[1] + i * n};
      a.FeedRing(block, n, false);
    }
    EXPECT_NEAR(Data(a, CMFFT1::kSmoothedSpectrum)[peak], 0.5 * kToneGain, 5e-3);
    a.UpdateBandsFromSpectra();
    const double* bands = Data(a, CMFFT1::kSmoothedBands);
    const int loudest = int(std::max_element(bands, bands + 34) - bands);
    EXPECT_EQ(Data(a, CMFFT1::kBandFrequencies)[loudest], 1000.0);
  }
}

}  // namespace
