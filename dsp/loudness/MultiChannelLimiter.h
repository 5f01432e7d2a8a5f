#pragma once
// Look-ahead limiter of up to ten linked channels: one gain for all, from the sample peak or the
// true peak of the loudest channel. No sample (in true-peak mode, no inter-sample peak) leaves
// above the ceiling. The audio is delayed by LatencySamples().
//
// The general form is the stereo look-ahead limiter of the channel strip and of Kestrow: its
// set-up sizes the window by a window parameter and the oversampling factor and adds the auto
// release, the detector's rise smoothing and the clip level, and ProcessStereoSample runs
// channels 0 and 1 as a pair: a link between their gains, Mid/Side, a hard clip at the ceiling
// that lights a clip flag for up to half a second, six hold meters and, where the form asks for
// it, a fade-in from -6 dB after a set-up, a clear or a new window.
#include "dsp/loudness/PeakHoldTracker.h"
#include "dsp/loudness/PeakLimiter.h"
#include "dsp/loudness/SmoothDelayLine.h"
#include "dsp/loudness/TruePeakFilter.h"

class MultiChannelLimiter {
public:
  static constexpr int kChannels = 10;
  enum DetectorMode : int { kSamplePeak = 0, kTruePeak = 1 };  // other values: no detection

  // Sets every channel up for the rate (allocates), keeps the parameters, then resets: the fixed
  // window of PeakLimiter::kWindow samples.
  bool SetSampleRate(double sampleRate) noexcept;
  // The general form: buffers for window x f2 samples at the processing rate, the window
  // multiplier min(f1, f2); resets. SetParameters' twelve-argument form configures it.
  bool SetSampleRate(double sampleRate, int window, int f1, int f2) noexcept;
  // The product passes threshold = output gain = its ceiling, input gain 0 dB and release 0 ms.
  // reserved and releaseScale have no effect.
  void SetParameters(double inputGainDb, double thresholdDb, double outputGainDb, double reserved, double releaseMs,
                     double releaseScale, int detectorMode) noexcept;
  // The general form (PeakLimiter's general SetParameters for every channel): the make-up maps
  // the threshold to the ceiling; attackPercent smooths the detector's rises over that share of
  // the window type's length (0: none); the clip level is the ceiling + 0.01 dB.
  void SetParameters(double inputGainDb, double thresholdDb, double ceilingDb, double attackPercent, double releaseMs,
                     int autoRelease, int smoothing, int windowType, int windowSize, double dynamics, int detectorMode,
                     int multiplier) noexcept;
  // Clears the reduction (rebuilt for the samples still in the look-ahead), the stereo step's
  // detector smoothing and the true-peak filters' values.
  void Reset() noexcept;
  // Clears the true-peak filters' current, maximum and since-clear values (their history stays:
  // the detector must keep seeing the samples in the look-ahead) and sets the six hold meters at
  // rest. The clip flags clear with their hold.
  void ResetTruePeakMeters() noexcept;
  // Forgets every sample so far (PeakLimiter::Clear, the detector filters and the compensation
  // lines silent, the stereo step's smoothing, clip flags and meters at rest, its fade-in from
  // the start); the settings stay.
  void Clear() noexcept;
  void Destroy() noexcept;

  // Limits one frame: channels 0 and 1 always, channel k >= 2 when channelCount > k. Returns the
  // output of the highest processed channel; all outputs stay readable through Output.
  double ProcessFrame(const double x[kChannels], int channelCount) noexcept;
  // Limits frames as ProcessFrame does frame by frame, the same channels: in[k] to out[k] (the
  // same buffer allowed), in runs whose detector values are found channel pair by pair first.
  // Output keeps the last frame's outputs.
  void ProcessBlock(const double* const* in, double* const* out, int channelCount, int frames) noexcept;

