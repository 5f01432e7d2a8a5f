/*
 * Squares and sums the selected channels into one value per frame, then feeds that value to a
 * sliding window and to a running total since the reset. The window gives the current and the
 * largest level, the total gives the integrated level and, with the sample peak, the crest factor.
 * Magnitudes come from the unweighted input and serve the bars and the sample peak; powers come
 * from the frequency-weighted signal the caller supplies. Init has to come first, because it sets
 * the rate that later window changes use.
 */
#include "products/Tesquel/engine/RmsLevelMeter.h"

#include <algorithm>
#include <cmath>

namespace {

// The level AES17 reads a sine at: its peak, 3.01 dB above its RMS.
constexpr double kAes17Offset = 3.0103;
constexpr double kAes17WindowMs = 600.0;
// A frame value below this is 0: the window's sums never hold subnormal numbers.
constexpr double kTinyPower = 1e-300;

struct Selection {
  int count;
  int channel[RmsLevelMeter::kChannels];
};
// Indexed by ChannelConfig, so the rows follow the enumerators; SelectionOf clamps values outside
// them to the nearest row.
constexpr Selection kSelections[] = {
    {2, {0, 1}}, {1, {0}}, {1, {1}}, {4, {0, 1, 2, 3}}, {6, {0, 1, 2, 3, 4, 5}},
};
const Selection& SelectionOf(int config) noexcept {
  return kSelections[std::clamp(config, static_cast<int>(RmsLevelMeter::kStereo),
                                static_cast<int>(RmsLevelMeter::kSix))];
}

double ChannelWeight(int channel, int config, int weighting) noexcept {
  if (channel < 3) return 1.0;
  if (weighting == RmsLevelMeter::kBs1770 && config == RmsLevelMeter::kSix) return channel == 3 ? 0.0 : 1.41;
  if (weighting == RmsLevelMeter::kLeqM) return channel == 5 ? 1.0 : 0.5;
  return 1.0;
}

double RmsLevel(double meanSquare) noexcept { return PeakLevel(std::sqrt(meanSquare)); }
}  // namespace

bool RmsLevelMeter::Init(double minWindowMs, double maxWindowMs, double sampleRate) noexcept {
  // The comparisons are negated as a group so that a NaN, which fails each of them, is refused
  // too.
  if (!(sampleRate > 0.0 && minWindowMs > 0.0 && maxWindowMs >= minWindowMs) ||
      !std::isfinite(sampleRate * maxWindowMs))
    return false;
  const double previousRate = mSampleRate;
  mSampleRate = sampleRate;
  if (!mWindow.InitOverlap(minWindowMs, 0.75, sampleRate)) {
    // SetWindow uses mSampleRate later, so a failed setup must not leave the new rate behind.
    mSampleRate = previousRate;
    return false;
  }
  mMinWindowMs = minWindowMs;
  mMaxWindowMs = maxWindowMs;
  mWindowMs = minWindowMs;
  mMode = kSum;
  mLevelOffset = 0.0;
  mPeaks.Setup(sampleRate);
  Reset();
  return true;
}

void RmsLevelMeter::SetWindow(double ms) noexcept {
  // Asking for the current window returns early, so repeating a setting does not wipe the
  // measurement.
  if (ms == mWindowMs || !(ms >= mMinWindowMs && ms <= mMaxWindowMs)) return;
  // Read every quarter window.
  if (!mWindow.InitOverlap(ms, 0.75, mSampleRate)) return;
  mWindowMs = ms;
  Reset();
}

// Leaving kAes17 removes the offset but keeps the window it chose.
void RmsLevelMeter::SetMode(int mode) noexcept {
  mMode = mode;
  mLevelOffset = 0.0;
  if (mode == kAes17) {
    mLevelOffset = kAes17Offset;
    SetWindow(kAes17WindowMs);
  }
}

void RmsLevelMeter::Reset() noexcept {
  mWindow.Clear();
  mMean = mMaxMean = 0.0;
  mFillSum = 0.0;
  mWasFull = false;
  mLongTerm = {};
  mMaxPeak = 0.0;
  mPeaks.Reset();
}

void RmsLevelMeter::Magnitudes(const double* const* x, int start, int length, int config,
                               double (*v)[kRun]) const noexcept {
  const Selection& s = SelectionOf(config);
  for (int i = 0; i < s.count; ++i)
    for (int t = 0; t < length; ++t) v[i][t] = std::fabs(x[s.channel[i]][start + t]);
}

void RmsLevelMeter::HoldRun(const double (*v)[kRun], int length, int config) noexcept {
  const Selection& s = SelectionOf(config);
  mPeaks.Hold(s.channel, s.count, v, length);
}

void RmsLevelMeter::PeakRun(const double* const* x, int start, int length, int config, bool truePeakOn,
                            const double (*v)[kRun]) noexcept {
  const Selection& s = SelectionOf(config);
  if (truePeakOn) {
    // Only scratch space: the maximum is kept in mPeaks and read by GetMaxTruePeak.
    double current[kChannels][kRun];
    mPeaks.TruePeakRun(x, start, length, s.channel, s.count, current);
  }
  // Two lanes of maxima, then the larger.
  typedef double Lanes __attribute__((vector_size(16)));
  // Both lanes start from the peak so far, so a quieter run leaves it unchanged.
  Lanes peak = {mMaxPeak, mMaxPeak};
  for (int i = 0; i < s.count; ++i) {
    int t = 0;
    for (; t + 1 < length; t += 2) {
      const Lanes m = {v[i][t], v[i][t + 1]};
      peak = m > peak ? m : peak;
    }
    // An odd last sample goes to lane 0; with a run of one frame this is the only comparison made.
    if (t < length) peak[0] = std::max(peak[0], v[i][t]);
  }
  mMaxPeak = std::max(peak[0], peak[1]);
}

