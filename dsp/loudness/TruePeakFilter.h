#pragma once
// Inter-sample peak estimate of ITU-R BS.1770: the signal is interpolated by 4 (up to 48 kHz),
// by 2 (up to 96 kHz) or not at all, and the largest magnitude of the interpolated and the
// original samples is kept. The interpolator is scaled so that a constant input reads its own
// magnitude.
#include "dsp/loudness/SharedValue.h"

class TruePeakFilter {
public:
  static constexpr int kTaps = 48;

  // Selects the oversampling for the rate and clears the history and values; returns the factor.
  int Init(double sampleRate) noexcept;
  // Clears the history and the three values.
  void Clear() noexcept;
  // Clears the current, maximum and since-clear values only.
  void ClearValues() noexcept;
  // Returns the current value.
  double ProcessSample(double x) noexcept;
  // A run of n samples: current[i] takes the current value after x[i]. The pair form runs two
  // filters (of one rate, else one after the other) at once, a vector lane each.
  void ProcessRun(const double* x, double* current, int n) noexcept;
  static void ProcessPairRun(TruePeakFilter& a, const double* xa, double* ca, TruePeakFilter& b, const double* xb,
                             double* cb, int n) noexcept;
  // Filter k takes x[k] for the k below count (at most kMaxFrame) whose active flag is set (all
  // when active is null), two at a time; returns the largest current value, 0 for none.
  static constexpr int kMaxFrame = 10;
  static double ProcessFrame(TruePeakFilter* filters, const double* x, const unsigned char* active,
                             int count) noexcept;

  int Factor() const noexcept { return mFactor; }
  // Input samples an interpolated value depends on; the detector lags the signal by half of it.
  int Span() const noexcept { return mPhaseTaps; }
  double Current() const noexcept { return mCurrent; }
  double Maximum() const noexcept { return mMaximum; }
  double SinceClear() const noexcept { return mSinceClear; }
  void ClearSinceClear() noexcept { mSinceClear = 0.0; }
  double NormalisationGain() const noexcept { return mNorm; }

  // Tap i of the 48-tap prototype of the 4x or the 2x interpolator.
  static double Prototype(int factor, int i) noexcept;

private:
  template <int kFactor, bool kPair>
  static void Run(TruePeakFilter& a, const double* xa, double* ca, TruePeakFilter& b, const double* xb, double* cb,
                  int n) noexcept;
  // The maxima after a run of current values, and the last as the current one.
  void Publish(const double* current, int n) noexcept;

  // Per mirrored pair of taps, half the sum and half the difference of their coefficients, for
  // the two phase pairs (4x: sums of pairs 0 and 1, then their differences) or the one (2x).
  double mFold[kTaps / 2][4] = {};
  // The inputs before the next, newest first: mHistory[k] came k + 1 samples before it (the
  // first mPhaseTaps - 1 are used).
  double mHistory[kTaps] = {};
  int mFactor = 1;
  int mPhaseTaps = 1;
  double mNorm = 1.0;
  SharedValue<double> mCurrent;
  SharedValue<double> mMaximum;
  SharedValue<double> mSinceClear;
};
