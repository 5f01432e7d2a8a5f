#pragma once
// BS.1770 loudness of up to six channels as EBU R128 reads it: momentary (400 ms) and short-term
// (3 s) loudness with their maxima, read every 100 ms; integrated loudness over the last hour of
// 400 ms blocks (gates -70 LUFS and -10 LU); the loudness range (EBU Tech 3342) of the short-term
// values of that hour; and per channel the sample or true peak with its bar and over indicator
// (the steps: KWeightedMeter). The integrated loudness takes a block at every momentary hop from
// the start: the first three, before the window is full, are partial sums over the full window's
// length. SetSampleRate allocates; nothing else does. Driven and read on one thread at a time.
#include "dsp/loudness/GatedIntegrator.h"
#include "products/Tesquel/engine/KWeightedMeter.h"

class EbuLoudnessMeter : public KWeightedMeter<EbuLoudnessMeter, KWeighting::kShelfFirst> {
public:
  // Sets the meter up for the rate and resets it; false for a rate that is not a positive number
  // (the meter then stays as it was) or when a buffer cannot be had (that measurement stays empty).
  bool SetSampleRate(double sampleRate) noexcept;
  void Reset() noexcept;
  // Frees the buffers; SetSampleRate may follow.
  void Destroy() noexcept;

  const LoudnessWindow& Momentary() const noexcept { return mMomentary; }
  const LoudnessWindow& ShortTerm() const noexcept { return mShortTerm; }
  // GetLoudness: LUFS, rounded.
  const GatedIntegrator& Integrated() const noexcept { return mIntegrated; }
  // GetRange: LU, rounded.
  const LoudnessRangeWindow& Range() const noexcept { return mRange; }
  bool HasIntegratedLoudness() const noexcept { return mIntegrated.HasBlocks(); }
  bool HasLoudnessRange() const noexcept { return mRange.HasValues(); }

private:
  friend class KWeightedMeter<EbuLoudnessMeter, KWeighting::kShelfFirst>;
  void AddFrames(const double* const* x, int start, int length, int config, const double* power) noexcept;

  double mSampleRate = 0.0;
  LoudnessWindow mMomentary;
  LoudnessWindow mShortTerm;
  GatedIntegrator mIntegrated;
  LoudnessRangeWindow mRange;
};
