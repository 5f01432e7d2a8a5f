#pragma once
// The de-esser's dynamic band: one second-order cookbook shelf or peak whose gain may change on
// every sample. Design keeps the shape, frequency and Q; the per-sample calls recompute the
// active coefficients for a gain and run one direct-form-I step.
#include <cmath>
#include <cstdint>

#include "framework/dsp/ComplexVector.h"

struct CStripEqBand {
  enum Shape : int32_t { kLowShelf = 0, kPeak = 1, kHighShelf = 2 };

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
  // ProcessPair at a linear gain of 1, where every shape is the identity: x as it stands, and the
  // history a step would leave (outputs equal to the inputs).
  static cvec::V PassPair(CStripEqBand& first, CStripEqBand& second, cvec::V x) noexcept;
  // The power response in dB at f of one of the band's coefficient sets (active, atGain or
  // atGainPlusRange, or a copy of one) at the band's rate.
  double MagnitudeDb(const Coefficients& set, double f) const noexcept;

private:
  // Cookbook coefficients of the stored shape for amplitude A = 10^(dB/40); false for an unknown shape.
  bool Cookbook(double a, Coefficients& c) const noexcept;
  double Step(double x, const Coefficients& c) noexcept;
};

inline cvec::V CStripEqBand::PassPair(CStripEqBand& first, CStripEqBand& second, cvec::V x) noexcept {
  first.x2 = first.x1;
  second.x2 = second.x1;
  first.y2 = first.y1;
  second.y2 = second.y1;
  first.x1 = first.y1 = first.lastOutput = x[0];
  second.x1 = second.y1 = second.lastOutput = x[1];
  return x;
}
