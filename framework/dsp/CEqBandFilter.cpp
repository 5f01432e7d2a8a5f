#include "framework/dsp/CEqBandFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <tuple>

namespace {

using platform::ButterworthDesign;
using platform::ButterworthKind;

constexpr double kDbPerNeper = 8.685889638065037;  // 20 / ln 10
constexpr double kFloor = 6.309e-8;                // -144 dB

double LinearToDb(double magnitude) { return magnitude <= kFloor ? -144.0 : kDbPerNeper * std::log(magnitude); }

std::array<ButterworthDesign, CEqBandFilter::kKitCount> KitSet() {
  using K = ButterworthKind;
  return {ButterworthDesign(K::kBandShelf), ButterworthDesign(K::kHighPass), ButterworthDesign(K::kLowPass),
          ButterworthDesign(K::kHighShelf), ButterworthDesign(K::kLowShelf),  ButterworthDesign(K::kBandPass),
          ButterworthDesign(K::kBandStop)};
}

}  // namespace

int32_t MapBandTypeToCurveType(int32_t menuIndex) noexcept {
  if (menuIndex >= 1 && menuIndex <= 8) return menuIndex;
  if (menuIndex == 9) return 16;
  if (menuIndex >= 10 && menuIndex <= 16) return menuIndex - 1;
  return 0;
}

CEqBandFilter::CEqBandFilter() noexcept : kits{KitSet(), KitSet()} {
  smoothFrequency.threshold = 0.1;
  smoothGain.threshold = 0.01;
  smoothQ.threshold = 0.01;
  Reset();
}

template <typename Band, typename Visit>
void CEqBandFilter::ForEachSection(Band& band, Visit visit) noexcept {
  switch (band.type > 16 ? 0 : band.type) {
    case 0:
      visit(band.sections[0]);
      if (band.correctionOn) visit(band.correction);
      return;
    case 1:
    case 2:
      if (!band.evenOrder) visit(band.firstOrder);
      for (int i = 0; i < std::min(band.sectionCount, 8); ++i) visit(band.sections[i]);
      return;
    case 5:
      visit(band.sections[0]);
      visit(band.sections[1]);
      return;
    case 6:
      for (int i = 0; i < 4; ++i) visit(band.sections[i]);
      return;
    case 7:
    case 8:
      for (int i = 0; i < std::min(band.sectionCount, 16); ++i) visit(band.sections[i]);
      return;
    default:
      visit(band.sections[0]);
      return;
  }
}

void CEqBandFilter::Reset() noexcept {
  for (int i = 0; i < sectionsHeld; ++i) sections[i].ClearHistory();
  sectionsHeld = sectionsDesigned;
  correction.ClearHistory();
  firstOrder.ClearHistory();
  for (int set = 0; set < 2; ++set)
    for (int i = 0; i < kKitCount; ++i)
      if ((kitsSelected >> (set * kKitCount + i)) & 1u) kits[size_t(set)][size_t(i)].Reset();
  // The current design runs on from here.
  kitsSelected = kit == kKit ? (1u << primary) | (1u << (kKitCount + secondary)) : 0;
}

bool CEqBandFilter::ClearNonFiniteState() noexcept {
  bool cleared = false;
  for (CBiquad& section : sections) cleared |= section.ClearNonFiniteState();
  cleared |= correction.ClearNonFiniteState();
  cleared |= firstOrder.ClearNonFiniteState();
  if (kit == kKit) {
    cleared |= kits[0][primary].ClearNonFiniteState();
    cleared |= kits[1][secondary].ClearNonFiniteState();
  }
  return cleared;
}

