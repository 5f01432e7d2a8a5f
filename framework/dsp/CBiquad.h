#pragma once
// One second-order IIR section: a catalogue of 22 designs, a direct-form-I step per sample and a
// closed-form magnitude response. A plain record: Design sets coefficients only, the history stays.
#include <cmath>
#include <cstdint>

#include "framework/dsp/ComplexVector.h"

struct CBiquad {
  enum Type : int32_t {
    kPeak = 0,
    kHighPass = 1,
    kLowPass = 2,
    kHighShelf = 3,
    kLowShelf = 4,
    kBandPassPeakQ = 5,
    kBandPass = 6,
    kNotch = 7,
    kAllPass = 8,
    kNyquistPeak = 9,
    kNyquistBandPass = 10,
    kNyquistNotch = 11,
    kLowPassDoubleRate = 12,
    kFirstOrderHighPass = 13,
    kFirstOrderLowPass = 14,
    kFirstOrderLowPassDoubleRate = 15,
    kUnity = 16,
    kMatchedPeak = 17,
    kMatchedHighPass = 18,
    kMatchedLowPass = 19,
    kMatchedBandPass = 20,
    kGain = 21,
  };

  struct Coefficients {
    double a0, a1, a2, b0, b1, b2;
  };

  // Keeps the recursion off denormal numbers in silence.
  static constexpr double kAntiDenormal = 1e-24;

  // History: previous two inputs, last input, previous two outputs, last output.
  double x1 = 0, x2 = 0, lastInput = 0, y1 = 0, y2 = 0, lastOutput = 0;
  Coefficients raw{};
  Coefficients norm{};  // divided by raw.a0, so norm.a0 is 1 (all zero when raw.a0 is 0)
  int32_t type = 0;
  bool twoSteps = false;  // the type takes a second step at twice the rate (set with the type)

  // f in Hz, gain in dB. An unknown type, a zero a0 or parameters that give no finite design
  // leave the section outputting kAntiDenormal.
  void Design(int32_t designType, double f, double gainDb, double q, double fs) noexcept;
  double ProcessSample(double x) noexcept;
  void ClearHistory() noexcept { x1 = x2 = lastInput = y1 = y2 = lastOutput = 0; }
  // Clears the history when it holds a NaN or an infinity, which no later input would wash out of
  // the recursion. Cheap, so an owner calls it once a block, after the block's last sample; true
  // when it cleared.
  bool ClearNonFiniteState() noexcept;
  // (first.ProcessSample(x[0]), second.ProcessSample(x[1])) for the left and right channel's
  // sections in one pass: the same operations lane by lane, so the same results.
  static cvec::V ProcessPair(CBiquad& first, CBiquad& second, cvec::V x) noexcept;
  // frames samples of x through count sections in series, in place: each sample exactly as
  // ProcessSample gives it section after section, but computed section by section over the block,
  // two sections at a time with the second one sample behind, so that two recursions run at once.
  static void ProcessSeries(CBiquad* const* series, int count, double* x, int frames) noexcept;
  // The same for two channels, left through its series and right through its own of the same
  // length, as lanes of pair steps (ProcessPair): four recursions at once, the same results. On
  // processors with AVX2 and FMA the plain sections go eight at a time (sixteen with AVX-512F)
  // through fused multiply-adds, within a rounding error of those results and without the anti-denormal
  // offsets: call it with denormals flushed (IDenormalGuard), or a decaying tail gets slow.
  static void ProcessSeriesPair(CBiquad* const* left, CBiquad* const* right, int count, double* x0, double* x1,
                                int frames) noexcept;
  // Power response in dB at f, from the raw coefficients.
  double MagnitudeDb(double f, double fs) const noexcept;
  // Coefficients and type only; this section keeps its own history.
  void CopyFrom(const CBiquad& other) noexcept;
};

// 10 log10 |H(e^jw)|^2 at f (w = 2 pi f / fs) of the section (b0 + b1 z^-1 + b2 z^-2) /
// (a0 + a1 z^-1 + a2 z^-2), each power floored at 1e-24: the closed form in 4 sin^2(w / 2).
double SectionPowerDb(double b0, double b1, double b2, double a0, double a1, double a2, double f, double fs) noexcept;
// |H(e^jw)|^2 itself, the same floors: a product of them is a series' power in one logarithm.
double SectionPower(double b0, double b1, double b2, double a0, double a1, double a2, double f, double fs) noexcept;

inline double CBiquad::ProcessSample(double x) noexcept {
  x += kAntiDenormal;
  // The history's share first, the latest output last in it; the new input enters at the end with
  // one multiply and one add, which is all that the next section of a cascade waits on.
  const double past = (norm.b1 * x1 + norm.b2 * x2 - norm.a2 * y2 + kAntiDenormal) - norm.a1 * y1;
  const double ya = norm.b0 * x + past;
  if (type == kLowPassDoubleRate) {
    // Second step at twice the rate with a stuffed zero; the zero doubles the gain back.
    const double yb = (norm.b0 * kAntiDenormal + norm.b1 * x + norm.b2 * x1 - norm.a2 * y1 + kAntiDenormal) -
                      norm.a1 * ya;
    x1 = kAntiDenormal;
    x2 = x;
    y1 = yb;
    y2 = ya;
    lastInput = kAntiDenormal;
    lastOutput = yb;
    return 2 * ya;
  }
  if (type == kFirstOrderLowPassDoubleRate) {
    // Second step at twice the rate with the input held.
    const double yb = (norm.b0 * x + norm.b1 * x + norm.b2 * x1 - norm.a2 * y1 + kAntiDenormal) - norm.a1 * ya;
    x1 = x;
    x2 = x;
    y1 = yb;
    y2 = ya;
    lastInput = x;
    lastOutput = yb;
    return yb;
  }
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = ya;
  lastInput = x;
  lastOutput = ya;
  return ya;
}

inline bool CBiquad::ClearNonFiniteState() noexcept {
  if (std::isfinite(x1 + x2 + y1 + y2)) return false;
  ClearHistory();
  return true;
}

inline cvec::V CBiquad::ProcessPair(CBiquad& first, CBiquad& second, cvec::V in) noexcept {
  using Lanes = cvec::V;
  if (first.twoSteps | second.twoSteps) [[unlikely]] {
    const double a = first.ProcessSample(in[0]);
    return Lanes{a, second.ProcessSample(in[1])};
  }
  const Coefficients& f = first.norm;
  const Coefficients& s = second.norm;
  const Lanes x = in + kAntiDenormal;
  const Lanes past = (Lanes{f.b1, s.b1} * Lanes{first.x1, second.x1} + Lanes{f.b2, s.b2} * Lanes{first.x2, second.x2} -
                      Lanes{f.a2, s.a2} * Lanes{first.y2, second.y2} + kAntiDenormal) -
                     Lanes{f.a1, s.a1} * Lanes{first.y1, second.y1};
  const Lanes y = Lanes{f.b0, s.b0} * x + past;
  first.x2 = first.x1;
  second.x2 = second.x1;
  first.x1 = first.lastInput = x[0];
  second.x1 = second.lastInput = x[1];
  first.y2 = first.y1;
  second.y2 = second.y1;
  first.y1 = first.lastOutput = y[0];
  second.y1 = second.lastOutput = y[1];
  return y;
}
