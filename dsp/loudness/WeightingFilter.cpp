/*
 * Designs a chain of second-order sections for the selected frequency weighting and runs samples
 * through it. Design picks the sections, their parameters and a closing gain; Run and RunFrames
 * turn the stored type into a compile-time constant through WithType and hand the samples to the
 * matching RunAs. Histories live in the State passed in, so one design can serve several channels.
 * Until Design has run, the type is kNone and samples pass unchanged.
 */
#include "dsp/loudness/WeightingFilter.h"

#include <cmath>
#include <type_traits>

#include "dsp/loudness/PrewarpedStep.h"

namespace {
using B = WeightingBiquad;
// Decibels to an amplitude factor, hence the 20: 6.2 dB gives about 2.04.
double Factor(double db) { return std::pow(10.0, db / 20.0); }
}  // namespace

// The high-frequency tail shared by the A, B and C weightings.
void WeightingFilter::DesignTail(double fs) noexcept {
  // These values hold above 192 kHz, where no branch applies; a branch sets only what differs.
  // 88.2 kHz falls in the 96 kHz branch: g4 8, g5 -3, fT 12400, qT 0.5.
  double g4 = 0.0, g5 = 0.0, fT = 12400.0, qT = 0.48;
  if (fs <= 44100.0) {
    g5 = -1.2;
  } else if (fs <= 48000.0) {
    g4 = 0.5, g5 = -1.0, fT = 12600.0;
  } else if (fs <= 96000.0) {
    g4 = 8.0, g5 = -3.0, qT = 0.5;
  } else if (fs <= 192000.0) {
    g4 = 10.0, g5 = 2.0, qT = 0.5;
  }
  // The shelf frequencies follow the rate and stay below Nyquist: at 48 kHz they are about 20000
  // and 22000 Hz.
  mS4.Design(B::kHighShelf, fs * (0.5 - 0.083333), 0.5, g4, fs);
  mS5.Design(B::kHighShelf, fs * (0.5 - 0.083333 / 2.0), 0.5, g5, fs);
  mS6.Design(B::kDoubleRateLowPass, fT, qT, 0.0, fs);
}

void WeightingFilter::Design(int type, double fs, double lowCutHz, int lowCut24, double highCutHz,
                             int highCut24) noexcept {
  mType = type;
  // Only the filter's own history is cleared; a State kept by a caller holds its old values across
  // a redesign.
  mState = {};
  switch (type) {
    case kK:
      DesignKWeighting(mKShelf, mKHighPass, fs);
      mGain = Factor(-0.671);
      break;
    case kA:
    case kAPlus3:
      mS1.Design(B::kLowShelf, 30.0, 0.6, 2.0, fs);
      mS2.Design(B::kHighPass, 30.0, 0.4, 0.0, fs);
      mS3.Design(B::kHighPass, 239.0, 0.29, 0.0, fs);
      DesignTail(fs);
      // Both A types share their sections; kAPlus3 is 3 dB louder through the gain alone.
      mGain = Factor(type == kA ? 1.99 : 4.99);
      break;
    case kB:
      mS2.Design(B::kHighPass, 74.0, 0.39, 0.0, fs);
      DesignTail(fs);
      mGain = Factor(0.2);
      break;
    case kC:
      mS1.Design(B::kLowShelf, 10.0, 0.6, -4.0, fs);
      mS2.Design(B::kHighPass, 15.0, 0.41, 0.0, fs);
      DesignTail(fs);
      mGain = Factor(0.1);
      break;
    case kM:
      if (fs <= 48000.0) {
        mS2.Design(B::kMatchedLowPass, 7100.0, 0.5, 0.0, fs);
        mS3.Design(B::kDoubleRateLowPass, 10800.0, 0.82, 0.0, fs);
        mS4.Design(B::kDoubleRateLowPass, 10800.0, 0.82, 0.0, fs);
        mS5.Design(B::kHighShelfAlt, 12300.0, 0.7, -6.0, fs);
        mS6.Design(B::kHighShelf, 19000.0, 0.64, 8.0, fs);
        mGain = Factor(6.2);
      } else {
        // Above 192 kHz the design of the highest rates is kept.
        mS2.Design(B::kMatchedLowPass, 7700.0, 0.5, 0.0, fs);
        mS3.Design(B::kDoubleRateLowPass, 10700.0, 0.8, 0.0, fs);
        mS4.Design(B::kDoubleRateLowPass, 10700.0, 0.8, 0.0, fs);
        mS5.Design(B::kDoubleRateLowPass, 10700.0, 0.8, 0.0, fs);
        mS6.Design(B::kHighShelf, 30000.0, 0.7, fs <= 96000.0 ? 24.0 : 12.0, fs);
        mGain = Factor(6.3);
      }
      break;
    case kCustom:
      // Both cuts get their second section whatever the flags say; RunAs tests the flags to decide
      // whether to step it.
      mLowCut1.Design(B::kHighPass, lowCutHz, 0.7, 0.0, fs);
      mLowCut2.Design(B::kHighPass, lowCutHz, 0.7, 0.0, fs);
      mHighCut1.Design(B::kDoubleRateLowPass, highCutHz, 0.7, 0.0, fs);
      mHighCut2.Design(B::kDoubleRateLowPass, highCutHz, 0.7, 0.0, fs);
      mLowCut24 = lowCut24;
      mHighCut24 = highCut24;
      mGain = 1.0;
      break;
    // Unknown types end up here too and run as kNone.
    default:
      mGain = 1.0;
      break;
  }
}

