#pragma once
// The equalisers' block FFT analyser. All input channels are summed and analysed in frames of 2N
// samples with a hop of N (a unit-sum four-term Blackman-Harris window raised by 8 dB, so a sine
// of amplitude A at a bin centre reads A / 2 x 10^0.4). Per bin it keeps the current magnitude,
// the mean since the last reset, a smoothed magnitude, an endless maximum and a fast-falling
// peak; ProcessBlock also averages two of them into bands on a logarithmic grid of 1, 3, 6, 12 or
// 24 bands per octave from 10 Hz to 22000 Hz. Spectra are linear magnitudes; bin k stands for
// k (rate / 2) / (N - 1) Hz.
//
// Channel count, sample rate and settings 0 to 2 rebuild the analyser and clear it (set them
// before use, off the audio path); ProcessBlock and AnalyseBlock neither allocate nor lock. The
// object has no lock of its own: one thread feeds and reads it.
#include <memory>

#include "framework/dsp/CPluginProcessor.h"

class CMFFT : public CPluginProcessor {
public:
  enum Param : int { kBins = 0, kResolution = 1, kBandSource = 2, kReset = 3 };
  enum Info : int { kInfoResolution = 1, kInfoBins = 5, kInfoNewData = 9, kInfoBandCount = 10 };
  // The mean is also there as id 8.
  enum Data : int { kAverage = 6, kMaximum = 7, kBandFrequencies = 11, kBandValuesA = 12, kBandValuesB = 13 };
  static constexpr int kMinBins = 2;
  static constexpr int kMaxBins = 1 << 18;
  static constexpr int kMaxChannels = 64;

  CMFFT() noexcept;

  // Copies each input channel to the output channel of the same index, then analyses, with the
  // band averaging of a resolution other than 0.
  void ProcessBlock(const double* const* in, double* const* out, int n) noexcept override;
  // As ProcessBlock without band averaging; out may be null.
  void AnalyseBlock(const double* const* in, double* const* out, int n) noexcept;

  // Channels 0 .. kMaxChannels, rates above 0 up to 1 MHz; others are refused, the setting stays.
  void SetInputChannels(int channels) noexcept override;
  void SetSampleRate(double rate) noexcept override;
  int GetParamCount() const noexcept override { return 4; }
  // 0: N, a power of two from kMinBins to kMaxBins (others refused); 1: band resolution (2 to 5
  // give 3, 6, 12, 24 bands per octave, others 1); 2: band source (0, 2: mean and smoothed
  // magnitude; 1, 3: maximum and peak; others: no band values); 3: reset.
  void SetParam(int index, double value) noexcept override;
  double GetParam(int index) const noexcept override;
  double GetInfo(int id) const noexcept override;
  const double* GetDataPointer(int id) const noexcept override;
  bool GetName(char* buffer, int capacity) const noexcept override;

  // The band means of bins (its first and last band the bin at its own frequency); bands above
  // half the rate keep their value in out.
  static void GetBandAverages(const double* bins, int binCount, const double* bandFreqs, int bandCount, double* out,
                              double fs) noexcept;

  // The grid 10^(log10 f0 + m step), step = log10(2 ratio) / pointsPerStep, for m up to
  // pointsPerStep times the whole steps from f0 below fTop + 1: their count (0 when not one step
  // fits), and the points themselves.
  static int CountLogFrequencyPoints(int ratio, int pointsPerStep, double f0, double fTop) noexcept;
  static void BuildLogFrequencyGrid(double* out, int ratio, int pointsPerStep, double f0, double fTop) noexcept;

  // The R80 display frequencies of a step selector (0: every 8th entry, 1: 4th, 2: 2nd, other:
  // every one) from 10 Hz to 22050 Hz, the last replaced by 22050: 34, 67, 134 or 268 of them.
  static int CountPreferredFrequencies(int stepSelector) noexcept;
  static void GetPreferredFrequencies(int stepSelector, double* out) noexcept;
  // i = -1: how many stepped entries lie in [lo, hi]; i = -2: how many of all 400 lie below lo;
  // otherwise entry base + i step.
  static double PreferredFrequencyQuery(int i, int base, int stepSelector, double lo, double hi) noexcept;

  int Bins() const noexcept { return bins; }
  int BandCount() const noexcept { return bandCount; }

private:
  using Array = std::unique_ptr<double[]>;

  void AllocateBuffers() noexcept;
  void FreeBuffers() noexcept;
  void Reset() noexcept;
  void Analyse(const double* const* in, int n, bool bands) noexcept;
  void AnalyseFrame() noexcept;
  void ComputeBandAverages() noexcept;

  int resolution = 0;
  int bins = 4096;  // N
  int bandSource = 0;
  bool allocated = false;
  Array work;    // 2N + 2: the windowed frame, then its transform
  Array window;  // 2N
  Array frame;   // 2N: the channel sums, in two halves that take turns as the newer one
  int newerHalf = 1;
  int position = 0;  // in the newer half
  double smoothing = 0;  // per frame
  Array magnitude, maximum, peak, average, smoothed, sum;
  int frameCount = 1;  // the divisor of the next mean
  int bandCount = 0;
  Array bandFrequencies, bandValuesA, bandValuesB;
  bool newData = false;
};
