/*
 * Turns weighted samples into loudness and unweighted ones into peaks. The squares of a frame's
 * active channels are summed into one power, which goes to the momentary and short-term windows;
 * these feed the integrators, the range estimators, PLR and PSR. A frame's peaks have to be
 * processed before its loudness, because mFramePeak carries the peak over to the window PSR reads.
 * ProcessBlock works frame by frame in the dialogue mode and otherwise in short runs that stop at
 * the next hop. Loudness stays on an internal scale until a getter adds kLoudnessOffset and
 * rounds.
 */
#include "dsp/loudness/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/loudness/LoudnessScale.h"

namespace {
double ClampWindowMs(double ms) { return std::clamp(ms, 10.0, 60000.0); }
// The usual 400 ms and 3 s windows hop every 100 ms; windows under 200 ms hop every half window.
double HopMs(double ms) { return ms < 200.0 ? ms / 2.0 : 100.0; }
}  // namespace

bool LoudnessMeter::Setup(double sampleRate, double shortTermMs, double momentaryMs, int gatingMode) noexcept {
  mSampleRate = sampleRate;
  // A failed allocation does not end the setup: ok collects the failures while the rest is still
  // initialised.
  bool ok = mDialogueFrame.Init(sampleRate);
  // The gates passed here are those left from before; Configure replaces them through SetGates
  // before a block can arrive.
  ok &= mProgram.Init(kIntegratorBlocks, mAbsoluteGate, mRelativeGate);
  // Disabled (and so never speech) at rates the detector does not support.
  mDialogue.Init(kIntegratorBlocks, sampleRate, mDialogueFrame.Length());
  ok &= mProgramRange.Init(kRangeValues);
  ok &= mDialogueRange.Init(kRangeValues);
  mPsrFollower.rise = mPsrFollower.fall = FallCoefficient(0.001, sampleRate);
  for (int k = 0; k < kChannels; ++k) {
    mTruePeak[k].Init(sampleRate);
    mChannel[k].Setup(1.0, 3.0, sampleRate);
  }
  ok &= Configure(shortTermMs, momentaryMs, gatingMode);
  return ok;
}

bool LoudnessMeter::Configure(double shortTermMs, double momentaryMs, int gatingMode) noexcept {
  mGatingMode = gatingMode;
  switch (gatingMode) {
    case kGate8:
      mAbsoluteGate = -70.0, mRelativeGate = -8.0;
      break;
    case kGate10:
    case kDialogue:
      mAbsoluteGate = -70.0, mRelativeGate = -10.0;
      break;
    default:  // every block counts, silent ones included
      mAbsoluteGate = -144.0, mRelativeGate = -144.0;
      break;
  }
  mProgram.SetGates(mAbsoluteGate, mRelativeGate);
  mMomentaryMs = ClampWindowMs(momentaryMs);
  mShortTermMs = ClampWindowMs(shortTermMs);
  bool ok = mMomentary.Init(mMomentaryMs, HopMs(momentaryMs), mSampleRate);
  ok &= mShortTerm.Init(mShortTermMs, HopMs(shortTermMs), mSampleRate);
  // Read at the short-term window's hops, over the same samples.
  ok &= mPeakWindow.Init(mShortTermMs, HopMs(shortTermMs), mSampleRate);
  // Blocks gated the old way and windows of the old length must not mix with new ones, so a change
  // of configuration starts the measurement again.
  Reset();
  return ok;
}

void LoudnessMeter::Reset() noexcept {
  mMomentary.Clear();
  mShortTerm.Clear();
  mDialogueFrame.Clear();
  mProgram.Clear();
  mDialogue.Reset();
  mProgramRange.Clear();
  mDialogueRange.Clear();
  mRawPlr = kFloorDb;
  mPsr = 0.0;
  mMinPsr = 0.0;
  mPeakWindow.Clear();
  mFramePeak = 0.0;
  mPsrFollower.Clear();
  mSamplePeak = 0.0;
  mMaxSamplePeak = 0.0;
  mSamplePeakSinceClear = 0.0;
  for (int k = 0; k < kChannels; ++k) {
    mTruePeak[k].Clear();
    mChannel[k].Clear();
  }
  mSpeech = 0;
}

void LoudnessMeter::Destroy() noexcept {
  mDialogueFrame.Free();
  mProgram.Free();
  mDialogue.Free();
  mProgramRange.Free();
  mDialogueRange.Free();
}

