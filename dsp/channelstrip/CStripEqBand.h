#pragma once
// The de-esser's dynamic band: one second-order cookbook shelf or peak whose gain may change on
// every sample. Design keeps the shape, frequency and Q; the per-sample calls recompute the
// active coefficients for a gain and run one direct-form-I step.
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/dsp/ComplexVector.h"

struct CStripEqBand {
  enum Shape : int32_t { kLowShelf = 0, kPeak = 1, kHighShelf = 2 };

  // Normalised: a0 is 1 once designed.
  struct Coefficients {
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
  };

  double x1 = 0, x2 = 0, y1 = 0, y2 = 0, lastOutput = 0;
  double sampleRate = 48000;
  double alpha = 0, cosW0 = 1;
  double shape = kPeak;  // held as a double
  double frequency = 1000, q = 0.7071, gainDb = 0;
  Coefficients active;
  double activeFactor = -1;  // the linear gain that active was worked out for; negative: none
  Coefficients atGain, atGainPlusRange;  // sets A and B

  void Clear() noexcept { x1 = x2 = y1 = y2 = lastOutput = 0; }
  // Clears the history when it holds a NaN or an infinity (once a block, after its last sample);
  // true when it did.
  bool ClearNonFiniteState() noexcept {
    if (std::isfinite(x1 + x2 + y1 + y2)) return false;
    Clear();
    return true;
  }
  // f held to [1, 20000] Hz and below 0.99 of Nyquist, q to at least 0.1. An unknown shape leaves both sets as they were.
  void Design(int32_t shape, double f, double q, double gainDb, double rangeDb) noexcept;
  // Active coefficients for the linear gain gainFactor (worked out again only when it changes);
  // with process, filters x (else returns 0).
  double ComputeCoefficients(double x, double gainFactor, bool process) noexcept;
  // The same for a gain in dB; |gain| below 0.1 dB (but not 0) counts as 0.1 dB of its sign.
  double ComputeCoefficientsDb(double x, double gainDb, bool process) noexcept;
  // One step on this band's history with the active coefficients of another band.
  double ProcessWith(double x, const CStripEqBand& coefficientBand, bool process) noexcept;
  // (first.ProcessWith(x[0], first), second.ProcessWith(x[1], first)) in one pass: the two
  // channels of a linked band on first's active coefficients, lane by lane the same operations.
  static cvec::V ProcessPair(CStripEqBand& first, CStripEqBand& second, cvec::V x) noexcept;
  // For a band whose gain moves on every sample: the coefficients for the linear gain gainFactor
  // (as ComputeCoefficients makes them, without keeping them), and one step of this band's
  // history, or of two bands' as lanes, on given coefficients.
  void CoefficientsFor(double gainFactor, Coefficients& c) const noexcept { Cookbook(std::sqrt(gainFactor), c); }
  double StepWith(double x, const Coefficients& c) noexcept { return Step(x, c); }
  static cvec::V ProcessPairWith(CStripEqBand& first, CStripEqBand& second, const Coefficients& c, cvec::V x) noexcept;
  // CoefficientsFor for count gains, c[i] for gainFactors[i]: two at a time in lanes, so that the square
  // roots and divisions of a run share their instructions (each lane's the same bits as alone).
  void CoefficientsFor(const double* gainFactors, Coefficients* c, int count) const noexcept;
  // ProcessPair at a linear gain of 1, where every shape is the identity: x as it stands, and the
  // history a step would leave (outputs equal to the inputs).
  static cvec::V PassPair(CStripEqBand& first, CStripEqBand& second, cvec::V x) noexcept;
  // The power response in dB at f of one of the band's coefficient sets (active, atGain or
  // atGainPlusRange, or a copy of one) at the band's rate.
  double MagnitudeDb(const Coefficients& set, double f) const noexcept;

private:
  // Cookbook coefficients of the stored shape for amplitude A = 10^(dB/40), divided by a0 (so a0
  // is 1); false for an unknown shape.
  bool Cookbook(double a, Coefficients& c) const noexcept;
  // The normalised set of a known shape (peak, or else the shelf shape names) for amplitudes a,
  // a double or lanes of them: one set of operations serves a gain alone and gains in lanes.
  template <typename T>
  struct Normalised {
    T b0, b1, b2, a1, a2;
  };
  template <typename T>
  Normalised<T> CookbookOf(T a) const noexcept;
  double Step(double x, const Coefficients& c) noexcept;
};

namespace strip_eq_detail {
inline double Sqrt(double x) noexcept { return std::sqrt(x); }
inline cvec::V Sqrt(cvec::V x) noexcept {
#if defined(__SSE2__)
  return cvec::V(_mm_sqrt_pd(__m128d(x)));
#else
  return cvec::V{std::sqrt(x[0]), std::sqrt(x[1])};
#endif
}
}  // namespace strip_eq_detail

