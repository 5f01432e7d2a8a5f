/*
 * Checks a spectrum analyser through its public calls: settings go in by SetParam and the setters,
 * audio through AnalyseBlock or ProcessBlock, and results come back through GetInfo and raw
 * pointers from GetDataPointer. Spectra are made once per frame of N new samples, over the last
 * 2N, so a test must feed whole frames before it reads anything, and two of them before the first
 * silence has left the analysis. The band grids, band averages and preferred frequencies are
 * static functions and are also tested alone, with no audio.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "dsp/eq/CMFFT.h"

namespace {

constexpr double kPi = std::numbers::pi;
// A unit-sum window raised by 8 dB; a sine's amplitude splits between two sides.
const double kToneGain = std::pow(10.0, 8.0 / 20) / 2;

std::vector<double> Sine(double f, double amplitude, int count, double fs) {
  std::vector<double> x(count);
  for (int n = 0; n < count; ++n) x[n] = amplitude * std::sin(2 * kPi * f * n / fs);
  return x;
}

// Puts the same signal on both channels and drops the output. The analysis sums its input
// channels, so a test that expects a tone's true level must first call SetInputChannels(1), or it
// would read double.
void Analyse(CMFFT& a, const std::vector<double>& x, bool bands = false) {
  const double* in[2] = {x.data(), x.data()};
  std::vector<double> o0(x.size()), o1(x.size());
  double* out[2] = {o0.data(), o1.data()};
  if (bands)
    a.ProcessBlock(in, out, int(x.size()));
  else
    a.AnalyseBlock(in, nullptr, int(x.size()));
}

TEST(CMFFT, DefaultsNamesAndRefusedSettings) {
  CMFFT a;
  EXPECT_EQ(a.GetParamCount(), 4);
  EXPECT_EQ(a.GetInfo(CMFFT::kInfoBins), 4096);
  EXPECT_EQ(a.GetParam(CMFFT::kBins), 4096);
  EXPECT_EQ(a.GetInfo(CMFFT::kInfoResolution), 0);
  EXPECT_EQ(a.GetInfo(CMFFT::kInfoBandCount), 12);
  EXPECT_EQ(a.GetInfo(CMFFT::kInfoNewData), 0);
  EXPECT_EQ(a.SampleRate(), 44100.0);
  char name[5];
  ASSERT_TRUE(a.GetName(name, 5));
  EXPECT_STREQ(name, "MFFT");
  // The four letters need a fifth place for the terminator, so a buffer of 4 is refused.
  EXPECT_FALSE(a.GetName(name, 4));
  EXPECT_EQ(a.GetDataPointer(8), a.GetDataPointer(CMFFT::kAverage));
  for (int id : {0, 5, 9, 10, 14}) EXPECT_EQ(a.GetDataPointer(id), nullptr) << id;

  // A refused size leaves the earlier one in force. 1 and 1 << 19 are powers of two, so they show
  // that the range is bounded as well as the form.
  for (double n : {1000.0, 1.0, 0.0, -4096.0, double(1 << 19), std::nan("")}) {
    a.SetParam(CMFFT::kBins, n);
    EXPECT_EQ(a.Bins(), 4096) << n;
  }
  // Zero, negative, too large, NaN and infinite rates each leave the default standing.
  for (double rate : {0.0, -48000.0, 2e6, std::nan(""), HUGE_VAL}) {
    a.SetSampleRate(rate);
    EXPECT_EQ(a.SampleRate(), 44100.0) << rate;
  }
  a.SetInputChannels(65);
  EXPECT_EQ(a.InputChannels(), 2);
}

TEST(CMFFT, SineAtABinCentreReadsHalfItsAmplitudeRaisedByEightDecibels) {
  const struct {
    int n;
    double fs;
    int bin;
    double amplitude;
  } rows[] = {{4096, 48000, 100, 0.5}, {1024, 44100, 7, 1.0}, {16384, 96000, 5000, 0.25}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.n);
    CMFFT a;
    a.SetInputChannels(1);
    a.SetSampleRate(row.fs);
    a.SetParam(CMFFT::kBins, row.n);
    // Bin k of N lies at k * fs / 2N, which gives a whole number of cycles in 2N samples: row one
    // is 100 * 48000 / 8192 = 585.9375 Hz. The mean there should be 0.5 * 1.256 = 0.628.
    const std::vector<double> x = Sine(row.bin * row.fs / (2 * row.n), row.amplitude, 3 * row.n, row.fs);
    // Two frames fill the analysis with the sine; the reset keeps the frame, so the mean after
    // one more is that of a whole frame of it.
    Analyse(a, std::vector<double>(x.begin(), x.begin() + 2 * row.n));
    a.SetParam(CMFFT::kReset, 0);
    EXPECT_EQ(a.GetInfo(CMFFT::kInfoNewData), 0);
    Analyse(a, std::vector<double>(x.begin() + 2 * row.n, x.end()));
    EXPECT_EQ(a.GetInfo(CMFFT::kInfoNewData), 1);
    const double* mean = a.GetDataPointer(CMFFT::kAverage);
    EXPECT_NEAR(mean[row.bin] / (row.amplitude * kToneGain), 1.0, 1e-6);
    EXPECT_LT(mean[row.bin + 10], 1e-6 * mean[row.bin]);  // far down the window's side lobes
  }
}

TEST(CMFFT, TheFirstFrameHasSilenceInItsFirstHalfAndMeansCountFrames) {
  // One frame of a 16384-frame file: the mean is that single frame, half of it silent.
  CMFFT a;
  a.SetInputChannels(1);
  a.SetParam(CMFFT::kBins, 16384);
  const double f = 1000 * 44100.0 / 32768;
  // One sample short of a frame, so no new data may be reported yet; the single sample that
  // follows completes it.
  Analyse(a, Sine(f, 1.0, 16383, 44100));
  EXPECT_EQ(a.GetInfo(CMFFT::kInfoNewData), 0);
  Analyse(a, std::vector<double>(1, 0.0));
  ASSERT_EQ(a.GetInfo(CMFFT::kInfoNewData), 1);
  const double* mean = a.GetDataPointer(CMFFT::kAverage);
  const double* max = a.GetDataPointer(CMFFT::kMaximum);
  // After a single frame the mean and the maximum have seen the same values, so they must agree
  // exactly.
  for (int k = 0; k < 16384; ++k) ASSERT_EQ(mean[k], max[k]) << k;
  const double half = mean[1000];
  EXPECT_GT(half, 0.3 * kToneGain);
  EXPECT_LT(half, 0.7 * kToneGain);
  // A second, whole frame of the sine: the mean of the two.
  Analyse(a, Sine(f, 1.0, 16384, 44100));
  // The sine makes 500 whole cycles in 16384 samples, so this call carries on in phase. The
  // maximum now holds the second, louder frame and half the first. The pointers taken earlier show
  // the new values without being fetched again.
  EXPECT_NEAR(mean[1000], (half + max[1000]) / 2, 1e-9 * max[1000]);
  EXPECT_GT(max[1000], 0.99 * kToneGain);
}

TEST(CMFFT, BandGridsForEveryResolution) {
  const struct {
    int resolution, bands, perOctave;
  } rows[] = {{0, 12, 1}, {1, 12, 1}, {2, 34, 3}, {3, 67, 6}, {4, 133, 12}, {5, 265, 24}, {6, 12, 1}, {-1, 12, 1}};
  // Each count is 11 octaves times the steps per octave, plus one: 11 * 3 + 1 = 34. Resolutions 6
  // and -1 fall back to one band per octave.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.resolution);
    CMFFT a;
    a.SetParam(CMFFT::kResolution, row.resolution);
    ASSERT_EQ(a.GetInfo(CMFFT::kInfoBandCount), row.bands);
    const double* f = a.GetDataPointer(CMFFT::kBandFrequencies);
    EXPECT_EQ(f[0], 10.0);
    EXPECT_EQ(f[row.bands - 1], 22000.0);
    // The last band is left out because it is set to 22000 instead of the 10 * 2^11 = 20480 that
    // the formula gives.
    for (int m = 0; m + 1 < row.bands; ++m) EXPECT_NEAR(f[m], 10 * std::exp2(double(m) / row.perOctave), 1e-9 * f[m]);
  }
  // With no octave in the range the count is 0, not a single point; 19.5, just short of the
  // octave, still counts as one.
  EXPECT_EQ(CMFFT::CountLogFrequencyPoints(1, 3, 10, 15), 0);
  EXPECT_EQ(CMFFT::CountLogFrequencyPoints(1, 3, 10, 19.5), 4);  // 20 Hz: one whole octave above 10
  EXPECT_EQ(CMFFT::CountLogFrequencyPoints(2, 2, 100, 1000), 3);  // steps of 4: 100, 200, 400
  std::vector<double> grid(3);
  CMFFT::BuildLogFrequencyGrid(grid.data(), 2, 2, 100, 1000);
  EXPECT_NEAR(grid[1], 200, 1e-9);
  EXPECT_NEAR(grid[2], 400, 1e-9);
  EXPECT_EQ(CMFFT::CountLogFrequencyPoints(1, 0, 10, 20480), 0);
  EXPECT_EQ(CMFFT::CountLogFrequencyPoints(1, 3, 0, 20480), 0);
}

TEST(CMFFT, BandAveragesSpanTheNeighboursAndTheEndsTakeTheirOwnBin) {
  // A ramp spectrum of 4096 bins at 44100 Hz: 5.385 Hz a bin.
  std::vector<double> ramp(4096);
  // Each bin holds its own index, so the mean over a run of bins is the midpoint of its ends and
  // shows which bins were read.
  for (int k = 0; k < 4096; ++k) ramp[k] = k;
  const double f[] = {10, 100, 1000, 22000};
  const double width = 22050.0 / 4095;
  // No mean of the ramp is negative, so a -1 that survives marks a band that was not written.
  std::vector<double> out(4, -1);
  CMFFT::GetBandAverages(ramp.data(), 4096, f, 4, out.data(), 44100);
  EXPECT_EQ(out[0], std::trunc(10 / width));
  // Bins 1 to 185, both included, give 93; the next band takes bins 18 to 4085 and gives 2051.5.
  EXPECT_EQ(out[1], (std::trunc(10 / width) + std::trunc(1000 / width)) / 2);
  EXPECT_EQ(out[2], (std::trunc(100 / width) + std::trunc(22000 / width)) / 2);
  EXPECT_EQ(out[3], std::trunc(22000 / width));
  // At 32 kHz every band whose upper neighbour lies above 16 kHz keeps what it held.
  std::fill(out.begin(), out.end(), -1);
  CMFFT::GetBandAverages(ramp.data(), 4096, f, 4, out.data(), 32000);
  EXPECT_GT(out[0], 0);
  EXPECT_GT(out[1], 0);
  EXPECT_EQ(out[2], -1);
  EXPECT_EQ(out[3], -1);
  // No rate gives no bin positions at all.
  for (double rate : {0.0, -44100.0, std::nan("")}) {
    std::fill(out.begin(), out.end(), -1);
    CMFFT::GetBandAverages(ramp.data(), 4096, f, 4, out.data(), rate);
    EXPECT_EQ(out, std::vector<double>(4, -1)) << rate;
  }
}

TEST(CMFFT, BandSourcesAndThePeakThatFallsByAQuarterAFrame) {
  constexpr int n = 1024;
  std::mt19937 rng(3);
  std::normal_distribution<double> noise(0.0, 0.3);
  std::vector<double> loud(4 * n), silence(n, 0.0);
  // Noise puts energy in all the bands, which the checks above zero and the ratios below rely on.
  for (double& v : loud) v = noise(rng);
  std::vector<double> first[5], second[5];
  for (int source : {0, 1, 2, 3, 4}) {
    CMFFT a;
    a.SetInputChannels(1);
    a.SetParam(CMFFT::kBins, n);
    a.SetParam(CMFFT::kResolution, 3);
    a.SetParam(CMFFT::kBandSource, source);
    const int bands = int(a.GetInfo(CMFFT::kInfoBandCount));
    const double* b = a.GetDataPointer(CMFFT::kBandValuesB);
    Analyse(a, loud, true);
    Analyse(a, silence, true);
    Analyse(a, silence, true);  // the first frame of nothing but silence
    // Copied, because the next frame overwrites the values behind b.
    first[source].assign(b, b + bands);
    Analyse(a, silence, true);
    second[source].assign(b, b + bands);
    const double* bandsA = a.GetDataPointer(CMFFT::kBandValuesA);
    if (source == 4) {
      EXPECT_EQ(std::count(bandsA, bandsA + bands, 0.0), bands);
      EXPECT_EQ(std::count(b, b + bands, 0.0), bands);
    }
  }
  // In values B source 3 matches the peak and source 2 the smoothed magnitude; source 4 leaves
  // both sets at zero.
  EXPECT_EQ(first[3], first[1]);
  EXPECT_EQ(first[2], first[0]);
  // Frames of silence: the peak (source 1, values B) falls to a quarter each, the smoothed
  // magnitude (source 0) by 10^(-N / (0.01 rate)).
  const double fall = std::pow(10.0, -n / (0.01 * 44100));
  for (size_t j = 0; j < first[1].size(); ++j) {
    ASSERT_GT(first[1][j], 0) << j;
    ASSERT_GT(first[0][j], 0) << j;
    EXPECT_NEAR(second[1][j], 0.25 * first[1][j], 1e-12 * first[1][j]) << j;
    EXPECT_NEAR(second[0][j], fall * first[0][j], 1e-12 * first[0][j]) << j;
  }
  // Without a resolution no band values are made.
  CMFFT a;
  a.SetInputChannels(1);
  a.SetParam(CMFFT::kBins, n);
  Analyse(a, loud, true);
  const double* values = a.GetDataPointer(CMFFT::kBandValuesA);
  // Resolution 0 still reports 12 bands, but their values stay at zero even after loud frames.
  EXPECT_EQ(std::count(values, values + 12, 0.0), 12);
}

TEST(CMFFT, ProcessBlockPassesEveryChannelThroughAndSumsThemForTheAnalysis) {
  constexpr int n = 512;
  const std::vector<double> x = Sine(48 * 44100.0 / (2 * n), 0.5, 3 * n, 44100);
  const std::vector<double> minus = [&] {
    std::vector<double> m(x);
    for (double& v : m) v = -v;
    return m;
  }();
  CMFFT a;
  a.SetParam(CMFFT::kBins, n);
  std::vector<double> o0(x.size()), o1(x.size());
  const double* in[2] = {x.data(), minus.data()};
  double* out[2] = {o0.data(), o1.data()};
  a.ProcessBlock(in, out, int(x.size()));
  EXPECT_EQ(o0, x);
  EXPECT_EQ(o1, minus);
  // Opposite channels cancel in the sum.
  EXPECT_EQ(a.GetInfo(CMFFT::kInfoNewData), 1);
  // Negation is exact, so the sum is exactly zero and no tolerance is needed at the tone's own
  // bin.
  EXPECT_EQ(a.GetDataPointer(CMFFT::kMaximum)[48], 0.0);
}

TEST(CMFFT, PreferredFrequenciesAreTheR80SeriesOfPreferredNumbers) {
  // ISO 3: R10 is every eighth R80 number, 1.00 1.25 1.60 2.00 2.50 3.15 4.00 5.00 6.30 8.00.
  const double r10[] = {1.00, 1.25, 1.60, 2.00, 2.50, 3.15, 4.00, 5.00, 6.30, 8.00};
  ASSERT_EQ(CMFFT::CountPreferredFrequencies(0), 34);
  std::vector<double> f(34);
  CMFFT::GetPreferredFrequencies(0, f.data());
  // The 34th entry would be 20000 in this pattern, but the list closes with 22050 instead.
  for (int i = 0; i < 33; ++i) EXPECT_NEAR(f[i], r10[i % 10] * std::pow(10.0, 1 + i / 10), 1e-9) << i;
  EXPECT_EQ(f[33], 22050.0);
  const struct {
    int selector, count, step;
  } rows[] = {{0, 34, 8}, {1, 67, 4}, {2, 134, 2}, {3, 268, 1}, {-1, 268, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.selector);
    ASSERT_EQ(CMFFT::CountPreferredFrequencies(row.selector), row.count);
    std::vector<double> g(row.count);
    CMFFT::GetPreferredFrequencies(row.selector, g.data());
    EXPECT_EQ(g.front(), 10.0);
    EXPECT_EQ(g.back(), 22050.0);
    // Each number lies within the rounding ISO 3 allows of its exact value, 10^(k / 80).
    for (int i = 0; i + 1 < row.count; ++i) {
      // Step 2, i = 3 gives 10 * 10^(6 / 80) = 11.885 against the listed 11.8, 0.7 % off.
      const double exact = 10 * std::pow(10.0, row.step * i / 80.0);
      EXPECT_NEAR(g[i] / exact, 1.0, 0.013) << g[i];
    }
  }
  std::vector<double> twelfths(134);
  CMFFT::GetPreferredFrequencies(2, twelfths.data());
  const double start[] = {10, 10.6, 11.2, 11.8, 12.5}, end[] = {18000, 19000, 20000, 22050};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(twelfths[i], start[i]);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(twelfths[130 + i], end[i]);
  // A first argument of -1 asks for the count and one from 0 up is an index, so 1 gives the same
  // 10.6 as twelfths[1]. The -2 query answers 80, the number the last call passes as its second
  // argument.
  EXPECT_EQ(CMFFT::PreferredFrequencyQuery(-1, 0, 2, 10, 22050), 134);
  EXPECT_EQ(CMFFT::PreferredFrequencyQuery(-2, 0, 2, 10, 22050), 80);
  EXPECT_DOUBLE_EQ(CMFFT::PreferredFrequencyQuery(1, 80, 2, 10, 22050), 10.6);
}

}  // namespace
