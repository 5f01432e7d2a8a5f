#pragma once
// A look-ahead limiter that gives each waveform segment one gain instead of following an
// envelope: the signal is cut into half-waves (between sign changes) or into monotonic runs
// (between turning points), each segment's peak is measured, and the whole segment is scaled so
// that its peak meets the ceiling. The gain is known when the segment ends, so the signal is
// delayed by d - 1 samples and the gain is marked on the segment's first sample still waiting in
// the delay ring. A segment longer than the ring is scaled by the gain of its peak so far from
// the oldest sample still in the ring on, so no sample leaves above the ceiling in the
// half-wave mode whatever the segment's length.
//
// Levels in dB read as 2^(dB / 6). A plain record: Init sizes it (allocating only when the ring
// must grow), Process allocates nothing.
#include <cstdint>
#include <memory>

#include "framework/dsp/CPeakHoldDetector.h"

struct CSegmentLimiter {
  enum Segmentation : int32_t { kHalfWaves = 1, kSlopes = 2 };
  static constexpr int32_t kStride = 3;  // a ring entry: sample, gain mark, segment length
  static constexpr double kNoMark = -1.0;
  // The look-ahead times that keep one delay length at every rate.
  static constexpr double kShortLookAheadMs = 10, kLongLookAheadMs = 50;
  static constexpr int32_t kShortDelay = 513, kLongDelay = 2561;
  static constexpr double kSixDbDivisor = 8.6561702453337810;  // 6 / ln 2: x "dB" is exp(x / D)

  CPeakHoldDetector gainSmoother;  // slope mode: glides the applied gain towards each mark
  CPeakHoldDetector peakFollower;  // the level a segment's peak is taken from
  double sampleRate = 0;
  int32_t segmentClass = 0, previousClass = 0;
  int32_t segmentLength = 0;  // samples in the segment after its first
  double segmentPeak = 0, previousInput = 0;
  double currentGain = 1, appliedGain = 1;
  double lookAheadMs = 0;
  int32_t delayLength = 0;  // d, in entries
  int32_t ringSize = 0;     // kStride d doubles
  int32_t capacity = 0;     // doubles the ring can hold
  std::unique_ptr<double[]> ring;
  // The gain smoother's coefficient for a run of length counter L, 10^(-1 / 2 max(L, 1)), for L
  // up to d - 1; a longer run takes the one of d - 1, as it does while it fills the ring.
  std::unique_ptr<double[]> smoothing;
  // The entries of smoothing that hold their coefficients: they depend on L alone, so that a new
  // rate or look-ahead (a host's change) computes only those it adds.
  int32_t smoothingFilled = 0;
  int32_t writePosition = 0;  // in doubles; the oldest entry between calls
  double linearCeiling = 1, linearGain = 1, ceilingDb = 0;
  double attackSeconds = 0, releaseSeconds = 0;
  int32_t autoRelease = 0;
  double autoReleaseKnee = 0, autoReleaseFastest = 0;  // 7 dB under the ceiling, and the release there
  double lastOutput = 0, lastGain = 1;

  // d = int(ms / 1000 fs), except 513 for 10 ms and 2561 for 50 ms at every rate; then the
  // state a new limiter has and a silent ring. False (the limiter then passes silence) when the
  // ring cannot be had.
  bool Init(double fs, double ms) noexcept;
  // Every entry silence with the gain 1.0; the segment under way and the gains carry on.
  void ClearDelay() noexcept;
  // The state Init leaves, for the same rate, look-ahead and settings.
  void Restart() noexcept;
  // New settings; the ring and the segment under way stay.
  void SetParameters(double ceilingDbIn, double gainDb, double attackS, double releaseS, int32_t autoReleaseOn) noexcept;
  // One sample in, the sample d - 1 calls old out, raised by the gain but not yet limited:
  // appliedGain (and lastGain) is the gain to apply to it.
  double Process(double x, int32_t mode) noexcept {
    double gain;
    ProcessBlock(&x, &x, &gain, 1, mode);
    return x;
  }
  // Process for each of x[0 .. n): out[i] the delayed sample, gain[i] its applied gain (out may
  // be x). The state is held in registers for the block.
  void ProcessBlock(const double* x, double* out, double* gain, int32_t n, int32_t mode) noexcept;
  // The ring's delay in samples of the limiter's rate.
  int32_t Latency() const noexcept { return delayLength > 0 ? delayLength - 1 : 0; }

  // 2^(dB / 6).
  static double Factor(double db) noexcept;
  // 10^(-1 / (t fs)), 0 for t = 0.
  static double Coefficient(double seconds, double fs) noexcept;

 private:
  template <int32_t Mode, bool AutoRelease>
  void Run(const double* x, double* out, double* gain, int32_t n) noexcept;
  void SetFollowerTimes() noexcept;
  // The peak follower's release for the level of x (auto release).
  double AutoReleaseCoefficient(double x) const noexcept;
};

