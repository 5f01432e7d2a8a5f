#pragma once
// The selectable frequency weighting one channel passes through before loudness measurement.
#include "dsp/loudness/WeightingBiquad.h"
#include "framework/dsp/CPrewarpedBiquad.h"

class WeightingFilter {
public:
  enum Type : int { kNone = 0, kK = 1, kA = 2, kB = 3, kC = 4, kM = 5, kAPlus3 = 6, kCustom = 7 };

  // Designs the sections of the type for the rate (designing clears their state). lowCut24 and
  // highCut24 non-zero give the custom cuts 24 dB/oct instead of 12.
  void Design(int type, double sampleRate, double lowCutHz, int lowCut24, double highCutHz, int highCut24) noexcept;
  // Clears the state of every section, keeping the design.
  void ClearState() noexcept;
  // The weighted sample, the type's offset included.
  double ProcessSample(double x) noexcept;

  int Type() const noexcept { return mType; }
  double GainFactor() const noexcept { return mGain; }

private:
  void DesignTail(double fs) noexcept;

  CPrewarpedBiquad mKShelf, mKHighPass;
  WeightingBiquad mS1, mS2, mS3, mS4, mS5, mS6;
  WeightingBiquad mLowCut1, mLowCut2, mHighCut1, mHighCut2;
  int mType = kNone;
  double mGain = 1.0;
  int mLowCut24 = 0;
  int mHighCut24 = 0;
};
