#pragma once
// One equaliser band of any of the 17 band types: the "A-" types as cascades of CBiquad sections,
// the "D-" types as Butterworth designs of up to order 16, with one-pole smoothing of frequency,
// gain and Q, a Nyquist correction for the matched peak and a dB response for the curve display.
//
// Band type codes: 0 "A-Peak", 1 "A-Low Cut", 2 "A-High Cut", 3 "A-Low Shelf", 4 "A-High Shelf",
// 5 "A-Tilt Shelf", 6 "A-Flat Tilt", 7 "A-Band Pass", 8 "A-Notch", 9 "D-Peak", 10 "D-Low Cut",
// 11 "D-High Cut", 12 "D-Low Shelf", 13 "D-High Shelf", 14 "D-Tilt Shelf", 15 "D-Band Pass",
// 16 "Gain"; codes above 16 act as 0, negative codes as one cookbook peak section.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "framework/dsp/CBiquad.h"
#include "platform/dspfilters/ButterworthDesign.h"

// Band type code for a product's "Type %d" menu index.
int32_t MapBandTypeToCurveType(int32_t menuIndex) noexcept;

struct CEqBandFilter {
  // One-pole smoother towards a target; moving until it is within its threshold.
  struct Smoother {
    double k = 0, oneMinusK = 1, state = 0;
    bool moving = false;
    double threshold = 0;

    void Step(double target) noexcept {
      Advance(target);
      moving = !(std::abs(state - target) < threshold);
    }
    void Advance(double target) noexcept { state = target * oneMinusK + state * k; }
  };

  enum Realisation : int32_t { kSections = 0, kKit = 1 };
  // Indices of the kit designs within a set.
  enum KitIndex : int32_t { kBandShelf, kHighPass, kLowPass, kHighShelf, kLowShelf, kBandPass, kBandStop, kKitCount };

  int32_t type = 0;
  double frequency = 0, gain = 0, q = 0;
  int32_t slope = 0;  // order = slope + 1
  Smoother smoothFrequency, smoothGain, smoothQ;
  bool smoothing = false;
  double sampleRate = 0;
  int32_t kit = kSections;
  int32_t primary = 0, secondary = 0, third = 0, fourth = 0;
  int32_t sectionCount = 0;
  bool evenOrder = false;
  double outputGain = 1.0;
  double tiltOffsetDb = 0.0;
  CBiquad sections[16];
  std::array<std::array<platform::ButterworthDesign, kKitCount>, 2> kits;  // two sets, by KitIndex
  // The kit designs selected since the last Reset, a bit each (the second set's from bit
  // kKitCount): only they can hold history, so Reset clears only them.
  uint32_t kitsSelected = 0;
  // The sections from the first that may hold history since the last Reset, which clears only
  // those (most designs run one or two of the sixteen): every set-up raises it to the sections its
  // design runs (HoldSections), and the reset brings it back to them.
  int32_t sectionsHeld = 16, sectionsDesigned = 16;
  void HoldSections(int32_t count) noexcept {
    sectionsDesigned = count;
    sectionsHeld = std::max(sectionsHeld, count);
  }
  CBiquad correction;
  bool correctionOn = false;
  double smoothingMs = 1000.0;
  CBiquad firstOrder;
  bool setUp = false;  // the smoothers hold a design's values

  // While a value glides the design follows the smoothers' states as closely as is heard, not at
  // every sample: it is renewed every kGlideDesignPeriod samples of the glide (counted from its
  // set-up, whose step is the first) and sooner once a state has moved from the design's value by
  // its step, which keeps the response within 0.05 dB of a design at every sample at a small
  // part of its cost; the last moving state is designed as the glide ends, where a design every
  // sample ends. A stereo band's channels that glide alike share the left's designs.
  static constexpr int32_t kGlideDesignPeriod = 128;
  struct GlideDesign {
    double frequency = 0, gain = 0, q = 0;  // the values of the design in force
    double frequencyStep = 0, gainStep = 0, qStep = 0;  // frequency and Q relative, gain in dB
    int32_t steps = 0;  // samples of the glide so far, modulo the period
    bool behind = false;  // a moving state was not designed
    double dueFrequency = 0, dueGain = 0, dueQ = 0;      // what StepGlide found due
  } glide;

