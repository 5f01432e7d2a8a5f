#pragma once
// Loudness and peak measurement of up to ten channels, sample by sample: momentary, short-term
// and gated integrated loudness, loudness range, sample and true peak, per-channel ballistic
// levels, PLR and PSR, and in the dialogue gating mode the loudness of the passages the dialogue
// detector takes as speech.
//
// The caller weights each channel itself (WeightingFilter, then its channel weight) and passes the
// weighted samples to ProcessLoudness and the unweighted ones to ProcessPeaks. Setup allocates;
// Configure, Reset and the per-sample calls do not. Read-outs may be called from another thread
// at any time (each is one relaxed load of a value the audio thread publishes) and are rounded to
// 0.1 dB.
#include "dsp/loudness/ChannelActivity.h"
#include "dsp/loudness/ChannelLevelMeter.h"
#include "dsp/loudness/DialogueFrame.h"
#include "dsp/loudness/DialogueGatedIntegrator.h"
#include "dsp/loudness/GatedIntegrator.h"
#include "dsp/loudness/LevelFollower.h"
#include "dsp/loudness/LoudnessRangeEstimator.h"
#include "dsp/loudness/SharedValue.h"
#include "dsp/loudness/SlidingPeakMaximum.h"
#include "dsp/loudness/SlidingSumWindow.h"
#include "dsp/loudness/TruePeakFilter.h"

#include <memory>

class LoudnessMeter {
public:
  static constexpr int kChannels = 10;
  static constexpr int kIntegratorBlocks = 36000;  // one hour of 100 ms hops
  // The loudness range spans what the integrated loudness spans: up to an hour of short-term values.
  static constexpr int kRangeValues = 36000;

  enum GatingMode : int { kUngated = 0, kGate8 = 1, kGate10 = 2, kDialogue = 3 };

  // Allocates everything for the rate, then configures. False when a buffer could not be
  // allocated (the meter then measures nothing that needs it).
  bool Setup(double sampleRate, double shortTermMs, double momentaryMs, int gatingMode) noexcept;
  // New windows and gating at the rate set up, then resets; allocates nothing and touches no
  // memory in proportion to a window, so the audio thread may call it. Window times are clamped
  // to 10..60000 ms.
  bool Configure(double shortTermMs, double momentaryMs, int gatingMode) noexcept;
  // Clears every measurement, keeping the configuration.
  void Reset() noexcept;
  // Frees every buffer; Setup may follow.
  void Destroy() noexcept;

  // One sample of the ten weighted channels. truePeakForPlr: PLR uses the true peak, else the
  // sample peak. With measuring 0 nothing changes. dialogueSample is the detector's input (the
  // mean of the active unweighted channels in the dialogue mode, else 0).
  void ProcessLoudness(const double weighted[kChannels], const ChannelActivity& activity, int truePeakForPlr,
                       char measuring, double dialogueSample) noexcept;
  // One sample of the ten unweighted channels; truePeakMode runs the true-peak filters.
  void ProcessPeaks(const double samples[kChannels], const ChannelActivity& activity, int truePeakMode) noexcept;
  // A block of frames as ProcessPeaks and ProcessLoudness give it frame by frame: samples[k] and
  // weighted[k] hold channel k's frames (read for the active channels only), dialogue the
  // detector's input (null: 0). The read-outs may move on in steps of a few frames.
  void ProcessBlock(const double* const samples[kChannels], const double* const weighted[kChannels],
                    const double* dialogue, int frames, const ChannelActivity& activity, int truePeakMode,
                    int truePeakForPlr, char measuring) noexcept;
  // Sets the sample peak and the ten true peaks since the last clear to 0 (after the caller read them).
  void ClearSinceClearPeaks() noexcept;