void LoudnessMeter::ProcessLoudness(const double w[kChannels], const ChannelActivity& activity, int truePeakForPlr,
                                    char measuring, double dialogueSample) noexcept {
  double p = 0.0;
  for (int k = 0; k < kChannels; ++k)
    if (activity.active[k]) p += w[k] * w[k];
  // mFramePeak is what the last ProcessPeaks call left, so that call must have been for this same
  // frame.
  if (measuring) AddPower(p, mFramePeak, truePeakForPlr, dialogueSample);
}

void LoudnessMeter::AddPower(double p, double peak, int truePeakForPlr, double dialogueSample) noexcept {
  // An unknown gating mode measures nothing; the integrated getters answer it with the floor
  // value.
  if (mGatingMode < 0 || mGatingMode > kDialogue) return;
  // Pushed before the hop is handled below, so that the peak window UpdatePsr reads includes this
  // frame.
  mPeakWindow.Push(peak);
  mMomentary.Push(p);
  mShortTerm.Push(p);
  const bool momentaryHop = mMomentary.Hopped();
  const bool shortTermHop = mShortTerm.Hopped();
  // Only whole 400 ms blocks are gating blocks; the partial means of the first hops are not.
  if (momentaryHop && mMomentary.Full()) mProgram.AddBlock(mMomentary.Mean());
  if (mGatingMode != kDialogue) {
    // The range takes one short-term mean per hop, and none before the window has filled, since
    // partial means would widen it.
    if (mShortTerm.Full() && shortTermHop) mProgramRange.AddBlock(mShortTerm.Mean());
    // Comes after AddBlock, so PLR is taken against an integrated loudness that already includes
    // the block just finished.
    if (mMomentary.Full() && momentaryHop) UpdatePlr(mProgram.GetLoudness(), truePeakForPlr);
  } else {
    // The detector collects frames of its own length, which need not end on a hop, so the
    // short-term mean is read whenever such a frame completes.
    if (mDialogueFrame.Push(static_cast<float>(dialogueSample))) {
      const double m = mShortTerm.Mean();
      if (mDialogue.AddBlock(m, mDialogueFrame.Samples())) {
        mSpeech = 1;
        // A speech block counts for the integrated loudness even while the short-term window is
        // still filling, but for the range only once it is full.
        if (mShortTerm.Full()) mDialogueRange.AddBlock(m);
      } else {
        mSpeech = 0;
      }
    }
    if (mShortTerm.Full() && shortTermHop) mProgramRange.AddBlock(mShortTerm.Mean());
    // There is no hop condition here: once the window is full and speech was found, PLR is renewed
    // with every sample. That is why ProcessBlock cannot take peaks in runs in this mode.
    if (mMomentary.Full() && mDialogue.HasBlocks()) UpdatePlr(mDialogue.GetLoudness(1), truePeakForPlr);
  }
  if (shortTermHop) UpdatePsr();
}

// The loudness is on the internal scale, and the getter subtracts kLoudnessOffset later. A peak of
// -1.0 dB and an internal loudness of -20.0 store 19.0. A loudness below -141 counts as none and
// stores 0 instead of a huge ratio.
void LoudnessMeter::UpdatePlr(double loudness, int truePeakForPlr) noexcept {
  const double peak = truePeakForPlr ? GetMaxTruePeak() : GetMaxSamplePeak();
  mRawPlr = loudness < -141.0 ? 0.0 : std::max(peak - loudness, 0.0);
}

void LoudnessMeter::UpdatePsr() noexcept {
  const double s = mShortTerm.Loudness();
  const double h = mPeakWindow.GetMax();
  // The follower smooths amplitudes, not decibels, so the window's maximum is converted first (-20
  // dB gives 0.1) and the result goes back through PeakLevel. A maximum at the floor becomes
  // exactly 0.
  const double a = h > kFloorDb ? std::pow(10.0, h / 20.0) : 0.0;
  const double p = PeakLevel(mPsrFollower.Process(a));
  // Subtracting the offset as well puts the short-term loudness on the absolute scale: a peak of
  // -3 dB over an absolute -15 gives 12. A negative ratio is held at 0.
  const double psr = std::max(p - s - kLoudnessOffset, 0.0);
  mPsr = psr;
  // Until the window is full the minimum simply tracks PSR, which overwrites the 0 that Reset
  // leaves; from then on it can only fall. Partial values 6 and 9 followed by full ones 10 and 8
  // give 6, 9, 9, 8.
  mMinPsr = mShortTerm.Full() ? std::min(psr, mMinPsr.Get()) : psr;
}