template <typename T>
inline CStripEqBand::Normalised<T> CStripEqBand::CookbookOf(T a) const noexcept {
  const double cw = cosW0;
  Normalised<T> c;
  if (int32_t(shape) == kPeak) {
    // a0 = 1 + alpha / a: every coefficient times a / (a + alpha).
    const T r = 1 / (a + alpha), n = a * r;
    c.b0 = (1 + alpha * a) * n;
    c.b1 = c.a1 = -2 * cw * n;
    c.b2 = (1 - alpha * a) * n;
    c.a2 = (a - alpha) * r;
    return c;
  }
  const T s = 2 * strip_eq_detail::Sqrt(a) * alpha;
  T a0;
  if (int32_t(shape) == kLowShelf) {
    c.b0 = a * ((a + 1) - (a - 1) * cw + s);
    c.b1 = 2 * a * ((a - 1) - (a + 1) * cw);
    c.b2 = a * ((a + 1) - (a - 1) * cw - s);
    a0 = (a + 1) + (a - 1) * cw + s;
    c.a1 = -2 * ((a - 1) + (a + 1) * cw);
    c.a2 = (a + 1) + (a - 1) * cw - s;
  } else {
    c.b0 = a * ((a + 1) + (a - 1) * cw + s);
    c.b1 = -2 * a * ((a - 1) + (a + 1) * cw);
    c.b2 = a * ((a + 1) + (a - 1) * cw - s);
    a0 = (a + 1) - (a - 1) * cw + s;
    c.a1 = 2 * ((a - 1) - (a + 1) * cw);
    c.a2 = (a + 1) - (a - 1) * cw - s;
  }
  // Divided by a0 here, so that the recursion has no division on its path.
  const T inverse = 1 / a0;
  c.b0 *= inverse;
  c.b1 *= inverse;
  c.b2 *= inverse;
  c.a1 *= inverse;
  c.a2 *= inverse;
  return c;
}

// The dynamic bands recompute and run these on every sample: inline, one division each.
inline bool CStripEqBand::Cookbook(double a, Coefficients& c) const noexcept {
  const int32_t known = int32_t(shape);
  if (known != kPeak && known != kLowShelf && known != kHighShelf) return false;
  const Normalised<double> n = CookbookOf(a);
  c = {n.b0, n.b1, n.b2, 1, n.a1, n.a2};
  return true;
}

inline void CStripEqBand::CoefficientsFor(const double* gainFactors, Coefficients* c, int count) const noexcept {
  const int32_t known = int32_t(shape);
  if (known != kPeak && known != kLowShelf && known != kHighShelf) return;
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    const Normalised<cvec::V> n = CookbookOf(strip_eq_detail::Sqrt(cvec::Load(gainFactors + i)));
    for (int lane = 0; lane < 2; ++lane) c[i + lane] = {n.b0[lane], n.b1[lane], n.b2[lane], 1, n.a1[lane], n.a2[lane]};
  }
  for (; i < count; ++i) CoefficientsFor(gainFactors[i], c[i]);
}

inline double CStripEqBand::Step(double x, const Coefficients& c) noexcept {
  x += 1e-24;
  const double y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  lastOutput = y;
  return y;
}

inline double CStripEqBand::ComputeCoefficients(double x, double gainFactor, bool process) noexcept {
  if (gainFactor != activeFactor) {
    Cookbook(std::sqrt(gainFactor), active);
    activeFactor = gainFactor;
  }
  return process ? Step(x, active) : 0.0;
}

inline cvec::V CStripEqBand::ProcessPair(CStripEqBand& first, CStripEqBand& second, cvec::V in) noexcept {
  return ProcessPairWith(first, second, first.active, in);
}

inline cvec::V CStripEqBand::ProcessPairWith(CStripEqBand& first, CStripEqBand& second, const Coefficients& c,
                                             cvec::V in) noexcept {
  using Lanes = cvec::V;
  const Lanes x = in + 1e-24;
  const Lanes y = c.b0 * x + c.b1 * Lanes{first.x1, second.x1} + c.b2 * Lanes{first.x2, second.x2} -
                  c.a1 * Lanes{first.y1, second.y1} - c.a2 * Lanes{first.y2, second.y2};
  first.x2 = first.x1;
  second.x2 = second.x1;
  first.x1 = x[0];
  second.x1 = x[1];
  first.y2 = first.y1;
  second.y2 = second.y1;
  first.y1 = first.lastOutput = y[0];
  second.y1 = second.lastOutput = y[1];
  return y;
}

inline cvec::V CStripEqBand::PassPair(CStripEqBand& first, CStripEqBand& second, cvec::V x) noexcept {
  first.x2 = first.x1;
  second.x2 = second.x1;
  first.y2 = first.y1;
  second.y2 = second.y1;
  first.x1 = first.y1 = first.lastOutput = x[0];
  second.x1 = second.y1 = second.lastOutput = x[1];
  return x;
}