void CEqBandFilter::Setup(int32_t t, double f, double g, double bandQ, int32_t s, double fs, bool noCorrection,
                          bool smooth) noexcept {
  if (t > 16) t = 0;
  type = t;
  slope = s;
  sampleRate = fs;
  f = std::max(std::min(f, 0.99 * fs / 2), 10.0);
  frequency = f;
  gain = g;
  q = bandQ;
  smoothing = smooth;
  correctionOn = false;
  if (type == 0 && !noCorrection) gain = SetUpCorrection(f, g, bandQ, fs);
  PrepareSmoothers(fs);
  DesignGlide(smoothFrequency.state, smoothGain.state, smoothQ.state);
  glide.steps = 1;
  SetGlideSteps();
  setUp = true;
  int32_t used = 0;
  ForEachSection(*this, [&](const CBiquad& section) {
    if (&section >= sections && &section < sections + 16) used = std::max(used, int32_t(&section - sections) + 1);
  });
  HoldSections(used);
}

void CEqBandFilter::SetGlideSteps() noexcept {
  // Bounds of the response's change in dB per neper of frequency, per neper of Q and per dB of
  // gain, over the glide's values: a bell's skirts steepen with its gain and Q, a cut's and a
  // band pass's with their order.
  const double level = std::max({1.0, std::abs(gain), std::abs(smoothGain.state)});
  const double sharp = std::max({1.0, q, smoothQ.state});
  const double order = slope + 1;
  double perFrequency = 0, perQ = 0, perGain = 0;
  switch (type) {
    case 3:
    case 4: perFrequency = level * sharp, perQ = level, perGain = 1; break;
    case 5: perFrequency = 2 * level * sharp, perQ = 2 * level, perGain = 2; break;
    case 6: perFrequency = level, perGain = 6; break;
    case 1:
    case 2:
    case 7:
    case 8:
    case 10:
    case 11:
    case 15: perFrequency = 9 * order * sharp, perQ = 9 * order; break;
    case 9: perFrequency = 2 * level * sharp * order, perQ = level * order, perGain = 1; break;
    case 12:
    case 13: perFrequency = level * order, perGain = 1; break;
    case 14: perFrequency = 2 * level * order, perGain = 2; break;
    case 16: perGain = 1; break;
    default: perFrequency = 2 * level * sharp, perQ = level, perGain = 1; break;
  }
  // Shares of the error each value may bring, 0.044 dB at most together.
  auto step = [](double share, double per) { return per > 0 ? share / per : 1e300; };
  glide.frequencyStep = step(0.008, perFrequency);
  glide.qStep = step(0.006, perQ);
  glide.gainStep = step(0.03, perGain);
}

void CEqBandFilter::DesignGlide(double f, double g, double bandQ) noexcept {
  Design(type, f, g, bandQ, slope, sampleRate);
  glide.frequency = f;
  glide.gain = g;
  glide.q = bandQ;
  glide.behind = false;
}

CEqBandFilter::GlideSteps CEqBandFilter::TakeGlide() const noexcept {
  auto still = [](const Smoother& smoother, double target) {
    Smoother stepped = smoother;
    stepped.Step(target);
    return !smoother.moving && !stepped.moving && stepped.state == smoother.state;
  };
  return {smoothFrequency,          smoothGain,          smoothQ,        glide, frequency, gain, q,
          still(smoothFrequency, frequency), still(smoothGain, gain), still(smoothQ, q)};
}

