#pragma once
// One stereo level detector with nine modes (peak, RMS, K-weighted loudness, VU, peak programme
// and more) and attack, hold and release ballistics on the level. Driven one sample pair at a time on the
// audio thread, which alone reads the read-outs: what an editor shows of them travels through
// the product's MeterHandover.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "framework/dsp/CPpmIntegrator.h"
#include "framework/dsp/CPrewarpedBiquad.h"
#include "framework/dsp/CSampleRing.h"
#include "framework/dsp/CVuBallistics.h"
#include "framework/dsp/CWindowedAbsMeter.h"
#include "framework/dsp/CWindowedPowerMeter.h"

struct CLevelMeter {
  enum Mode : int32_t {
    kRms = 0,           // sliding RMS of both channels' power
    kStereoRms = 1,     // the same with the pair's power halved
    kLoudness = 2,      // K-weighted, a block every 100 ms
    kLoudnessLong = 3,  // the same, for the longer window
    kVu = 4,
    kAverage = 5,       // rectified average, read as a sine's peak
    kPeak = 6,
    kFastVu = 7,
    kPpm = 8,           // the peak-programme meter's integrators (CPpmIntegrator)
  };
  enum HoldState : int32_t { kIdle = 0, kHold = 1, kRelease = 2 };
  enum Selector : int32_t { kBoth = 0, kLeft = 1, kRight = 2, kMid = 3, kSide = 4 };

  double attack = 0;   // coefficient A
  double release = 0;  // coefficient R
  int32_t holdLength = 0;
  int32_t holdCounter = 0;
  int32_t holdState = kIdle;
  double envelope = 0, maximum = 0, minimum = 0;
  double envelopeReadout = 0, maximumReadout = 0, minimumReadout = 0;
  double samplePeak = 0;  // largest |input| since reset
  CPrewarpedBiquad leftStage1, leftStage2, rightStage1, rightStage2;  // K-weighting
  CWindowedPowerMeter power;
  CVuBallistics vu;
  CWindowedAbsMeter average;
  CVuBallistics fastVu;
  CPpmIntegrator ppm;
  int32_t mode = kRms;
  double dbFactor = 8.685889638065037;  // 20 / ln 10
  double referenceGain = 1;
  double referenceLevel = 0;  // -reference dB
  CSampleRing leftDelay, rightDelay;
  double loudnessLevel = 0;  // 10^(loudness / 20) of the last block

  CLevelMeter() noexcept;

  // T: window or ballistics time (s); attack, hold and release in s; reference in dB; delay in ms
  // (at most one second). Allocates; ends with Reset. False when a ring could not be had (that
  // part keeps its previous size).
  bool Setup(double t, double attackS, double holdS, double releaseS, double referenceDb, double fs, int32_t meterMode,
             double delayMs) noexcept;
  // The product's "Main Meter Mode": 1 RMS, 2 EBU momentary, 3 EBU short term, 4 VU, else peak.
  bool SetupForDisplayMode(int32_t displayType, double fs) noexcept;
  // Clears the running state; the configuration, the fast VU and the delay rings stay.
  void Reset() noexcept;
  // Reset, and the fast VU and the delay rings silent: nothing of the signal so far remains.
  void Clear() noexcept;
  // Resets the running state (the fast VU too) when any of it holds a NaN or an infinity, which
  // the running sums and ballistics would otherwise keep: once a block, after its last sample.
  // True when it did. A non-finite sample still in a delay ring is caught once it comes out.
  bool ClearNonFiniteState() noexcept;
  // One sample pair; the selector picks a channel (1 or 3 the first, 2 or 4 the second).
  [[gnu::always_inline]] void Process(double a, double b, int32_t selector) noexcept;
  // One channel's samples x[0], x[stride], ... (frames of them), each as Process(v, v, selector)
  // takes it, and the envelope after each into envelopes[]: the read-outs the same bit for bit,
  // at a fraction of the cost (the state in locals, no mode switch per sample, no work for the
  // channel the selector leaves silent).
  void ProcessChannel(const double* x, int frames, int stride, int32_t selector, double* envelopes) noexcept;
  // first.ProcessChannel(x, ..., firstSelector, firstEnvelopes), then second's of y: the same
  // read-outs bit for bit. Two needles of one channel each run side by side, where each would
  // wait on its own recursion.
  static void ProcessChannels(CLevelMeter& first, const double* x, int32_t firstSelector, double* firstEnvelopes,
                              CLevelMeter& second, const double* y, int32_t secondSelector, double* secondEnvelopes,
                              int frames, int stride) noexcept;
  // frames sample pairs a[i], b[i], each as Process(a[i], b[i], selector) takes it, the envelope
  // after each into envelopes[]: the read-outs the same bit for bit, at a fraction of the cost.
  void ProcessPair(const double* a, const double* b, int frames, int32_t selector, double* envelopes) noexcept;