  CEqBandFilter() noexcept;
  // A kit design for Design to set up, noted as selected.
  platform::ButterworthDesign& SelectKit(int set, int index) noexcept {
    kitsSelected |= 1u << (set * kKitCount + index);
    return kits[size_t(set)][size_t(index)];
  }

  void Reset() noexcept;
  // A glide ends at its targets, whether under way or stopped within its threshold short of them:
  // the band takes the design its settings give, as one set up without smoothing, with its
  // history kept. For a restart, after which nothing of the settings before may be heard; nothing
  // for a band at its targets.
  void EndGlide() noexcept;
  // f in Hz (held to [10, 0.99 fs/2]: a band set above the Nyquist frequency acts just below it,
  // as do the fixed corners of a type), gain in dB. Keeps the filter history.
  void Setup(int32_t type, double f, double gainDb, double q, int32_t slope, double fs, bool noCorrection,
             bool smoothing) noexcept;
  void Design(int32_t type, double f, double gainDb, double q, int32_t slope, double fs) noexcept;
  double ProcessSample(double x) noexcept;
  // frames samples of x through the band, in place: the values ProcessSample gives sample by
  // sample, computed stage by stage over the block (CBiquad::ProcessSeries).
  void ProcessBlock(double* x, int frames) noexcept;
  // left.ProcessBlock(x0, frames) and right.ProcessBlock(x1, frames); two channels of one design
  // run side by side as the lanes of section pairs (CBiquad::ProcessSeriesPair: within rounding,
  // with denormals flushed).
  static void ProcessBlockPair(CEqBandFilter& left, CEqBandFilter& right, double* x0, double* x1, int frames) noexcept;
  static constexpr int kMaxSeries = 18;  // sixteen sections, the correction and the first-order one
  // The sections a settled section band runs over a block, in order, into series (room for
  // kMaxSeries): what ProcessBlock runs. -1 when it runs otherwise (gliding, a kit design, "A-Flat
  // Tilt" with its output level), so that a chain can join such bands into one longer series.
  int BlockSeries(CBiquad** series) noexcept;
  // Clears what holds a NaN or an infinity of the history of every section and of the kit designs
  // in use. Cheap, so the owner calls it once a block, after the block's last sample: a non-finite
  // state then never outlives its block. True when it cleared anything.
  bool ClearNonFiniteState() noexcept;
  double ResponseDb(double f, double fs) const noexcept;

