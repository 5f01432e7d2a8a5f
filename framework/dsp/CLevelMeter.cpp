/*
 * Reduces sample pairs to one level per sample with the detector the mode selects, then runs
 * attack, hold and release on that level to get an envelope and its extremes. Setup chooses the
 * detector and ballistics. The block calls normally go through ProcessFrames, which writes raw
 * levels into envelopes[] and has FollowLevels turn them into envelopes in place; with a delay set
 * they fall back to Process, sample by sample. Both routes update the same members, so a caller
 * may change between them from block to block.
 */
#include "framework/dsp/CLevelMeter.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "framework/dsp/MeterTime.h"

CLevelMeter::CLevelMeter() noexcept { Setup(0, 0.3, 0, 0.3, 0, 44100, kRms, 0); }

bool CLevelMeter::Setup(double t, double attackS, double holdS, double releaseS, double referenceDb, double fs,
                        int32_t meterMode, double delayMs) noexcept {
  mode = meterMode;
  // The detectors first get default windows, whatever the mode, and the switch then sets up the
  // selected one again with the caller's values. Failures gather in ok instead of returning early,
  // so the remaining parts are still configured.
  bool ok = power.Setup(0.4, 0.75, fs, 0);
  ok &= average.Setup(0.3, 0.75, fs);
  vu.Setup(0.23, 0, fs);
  // Zero makes Follow instant: (env - level) * 0 + level is the level itself. Modes that assign
  // neither coefficient below therefore ignore attackS and releaseS.
  attack = release = 0;
  holdLength = 0;
  switch (mode) {
    case kRms:
    case kStereoRms:
      attack = BallisticCoefficient(10, attackS, fs);
      release = BallisticCoefficient(10, releaseS, fs);
      ok &= power.Setup(t, 1.0, fs, mode == kStereoRms ? 1 : 0);
      break;
    case kLoudness:
    case kLoudnessLong:
      // The overlap that leaves 100 ms between blocks: a 0.3 s window gives 1 - 100 / 300 = 0.667,
      // and the remaining third is 0.1 s; a 3 s window gives 0.967. It divides by t, so t must be
      // above zero here.
      ok &= power.Setup(t, 1 - 100 / (1000 * t), fs, 0);
      break;
    case kVu:
      vu.Setup(t, 0, fs);
      break;
    case kAverage:
      attack = BallisticCoefficient(345, attackS, fs);
      release = BallisticCoefficient(345, releaseS, fs);
      ok &= average.Setup(t, 1.0, fs);
      break;
    case kPeak:
      attack = BallisticCoefficient(10, attackS, fs);
      release = BallisticCoefficient(10, releaseS, fs);
      break;
    case kFastVu:
      attack = BallisticCoefficient(345, attackS, fs);
      release = BallisticCoefficient(345, releaseS, fs);
      fastVu.Setup(0.01, 0, fs);
      break;
    case kPpm:
      ppm.Setup(fs);
      break;
    default:
      break;
  }
  holdLength = SamplesForSeconds(holdS, fs);
  DesignKWeighting(leftStage1, leftStage2, fs);
  DesignKWeighting(rightStage1, rightStage2, fs);
  referenceGain = ReferenceGain(referenceDb);
  referenceLevel = -referenceDb;
  const int capacity = SamplesForSeconds(1, fs);
  const int delay = SamplesForSeconds(delayMs / 1000, fs);
  for (CSampleRing* ring : {&leftDelay, &rightDelay}) {
    // Capacity is one second at the sample rate, so a ring is allocated again only when that
    // number changes; otherwise just the delay length moves.
    if (ring->capacity == capacity)
      ring->SetLength(delay);
    else
      ok &= ring->Allocate(capacity, delay);
  }
  Reset();
  return ok;
}

bool CLevelMeter::SetupForDisplayMode(int32_t displayType, double fs) noexcept {
  switch (displayType) {
    case 1:
      return Setup(0.6, 0, 0, 0, -3, fs, kStereoRms, 0);
    case 2:  // a 0.3 s window where BS.1770's momentary loudness has 0.4 s
      return Setup(0.3, 0, 0, 0, 0, fs, kLoudness, 0);
    case 3:
      return Setup(3.0, 0, 0, 0, 0, fs, kLoudnessLong, 0);
    case 4:
      return Setup(0.27, 0, 0, 0, -18, fs, kVu, 0);
    default:
      return Setup(0, 0, 0.1, 0.3, 0, fs, kPeak, 0);
  }
}