int32_t CEqBandFilter::SkipGlides(GlideSteps* glides, int32_t count, int32_t most) noexcept {
  constexpr int32_t kMostGlides = 16, kMostLanes = 3 * kMostGlides;
  if (count > kMostGlides) return 0;
  struct Value {
    Smoother GlideSteps::*smoother;
    double GlideSteps::*target;
    bool GlideSteps::*still;
  };
  static constexpr Value kValues[3] = {{&GlideSteps::f, &GlideSteps::tf, &GlideSteps::stillF},
                                       {&GlideSteps::g, &GlideSteps::tg, &GlideSteps::stillG},
                                       {&GlideSteps::q, &GlideSteps::tq, &GlideSteps::stillQ}};
  // The states that move, side by side in pairs, so that their steps run as vectors of
  // independent lanes. Each lane keeps what its checks take: its glide, its target and
  // threshold, and its design's value and step.
  typedef double Pair __attribute__((vector_size(16)));
  constexpr int32_t kMostPairs = kMostLanes / 2;
  Pair pull[kMostPairs], k[kMostPairs], state[kMostPairs];
  double target[kMostLanes], threshold[kMostLanes], designed[kMostLanes], step[kMostLanes];
  int32_t owner[kMostLanes], lane[kMostGlides][3];  // each value's lane, -1 for one that rests
  bool wasMoving[kMostGlides];
  int32_t lanes = 0;
  for (int32_t m = 0; m < count; ++m) {
    const GlideSteps& s = glides[m];
    const GlideDesign& d = s.at;
    // Within a run of clear samples a glide that moves keeps moving and one that ended stays so.
    wasMoving[m] = s.f.moving || s.g.moving || s.q.moving;
    // A glide that ended is due once more if it fell behind; otherwise never again.
    if (!wasMoving[m] && d.behind) return 0;
    const double value[3] = {d.frequency, d.gain, d.q};
    const double bound[3] = {d.frequencyStep * d.frequency, d.gainStep, d.qStep * d.q};
    for (int v = 0; v < 3; ++v) {
      lane[m][v] = -1;
      const Smoother& smoother = s.*kValues[v].smoother;
      if (s.*kValues[v].still) {
        // A value that rests stays as far from its design as it is.
        if (wasMoving[m] && !(std::abs(smoother.state - value[v]) <= bound[v])) return 0;
        continue;
      }
      target[lanes] = s.*kValues[v].target, threshold[lanes] = smoother.threshold;
      designed[lanes] = value[v], step[lanes] = bound[v], owner[lanes] = m;
      // target * oneMinusK, the product each step adds, is the same every step.
      pull[lanes / 2][lanes % 2] = target[lanes] * smoother.oneMinusK, k[lanes / 2][lanes % 2] = smoother.k;
      lane[m][v] = lanes++;
    }
  }
  // Eight pairs at a time, whose eight recursions overlap; spare lanes step a zero that stays zero.
  constexpr int32_t kBlock = 8;
  const int32_t blocks = (lanes + 2 * kBlock - 1) / (2 * kBlock);
  for (int32_t j = lanes; j < blocks * 2 * kBlock; ++j) pull[j / 2][j % 2] = 0, k[j / 2][j % 2] = 1, state[j / 2][j % 2] = 0;
  // The states after each sample of a chunk.
  Pair after[kGlideChunk][kMostPairs];
  // Whether no design falls due in the first n samples of the chunk. The states move steadily
  // towards their targets (from their designs, into their thresholds, through the period's
  // counts), so the samples before the n-th are clear when the n-th is.
  auto clear = [&](int32_t n) {
    const Pair* at = after[n - 1];
    bool moving[kMostGlides] = {};
    for (int32_t j = 0; j < lanes; ++j) {
      const double x = at[j / 2][j % 2];
      moving[owner[j]] |= !(std::abs(x - target[j]) < threshold[j]);
      if (wasMoving[owner[j]] && !(std::abs(x - designed[j]) <= step[j])) return false;
    }
    for (int32_t m = 0; m < count; ++m)
      if (wasMoving[m] ? !moving[m] || glides[m].at.steps + n >= kGlideDesignPeriod : moving[m]) return false;
    return true;
  };
  // The first n samples of the chunk taken, as StepGlide takes them one by one.
  auto take = [&](int32_t n) {
    const Pair* at = after[n - 1];
    for (int32_t m = 0; m < count; ++m) {
      GlideSteps& s = glides[m];
      for (int v = 0; v < 3; ++v) {
        const int32_t j = lane[m][v];
        if (j < 0) continue;
        Smoother& smoother = s.*kValues[v].smoother;
        smoother.state = at[j / 2][j % 2];
        smoother.moving = !(std::abs(smoother.state - target[j]) < threshold[j]);
      }
      if (wasMoving[m]) s.at.steps += n, s.at.behind = true;
    }
  };
  int32_t done = 0;
  while (done < most) {
    for (int32_t m = 0; m < count; ++m)
      for (int v = 0; v < 3; ++v)
        if (const int32_t j = lane[m][v]; j >= 0) state[j / 2][j % 2] = (glides[m].*kValues[v].smoother).state;
    const int32_t n = std::min(kGlideChunk, most - done);
    for (int32_t b = 0; b < blocks; ++b) {
      Pair x[kBlock];
      const int32_t p = b * kBlock;
#pragma GCC unroll 8
      for (int32_t q = 0; q < kBlock; ++q) x[q] = state[p + q];
      for (int32_t i = 0; i < n; ++i) {
#pragma GCC unroll 8
        for (int32_t q = 0; q < kBlock; ++q) after[i][p + q] = x[q] = pull[p + q] + x[q] * k[p + q];
      }
    }
    if (clear(n)) {
      take(n);
      done += n;
      continue;
    }
    // The longest clear start of the chunk; the sample after it holds a due design.
    int32_t lo = 0, hi = n;
    while (hi - lo > 1) {
      const int32_t mid = (lo + hi) / 2;
      (clear(mid) ? lo : hi) = mid;
    }
    if (lo > 0) take(lo);
    return done + lo;
  }
  return done;
}

