#pragma once
// The test signals of the loudness meters and libebur128 beside them: SinePlayer plays segments
// of a sine frame by frame, LoudnessReference measures the same frames with libebur128, and
// MeterRig drives LoudnessMeter the way a meter product does (K weighting and channel weight per
// channel) with both.
#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>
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

// Segments back to back as one continuous sine, handed over frame by frame (channels values each).
class SinePlayer {
public:
  SinePlayer(double sampleRate, int channels) : mRate(sampleRate), mChannels(channels) {}

  template <class Frame>
  void Play(const std::vector<Segment>& segments, Frame&& frame, double frequency = 1000.0) {
    std::vector<double> values(mChannels), gain(mChannels);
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
        for (int k = 0; k < mChannels; ++k) values[k] = mIm * gain[k];
        frame(values.data());
        const double re = mRe * c - mIm * s;
        mIm = mRe * s + mIm * c;
        mRe = re;
      }
    }
  }

private:
  double mRate;
  int mChannels;
  long mClock = 0;
  double mRe = 1.0, mIm = 0.0;
};

// libebur128 measuring frames of named channels ("L", "R", "C", "Ls", "Rs"; any other name,
// "LFE" among them, does not count).
class LoudnessReference {
public:
  LoudnessReference(double sampleRate, const std::vector<const char*>& names, int modes)
      : mChannels(static_cast<int>(names.size())) {
    mState = ebur128_init(mChannels, static_cast<unsigned long>(sampleRate), modes);
    for (int k = 0; k < mChannels; ++k) ebur128_set_channel(mState, k, Channel(names[k]));
  }
  ~LoudnessReference() { ebur128_destroy(&mState); }
  LoudnessReference(const LoudnessReference&) = delete;
  LoudnessReference& operator=(const LoudnessReference&) = delete;

  void Add(const double* frame) {
    mPending.insert(mPending.end(), frame, frame + mChannels);
    if (mPending.size() >= 4800u * mChannels) Flush();
  }
  void Flush() {
    if (mPending.empty()) return;
    ebur128_add_frames_double(mState, mPending.data(), mPending.size() / mChannels);
    mPending.clear();
  }
  double Integrated() { return Query(ebur128_loudness_global); }
  double Momentary() { return Query(ebur128_loudness_momentary); }
  double ShortTerm() { return Query(ebur128_loudness_shortterm); }
  double Range() { return Query(ebur128_loudness_range); }
  double TruePeakDb() {
    Flush();
    double peak = 0.0;
    for (int k = 0; k < mChannels; ++k) {
      double v = 0.0;
      ebur128_true_peak(mState, k, &v);
      peak = std::max(peak, v);
    }
    return 20.0 * std::log10(peak);
  }

private:
  static int Channel(const char* name) {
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
    f(mState, &v);
    return v;
  }

  int mChannels;
  ebur128_state* mState = nullptr;
  std::vector<double> mPending;
};

class MeterRig {
public:
  // names: the layout's channel names (weights from ChannelWeightFromName with LFE 0 and surround 1.41 in power).
  MeterRig(double sampleRate, std::vector<const char*> names, int gatingMode = LoudnessMeter::kGate10,
           bool withReference = true, int referenceModes = EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I |
                                                           EBUR128_MODE_LRA)
      : mChannels(static_cast<int>(names.size())), mPlayer(sampleRate, mChannels) {
    mMeter.Setup(sampleRate, 3000.0, 400.0, gatingMode);
    for (int k = 0; k < mChannels; ++k) {
      mFilters[k].Design(WeightingFilter::kK, sampleRate, 0.0, 0, 0.0, 0);
      mWeights[k] = ChannelWeightFromName(names[k], 0.0, 1.189207);
      mActivity.active[k] = 1;
    }
    if (withReference) mReference = std::make_unique<LoudnessReference>(sampleRate, names, referenceModes);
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
    if (mReference) mReference->Add(x);
  }

  // Plays the segments back to back as one continuous sine.
  void Play(const std::vector<Segment>& segments, double frequency = 1000.0) {
    mPlayer.Play(segments, [this](const double* x) { Frame(x); }, frequency);
  }

  void Flush() {
    if (mReference) mReference->Flush();
  }
  double ReferenceIntegrated() { return mReference->Integrated(); }
  double ReferenceMomentary() { return mReference->Momentary(); }
  double ReferenceShortTerm() { return mReference->ShortTerm(); }
  double ReferenceRange() { return mReference->Range(); }
  double ReferenceTruePeakDb() { return mReference->TruePeakDb(); }

  LoudnessMeter& Meter() { return mMeter; }
  void SetTruePeakMode(int on) { mTruePeakMode = on; }

private:
  int mChannels;
  SinePlayer mPlayer;
  int mTruePeakMode = 0;
  LoudnessMeter mMeter;
  WeightingFilter mFilters[LoudnessMeter::kChannels];
  double mWeights[LoudnessMeter::kChannels] = {};
  ChannelActivity mActivity;
  std::unique_ptr<LoudnessReference> mReference;
};
