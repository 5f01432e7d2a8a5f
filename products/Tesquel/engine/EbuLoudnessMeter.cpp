/*
 * Feeds one stream of K-weighted frame powers into two sliding windows and passes their means on:
 * the 400 ms window to the gated integrator, the 3 s window to the range estimator. SetSampleRate
 * ends in Reset, so a change of rate starts a new measurement.
 */
#include "products/Tesquel/engine/EbuLoudnessMeter.h"

#include <algorithm>
#include <cmath>


namespace {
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

void EbuLoudnessMeter::AddFrames(const double* const*, int, int length, int, const double* power) noexcept {
  // Stretches that end where either window hops.
  for (int t = 0; t < length;) {
    // No hop can fall inside a stretch, so one look at Hopped after each push is enough. At 48 kHz
    // a hop is 4800 frames.
    const int n = std::min({length - t, mMomentary.PushesToHop(), mShortTerm.PushesToHop()});
    mMomentary.PushRun(power + t, n);
    mShortTerm.PushRun(power + t, n);
    if (mMomentary.Hopped()) mIntegrated.AddBlock(mMomentary.Mean());
    if (mShortTerm.Hopped() && mShortTerm.Full()) mRange.AddBlock(mShortTerm.Mean());
    t += n;
  }
}