void CEqBandFilter::DesignDueGlide() noexcept { DesignGlide(glide.dueFrequency, glide.dueGain, glide.dueQ); }

double CEqBandFilter::SetUpCorrection(double f, double g, double bandQ, double fs) noexcept {
  // The matched peak loses gain towards Nyquist against its analog prototype: split the loss
  // between the peak and a broad high shelf that restores the top.
  correctionOn = true;
  const double edge = 0.99 * fs / 2;
  const double fc = std::min(f, edge);
  CBiquad atRate, atFourTimes;
  atRate.Design(CBiquad::kMatchedPeak, fc, g, bandQ, fs);
  atFourTimes.Design(CBiquad::kMatchedPeak, fc, g, bandQ, 4 * fs);
  const double d = atFourTimes.MagnitudeDb(edge, 4 * fs) - atRate.MagnitudeDb(edge, fs);
  correction.Design(CBiquad::kHighShelf, fc, d, 0.3, fs);
  return g - d / 2;
}

void CEqBandFilter::PrepareSmoothers(double fs) noexcept {
  if (!smoothing || !setUp) {
    // Gliding in from the zeroed states would design at 0 Hz, which the matched forms cannot.
    smoothFrequency.state = frequency;
    smoothGain.state = gain;
    smoothQ.state = q;
  }
  if (!smoothing) return;
  const double k = std::exp(-2 * std::numbers::pi / (smoothingMs * 0.001 * fs));
  for (Smoother* sm : {&smoothFrequency, &smoothGain, &smoothQ}) {
    sm->k = k;
    sm->oneMinusK = 1 - k;
  }
  StepSmoothers();
}

