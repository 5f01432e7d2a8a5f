#pragma once
// The selectable frequency weighting one channel passes through before loudness measurement.
// Run applies the design to one sample or to lanes of samples side by side (WeightingBank runs
// several channels at once on one design), with a state the caller keeps.
#include "dsp/loudness/WeightingBiquad.h"
#include "framework/dsp/CPrewarpedBiquad.h"

class WeightingFilter {
public:
  enum Type : int { kNone = 0, kK = 1, kA = 2, kB = 3, kC = 4, kM = 5, kAPlus3 = 6, kCustom = 7 };

  // Two channels side by side, as one SSE2 register holds them.
  typedef double Lanes __attribute__((vector_size(16)));

  // The history of every section for one sample type.
  template <class T>
  struct State {
    SectionState<T> kShelf, kHighPass, s1, s2, s3, s4, s5, s6, lowCut1, lowCut2, highCut1, highCut2;
  };

  // Designs the sections of the type for the rate and clears the own state. lowCut24 and
  // highCut24 non-zero give the custom cuts 24 dB/oct instead of 12.
  void Design(int type, double sampleRate, double lowCutHz, int lowCut24, double highCutHz, int highCut24) noexcept;
  // Clears the own state, keeping the design.
  void ClearState() noexcept { mState = {}; }
  // The weighted sample, the type's offset included.
  double ProcessSample(double x) noexcept { return Run(mState, x); }
  // The same on the given state (instantiated for double and Lanes).
  template <class T>
  T Run(State<T>& state, T x) const noexcept;
  // n frames, x[t] to y[t], on the given state (instantiated for Lanes).
  template <class T>
  void RunFrames(State<T>& state, const T* x, T* y, int n) const noexcept;

  int Type() const noexcept { return mType; }
  double GainFactor() const noexcept { return mGain; }

private:
  template <int kType, class T>
  T RunAs(State<T>& state, T x) const noexcept;
  void DesignTail(double fs) noexcept;

  CPrewarpedBiquad mKShelf, mKHighPass;
  WeightingBiquad mS1, mS2, mS3, mS4, mS5, mS6;
  WeightingBiquad mLowCut1, mLowCut2, mHighCut1, mHighCut2;
  State<double> mState;
  int mType = kNone;
  double mGain = 1.0;
  int mLowCut24 = 0;
  int mHighCut24 = 0;
};