void CLevelMeter::Reset() noexcept {
  // holdCounter may keep its old value: Follow zeroes it when the first fall leaves kIdle.
  holdState = kIdle;
  envelope = maximum = minimum = 0;
  envelopeReadout = maximumReadout = minimumReadout = 0;
  leftStage1.ClearHistory();
  leftStage2.ClearHistory();
  rightStage1.ClearHistory();
  rightStage2.ClearHistory();
  power.Clear();
  vu.Clear();
  average.Clear();
  ppm.Clear();
  samplePeak = 0;
  loudnessLevel = 0;
}

void CLevelMeter::Clear() noexcept {
  Reset();
  fastVu.Clear();
  leftDelay.Clear();
  rightDelay.Clear();
}

bool CLevelMeter::ClearNonFiniteState() noexcept {
  // One NaN or infinity anywhere makes the whole sum non-finite (opposite infinities add up to
  // NaN), so a single test covers all these fields.
  const double running = envelope + maximum + minimum + samplePeak + loudnessLevel + power.sum + average.sum + vu.s1 +
                         vu.s2 + fastVu.s1 + fastVu.s2 + ppm.stateA + ppm.stateB;
  bool finite = std::isfinite(running);
  // The call stands before "&& finite" so that it runs for each filter, even after an earlier one
  // has reported a bad value.
  for (CPrewarpedBiquad* stage : {&leftStage1, &leftStage2, &rightStage1, &rightStage2})
    finite = !stage->ClearNonFiniteState() && finite;
  if (finite) return false;
  Reset();
  fastVu.Clear();
  return true;
}

// kBoth is refused because the shortcut takes one side as silent or as a copy, and a delay because
// samples would have to pass through the rings, which ProcessFrames does not touch.
bool CLevelMeter::TakesOneChannel(int32_t selector) const noexcept {
  const bool oneSided = selector == kLeft || selector == kMid || selector == kRight || selector == kSide;
  return oneSided && !leftDelay.length && !rightDelay.length;
}

void CLevelMeter::ProcessChannel(const double* x, int frames, int stride, int32_t selector,
                                 double* envelopes) noexcept {
  if (!TakesOneChannel(selector)) {
    for (int i = 0; i < frames; ++i) {
      Process(x[i * stride], x[i * stride], selector);
      envelopes[i] = envelope;
    }
    return;
  }
  ProcessFrames([x, stride](int i) { return Pair{x[i * stride], x[i * stride]}; }, frames, selector, true, envelopes);
}

void CLevelMeter::ProcessPair(const double* a, const double* b, int frames, int32_t selector,
                              double* envelopes) noexcept {
  if (leftDelay.length || rightDelay.length) {
    for (int i = 0; i < frames; ++i) {
      Process(a[i], b[i], selector);
      envelopes[i] = envelope;
    }
    return;
  }
  ProcessFrames([a, b](int i) { return Pair{a[i], b[i]}; }, frames, selector, false, envelopes);
}

namespace {

// std::fmax of two magnitudes (never -0), inline and without a branch on which one is larger
// (the library call, or a branch that noise mispredicts half the time, cost more than the rest).
inline double LargerMagnitude(double x, double y) noexcept {
  // The comparison is false when either value is NaN, which selects y; the next line then returns
  // x if y is the NaN. So a lone NaN loses to the number, as with std::fmax.
  const double larger = x > y ? x : y;
  return y != y ? x : larger;
}

}  // namespace

