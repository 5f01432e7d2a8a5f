#include "products/Tesquel/engine/DialogLoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {
constexpr int kRun = LoudnessInputStage::kRun;
}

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
  if (!InitShortWindow(shortWindowMs)) ok &= InitShortWindow(mShortWindowMs);
  const int length = std::max(1, static_cast<int>(fs * 0.1));
  mDetectorRing.reset(new (std::nothrow) float[length]);
  mDetectorLength = mDetectorRing ? length : 0;
  ok &= mDetectorRing != nullptr;
  // Disabled, and so never speech, at the rates the detector does not take.
  mDialogue.Init(loudness_engine::kBlocks, fs, length);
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
  if (mDetectorRing) std::fill(mDetectorRing.get(), mDetectorRing.get() + mDetectorLength, 0.0f);
  mDetectorPos = 0;
  mDetectorReady = false;
  mDialogue.Reset();
  mProgrammeRange.Clear();
  mDialogueRange.Clear();
}

void DialogLoudnessMeter::Destroy() noexcept {
  mDetectorRing.reset();
  mDetectorLength = 0;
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
    if (mDetectorLength > 0) n = std::min(n, mDetectorLength - mDetectorPos);
    mMomentary.PushRun(power + t, n);
    mShortWindow.PushRun(power + t, n);
    if (mDetectorLength > 0) {
      for (int i = t; i < t + n; ++i) {
        double sum = 0.0;
        for (int k = 0; k < channels; ++k) sum += x[k][start + i];
        float d = static_cast<float>(sum * share);
        // The detector works in floats: a decaying tail stops at 0 before it turns subnormal.
        if (std::fabs(d) < 1e-30f) d = 0.0f;
        mDetectorRing[mDetectorPos++] = d;
      }
      mDetectorReady = mDetectorPos == mDetectorLength;
      if (mDetectorReady) mDetectorPos = 0;
    }
    if (mDetectorReady) {
      const double m = mShortWindow.Mean();
      if (mDialogue.AddBlock(m, mDetectorRing.get())) mDialogueRange.AddBlock(m);
    }
    if (mShortWindow.Hopped() && mShortWindow.Full()) mProgrammeRange.AddBlock(mShortWindow.Mean());
    t += n;
  }
}

void DialogLoudnessMeter::ProcessPeaks(const double* frame, int config, bool truePeakOn) noexcept {
  const double* x[kChannels] = {frame, frame + 1, frame + 2, frame + 3, frame + 4, frame + 5};
  mInput.ProcessPeaks(x, 0, 1, config, truePeakOn);
}

void DialogLoudnessMeter::ProcessFrame(const double* frame, int config, bool measuring) noexcept {
  const double* x[kChannels] = {frame, frame + 1, frame + 2, frame + 3, frame + 4, frame + 5};
  double power = 0.0;
  mInput.ProcessPowers(x, 0, 1, config, KWeighting::kHighPassFirst, &power);
  mConfig = config;
  if (measuring) AddFrames(x, 0, 1, config, &power);
}

void DialogLoudnessMeter::ProcessBlock(const double* const* channels, int frames, int config, bool truePeakOn,
                                       bool measuring) noexcept {
  for (int start = 0; start < frames; start += kRun) {
    const int length = std::min(kRun, frames - start);
    mInput.ProcessPeaks(channels, start, length, config, truePeakOn);
    double power[kRun];
    mInput.ProcessPowers(channels, start, length, config, KWeighting::kHighPassFirst, power);
    if (measuring) AddFrames(channels, start, length, config, power);
  }
  mConfig = config;
}