  double GetMomentaryLoudness() const noexcept;
  double GetMaxMomentaryLoudness() const noexcept;
  double GetShortTermLoudness() const noexcept;
  double GetMaxShortTermLoudness() const noexcept;
  double GetIntegratedLoudness() const noexcept;
  double GetProgramIntegratedLoudness() const noexcept;
  bool HasIntegratedLoudness() const noexcept;
  double GetLoudnessRange() const noexcept;
  double GetLoudnessRangeLow() const noexcept;
  double GetLoudnessRangeHigh() const noexcept;
  bool HasLoudnessRange() const noexcept;
  double GetProgramLoudnessRange() const noexcept;
  double GetPeakToLoudnessRatio() const noexcept;
  double GetPeakToShortTermRatio() const noexcept;
  double GetMinPeakToShortTermRatio() const noexcept;
  double GetMaxSamplePeak() const noexcept;
  double GetSamplePeak() const noexcept;
  double GetMaxTruePeak() const noexcept;
  double GetTruePeak() const noexcept;
  double GetChannelLevel(int k) const noexcept;
  double GetChannelPeakHold(int k) const noexcept;
  double GetChannelMaxLevel(int k) const noexcept;
  double GetChannelMaxPeak(int k) const noexcept;
  void ResetChannelMaxPeak(int k) noexcept;

  // State the owner reads directly.
  int GatingMode() const noexcept { return mGatingMode; }
  int SpeechFlag() const noexcept { return mSpeech; }
  int DialogueSpeechBlocks() const noexcept { return mDialogue.SpeechBlocks(); }
  int DialogueTotalBlocks() const noexcept { return mDialogue.TotalBlocks(); }
  const SlidingSumWindow& MomentaryWindow() const noexcept { return mMomentary; }
  const SlidingSumWindow& ShortTermWindow() const noexcept { return mShortTerm; }
  bool ProgramHasBlocks() const noexcept { return mProgram.HasBlocks(); }
  bool ProgramRangeHasValues() const noexcept { return mProgramRange.HasValues(); }
  double RawPeakToLoudnessRatio() const noexcept { return mRawPlr; }
  double PeakToShortTermRatio() const noexcept { return mPsr; }
  double MinPeakToShortTermRatio() const noexcept { return mMinPsr; }
  const TruePeakFilter& TruePeak(int k) const noexcept { return mTruePeak[k]; }

private:
  static constexpr int kRun = 64;  // frames a block is processed in at most, channel by channel
  // The frame's power and its peak (the window of peaks PSR reads follows the loudness windows).
  void AddPower(double p, double peak, int truePeakForPlr, double dialogueSample) noexcept;
  // The run's peaks, and the last in mFramePeak.
  void PeakRun(const double* const samples[kChannels], int start, int length, const int* used, int n,
               int truePeakMode, double* peaks) noexcept;
  double MaxCurrentTruePeak() const noexcept;
  void UpdatePlr(double loudness, int truePeakForPlr) noexcept;
  void UpdatePsr() noexcept;
  void UpdateSamplePeak(const double samples[kChannels], const ChannelActivity& activity) noexcept;
  const LoudnessRangeEstimator* ModeRange() const noexcept;

  double mSampleRate = 48000.0;
  int mGatingMode = kGate10;
  double mAbsoluteGate = -144.0;
  double mRelativeGate = -144.0;
  double mMomentaryMs = 400.0;
  double mShortTermMs = 3000.0;

  SlidingSumWindow mMomentary;
  SlidingSumWindow mShortTerm;

  DialogueFrame mDialogueFrame;

  GatedIntegrator mProgram;
  DialogueGatedIntegrator mDialogue;
  LoudnessRangeEstimator mProgramRange;
  LoudnessRangeEstimator mDialogueRange;
  SharedValue<int> mSpeech;
  SharedValue<double> mRawPlr{-144.0};

  SlidingPeakMaximum mPeakWindow;
  double mFramePeak = 0.0;  // the last frame's peak, from the peaks to the loudness
  LevelFollower mPsrFollower;
  SharedValue<double> mPsr;
  SharedValue<double> mMinPsr;

  SharedValue<double> mSamplePeak;
  SharedValue<double> mMaxSamplePeak;
  SharedValue<double> mSamplePeakSinceClear;

  TruePeakFilter mTruePeak[kChannels];
  ChannelLevelMeter mChannel[kChannels];
};