void CEqBandFilter::Design(int32_t t, double f, double g, double bandQ, int32_t s, double fs) noexcept {
  if (t > 16) t = 0;
  primary = secondary = third = fourth = 0;
  tiltOffsetDb = 0;
  sectionCount = s;
  evenOrder = (s + 1) % 2 == 0;
  outputGain = 1;
  kit = kSections;
  const int order = s + 1;
  switch (t) {
    case 0: primary = CBiquad::kMatchedPeak; sectionCount = 0; break;
    case 1: primary = CBiquad::kMatchedHighPass; secondary = CBiquad::kFirstOrderHighPass; sectionCount = order / 2; break;
    case 2: primary = CBiquad::kMatchedLowPass; secondary = CBiquad::kFirstOrderLowPassDoubleRate; sectionCount = order / 2; break;
    case 3: primary = CBiquad::kLowShelf; sectionCount = 0; break;
    case 4: primary = CBiquad::kHighShelf; sectionCount = 0; break;
    case 5: primary = CBiquad::kHighShelf; secondary = CBiquad::kLowShelf; sectionCount = 0; break;
    case 6: sectionCount = 0; break;
    case 7: primary = CBiquad::kMatchedBandPass; sectionCount = order; break;
    case 8: primary = CBiquad::kNyquistNotch; sectionCount = order; break;
    case 16: primary = CBiquad::kGain; sectionCount = 0; break;
    case 9:
      kit = kKit;
      primary = kBandShelf;
      SelectKit(0, primary).Setup(fs, order, f, bandQ / 0.7, g);
      return;
    case 10:
    case 11: {
      kit = kKit;
      primary = t == 10 ? kHighPass : kLowPass;
      SelectKit(0, primary).Setup(fs, order, f);
      if (s == 0 && bandQ < 0.7) bandQ = 0.7;
      secondary = kBandShelf;
      SelectKit(1, secondary).Setup(fs, 1, f, std::sqrt(bandQ) * std::max(1, s), LinearToDb(std::abs(bandQ / 0.7)));
      return;
    }
    case 12:
    case 13:
      kit = kKit;
      primary = t == 12 ? kLowShelf : kHighShelf;
      SelectKit(0, primary).Setup(fs, order, f, g);
      return;
    case 14:
      kit = kKit;
      primary = kLowShelf;
      secondary = kHighShelf;
      SelectKit(0, primary).Setup(fs, order, f, -g);
      SelectKit(1, secondary).Setup(fs, order, f, g);
      return;
    case 15:
      kit = kKit;
      primary = kBandPass;
      SelectKit(0, primary).Setup(fs, order, f, bandQ);
      return;
    default: primary = CBiquad::kPeak; sectionCount = 0; break;
  }

  if (t == 6) {
    DesignFlatTilt(f, g, fs);
    return;
  }

  sections[0].Design(primary, f, g, bandQ, fs);
  // The cascades repeat their first section, as many times as they run it (a glide designs often).
  const int repeats = t == 1 || t == 2 ? 8 : t == 7 || t == 8 ? 16 : 1;
  for (int i = 1; i < repeats; ++i) sections[i].CopyFrom(sections[0]);
  if (t == 5) sections[1].Design(CBiquad::kLowShelf, f, -g, bandQ, fs);
  if (t == 1 || t == 2) firstOrder.Design(secondary, f, g, bandQ, fs);
}

void CEqBandFilter::DesignFlatTilt(double f, double g, double fs) noexcept {
  // Fixed shelves about 1 kHz and at the band ends; the band's frequency only moves the overall
  // level.
  primary = CBiquad::kHighShelf;
  secondary = CBiquad::kLowShelf;
  third = CBiquad::kLowShelf;
  fourth = CBiquad::kHighShelf;
  sections[0].Design(CBiquad::kHighShelf, 1000, g, 0.36, fs);
  sections[1].Design(CBiquad::kLowShelf, 1000, -g, 0.36, fs);
  sections[2].Design(CBiquad::kLowShelf, 33, -2 * g, 0.38, fs);
  const double topGain = fs <= 44100 ? 0.75 : fs <= 48000 ? 0.8 : 0.85;
  const double topQ = fs <= 44100 ? 0.46 : fs <= 48000 ? 0.48 : 0.55;
  // Below 21 kHz the top shelf's corner lies above the Nyquist frequency, where its design has no
  // stable form: it is held where a band's frequency is, just below it, and shapes the top of
  // the band there is.
  sections[3].Design(CBiquad::kHighShelf, std::min(10500.0, 0.99 * fs / 2), topGain * g, topQ, fs);
  tiltOffsetDb = (std::log10(1000.0) - std::log10(f)) * 4.0 / 3.0 * g;
  outputGain = tiltOffsetDb <= -144 ? 0.0 : std::exp(tiltOffsetDb * 0.11512925464970228);
}

namespace {

// A smoothed band redesigns sample by sample only while a value glides; once there, its design is
// fixed and it runs block by block like any other.
bool Gliding(const CEqBandFilter& band) noexcept {
  return band.smoothing && (band.smoothFrequency.moving || band.smoothGain.moving || band.smoothQ.moving);
}

}  // namespace