template <class Frame>
void CLevelMeter::ProcessFrames(const Frame& frame, int frames, int32_t selector, bool oneChannel,
                                double* envelopes) noexcept {
  using level_meter::CopyOne;
  using level_meter::ZeroOther;
  // First the levels (into envelopes[]), each mode in a loop of its own. The largest magnitude
  // is the same in any order: each channel keeps its own, so that neither waits on the other.
  double peakA = samplePeak, peakB = samplePeak;
  // Peaks are taken from the pair before levelOf applies the selector to its own copies, so
  // samplePeak covers the silenced channel too, as in Process.
  auto levels = [&](auto&& levelOf) {
    for (int i = 0; i < frames; ++i) {
      const Pair v = frame(i);
      const double a = std::fabs(v.a), b = std::fabs(v.b);
      // A NaN is no larger, as in Process.
      peakA = a > peakA ? a : peakA;
      peakB = b > peakB ? b : peakB;
      envelopes[i] = levelOf(v.a, v.b);
    }
  };
  switch (mode) {
    case kRms:
      levels([&](double a, double b) {
        ZeroOther(selector, a, b);
        power.Process(a, b);
        return std::sqrt(power.blockValue);
      });
      break;
    case kStereoRms:
      levels([&](double a, double b) {
        CopyOne(selector, a, b);
        power.Process(a, b);
        return std::sqrt(power.blockValue);
      });
      break;
    case kLoudness:
    case kLoudnessLong: {
      // One channel's samples leave the other's weighting silent: it need not run.
      const bool first = selector == kLeft || selector == kMid;
      // With oneChannel set the selector is never kBoth, because TakesOneChannel has refused it,
      // so exactly one side runs.
      const bool runLeft = !oneChannel || first, runRight = !oneChannel || !first;
      // The filters run as local copies, and the assignments after the loop must store them back,
      // or the next block would start from stale history.
      CPrewarpedBiquad l1 = leftStage1, l2 = leftStage2, r1 = rightStage1, r2 = rightStage2;
      double level = loudnessLevel;
      levels([&](double a, double b) {
        ZeroOther(selector, a, b);
        double wa = runLeft ? l2.ProcessSample(l1.ProcessSample(a)) : 0.0;
        double wb = runRight ? r2.ProcessSample(r1.ProcessSample(b)) : 0.0;
        // Zeroing the inputs is not enough: after a selector change the silenced side's filters
        // still ring from earlier samples, and that tail must not reach the power.
        ZeroOther(selector, wa, wb);
        power.Process(wa, wb);
        if (power.counter == 0 && power.blockValue > 0) {
          // The factor is 10 / ln 10, which turns the natural logarithm into decibels. A block
          // value of 1 gives -0.691, and the level is then 10^(-0.691 / 20), about 0.924, held
          // until the next block is taken.
          const double loudness = std::log(power.blockValue) * 4.342944819 - 0.691;
          power.readout[2] = loudness;
          level = std::pow(10.0, loudness / 20);
        }
        return level;
      });
      leftStage1 = l1;
      leftStage2 = l2;
      rightStage1 = r1;
      rightStage2 = r2;
      loudnessLevel = level;
      break;
    }
    case kVu:
    case kFastVu: {
      CVuBallistics needle = mode == kVu ? vu : fastVu;
      levels([&](double a, double b) {
        CopyOne(selector, a, b);
        needle.Process(a, b);
        return needle.Level();
      });
      (mode == kVu ? vu : fastVu) = needle;
      break;
    }
    case kAverage:
      levels([&](double a, double b) {
        CopyOne(selector, a, b);
        average.Process(a, b);
        // A rectified sine of peak A averages 2A / pi, so this factor gives back A: an average of
        // 0.637 reads as about 1.
        return average.blockValue * std::numbers::pi / 2;
      });
      break;
    case kPeak:
      levels([&](double a, double b) {
        ZeroOther(selector, a, b);
        return LargerMagnitude(std::fabs(a), std::fabs(b));
      });
      break;
    case kPpm: {
      CPpmIntegrator integrators = ppm;
      levels([&](double a, double b) {
        CopyOne(selector, a, b);
        integrators.Process(a, b);
        return integrators.Level();
      });
      ppm = integrators;
      break;
    }
    default:
      // An unknown mode reads as level 0, yet the loop still runs to keep samplePeak up to date
      // and to fill envelopes[].
      levels([](double, double) { return 0.0; });
      break;
  }
  samplePeak = peakA > peakB ? peakA : peakB;
  FollowLevels(envelopes, frames);
}