double LoudnessMeter::MaxCurrentTruePeak() const noexcept {
  double t = 0.0;
  for (const TruePeakFilter& f : mTruePeak) t = std::max(t, f.Current());
  return t;
}

// Keeps three values: the peak of this frame, the maximum since Reset, and the maximum since the
// owner last called ClearSinceClearPeaks.
void LoudnessMeter::UpdateSamplePeak(const double x[kChannels], const ChannelActivity& activity) noexcept {
  double peak = 0.0;
  for (int k = 0; k < kChannels; ++k)
    if (activity.active[k]) peak = std::max(peak, std::fabs(x[k]));
  mSamplePeak = peak;
  if (peak > mMaxSamplePeak) mMaxSamplePeak = peak;
  if (peak > mSamplePeakSinceClear) mSamplePeakSinceClear = peak;
}

void LoudnessMeter::ProcessPeaks(const double x[kChannels], const ChannelActivity& activity, int truePeakMode) noexcept {
  if (truePeakMode) {
    // The channels in use only: a channel switched off keeps its last value, which is not a peak
    // of the signal being measured.
    mFramePeak = TruePeakFilter::ProcessFrame(mTruePeak, x, activity.active, kChannels);
    UpdateSamplePeak(x, activity);
    for (int k = 0; k < kChannels; ++k)
      if (activity.active[k]) mChannel[k].Process(mTruePeak[k].Current());
  } else {
    // The true-peak filters are not fed in this mode, so their read-outs stand still; frame peak
    // and channel meters use the plain sample magnitude.
    UpdateSamplePeak(x, activity);
    mFramePeak = mSamplePeak;
    for (int k = 0; k < kChannels; ++k)
      if (activity.active[k]) mChannel[k].Process(std::fabs(x[k]));
  }
}

void LoudnessMeter::ProcessBlock(const double* const samples[kChannels], const double* const weighted[kChannels],
                                 const double* dialogue, int frames, const ChannelActivity& activity,
                                 int truePeakMode, int truePeakForPlr, char measuring) noexcept {
  if (mGatingMode == kDialogue) {
    // The dialogue gating reads the peaks at every frame: frame by frame.
    for (int t = 0; t < frames; ++t) {
      // Inactive channels stay 0 and their pointers are not read.
      double x[kChannels] = {}, w[kChannels] = {};
      for (int k = 0; k < kChannels; ++k)
        if (activity.active[k]) x[k] = samples[k][t], w[k] = weighted[k][t];
      ProcessPeaks(x, activity, truePeakMode);
      ProcessLoudness(w, activity, truePeakForPlr, measuring, dialogue ? dialogue[t] : 0.0);
    }
    return;
  }
  int used[kChannels], n = 0;
  for (int k = 0; k < kChannels; ++k)
    if (activity.active[k]) used[n++] = k;
  // Nothing but a hop reads the peaks, so every stretch up to the next hop takes its peaks
  // first and then its loudness, as frame by frame.
  for (int start = 0; start < frames;) {
    int length = std::min(frames - start, kRun);
    // A run may end on a hop but not reach past it. PeakRun raises the maxima for the whole run
    // before any loudness is added, so a hop in the middle would compute PLR with peaks of later
    // frames. With 200 frames left and hops due in 10 and 30 pushes, the run is 10 long. The loop
    // relies on both counts being at least 1.
    if (measuring) length = std::min({length, mMomentary.PushesToHop(), mShortTerm.PushesToHop()});
    double peaks[kRun];
    // Peaks and channel levels move on even when measuring is 0; only the loudness part is
    // skipped.
    PeakRun(samples, start, length, used, n, truePeakMode, peaks);
    if (measuring) {
      double p[kRun] = {};
      for (int i = 0; i < n; ++i) {
        const double* w = weighted[used[i]] + start;
        for (int t = 0; t < length; ++t) p[t] += w[t] * w[t];
      }
      for (int t = 0; t < length; ++t) AddPower(p[t], peaks[t], truePeakForPlr, 0.0);
    }
    start += length;
  }
}

