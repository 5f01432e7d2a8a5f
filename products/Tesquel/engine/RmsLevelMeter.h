#pragma once
// RMS level of up to six channels over a sliding window (refreshed every quarter window once it
// is full, every frame before), the RMS of everything since the reset, the largest windowed
// level, the sample and true peaks and the crest factor, in three summing modes: "SUM" (the
// channels' powers added), "AES17" (their mean, read 3.01 dB up so that a sine reads its peak
// level, over a 600 ms window) and "AVG" (their mean). The caller weights the frequencies itself;
// the meter weights only channels. Per frame ProcessPeakHold, ProcessPeaks, then ProcessFrame (or
// ProcessBlock for a block). Nothing allocates: the window holds no samples (LoudnessWindow).
// Driven and read on one thread at a time.
#include <cstdint>

#include "products/Tesquel/engine/ChannelPeakMeters.h"
#include "products/Tesquel/engine/LoudnessWindows.h"

class RmsLevelMeter {
public:
  static constexpr int kChannels = 6;
  enum Mode : int { kSum = 0, kAes17 = 1, kAverage = 2 };
  // RmsChannelConfig: the channels read; those outside it are ignored, whatever they hold.
  enum ChannelConfig : int { kStereo = 0, kLeft = 1, kRight = 2, kFour = 3, kSix = 4 };
  // How channels weigh: kEqual all 1; kBs1770 in the six-channel selection the fourth 0 and the
  // last two 1.41 (L R C LFE Ls Rs); kLeqM the fourth and fifth 0.5.
  enum ChannelWeighting : int { kEqual = 0, kBs1770 = 1, kLeqM = 2 };

  // Everything since the reset: the sum of the frame values and their count, 64-bit so that the
  // long-term level and the crest stay right past 2^31 frames (12.4 hours at 48 kHz).
  struct LongTerm {
    double sum = 0.0;
    int64_t frames = 0;
  };

  // The window's range in ms, and the rate; the window starts at the shortest. False for a rate
  // or range that is not positive numbers (the meter then stays as it was).
  bool Init(double minWindowMs, double maxWindowMs, double sampleRate) noexcept;
  // A window within the range that differs from the current one resets the meter; any other
  // value changes nothing.
  void SetWindow(double ms) noexcept;
  // "AES17" also takes a 600 ms window when the range has it.
  void SetMode(int mode) noexcept;
  void Reset() noexcept;

  // One frame of kChannels samples: the bars and over indicators from the magnitudes.
  void ProcessPeakHold(const double* frame, int config) noexcept;
  // The true peaks (truePeakOn) and the sample peak.
  void ProcessPeaks(const double* frame, bool truePeakOn, int config) noexcept;
  // The weighted frame into the window; returns 1 on a frame that refreshed the windowed level
  // after the window filled.
  int ProcessFrame(const double* weighted, int config, int channelWeighting) noexcept;
  // The three steps for each frame of in[k][0 .. frames) and weighted[k][0 .. frames) (weighted
  // null: in), the last two only when measuring.
  void ProcessBlock(const double* const* in, const double* const* weighted, int frames, int config, bool truePeakOn,
                    int channelWeighting, bool measuring) noexcept;

  // dB, rounded to 0.1 (the others when round is set), RMS read-outs with the mode's offset.
  double GetLevel() const noexcept;
  double GetMaxLevel() const noexcept;
  double GetIntegratedLevel(bool round) const noexcept;
  double GetMaxPeak(bool round) const noexcept;
  double GetMaxTruePeak() const noexcept;
  // The sample peak over the long-term RMS (without AES17's offset: a sine's is 3 dB in every
  // mode), never negative; 0 in silence.
  double GetCrest() const noexcept;

  int Mode() const noexcept { return mMode; }
  double WindowMs() const noexcept { return mWindowMs; }
  int WindowLength() const noexcept { return mWindow.Length(); }
  double LevelOffset() const noexcept { return mLevelOffset; }
  const LongTerm& LongTermSum() const noexcept { return mLongTerm; }
  // Replaces the long-term sum (the tests start it near 2^31 frames).
  void SetLongTermSum(const LongTerm& sum) noexcept { mLongTerm = sum; }
  const ChannelPeakMeters& Peaks() const noexcept { return mPeaks; }

private:
  void SetWindowLength(double ms) noexcept;
  static constexpr int kRun = ChannelPeakMeters::kRun;
  // v[i][t]: the magnitude of frame start + t of the selection's channel i.
  void Magnitudes(const double* const* x, int start, int length, int config, double (*v)[kRun]) const noexcept;
  void HoldRun(const double (*v)[kRun], int length, int config) noexcept;
  void PeakRun(const double* const* x, int start, int length, int config, bool truePeakOn,
               const double (*v)[kRun]) noexcept;
  int FrameRun(const double* const* w, int start, int length, int config, int channelWeighting) noexcept;

  double mSampleRate = 0.0;
  double mMinWindowMs = 10.0, mMaxWindowMs = 10000.0, mWindowMs = 10.0;
  int mMode = kSum;
  double mLevelOffset = 0.0;
  LoudnessWindow mWindow;
  double mMean = 0.0, mMaxMean = 0.0;
  double mFillSum = 0.0;  // the window's frames until it is full
  bool mWasFull = false;
  LongTerm mLongTerm;
  double mMaxPeak = 0.0;
  ChannelPeakMeters mPeaks;
};