  // ---- The stereo step of the general form.
  enum Meter : int { kInputLeft, kInputRight, kReductionLeft, kReductionRight, kOutputLeft, kOutputRight, kMeterCount };
  struct StereoForm {
    // After SetSampleRate, Clear and any change of the window the output fades in from -6 dB to
    // unity over 0.2 s, by the square of the time: a new window starts without the reduction the
    // look-ahead held, and the fade covers what passes meanwhile.
    bool startupFade = false;
    // In Mid/Side the output meters show the mid and side of the output (else its left and right).
    bool midSideOutputMeters = false;
  };
  void SetStereoForm(const StereoForm& form) noexcept { mForm = form; }
  // The latency rounded up to a multiple of this (an oversampling factor, so that the host hears
  // whole samples of delay) by a longer detector delay and hold; 1 at first.
  void SetLatencyMultiple(int multiple) noexcept;
  // One frame of channels 0 and 1. left and right come already multiplied by drive, which the
  // input meters take back out. link 1 applies one gain to both channels from the larger
  // detector, 0 lets each channel's own gain act, values between blend each towards the smaller;
  // in detector modes other than the two the detectors read link as a fixed level. midSide
  // limits mid and side and decodes them again; clip holds the output to the clip level. meters:
  // the six hold meters (and the output's true peak) take the frame.
  void ProcessStereoSample(double drive, double left, double right, double link, bool midSide, bool clip,
                           bool meters = true) noexcept;
  double StereoOutput(int c) const noexcept { return mOutput[c & 1]; }
  double StereoGain(int c) const noexcept { return mStereoGain[c & 1]; }
  // The reduction factor of the channel's gain (1: none), a clip included.
  double StereoReduction(int c) const noexcept { return mStereoReduction[c & 1]; }
  double SmoothedDetector(int c) const noexcept { return mSmoothed[c & 1]; }
  bool Clipped(int c) const noexcept { return mClipFlag[c & 1]; }
  const PeakHoldTracker& MeterHold(Meter m) const noexcept { return mMeters[m]; }
  bool Fading() const noexcept { return mFadeCounter < mFadeLength; }

  double Output(int k) const noexcept { return k >= 0 && k < kChannels ? mOutput[k] : 0.0; }
  // The look-ahead fields the host latency is made of: the delay of the gain computers' two lines
  // (the window length, unless the general form's window is shorter than its buffers) and the
  // detector's filter delay.
  int WindowDelay() const noexcept { return mLimiter[0].Capacity(); }
  int CompensationDelay() const noexcept { return mCompensation; }
  int LatencySamples() const noexcept { return WindowDelay() + CompensationDelay(); }
  double Gain() const noexcept { return mLimiter[0].Gain(); }
  const TruePeakFilter& TruePeak(int k) const noexcept { return mTruePeak[k]; }

  // What a per-sample step of its own reads (channel k below kChannels).
  int DetectorMode() const noexcept { return mMode; }
  double SampleRate() const noexcept { return mSampleRate; }
  PeakLimiter& ChannelLimiter(int k) noexcept { return mLimiter[k]; }
  TruePeakFilter& DetectorFilter(int k) noexcept { return mTruePeak[k]; }
  SmoothDelayLine& CompensationLine(int k) noexcept { return mDelay[k]; }
  // The detector's rise smoothing coefficient (0: none) and the clip level (linear).
  double DetectorSmoothing() const noexcept { return mAttackCoefficient; }
  double ClipLevel() const noexcept { return mClipLevel; }

private:
  void UpdateDetectorDelay() noexcept;
  // Holds y to the clip level, flags the clip and counts it in the channel's reduction factor.
  void Clip(double& y, int channel) noexcept;
  void RestartFade() noexcept { mFadeCounter = mForm.startupFade ? 0 : mFadeLength; }

  TruePeakFilter mTruePeak[kChannels];
  PeakLimiter mLimiter[kChannels];
  SmoothDelayLine mDelay[kChannels];
  double mSampleRate = 48000.0;
  int mMode = kSamplePeak;
  int mCompensation = 0;
  double mInputGainDb = 0.0, mThresholdDb = 0.0, mOutputGainDb = 0.0, mReleaseMs = 0.0, mReleaseScale = 0.0;
  int mMultiplier = 1;  // of the general form's window
  double mAttackCoefficient = 0.0;
  double mClipLevel = 1.0;
  int mLatencyMultiple = 1;
  int mAttackWindow = 0;  // the window type's length the rise smoothing runs over
  double mOutput[kChannels] = {};
  // The stereo step's state.
  StereoForm mForm;
  double mSmoothed[2] = {0, 0};
  bool mClipFlag[2] = {false, false};
  int mClipCounter = 0, mClipCounterLimit = 24000;
  int mFadeCounter = 0, mFadeLength = 0;
  PeakHoldTracker mMeters[kMeterCount];
  double mStereoGain[2] = {1, 1}, mStereoReduction[2] = {1, 1};
  // The channels whose gain computer and lines may hold samples since the last set-up or clear:
  // the stereo step's two, or as many as a frame or block ran. A clear forgets only those (the
  // others are silent already), which keeps a ten-channel record as cheap to clear as a pair.
  int mChannelsRun = 2;
};