// Takes the active channels two at a time, so that the true-peak filter can run a pair together.
// Each channel's run is left in current for its level meter, while samplePeak and peak gather the
// maximum over the channels for each frame. With no active channel all peaks are 0.
void LoudnessMeter::PeakRun(const double* const samples[kChannels], int start, int length, const int* used, int n,
                            int truePeakMode, double* peaks) noexcept {
  double peak[kRun] = {}, samplePeak[kRun] = {}, current[2][kRun];
  for (int i = 0; i < n; i += 2) {
    // With an odd number of channels the last one has no partner: channels 0, 1 and 4 go as the
    // pair 0 and 1, then 4 alone with b = -1.
    const int a = used[i], b = i + 1 < n ? used[i + 1] : -1;
    const double* xa = samples[a] + start;
    const double* xb = b >= 0 ? samples[b] + start : nullptr;
    for (int t = 0; t < length; ++t) samplePeak[t] = std::max(samplePeak[t], std::fabs(xa[t]));
    if (xb)
      for (int t = 0; t < length; ++t) samplePeak[t] = std::max(samplePeak[t], std::fabs(xb[t]));
    if (!truePeakMode) {
      for (int t = 0; t < length; ++t) current[0][t] = std::fabs(xa[t]);
      if (xb)
        for (int t = 0; t < length; ++t) current[1][t] = std::fabs(xb[t]);
    } else if (xb) {
      TruePeakFilter::ProcessPairRun(mTruePeak[a], xa, current[0], mTruePeak[b], xb, current[1], length);
    } else {
      mTruePeak[a].ProcessRun(xa, current[0], length);
    }
    mChannel[a].ProcessRun(current[0], length);
    if (xb) mChannel[b].ProcessRun(current[1], length);
    if (truePeakMode) {
      for (int t = 0; t < length; ++t) peak[t] = std::max(peak[t], current[0][t]);
      if (xb)
        for (int t = 0; t < length; ++t) peak[t] = std::max(peak[t], current[1][t]);
    }
  }
  // Local copies let the shared maxima be stored once per run instead of at every frame.
  double maxSamplePeak = mMaxSamplePeak, sinceClear = mSamplePeakSinceClear;
  for (int t = 0; t < length; ++t) {
    if (samplePeak[t] > maxSamplePeak) maxSamplePeak = samplePeak[t];
    if (samplePeak[t] > sinceClear) sinceClear = samplePeak[t];
    peaks[t] = truePeakMode ? peak[t] : samplePeak[t];
  }
  // Leaves the same state as ProcessPeaks would after the last frame; length must be at least 1.
  mFramePeak = peaks[length - 1];
  mSamplePeak = samplePeak[length - 1];
  mMaxSamplePeak = maxSamplePeak;
  mSamplePeakSinceClear = sinceClear;
}

// The overall maximum sample peak is not touched, so GetMaxSamplePeak still covers everything
// since Reset.
void LoudnessMeter::ClearSinceClearPeaks() noexcept {
  mSamplePeakSinceClear = 0.0;
  for (TruePeakFilter& f : mTruePeak) f.ClearSinceClear();
}

namespace {
double ShownLoudness(double internal) { return RoundToTenth(internal + kLoudnessOffset); }
double ShownPeak(double amplitude) { return RoundToTenth(PeakLevel(amplitude)); }
}  // namespace

double LoudnessMeter::GetMomentaryLoudness() const noexcept { return ShownLoudness(mMomentary.Loudness()); }
double LoudnessMeter::GetMaxMomentaryLoudness() const noexcept {
  // The window keeps its maximum as a mean power, which is converted to loudness only on reading.
  return ShownLoudness(InternalLoudness(mMomentary.MaximumMean()));
}
double LoudnessMeter::GetShortTermLoudness() const noexcept { return ShownLoudness(mShortTerm.Loudness()); }
double LoudnessMeter::GetMaxShortTermLoudness() const noexcept {
  return ShownLoudness(InternalLoudness(mShortTerm.MaximumMean()));
}

double LoudnessMeter::GetIntegratedLoudness() const noexcept {
  if (mGatingMode >= kUngated && mGatingMode < kDialogue) return ShownLoudness(mProgram.GatedLoudness());
  if (mGatingMode == kDialogue) return ShownLoudness(mDialogue.GetLoudness(0));
  return kFloorDb;
}

