#pragma once
// The EBU meter's sister for dialogue: the same peaks, K-weighting (high pass first here), steps
// (KWeightedMeter) and momentary window, a short window of settable length read every 100 ms, and in place of the
// integrated loudness the loudness of the 100 ms blocks that DialogDetector takes as speech, read
// from the short window at each block, with the share of speech blocks, the loudness range of the
// speech blocks (ungated) and that of the short-window values (Tech 3342's gates), both over the
// whole measurement. The detector works at 32, 44.1 and 48 kHz only: at other rates the dialogue
// loudness, its share and its range stay absent while everything else measures.
// SetSampleRate allocates; nothing else does. Driven and read on one thread at a time.
#include "dsp/loudness/DialogueFrame.h"
#include "dsp/loudness/DialogueGatedIntegrator.h"
#include "products/Tesquel/engine/KWeightedMeter.h"

class DialogLoudnessMeter : public KWeightedMeter<DialogLoudnessMeter, KWeighting::kHighPassFirst> {
public:
  // Sets the meter up for the rate and the short window (ms) and resets it; false for a rate that
  // is not a positive number (the meter then stays as it was) or when a buffer cannot be had. A
  // short window the window cannot take (not above 0, or over 100 s) keeps the one before (3 s
  // at first).
  bool SetSampleRate(double sampleRate, double shortWindowMs) noexcept;
  // A new short window at the rate set up, then a reset; no allocation. False, and nothing
  // changes, for a window it cannot take.
  bool SetShortWindow(double ms) noexcept;
  void Reset() noexcept;
  // Frees the buffers and the detector; SetSampleRate may follow.
  void Destroy() noexcept;

  const LoudnessWindow& Momentary() const noexcept { return mMomentary; }
  const LoudnessWindow& ShortWindow() const noexcept { return mShortWindow; }
  double ShortWindowMs() const noexcept { return mShortWindowMs; }
  // GetLoudness: LUFS; SpeechBlocks and TotalBlocks: the blocks taken as speech and offered.
  const DialogueGatedIntegrator& Dialogue() const noexcept { return mDialogue; }
  bool HasDialogueLoudness() const noexcept { return mDialogue.HasBlocks(); }
  // Speech blocks per block offered, in percent; 0 before the first block.
  double DialogueShare() const noexcept;
  const LoudnessRangeWindow& DialogueRange() const noexcept { return mDialogueRange; }
  const LoudnessRangeWindow& ProgrammeRange() const noexcept { return mProgrammeRange; }

private:
  friend class KWeightedMeter<DialogLoudnessMeter, KWeighting::kHighPassFirst>;
  bool InitShortWindow(double ms) noexcept;
  void AddFrames(const double* const* x, int start, int length, int config, const double* power) noexcept;

  double mSampleRate = 0.0;
  double mShortWindowMs = 3000.0;
  LoudnessWindow mMomentary;
  LoudnessWindow mShortWindow;
  // The detector's 100 ms of the channels' unweighted mean.
  DialogueFrame mDetectorFrame;
  DialogueGatedIntegrator mDialogue;
  LoudnessRangeWindow mProgrammeRange;
  LoudnessRangeWindow mDialogueRange;
};