// Each branch must step only sections that Design fills for its type, since the others keep what
// an earlier design left. kAPlus3 has no branch and would pass through unweighted, so WithType
// maps it to kA.
template <int kType, class T>
[[gnu::always_inline]] inline T WeightingFilter::RunAs(State<T>& s, T x) const noexcept {
  if constexpr (kType == kK) {
    // The high-pass runs first, as the inner call; the gain comes last and stays out of the
    // histories.
    return PrewarpedStep(mKShelf, s.kShelf, PrewarpedStep(mKHighPass, s.kHighPass, x)) * mGain;
  } else if constexpr (kType == kA) {
    x = mS3.Step(s.s3, mS2.Step(s.s2, mS1.Step(s.s1, x)));
    return mS6.Step(s.s6, mS5.Step(s.s5, mS4.Step(s.s4, x))) * mGain;
  } else if constexpr (kType == kB) {
    x = mS2.Step(s.s2, x);
    return mS6.Step(s.s6, mS5.Step(s.s5, mS4.Step(s.s4, x))) * mGain;
  } else if constexpr (kType == kC) {
    x = mS2.Step(s.s2, mS1.Step(s.s1, x));
    return mS6.Step(s.s6, mS5.Step(s.s5, mS4.Step(s.s4, x))) * mGain;
  } else if constexpr (kType == kM) {
    x = mS3.Step(s.s3, mS2.Step(s.s2, x));
    return mS6.Step(s.s6, mS5.Step(s.s5, mS4.Step(s.s4, x))) * mGain;
  } else if constexpr (kType == kCustom) {
    x = mLowCut1.Step(s.lowCut1, x);
    if (mLowCut24) x = mLowCut2.Step(s.lowCut2, x);
    x = mHighCut1.Step(s.highCut1, x);
    if (mHighCut24) x = mHighCut2.Step(s.highCut2, x);
    return x * mGain;
  } else {
    return x;
  }
}

namespace {
// Calls run with the design's type as a constant, so that each type gets its own code.
template <class Run>
void WithType(int type, Run&& run) {
  switch (type) {
    case WeightingFilter::kK: return run(std::integral_constant<int, WeightingFilter::kK>{});
    case WeightingFilter::kA:
    case WeightingFilter::kAPlus3: return run(std::integral_constant<int, WeightingFilter::kA>{});
    case WeightingFilter::kB: return run(std::integral_constant<int, WeightingFilter::kB>{});
    case WeightingFilter::kC: return run(std::integral_constant<int, WeightingFilter::kC>{});
    case WeightingFilter::kM: return run(std::integral_constant<int, WeightingFilter::kM>{});
    case WeightingFilter::kCustom: return run(std::integral_constant<int, WeightingFilter::kCustom>{});
    default: return run(std::integral_constant<int, WeightingFilter::kNone>{});
  }
}
}  // namespace

template <class T>
T WeightingFilter::Run(State<T>& s, T x) const noexcept {
  T y = x;
  WithType(mType, [&](auto type) { y = RunAs<decltype(type)::value>(s, x); });
  return y;
}

template <class T>
void WeightingFilter::RunFrames(State<T>& state, const T* x, T* y, int n) const noexcept {
  WithType(mType, [&](auto type) {
    // A copy the compiler can keep in registers across the frames.
    State<T> s = state;
    // x[t] is read before y[t] is written, so both may be the same buffer.
    for (int t = 0; t < n; ++t) y[t] = RunAs<decltype(type)::value>(s, x[t]);
    state = s;
  });
}

// The template bodies are defined in this source, so others can link just these forms; a new
// sample type needs its own line.
template double WeightingFilter::Run(State<double>&, double) const noexcept;
template WeightingFilter::Lanes WeightingFilter::Run(State<Lanes>&, Lanes) const noexcept;
template void WeightingFilter::RunFrames(State<Lanes>&, const Lanes*, Lanes*, int) const noexcept;