bool CLevelMeter::FollowInstantly(const double* levels, int frames) noexcept {
  constexpr double kLarge = 0x1p1000;
  // The magnitude test is false for NaN as well, so it rejects NaN, infinities and huge values at
  // once; the sign bit is needed because -0 == 0.
  const auto exact = [](double x) { return std::fabs(x) < kLarge && !(x == 0 && std::signbit(x)); };
  if (frames <= 0 || attack != 0 || release != 0 || holdLength > 0 || holdCounter < 0 || !exact(envelope) ||
      (holdState != kIdle && holdState != kHold && holdState != kRelease))
    return false;
  // Follow's states with a hold of no length: a rise idles, anything else releases at once (the
  // first fall after a rise counts the hold to 1, one after the hold counts on).
  bool ok = true;
  double previous = envelope;
  int32_t state = holdState, counter = holdCounter;
  for (int i = 0; i < frames; ++i) {
    const double level = levels[i];
    ok &= exact(level);
    const bool rise = level > previous;
    previous = level;
    counter = rise ? counter : state == kIdle ? 1 : state == kHold ? counter + 1 : counter;
    state = rise ? int32_t(kIdle) : int32_t(kRelease);
  }
  // No member has been written up to here, so FollowLevels can rerun the block from the same
  // starting state.
  if (!ok) return false;
  // Follow's extremes: a new maximum moves the old one into the minimum, which then takes what
  // is below it. Four lanes: the order of a maximum or minimum of such values leaves its bits.
  const auto extreme = [levels](int from, int to, double start, auto&& more) {
    // Starting all four lanes from the same value is harmless, since repeating a candidate cannot
    // change a maximum or minimum.
    double lane[4] = {start, start, start, start};
    int i = from;
    for (; i + 4 <= to; i += 4)
      for (int k = 0; k < 4; ++k) lane[k] = more(levels[i + k], lane[k]) ? levels[i + k] : lane[k];
    for (; i < to; ++i) lane[0] = more(levels[i], lane[0]) ? levels[i] : lane[0];
    for (int k = 1; k < 4; ++k) lane[0] = more(lane[k], lane[0]) ? lane[k] : lane[0];
    return lane[0];
  };
  const auto above = [](double x, double y) { return x > y; };
  const auto below = [](double x, double y) { return x < y; };
  double high = maximum, low = minimum;
  int lowFrom = 0;
  const double top = extreme(0, frames, levels[0], above);
  // With maximum 1, minimum 0 and levels 3, 5, 2, 4 the top is 5 at index 1. The old maximum just
  // before it is the larger of 1 and 3, so low becomes 3; the levels after it, 2 and 4, then bring
  // low down to 2. Lows from before the top are dropped, as Follow overwrites them.
  if (top > high) {
    int at = 0;
    while (!(levels[at] == top)) ++at;  // the first sample that reaches the top set it
    low = extreme(0, at, high, above);
    high = top;
    lowFrom = at + 1;
  }
  low = extreme(lowFrom, frames, low, below);
  // envelopes[] already holds the result, because each envelope equals its level; only the members
  // need the last one.
  envelope = envelopeReadout = levels[frames - 1];
  maximum = maximumReadout = high;
  minimum = minimumReadout = low;
  holdState = state;
  holdCounter = counter;
  return true;
}

void CLevelMeter::FollowLevels(double* envelopes, int frames) noexcept {
  if (FollowInstantly(envelopes, frames)) return;
  // The ballistics over the levels, as Process runs them.
  double env = envelope, high = maximum, low = minimum;
  int32_t state = holdState, counter = holdCounter;
  for (int i = 0; i < frames; ++i) {
    // The slot is read as a level and then overwritten with the envelope, so one array serves
    // both.
    Follow(envelopes[i], env, state, counter, high, low);
    envelopes[i] = env;
  }
  envelope = envelopeReadout = env;
  maximum = maximumReadout = high;
  minimum = minimumReadout = low;
  holdState = state;
  holdCounter = counter;
}

void CLevelMeter::ProcessChannels(CLevelMeter& first, const double* x, int32_t firstSelector, double* firstEnvelopes,
                                  CLevelMeter& second, const double* y, int32_t secondSelector,
                                  double* secondEnvelopes, int frames, int stride) noexcept {
  // Returns the ballistics object that the meter's mode drives, or null for a mode without one,
  // which sends both meters down the separate path.
  auto needle = [](CLevelMeter& m) -> CVuBallistics* {
    return m.mode == kVu ? &m.vu : m.mode == kFastVu ? &m.fastVu : nullptr;
  };
  if (!needle(first) || !needle(second) || !first.TakesOneChannel(firstSelector) ||
      !second.TakesOneChannel(secondSelector)) {
    first.ProcessChannel(x, frames, stride, firstSelector, firstEnvelopes);
    second.ProcessChannel(y, frames, stride, secondSelector, secondEnvelopes);
    return;
  }
  // As ProcessFrames runs a needle over one channel: both sides of the pair are its sample.
  CVuBallistics a = *needle(first), b = *needle(second);
  double peakA = first.samplePeak, peakB = second.samplePeak;
  for (int i = 0; i < frames; ++i) {
    const double u = x[i * stride], v = y[i * stride];
    const double au = std::fabs(u), av = std::fabs(v);
    peakA = au > peakA ? au : peakA;
    peakB = av > peakB ? av : peakB;
    // The sample goes to both sides, which is what CopyOne would produce for any selector but
    // kBoth.
    a.Process(u, u);
    b.Process(v, v);
    firstEnvelopes[i] = a.Level();
    secondEnvelopes[i] = b.Level();
  }
  *needle(first) = a;
  *needle(second) = b;
  first.samplePeak = peakA;
  second.samplePeak = peakB;
  first.FollowLevels(firstEnvelopes, frames);
  second.FollowLevels(secondEnvelopes, frames);
}
