#pragma once
// One channel-strip equaliser band or cut filter of one channel, for 24 band types. It shares the
// members, construction and reset of CEqBandFilter; the band types and their realisations are
// the strip's own. Setup and Design hide the base's: a strip band is never designed as an
// equaliser band of the other table.
//
// Band types: 0 matched peak (with its correction shelf), 1 matched high-pass, 2 matched low-pass,
// 3 high shelf, 4 low shelf, 5 matched band-pass, 6 Nyquist notch, 7 all-pass, 8 tilt of two
// shelves, 9 Butterworth band shelf, 10 high-pass, 11 low-pass, 12 high shelf, 13 low shelf,
// 14 band-pass, 15 band-stop, 16 Butterworth tilt, 17 composite tilt, 20 first-order high-pass,
// 21 first-order low-pass, 22 band shelf of order slope + 1; 18, 19, 23 and any other value a
// cookbook peak. Section types 1, 2, 5, 6, 7, 20 and 21 cascade 1 + slope identical sections; the
// Butterworth types have order 2 slope + 2. So the second-order pass types fall by 12 (1 + slope)
// dB per octave: slopes of 6 dB per octave steps are CStripCutFilter's.
#include <cstdint>

#include "framework/dsp/CEqBandFilter.h"

struct CStripBandFilter : CEqBandFilter {
  static constexpr int kMaxExtraSections = 7;
  static constexpr int kNinthSection = 8;  // the second shelf of the tilt of type 8

  int32_t additionalSections = 0;
  // A bell or shelf at 0 dB passes its input unchanged (up to the rounding of its design), so it
  // is not stepped: the first section only keeps the input history, which every section of the
  // band takes as its own when the band leaves 0 dB.
  bool flat = false;
  bool passes = false;  // flat and not smoothing (set by Design): the step only keeps the history

  CStripBandFilter() noexcept;

  // f in Hz (held to [10, 0.495 fs]), gain in dB; q is the kit designs' width for their band
  // types. Keeps the filter history.
  void Setup(int32_t type, double f, double gainDb, double q, int32_t slope, double fs, bool correctionOff,
             bool smoothing) noexcept;
  void Design(int32_t type, double f, double gainDb, double q, int32_t slope, double fs) noexcept;
  double ProcessSample(double x) noexcept;
  // (left.ProcessSample(x[0]), right.ProcessSample(x[1])): a band's two channels, stepped as
  // section pairs where both run the same chain of sections.
  static cvec::V ProcessPair(CStripBandFilter& left, CStripBandFilter& right, cvec::V x) noexcept;

  // For an owner that runs several bands over a block as one series (CBiquad::ProcessSeries and
  // ProcessSeriesPair give what ProcessSample gives, sample after sample, the pair within
  // rounding): appends the sections this band runs, in order, and returns their count; 0 for a
  // flat band, whose block the owner hands to HoldBlockInput instead; -1 for a band that is
  // stepped sample by sample (smoothing, the kit designs, the composite tilt).
  int AppendSeries(CBiquad** series) noexcept;
  // What a flat band keeps of a block it passed: its last two inputs.
  void HoldBlockInput(const double* x, int frames) noexcept {
    if (frames >= 2) HoldInput(x[frames - 2]);
    if (frames >= 1) HoldInput(x[frames - 1]);
  }

private:
  // The band's peak gain that SetUpCorrection gives for 0 dB (NaN: the band is not set to 0 dB).
  double flatCorrectedGain = 0;

  void HoldInput(double x) noexcept {
    sections[0].x2 = sections[0].x1;
    sections[0].x1 = x;
  }
  void SpreadHeldInput() noexcept;
  // ProcessPair for the tilts, the kit designs, smoothing and channels of different chains.
  static cvec::V ProcessOtherPair(CStripBandFilter& left, CStripBandFilter& right, cvec::V x) noexcept;
};

inline cvec::V CStripBandFilter::ProcessPair(CStripBandFilter& left, CStripBandFilter& right, cvec::V x) noexcept {
  if (left.passes && right.passes) {
    left.HoldInput(x[0]);
    right.HoldInput(x[1]);
    return x;
  }
  // The usual band: a first section, the correction shelf when on, the cascade; alike in both.
  const bool plain = !left.smoothing && !right.smoothing && left.kit == kSections && right.kit == kSections &&
                     left.type == right.type && left.type != 8 && left.type != 17 &&
                     left.correctionOn == right.correctionOn && left.additionalSections == right.additionalSections &&
                     !left.flat && !right.flat;
  if (!plain) return ProcessOtherPair(left, right, x);
  x = CBiquad::ProcessPair(left.sections[0], right.sections[0], x);
  if (left.correctionOn) x = CBiquad::ProcessPair(left.correction, right.correction, x);
  for (int i = 1; i <= left.additionalSections; ++i) x = CBiquad::ProcessPair(left.sections[i], right.sections[i], x);
  return x;
}
