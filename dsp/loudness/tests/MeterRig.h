#pragma once
// Drives LoudnessMeter the way a meter product does (K weighting and channel weight per channel),
// optionally with libebur128 measuring the same samples.
#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "dsp/loudness/ChannelWeight.h"
#include "dsp/loudness/LoudnessMeter.h"
#include "dsp/loudness/WeightingFilter.h"

// One stretch of a test signal: a 1 kHz sine of the given peak level on each channel.
struct Segment {
  double seconds;
  std::vector<double> levelsDb;  // per channel; -inf for silence
};

class MeterRig {
public:
  // names: the layout's channel names (weights from ChannelWeightFromName with LFE 0 and surround 1.41 in power).
  MeterRig(double sampleRate, std::vector<const char*> names, int gatingMode = LoudnessMeter::kGate10,
           bool withReference = true, int referenceModes = EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I |
                                                           EBUR128_MODE_LRA)
      : mRate(sampleRate), mChannels(static_cast<int>(names.size())) {
    mMeter.Setup(sampleRate, 3000.0, 400.0, gatingMode);
    for (int k = 0; k < mChannels; ++k) {
      mFilters[k].Design(WeightingFilter::kK, sampleRate, 0.0, 0, 0.0, 0);
      mWeights[k] = ChannelWeightFromName(names[k], 0.0, 1.189207);
      mActivity.active[k] = 1;
    }
    if (withReference) {
      mReference = ebur128_init(mChannels, static_cast<unsigned long>(sampleRate), referenceModes);
      for (int k = 0; k < mChannels; ++k) ebur128_set_channel(mReference, k, ReferenceChannel(names[k]));
    }
  }
  ~MeterRig() {
    if (mReference) ebur128_destroy(&mReference);
  }

  // One frame of unweighted samples.
  void Frame(const double* x) {
    double in[LoudnessMeter::kChannels] = {}, w[LoudnessMeter::kChannels] = {};
    for (int k = 0; k < mChannels; ++k) {
      in[k] = x[k];
      w[k] = mFilters[k].ProcessSample(x[k]) * mWeights[k];
    }
    mMeter.ProcessPeaks(in, mActivity, mTruePeakMode);
    mMeter.ProcessLoudness(w, mActivity, mTruePeakMode, 1, 0.0);
    if (mReference) {
      for (int k = 0; k < mChannels; ++k) mPending.push_back(x[k]);
      if (mPending.size() >= 4800u * mChannels) Flush();
    }
  }

  // Plays the segments back to back as one continuous sine.
  void Play(const std::vector<Segment>& segments, double frequency = 1000.0) {
    std::vector<double> frame(mChannels), gain(mChannels);
    const double w = 2.0 * std::numbers::pi * frequency / mRate;
    const double c = std::cos(w), s = std::sin(w);
    for (const Segment& seg : segments) {
      for (int k = 0; k < mChannels; ++k)
        gain[k] = std::isfinite(seg.levelsDb[k]) ? std::pow(10.0, seg.levelsDb[k] / 20.0) : 0.0;
      const long frames = std::lround(seg.seconds * mRate);
      for (long i = 0; i < frames; ++i, ++mClock) {
        if (mClock % 4096 == 0) {  // a rotating phasor, re-anchored now and then
          mRe = std::cos(w * mClock);
          mIm = std::sin(w * mClock);
        }
        for (int k = 0; k < mChannels; ++k) frame[k] = mIm * gain[k];
        Frame(frame.data());
        const double re = mRe * c - mIm * s;
        mIm = mRe * s + mIm * c;
        mRe = re;
      }
    }
  }

  void Flush() {
    if (!mReference || mPending.empty()) return;
    ebur128_add_frames_double(mReference, mPending.data(), mPending.size() / mChannels);
    mPending.clear();
  }
  double ReferenceIntegrated() { return Query(ebur128_loudness_global); }
  double ReferenceMomentary() { return Query(ebur128_loudness_momentary); }
  double ReferenceShortTerm() { return Query(ebur128_loudness_shortterm); }
  double ReferenceRange() { return Query(ebur128_loudness_range); }
  double ReferenceTruePeakDb() {
    Flush();
    double peak = 0.0;
    for (int k = 0; k < mChannels; ++k) {
      double v = 0.0;
      ebur128_true_peak(mReference, k, &v);
      peak = std::max(peak, v);
    }
    return 20.0 * std::log10(peak);
  }

  LoudnessMeter& Meter() { return mMeter; }
  void SetTruePeakMode(int on) { mTruePeakMode = on; }

private:
  static int ReferenceChannel(const char* name) {
    const std::string n = name;
    if (n == "L") return EBUR128_LEFT;
    if (n == "R") return EBUR128_RIGHT;
    if (n == "C") return EBUR128_CENTER;
    if (n == "Ls") return EBUR128_LEFT_SURROUND;
    if (n == "Rs") return EBUR128_RIGHT_SURROUND;
    return EBUR128_UNUSED;
  }
  double Query(int (*f)(ebur128_state*, double*)) {
    Flush();
    double v = 0.0;
    f(mReference, &v);
    return v;
  }

  double mRate;
  int mChannels;
  long mClock = 0;
  double mRe = 1.0, mIm = 0.0;
  int mTruePeakMode = 0;
  LoudnessMeter mMeter;
  WeightingFilter mFilters[LoudnessMeter::kChannels];
  double mWeights[LoudnessMeter::kChannels] = {};
  ChannelActivity mActivity;
  ebur128_state* mReference = nullptr;
  std::vector<double> mPending;
};
