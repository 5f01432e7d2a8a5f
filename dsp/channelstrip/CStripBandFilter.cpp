/*
 * Runs one equaliser band whose type selects either a chain of CBiquad sections or a filter from a
 * kit. Setup limits the frequency, prepares the optional correction and the smoothers, then has
 * Design build the filters from the smoothed values. ProcessSample repeats the design while a
 * smoother moves. A flat band returns its input but keeps recording it, so that it can start
 * filtering later without a jump. ProcessSample, AppendSeries and ProcessOtherPair each spell out
 * the section order and have to agree.
 */
#include "dsp/channelstrip/CStripBandFilter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Types whose every section is the identity at 0 dB: the matched peak (its correction shelf too),
// the shelves, the tilt of two shelves and the cookbook peaks.
bool FlatAtZeroDb(int32_t type) {
  switch (type) {
    case 0:
    case 3:
    case 4:
    case 8: return true;
    // These are the types that Design sends to its default peak, so a type given its own case
    // there has to be reconsidered here.
    default: return type < 0 || type > 22 || type == 18 || type == 19;
  }
}

}  // namespace

CStripBandFilter::CStripBandFilter() noexcept {
  smoothFrequency.threshold = smoothGain.threshold = smoothQ.threshold = 1.0;
}

void CStripBandFilter::Setup(int32_t t, double f, double g, double bandQ, int32_t s, double fs, bool correctionOff,
                             bool smooth) noexcept {
  type = t;
  slope = s;
  sampleRate = fs;
  // At 48 kHz the range is 10 to 23760 Hz, which keeps the design below the Nyquist frequency.
  frequency = std::max(std::min(f, 0.5 * 0.99 * fs), 10.0);
  gain = g;
  q = bandQ;
  smoothing = smooth;
  correctionOn = false;
  // Has to precede PrepareSmoothers and Design, since the correction can change the gain they work
  // with.
  if (type == 0 && !correctionOff) gain = SetUpCorrection(frequency, g, bandQ, fs);
  // Remembers which corrected gain stands for a requested 0 dB. NaN equals nothing, so a corrected
  // band with another requested gain never tests as flat.
  flatCorrectedGain = correctionOn && g == 0 ? gain : std::numeric_limits<double>::quiet_NaN();
  PrepareSmoothers(fs);
  Design(type, smoothFrequency.state, smoothGain.state, smoothQ.state, slope, fs);
  setUp = true;
  // The count reaches the last section the type runs: the ninth for type 8, four for type 17,
  // otherwise the first plus its cascade.
  HoldSections(type == 8 ? kNinthSection + 1 : type == 17 ? 4 : additionalSections + 1);
}

void CStripBandFilter::Design(int32_t t, double f, double g, double bandQ, int32_t s, double fs) noexcept {
  primary = secondary = third = fourth = 0;
  tiltOffsetDb = 0;
  outputGain = 1.0;
  kit = kSections;
  const int32_t cascade = std::clamp(s, 0, kMaxExtraSections);
  additionalSections = 0;
  // Slope 0 gives order 2 and slope 3 gives order 8; the kit filters take this order, while the
  // section types repeat one section instead.
  const int order = 2 * s + 2;
  const bool wasFlat = flat;
  flat = FlatAtZeroDb(t) && (correctionOn ? g == flatCorrectedGain : g == 0);
  // A smoothed band does not count as passing even when flat, because its gain may still move away
  // from 0 dB.
  passes = flat && !smoothing;
  // Needs the previous flat state, saved above before it is overwritten, to catch the moment the
  // band starts to filter.
  if (wasFlat && !flat) SpreadHeldInput();
  switch (t) {
    case 0: primary = CBiquad::kMatchedPeak; break;
    case 1: primary = CBiquad::kMatchedHighPass; additionalSections = cascade; break;
    case 2: primary = CBiquad::kMatchedLowPass; additionalSections = cascade; break;
    case 3: primary = CBiquad::kHighShelf; break;
    case 4: primary = CBiquad::kLowShelf; break;
    case 5: primary = CBiquad::kMatchedBandPass; additionalSections = cascade; break;
    case 6: primary = CBiquad::kNyquistNotch; additionalSections = cascade; break;
    case 7: primary = CBiquad::kAllPass; additionalSections = cascade; break;
    case 8:
      primary = CBiquad::kHighShelf;
      secondary = CBiquad::kLowShelf;
      // The opposite gain turns two shelves into a tilt: at 3 dB the highs rise by 3 dB and the
      // lows fall by 3 dB.
      sections[kNinthSection].Design(CBiquad::kLowShelf, f, -g, bandQ, fs);
      break;
    case 9:
    case 22:
      kit = kKit;
      primary = kBandShelf;
      // Type 22 counts its order in single steps, so slope 2 gives order 3 where type 9 gives 6.
      kits[0][primary].Setup(fs, t == 9 ? order : s + 1, f, bandQ, g);
      return;
    case 10:
    case 11:
      kit = kKit;
      primary = t == 10 ? kHighPass : kLowPass;
      kits[0][primary].Setup(fs, order, f);
      return;
    case 12:
    case 13:
      kit = kKit;
      primary = t == 12 ? kHighShelf : kLowShelf;
      kits[0][primary].Setup(fs, order, f, g);
      return;
    case 14:
    case 15:
      kit = kKit;
      primary = t == 14 ? kBandPass : kBandStop;
      kits[0][primary].Setup(fs, order, f, bandQ);
      return;
    case 16:
      kit = kKit;
      primary = kLowShelf;
      secondary = kHighShelf;
      kits[0][primary].Setup(fs, order, f, -g);
      kits[1][secondary].Setup(fs, order, f, g);
      return;
    case 17:
      DesignFlatTilt(f, g, fs);
      return;
    case 20: primary = CBiquad::kFirstOrderHighPass; additionalSections = cascade; break;
    case 21: primary = CBiquad::kFirstOrderLowPassDoubleRate; additionalSections = cascade; break;
    default: primary = CBiquad::kPeak; break;
  }
  sections[0].Design(primary, f, g, bandQ, fs);
  // Slope 2 adds two copies of the first section, three in series, which steepens the cut.
  for (int i = 1; i <= additionalSections; ++i) sections[i].CopyFrom(sections[0]);
}