int RmsLevelMeter::FrameRun(const double* const* w, int start, int length, int config, int weighting) noexcept {
  const Selection& s = SelectionOf(config);
  const bool mean = mMode == kAes17 || mMode == kAverage;
  const int n = s.count;
  double v[kRun] = {};
  for (int i = 0; i < n; ++i) {
    const double weight = ChannelWeight(s.channel[i], config, weighting);
    const double* c = w[s.channel[i]] + start;
    for (int t = 0; t < length; ++t) v[t] += weight * (c[t] * c[t]);
  }
  for (int t = 0; t < length; ++t) {
    // Divides by the number of channels selected, including one whose weight is 0.
    if (mean) v[t] /= n;
    if (v[t] < kTinyPower) v[t] = 0.0;
  }
  const double windowLength = mWindow.Length();
  int hops = 0;
  // Stretches that end at a hop or where the window fills, frame values being sums of squares:
  // until the window is full its mean only grows, so the stretch's last is its largest.
  for (int t = 0; t < length;) {
    int n = std::min(length - t, mWindow.PushesToHop());
    // Stopping where the window fills keeps the filling and the full phase in separate stretches.
    // The lower bound of 1 makes sure the loop advances.
    if (!mWasFull) n = std::min(n, std::max(1, mWindow.PushesToFull()));
    for (int i = t; i < t + n; ++i) mLongTerm.sum += v[i];
    mLongTerm.frames += n;
    mWindow.PushRun(v + t, n);
    const bool full = mWindow.Full();
    if (full && mWindow.Hopped()) {
      mMean = mWindow.Mean();
      ++hops;
    } else if (!mWasFull) {
      // Until the window is full, the frames so far over the whole window's length.
      for (int i = t; i < t + n; ++i) mFillSum += v[i];
      // With a 480-frame window, 120 frames of value 1 give 120 / 480 = 0.25, so the level climbs
      // towards its final value rather than starting there.
      mMean = mFillSum / windowLength;
    }
    // Updated only after the branch above, which needs to know whether the window was full before
    // this stretch.
    mWasFull = full;
    if (mMean > mMaxMean) mMaxMean = mMean;
    t += n;
  }
  return hops;
}

void RmsLevelMeter::ProcessPeakHold(const double* frame, int config) noexcept {
  double v[kChannels][kRun];
  Magnitudes(FramePointers(frame).x, 0, 1, config, v);
  HoldRun(v, 1, config);
}

void RmsLevelMeter::ProcessPeaks(const double* frame, bool truePeakOn, int config) noexcept {
  const FramePointers f(frame);
  double v[kChannels][kRun];
  Magnitudes(f.x, 0, 1, config, v);
  PeakRun(f.x, 0, 1, config, truePeakOn, v);
}

int RmsLevelMeter::ProcessFrame(const double* weighted, int config, int channelWeighting) noexcept {
  // A single frame can complete at most one hop, so the count is 0 or 1 already.
  return FrameRun(FramePointers(weighted).x, 0, 1, config, channelWeighting) > 0 ? 1 : 0;
}

void RmsLevelMeter::ProcessBlock(const double* const* in, const double* const* weighted, int frames, int config,
                                 bool truePeakOn, int channelWeighting, bool measuring) noexcept {
  if (!weighted) weighted = in;
  for (int start = 0; start < frames; start += kRun) {
    const int length = std::min(kRun, frames - start);
    double v[kChannels][kRun];
    // Computed once per run and shared by the bars and the sample peak; the bars keep moving when
    // measuring is off.
    Magnitudes(in, start, length, config, v);
    HoldRun(v, length, config);
    if (!measuring) continue;
    PeakRun(in, start, length, config, truePeakOn, v);
    FrameRun(weighted, start, length, config, channelWeighting);
  }
}

double RmsLevelMeter::GetLevel() const noexcept { return RoundToTenth(RmsLevel(mMean)) + mLevelOffset; }

double RmsLevelMeter::GetMaxLevel() const noexcept { return RoundToTenth(RmsLevel(mMaxMean)) + mLevelOffset; }

double RmsLevelMeter::GetIntegratedLevel(bool round) const noexcept {
  // Before the first frame the count is 0; dividing by 1 instead gives a mean of 0, which reads as
  // silence.
  const double frames = mLongTerm.frames < 2 ? 1.0 : static_cast<double>(mLongTerm.frames);
  const double level = RmsLevel(mLongTerm.sum / frames);
  return (round ? RoundToTenth(level) : level) + mLevelOffset;
}

double RmsLevelMeter::GetMaxPeak(bool round) const noexcept {
  const double level = PeakLevel(mMaxPeak);
  return round ? RoundToTenth(level) : level;
}

double RmsLevelMeter::GetMaxTruePeak() const noexcept { return RoundToTenth(PeakLevel(mPeaks.MaxTruePeak())); }

double RmsLevelMeter::GetCrest() const noexcept {
  if (GetIntegratedLevel(true) <= kFloorDb) return 0.0;
  // The signal's peak over its RMS, whatever the mode reads levels as: AES17's offset makes a
  // sine read its peak level, but its crest factor stays 3 dB.
  const double d = RoundToTenth(PeakLevel(mMaxPeak) - (GetIntegratedLevel(false) - mLevelOffset));
  // Summed powers can exceed the peak: six channels held at 1.0 with equal weights in kSum give a
  // power of 6, about 7.8 dB, against a peak of 0 dB, and the result is 0 rather than -7.8.
  return d > 0.0 ? d : 0.0;
}