 private:
  struct Pair {
    double a, b;
  };
  // The block forms' common body for frame(i), the pair of sample i; oneChannel: both are one
  // channel's sample, so the weighting of the channel the selector silences need not run.
  template <class Frame>
  void ProcessFrames(const Frame& frame, int frames, int32_t selector, bool oneChannel, double* envelopes) noexcept;
  // The block forms' ballistics over the levels in envelopes[], which take the envelopes.
  void FollowLevels(double* envelopes, int frames) noexcept;
  // FollowLevels where attack and release are instant and nothing holds (the RMS, loudness and
  // VU meters, whose level is already the reading): each envelope is its level, so the extremes
  // and the hold state are found over the run rather than each a step behind the last. False,
  // nothing changed, where that would not be exact: a level or the envelope not finite, huge
  // (the step's difference could overflow) or -0 (the step's (env - level) * 0 + level gives +0).
  bool FollowInstantly(const double* levels, int frames) noexcept;
  // ProcessChannel's shortcut applies: one channel's samples, no delay.
  bool TakesOneChannel(int32_t selector) const noexcept;
  // The ballistics of one level on the envelope, its hold and its extremes, which the callers
  // hold in members or in locals.
  [[gnu::always_inline]] void Follow(double level, double& env, int32_t& state, int32_t& counter, double& high,
                                     double& low) const noexcept {
    if (level > env) {
      state = kIdle;
      env = (env - level) * attack + level;
    } else {
      if (state == kIdle) {
        state = kHold;
        counter = 0;
      }
      if (state == kHold && ++counter > holdLength) state = kRelease;
      if (state == kRelease) env = (env - level) * release + level;
    }
    if (env > high) {
      low = high;
      high = env;
    }
    if (env < low) low = env;
  }
};

// Inline: owners feed several meters side by side, and their recursions overlap only so.
namespace level_meter {

// Zeroing selection keeps one channel and silences the other; copying puts it on both.
inline void ZeroOther(int32_t selector, double& a, double& b) noexcept {
  if (selector == 1 || selector == 3) b = 0;
  if (selector == 2 || selector == 4) a = 0;
}

inline void CopyOne(int32_t selector, double& a, double& b) noexcept {
  if (selector == 1 || selector == 3) b = a;
  if (selector == 2 || selector == 4) a = b;
}

}  // namespace level_meter

inline void CLevelMeter::Process(double a, double b, int32_t selector) noexcept {
  a = leftDelay.Process(a);
  b = rightDelay.Process(b);
  const double aa = std::fabs(a), ab = std::fabs(b);
  if (aa > samplePeak) samplePeak = aa;
  if (ab > samplePeak) samplePeak = ab;

  double level = 0;
  switch (mode) {
    case kRms:
      level_meter::ZeroOther(selector, a, b);
      power.Process(a, b);
      level = std::sqrt(power.blockValue);
      break;
    case kStereoRms:
      level_meter::CopyOne(selector, a, b);
      power.Process(a, b);
      level = std::sqrt(power.blockValue);
      break;
    case kLoudness:
    case kLoudnessLong: {
      level_meter::ZeroOther(selector, a, b);
      double wa = leftStage2.ProcessSample(leftStage1.ProcessSample(a));
      double wb = rightStage2.ProcessSample(rightStage1.ProcessSample(b));
      level_meter::ZeroOther(selector, wa, wb);
      power.Process(wa, wb);
      // The block value changes only when a block is taken (the counter restarts). Until the first
      // one there is no power to take the logarithm of, and the read-out stays silent.
      if (power.counter == 0 && power.blockValue > 0) {
        const double loudness = std::log(power.blockValue) * 4.342944819 - 0.691;
        power.readout[2] = loudness;
        loudnessLevel = std::pow(10.0, loudness / 20);
      }
      level = loudnessLevel;
      break;
    }
    case kVu:
      level_meter::CopyOne(selector, a, b);
      vu.Process(a, b);
      level = vu.Level();
      break;
    case kAverage:
      level_meter::CopyOne(selector, a, b);
      average.Process(a, b);
      level = average.blockValue * std::numbers::pi / 2;
      break;
    case kPeak:
      level_meter::ZeroOther(selector, a, b);
      level = std::fmax(std::fabs(a), std::fabs(b));
      break;
    case kFastVu:
      level_meter::CopyOne(selector, a, b);
      fastVu.Process(a, b);
      level = fastVu.Level();
      break;
    case kPpm:
      level_meter::CopyOne(selector, a, b);
      ppm.Process(a, b);
      level = ppm.Level();
      break;
    default:
      break;
  }

  Follow(level, envelope, holdState, holdCounter, maximum, minimum);
  envelopeReadout = envelope;
  maximumReadout = maximum;
  minimumReadout = minimum;
}