// The program integrator is fed in every valid gating mode, so this value is also there beside the
// dialogue-gated one.
double LoudnessMeter::GetProgramIntegratedLoudness() const noexcept { return ShownLoudness(mProgram.GatedLoudness()); }

bool LoudnessMeter::HasIntegratedLoudness() const noexcept {
  if (mGatingMode >= kUngated && mGatingMode < kDialogue) return mProgram.HasBlocks();
  if (mGatingMode == kDialogue) return mDialogue.HasBlocks();
  return false;
}

// Picks the estimator the gating mode reports from. Null for an unknown mode, which callers must
// check; they then return 0 for the range and kFloorDb for its ends.
const LoudnessRangeEstimator* LoudnessMeter::ModeRange() const noexcept {
  if (mGatingMode >= kUngated && mGatingMode < kDialogue) return &mProgramRange;
  if (mGatingMode == kDialogue) return &mDialogueRange;
  return nullptr;
}

double LoudnessMeter::GetLoudnessRange() const noexcept {
  const LoudnessRangeEstimator* r = ModeRange();
  return r ? RoundToTenth(r->Range()) : 0.0;
}
double LoudnessMeter::GetLoudnessRangeLow() const noexcept {
  const LoudnessRangeEstimator* r = ModeRange();
  return r ? RoundToTenth(r->Low()) : kFloorDb;
}
double LoudnessMeter::GetLoudnessRangeHigh() const noexcept {
  const LoudnessRangeEstimator* r = ModeRange();
  return r ? RoundToTenth(r->High()) : kFloorDb;
}
bool LoudnessMeter::HasLoudnessRange() const noexcept {
  const LoudnessRangeEstimator* r = ModeRange();
  return r && r->HasValues();
}
double LoudnessMeter::GetProgramLoudnessRange() const noexcept { return RoundToTenth(mProgramRange.Range()); }

// The raw ratio was taken against the internal loudness; subtracting the offset here gives peak
// minus absolute loudness.
double LoudnessMeter::GetPeakToLoudnessRatio() const noexcept { return RoundToTenth(mRawPlr - kLoudnessOffset); }
double LoudnessMeter::GetPeakToShortTermRatio() const noexcept { return RoundToTenth(mPsr); }
double LoudnessMeter::GetMinPeakToShortTermRatio() const noexcept { return RoundToTenth(mMinPsr); }

double LoudnessMeter::GetMaxSamplePeak() const noexcept { return ShownPeak(mMaxSamplePeak); }
double LoudnessMeter::GetSamplePeak() const noexcept { return ShownPeak(mSamplePeakSinceClear); }

// Looks at all ten filters, not just the active channels, so a peak measured before a channel was
// switched off still counts.
double LoudnessMeter::GetMaxTruePeak() const noexcept {
  double t = 0.0;
  for (const TruePeakFilter& f : mTruePeak) t = std::max(t, f.Maximum());
  return ShownPeak(t);
}
double LoudnessMeter::GetTruePeak() const noexcept {
  double t = 0.0;
  for (const TruePeakFilter& f : mTruePeak) t = std::max(t, f.SinceClear());
  return ShownPeak(t);
}

// The channel getters answer an index outside 0..9 with kFloorDb instead of reading past the
// array.
double LoudnessMeter::GetChannelLevel(int k) const noexcept {
  return k >= 0 && k < kChannels ? ShownPeak(mChannel[k].Level()) : kFloorDb;
}
double LoudnessMeter::GetChannelPeakHold(int k) const noexcept {
  return k >= 0 && k < kChannels ? ShownPeak(mChannel[k].Held()) : kFloorDb;
}
double LoudnessMeter::GetChannelMaxLevel(int k) const noexcept {
  return k >= 0 && k < kChannels ? ShownPeak(mChannel[k].MaxLevel()) : kFloorDb;
}
double LoudnessMeter::GetChannelMaxPeak(int k) const noexcept {
  return k >= 0 && k < kChannels ? ShownPeak(mChannel[k].OverMaximum()) : kFloorDb;
}
void LoudnessMeter::ResetChannelMaxPeak(int k) noexcept {
  if (k >= 0 && k < kChannels) mChannel[k].ClearOver();
}