  // For a chain whose gliding bands share their design points (FilterBandChain), so that the
  // runs between them go through one series: whether the band glides; the sections it runs in
  // series (room for kMaxSeries), gliding or not, -1 for a kit design or "A-Flat Tilt"; and the
  // design at a point of the chain, the one due or, for a band that moved since its last design,
  // one at its values now (sooner than its own steps ask, so closer to a design every sample).
  bool IsGliding() const noexcept;
  int SectionSeries(CBiquad** series) noexcept;
  // A glide in a caller's locals, which stay in registers between designs: taken from the band,
  // stepped a sample at a time (true when a design is due) and given back before a design. A
  // smoother that rests where its step leaves it (a value that does not glide) is not stepped,
  // which changes nothing.
  struct GlideSteps {
    Smoother f, g, q;
    GlideDesign at;
    double tf, tg, tq;
    bool stillF, stillG, stillQ;
  };
  GlideSteps TakeGlide() const noexcept;
  static bool StepGlide(GlideSteps& s) noexcept {
    return StepGlide(s.f, s.g, s.q, s.at, s.tf, s.tg, s.tq, s.stillF, s.stillG, s.stillQ);
  }
  // The glides stepped together over as many whole chunks of kGlideChunk samples (at most most
  // samples) as hold no design due for any of them, exactly as StepGlide steps them one by one:
  // the samples stepped. The chunk after them (if any) holds a due design: StepGlide finds it. A
  // chunk is known clear at its end, as the states move steadily towards their targets: from
  // their designs, into their thresholds, and through the period's counts.
  static constexpr int32_t kGlideChunk = 16;
  static int32_t SkipGlides(GlideSteps* glides, int32_t count, int32_t most) noexcept;
  void GiveBackGlide(const GlideSteps& s) noexcept {
    smoothFrequency = s.f, smoothGain = s.g, smoothQ = s.q;
    glide = s.at;
  }
  void DesignSharedPoint(bool due) noexcept;
  // Whether right glides as this band does, the same values from the same states: it can take
  // this band's designs instead of making its own.
  bool GlidesAlike(const CEqBandFilter& right) const noexcept;
  // other's design and glide taken over, this band's history kept.
  void TakeDesignOf(const CEqBandFilter& other) noexcept;

protected:
  // Designs the correction shelf for a matched peak of gain gainDb at f; returns the peak's own gain.
  double SetUpCorrection(double f, double gainDb, double q, double fs) noexcept;
  // Readies the smoothers for the stored targets: with smoothing on, one step towards them (the
  // first set-up starts at the targets); with it off, the states are the targets.
  void PrepareSmoothers(double fs) noexcept;
  void StepSmoothers() noexcept {
    smoothFrequency.Step(frequency);
    smoothGain.Step(gain);
    smoothQ.Step(q);
  }
  // One sample of a glide: the smoothers stepped, and true when a new design is due (for this
  // sample), which DesignDueGlide then makes.
  // A smoother still (a resting one) is left as it is.
  static inline bool StepGlide(Smoother& f, Smoother& g, Smoother& q, GlideDesign& glide, double targetFrequency,
                               double targetGain, double targetQ, bool stillF = false, bool stillG = false,
                               bool stillQ = false) noexcept;
  void DesignDueGlide() noexcept;
  void DesignGlide(double f, double gainDb, double bandQ) noexcept;
  // The steps of the design's values that keep its response close for the band's type, order,
  // gain and Q.
  void SetGlideSteps() noexcept;
  // frames samples of a gliding band in runs of one design: run(from, count) filters each with
  // the design in force.
  template <typename Run>
  void Glide(int frames, Run run) noexcept;
  // The filter a block runs for the design in force over frames samples of x.
  void RunDesign(double* x, int frames) noexcept;
  // Four fixed shelves (sections 0 to 3) and the output level that the band frequency sets.
  void DesignFlatTilt(double f, double gainDb, double fs) noexcept;

private:
  // The sections that a section band runs in series, in order; their count.
  int Series(CBiquad** series) noexcept;
  // Calls visit(section) for each section a section band runs in series for its type, in order.
  template <typename Band, typename Visit>
  static void ForEachSection(Band& band, Visit visit) noexcept;
};

inline bool CEqBandFilter::StepGlide(Smoother& f, Smoother& g, Smoother& bandQ, GlideDesign& glide, double tf,
                                     double tg, double tq, bool stillF, bool stillG, bool stillQ) noexcept {
  const double f0 = f.state, g0 = g.state, q0 = bandQ.state;
  if (!stillF) f.Step(tf);
  if (!stillG) g.Step(tg);
  if (!stillQ) bandQ.Step(tq);
  if (f.moving || g.moving || bandQ.moving) {
    glide.steps = (glide.steps + 1) % kGlideDesignPeriod;
    if (glide.steps != 0 && std::abs(f.state - glide.frequency) <= glide.frequencyStep * glide.frequency &&
        std::abs(g.state - glide.gain) <= glide.gainStep && std::abs(bandQ.state - glide.q) <= glide.qStep * glide.q) {
      glide.behind = true;
      return false;
    }
    glide.dueFrequency = f.state, glide.dueGain = g.state, glide.dueQ = bandQ.state;
    return true;
  }
  if (!glide.behind) return false;
  // The glide ended at this sample: the state before it is the last a design every sample had.
  glide.dueFrequency = f0, glide.dueGain = g0, glide.dueQ = q0;
  return true;
}
