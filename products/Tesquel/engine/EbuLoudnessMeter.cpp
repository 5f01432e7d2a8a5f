#include "products/Tesquel/engine/EbuLoudnessMeter.h"

#include <algorithm>
#include <cmath>


namespace {
constexpr int kRun = LoudnessInputStage::kRun;
// The short-term window's overlap: 100 ms of its 3 s are new at each read-out.
constexpr double kShortTermOverlap = 0.9666666666666667;
}  // namespace

bool EbuLoudnessMeter::SetSampleRate(double fs) noexcept {
  if (!(fs > 0.0) || !std::isfinite(fs)) return false;
  mSampleRate = fs;
  mInput.Setup(fs);
  bool ok = mMomentary.InitOverlap(400.0, 0.75, fs);
  ok &= mShortTerm.InitOverlap(3000.0, kShortTermOverlap, fs);
  ok &= mIntegrated.Init(loudness_engine::kBlocks, -70.0, -10.0);
  ok &= mRange.Init(loudness_engine::kBlocks, loudness_engine::kProgrammeRange);
  Reset();
  return ok;
}

void EbuLoudnessMeter::Reset() noexcept {
  mInput.Reset();
  mMomentary.Clear();
  mShortTerm.Clear();
  mIntegrated.Clear();
  mRange.Clear();
}

void EbuLoudnessMeter::Destroy() noexcept {
  mIntegrated.Free();
  mRange.Free();
}

void EbuLoudnessMeter::AddPowers(const double* power, int length) noexcept {
  // Stretches that end where either window hops.
  for (int t = 0; t < length;) {
    const int n = std::min({length - t, mMomentary.PushesToHop(), mShortTerm.PushesToHop()});
    mMomentary.PushRun(power + t, n);
    mShortTerm.PushRun(power + t, n);
    if (mMomentary.Hopped()) mIntegrated.AddBlock(mMomentary.Mean());
    if (mShortTerm.Hopped() && mShortTerm.Full()) mRange.AddBlock(mShortTerm.Mean());
    t += n;
  }
}

void EbuLoudnessMeter::ProcessPeaks(const double* frame, int config, bool truePeakOn) noexcept {
  const double* x[kChannels] = {frame, frame + 1, frame + 2, frame + 3, frame + 4, frame + 5};
  mInput.ProcessPeaks(x, 0, 1, config, truePeakOn);
}

void EbuLoudnessMeter::ProcessFrame(const double* frame, int config, bool measuring) noexcept {
  const double* x[kChannels] = {frame, frame + 1, frame + 2, frame + 3, frame + 4, frame + 5};
  double power = 0.0;
  mInput.ProcessPowers(x, 0, 1, config, KWeighting::kShelfFirst, &power);
  mConfig = config;
  if (measuring) AddPowers(&power, 1);
}

void EbuLoudnessMeter::ProcessBlock(const double* const* channels, int frames, int config, bool truePeakOn,
                                    bool measuring) noexcept {
  for (int start = 0; start < frames; start += kRun) {
    const int length = std::min(kRun, frames - start);
    mInput.ProcessPeaks(channels, start, length, config, truePeakOn);
    double power[kRun];
    mInput.ProcessPowers(channels, start, length, config, KWeighting::kShelfFirst, power);
    if (measuring) AddPowers(power, length);
  }
  mConfig = config;
}