void CEqBandFilter::EndGlide() noexcept {
  // A glide that came within its threshold stopped short of its targets, so it counts too.
  if (!setUp || (smoothFrequency.state == frequency && smoothGain.state == gain && smoothQ.state == q)) return;
  smoothFrequency.state = frequency;
  smoothGain.state = gain;
  smoothQ.state = q;
  for (Smoother* smoother : {&smoothFrequency, &smoothGain, &smoothQ}) smoother->moving = false;
  DesignGlide(frequency, gain, q);
}

double CEqBandFilter::ProcessSample(double x) noexcept {
  if (smoothing && StepGlide(smoothFrequency, smoothGain, smoothQ, glide, frequency, gain, q)) DesignDueGlide();
  if (kit == kKit) {
    double* channel[1] = {&x};
    kits[0][primary].Process(1, channel);
    if (type == 10 || type == 11 || type == 14) kits[1][secondary].Process(1, channel);
    return x;
  }
  ForEachSection(*this, [&x](CBiquad& section) { x = section.ProcessSample(x); });
  return type == 6 ? x * outputGain : x;
}

int CEqBandFilter::Series(CBiquad** series) noexcept {
  int count = 0;
  ForEachSection(*this, [&](CBiquad& section) { series[count++] = &section; });
  return count;
}

bool CEqBandFilter::IsGliding() const noexcept { return Gliding(*this); }

int CEqBandFilter::SectionSeries(CBiquad** series) noexcept {
  if (kit != kSections || type == 6) return -1;
  return Series(series);
}

void CEqBandFilter::DesignSharedPoint(bool due) noexcept {
  if (due)
    DesignDueGlide();
  else if (glide.behind)
    DesignGlide(smoothFrequency.state, smoothGain.state, smoothQ.state);
}

int CEqBandFilter::BlockSeries(CBiquad** series) noexcept {
  if (Gliding(*this) || kit != kSections || type == 6) return -1;
  return Series(series);
}

template <typename Run>
void CEqBandFilter::Glide(int frames, Run run) noexcept {
  GlideSteps steps = TakeGlide();
  int from = 0;
  for (int i = 0, exact = 0; i < frames; ++i, --exact) {
    if (exact <= 0) {
      i += SkipGlides(&steps, 1, frames - i);
      if (i >= frames) break;
      exact = kGlideChunk;
    }
    if (!StepGlide(steps)) continue;
    if (i > from) run(from, i - from);
    GiveBackGlide(steps);
    DesignDueGlide();
    steps.at = glide;
    from = i;
    exact = 0;  // the stretch after a design may be clear
  }
  GiveBackGlide(steps);
  if (frames > from) run(from, frames - from);
}

bool CEqBandFilter::GlidesAlike(const CEqBandFilter& right) const noexcept {
  auto same = [](const Smoother& a, const Smoother& b) {
    return a.k == b.k && a.state == b.state && a.moving == b.moving && a.threshold == b.threshold;
  };
  const GlideDesign &a = glide, &b = right.glide;
  return type == right.type && slope == right.slope && sampleRate == right.sampleRate && kit == right.kit &&
         frequency == right.frequency && gain == right.gain && q == right.q && smoothing == right.smoothing &&
         correctionOn == right.correctionOn && same(smoothFrequency, right.smoothFrequency) &&
         same(smoothGain, right.smoothGain) && same(smoothQ, right.smoothQ) && a.frequency == b.frequency &&
         a.gain == b.gain && a.q == b.q && a.steps == b.steps && a.behind == b.behind &&
         a.frequencyStep == b.frequencyStep && a.gainStep == b.gainStep && a.qStep == b.qStep;
}