void CStripBandFilter::SpreadHeldInput() noexcept {
  // A flat section's output equals its input, so the held input serves as both input and output
  // history, as if the sections had been running all along.
  const CBiquad held = sections[0];
  auto spread = [&](CBiquad& s) {
    s.x1 = s.y1 = s.lastInput = s.lastOutput = held.x1;
    s.x2 = s.y2 = held.x2;
  };
  for (CBiquad& s : sections) spread(s);
  spread(correction);
  sectionsHeld = 16;
}

double CStripBandFilter::ProcessSample(double x) noexcept {
  if (smoothing) {
    StepSmoothers();
    if (smoothFrequency.moving || smoothGain.moving || smoothQ.moving)
      Design(type, smoothFrequency.state, smoothGain.state, smoothQ.state, slope, sampleRate);
  }
  // Tested after the smoothing step, because the redesign there may just have changed it.
  if (flat) {
    HoldInput(x);
    return x;
  }
  if (kit == kKit) {
    double* channel[1] = {&x};
    kits[0][primary].Process(1, channel);
    if (type == 16) kits[1][secondary].Process(1, channel);
    return x;
  }
  if (kit != kSections) return x;
  double y = sections[0].ProcessSample(x);
  if (correctionOn) y = correction.ProcessSample(y);
  for (int i = 1; i <= additionalSections; ++i) y = sections[i].ProcessSample(y);
  if (type == 8) y = sections[kNinthSection].ProcessSample(y);
  if (type == 17) {
    for (int i = 1; i < 4; ++i) y = sections[i].ProcessSample(y);
    y *= outputGain;
  }
  return y;
}

int CStripBandFilter::AppendSeries(CBiquad** series) noexcept {
  // -1 says that the band cannot be given as a fixed series of sections and has to be run by
  // ProcessSample; 0 says that it is flat and adds none.
  if (smoothing || kit != kSections || type == 17) return -1;
  if (flat) return 0;
  int count = 0;
  series[count++] = &sections[0];
  if (correctionOn) series[count++] = &correction;
  for (int i = 1; i <= additionalSections; ++i) series[count++] = &sections[i];
  if (type == 8) series[count++] = &sections[kNinthSection];
  return count;
}

cvec::V CStripBandFilter::ProcessOtherPair(CStripBandFilter& left, CStripBandFilter& right, cvec::V x) noexcept {
  // Frequency, gain and Q may differ between the channels; only the sequence of sections has to
  // match. Flat bands take the fallback, where ProcessSample holds their input.
  const bool sameChain = !left.smoothing && !right.smoothing && left.kit == kSections && right.kit == kSections &&
                         left.type == right.type && left.correctionOn == right.correctionOn &&
                         left.additionalSections == right.additionalSections && !left.flat && !right.flat;
  if (!sameChain) {
    const double a = left.ProcessSample(x[0]);
    return cvec::V{a, right.ProcessSample(x[1])};
  }
  auto pair = [&](CBiquad& l, CBiquad& r) { x = CBiquad::ProcessPair(l, r, x); };
  pair(left.sections[0], right.sections[0]);
  if (left.correctionOn) pair(left.correction, right.correction);
  for (int i = 1; i <= left.additionalSections; ++i) pair(left.sections[i], right.sections[i]);
  if (left.type == 8) pair(left.sections[kNinthSection], right.sections[kNinthSection]);
  if (left.type == 17) {
    for (int i = 1; i < 4; ++i) pair(left.sections[i], right.sections[i]);
    // Each channel keeps its own output gain, as the two designs may differ.
    x *= cvec::V{left.outputGain, right.outputGain};
  }
  return x;
}
