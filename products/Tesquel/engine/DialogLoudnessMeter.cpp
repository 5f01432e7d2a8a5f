/*
 * Measures the loudness of speech beside momentary, short-window and range read-outs. AddFrames
 * gets K-weighted frame powers and the raw samples from the base class: the powers fill both
 * windows, while the raw samples are averaged into one channel for the speech detector. Each
 * complete detector frame is judged together with the short window's mean at that moment, and if
 * it counts as speech the same mean goes into the dialogue range. SetShortWindow refuses until
 * SetSampleRate has stored a rate.
 */
#include "products/Tesquel/engine/DialogLoudnessMeter.h"

#include <algorithm>
#include <cmath>

bool DialogLoudnessMeter::InitShortWindow(double ms) noexcept {
  // Consecutive read-outs 100 ms apart whatever the window: shorter windows leave samples out.
  if (!mShortWindow.InitOverlap(ms, 1.0 - 100.0 / ms, mSampleRate)) return false;
  mShortWindowMs = ms;
  return true;
}

bool DialogLoudnessMeter::SetSampleRate(double fs, double shortWindowMs) noexcept {
  if (!(fs > 0.0) || !std::isfinite(fs)) return false;
  mSampleRate = fs;
  mInput.Setup(fs);
  bool ok = mMomentary.InitOverlap(400.0, 0.75, fs);
  // A refused window falls back to the last accepted one, which is set up again because the rate
  // may have changed. The refusal alone does not make the result false.
  if (!InitShortWindow(shortWindowMs)) ok &= InitShortWindow(mShortWindowMs);
  ok &= mDetectorFrame.Init(fs);
  // Disabled, and so never speech, at the rates the detector does not take.
  mDialogue.Init(loudness_engine::kBlocks, fs, mDetectorFrame.Length());
  ok &= mProgrammeRange.Init(loudness_engine::kBlocks, loudness_engine::kProgrammeRange);
  ok &= mDialogueRange.Init(loudness_engine::kBlocks, loudness_engine::kUngatedRange);
  Reset();
  return ok;
}

bool DialogLoudnessMeter::SetShortWindow(double ms) noexcept {
  if (!(mSampleRate > 0.0) || !InitShortWindow(ms)) return false;
  Reset();
  return true;
}

void DialogLoudnessMeter::Reset() noexcept {
  mInput.Reset();
  mMomentary.Clear();
  mShortWindow.Clear();
  mDetectorFrame.Clear();
  mDialogue.Reset();
  mProgrammeRange.Clear();
  mDialogueRange.Clear();
}

void DialogLoudnessMeter::Destroy() noexcept {
  mDetectorFrame.Free();
  mDialogue.Free();
  mProgrammeRange.Free();
  mDialogueRange.Free();
}

double DialogLoudnessMeter::DialogueShare() const noexcept {
  const int total = mDialogue.TotalBlocks();
  return total > 0 ? 100.0 * mDialogue.SpeechBlocks() / total : 0.0;
}

void DialogLoudnessMeter::AddFrames(const double* const* x, int start, int length, int config,
                                    const double* power) noexcept {
  const int channels = LoudnessChannelsOf(config).count;
  const double share = 1.0 / channels;
  // Stretches that end where a window hops or the detector's 100 ms are complete.
  for (int t = 0; t < length;) {
    int n = std::min({length - t, mMomentary.PushesToHop(), mShortWindow.PushesToHop()});
    if (mDetectorFrame.Length() > 0) n = std::min(n, mDetectorFrame.Remaining());
    mMomentary.PushRun(power + t, n);
    mShortWindow.PushRun(power + t, n);
    for (int i = t; i < t + n; ++i) {
      double sum = 0.0;
      // power counts from the start of the run but x from the start of the caller's block, hence
      // start + i here.
      for (int k = 0; k < channels; ++k) sum += x[k][start + i];
      float d = static_cast<float>(sum * share);
      // The detector works in floats: a decaying tail stops at 0 before it turns subnormal.
      if (std::fabs(d) < 1e-30f) d = 0.0f;
      mDetectorFrame.Push(d);
    }
    if (mDetectorFrame.Complete()) {
      // Read after the pushes, so the mean includes this block's last frame. Unlike the programme
      // range below, it does not wait for a full window.
      const double m = mShortWindow.Mean();
      if (mDialogue.AddBlock(m, mDetectorFrame.Samples())) mDialogueRange.AddBlock(m);
    }
    if (mShortWindow.Hopped() && mShortWindow.Full()) mProgrammeRange.AddBlock(mShortWindow.Mean());
    t += n;
  }
}
