#pragma once
// BS.1770 loudness of up to six channels as EBU R128 reads it: momentary (400 ms) and short-term
// (3 s) loudness with their maxima, read every 100 ms; integrated loudness over the last hour of
// 400 ms blocks (gates -70 LUFS and -10 LU); the loudness range (EBU Tech 3342) of the short-term
// values of that hour; and per channel the sample or true peak with its bar and over indicator.
//
// Per frame the peak step comes first and the frame step second (or ProcessBlock does both for a
// block). A frame step that is not measuring leaves the loudness as it is; the K-weighting still
// runs. The integrated loudness takes a block at every momentary hop from the start: the first
// three, before the window is full, are partial sums over the full window's length.
// SetSampleRate allocates; nothing else does. Driven and read on one thread at a time.
#include "dsp/loudness/GatedIntegrator.h"
#include "products/Tesquel/engine/LoudnessChannelConfig.h"
#include "products/Tesquel/engine/LoudnessInputStage.h"
#include "products/Tesquel/engine/LoudnessWindows.h"

class EbuLoudnessMeter {
public:
  static constexpr int kChannels = LoudnessInputStage::kChannels;

  // Sets the meter up for the rate and resets it; false for a rate that is not a positive number
  // (the meter then stays as it was) or when a buffer cannot be had (that measurement stays empty).
  bool SetSampleRate(double sampleRate) noexcept;
  void Reset() noexcept;
  // Frees the buffers; SetSampleRate may follow.
  void Destroy() noexcept;

  // One frame of kChannels samples (those beyond the LoudnessChannelConfig are not read).
  void ProcessPeaks(const double* frame, int config, bool truePeakOn) noexcept;
  void ProcessFrame(const double* frame, int config, bool measuring) noexcept;
  // Both steps for each frame of channels[k][0 .. frames) (k below the configuration's count).
  void ProcessBlock(const double* const* channels, int frames, int config, bool truePeakOn, bool measuring) noexcept;

  const LoudnessWindow& Momentary() const noexcept { return mMomentary; }
  const LoudnessWindow& ShortTerm() const noexcept { return mShortTerm; }
  // GetLoudness: LUFS, rounded.
  const GatedIntegrator& Integrated() const noexcept { return mIntegrated; }
  // GetRange: LU, rounded.
  const LoudnessRangeWindow& Range() const noexcept { return mRange; }
  bool HasIntegratedLoudness() const noexcept { return mIntegrated.HasBlocks(); }
  bool HasLoudnessRange() const noexcept { return mRange.HasValues(); }
  // The largest true peak since the reset in dBTP, not rounded; -144 without one.
  double GetMaxTruePeak() const noexcept { return PeakLevel(mInput.PeakMeters().MaxTruePeak()); }
  // Trackers (held values and maxima as magnitudes), over indicators and true-peak filters.
  const ChannelPeakMeters& Peaks() const noexcept { return mInput.PeakMeters(); }
  int ChannelConfig() const noexcept { return mConfig; }

  const LoudnessInputStage& Input() const noexcept { return mInput; }

private:
  void AddPowers(const double* power, int length) noexcept;

  double mSampleRate = 0.0;
  LoudnessInputStage mInput;
  LoudnessWindow mMomentary;
  LoudnessWindow mShortTerm;
  GatedIntegrator mIntegrated;
  LoudnessRangeWindow mRange;
  int mConfig = kLoudnessStereo;
};