void CEqBandFilter::TakeDesignOf(const CEqBandFilter& other) noexcept {
  primary = other.primary, secondary = other.secondary, third = other.third, fourth = other.fourth;
  sectionCount = other.sectionCount;
  evenOrder = other.evenOrder;
  outputGain = other.outputGain;
  tiltOffsetDb = other.tiltOffsetDb;
  kit = other.kit;
  HoldSections(other.sectionsDesigned);
  for (int i = 0; i < 16; ++i) sections[i].CopyFrom(other.sections[i]);
  firstOrder.CopyFrom(other.firstOrder);
  correction.CopyFrom(other.correction);
  smoothFrequency = other.smoothFrequency;
  smoothGain = other.smoothGain;
  smoothQ = other.smoothQ;
  glide = other.glide;
}

void CEqBandFilter::ProcessBlock(double* x, int frames) noexcept {
  if (Gliding(*this)) {
    Glide(frames, [this, x](int from, int n) { RunDesign(x + from, n); });
    return;
  }
  RunDesign(x, frames);
}

void CEqBandFilter::RunDesign(double* x, int frames) noexcept {
  if (kit == kKit) {
    double* channel[1] = {x};
    kits[0][primary].Process(frames, channel);
    if (type == 10 || type == 11 || type == 14) kits[1][secondary].Process(frames, channel);
    return;
  }
  CBiquad* series[kMaxSeries];
  CBiquad::ProcessSeries(series, Series(series), x, frames);
  if (type == 6)
    for (int i = 0; i < frames; ++i) x[i] *= outputGain;
}

void CEqBandFilter::ProcessBlockPair(CEqBandFilter& left, CEqBandFilter& right, double* x0, double* x1,
                                     int frames) noexcept {
  if (!Gliding(left) && !Gliding(right) && left.kit == kKit && right.kit == kKit && left.type == right.type) {
    ButterworthDesign::ProcessPair(left.kits[0][left.primary], right.kits[0][right.primary], x0, x1, frames);
    if (left.type == 10 || left.type == 11 || left.type == 14)
      ButterworthDesign::ProcessPair(left.kits[1][left.secondary], right.kits[1][right.secondary], x0, x1, frames);
    return;
  }
  CBiquad* first[kMaxSeries];
  CBiquad* second[kMaxSeries];
  if ((Gliding(left) || Gliding(right)) && left.kit == kSections && left.GlidesAlike(right)) {
    // A stereo band's two channels glide alike: the right takes the left's designs, and both run
    // each design's stretch side by side.
    // Of one type and order, the two run the same sections; only their coefficients move.
    left.Glide(frames, [&](int from, int n) {
      const int count = left.Series(first);
      right.Series(second);
      for (int i = 0; i < count; ++i) second[i]->CopyFrom(*first[i]);
      CBiquad::ProcessSeriesPair(first, second, count, x0 + from, x1 + from, n);
      if (left.type == 6)
        for (int i = from; i < from + n; ++i) {
          x0[i] *= left.outputGain;
          x1[i] *= left.outputGain;
        }
    });
    right.TakeDesignOf(left);
    return;
  }
  const bool sections = !Gliding(left) && !Gliding(right) && left.kit == kSections && right.kit == kSections;
  const int count = sections ? left.Series(first) : 0;
  if (!sections || right.Series(second) != count || left.type != right.type) {
    left.ProcessBlock(x0, frames);
    right.ProcessBlock(x1, frames);
    return;
  }
  CBiquad::ProcessSeriesPair(first, second, count, x0, x1, frames);
  if (left.type == 6) {
    for (int i = 0; i < frames; ++i) {
      x0[i] *= left.outputGain;
      x1[i] *= right.outputGain;
    }
  }
}

double CEqBandFilter::ResponseDb(double f, double fs) const noexcept {
  f = std::min(f, fs / 2 - 1);
  if (kit == kKit) {
    double db = LinearToDb(std::abs(kits[0][primary].Response(f / fs)));
    if (type == 10 || type == 11 || type == 14) db += LinearToDb(std::abs(kits[1][secondary].Response(f / fs)));
    return db;
  }
  if (kit != kSections) return 0;
  double db = 0;
  ForEachSection(*this, [&](const CBiquad& section) { db += section.MagnitudeDb(f, fs); });
  return type == 6 ? db + tiltOffsetDb : db;
}
