#pragma once
// High-pass or low-pass filter of 6 to 48 dB per octave from a first-order and a second-order
// strip band; the owner runs the first when enabled, then the second when enabled.
#include <cstdint>

#include "dsp/channelstrip/CStripBandFilter.h"

struct CStripCutFilter {
  enum Kind : int32_t { kHighPass = 1, kLowPass = 2 };

  CStripBandFilter first;   // first order
  CStripBandFilter second;  // 1 to 4 second-order sections
  bool firstOn = false, secondOn = false;

  // slopeIndex 0..5: 6, 12, 18, 24, 36, 48 dB per octave; any other index leaves both parts off.
  // A kind other than 1 and 2 only sets the enable flags.
  void Setup(int32_t kind, double f, double gainDb, double q, int32_t slopeIndex, double fs, bool correctionOff,
             bool smoothing) noexcept;
  // Both parts' history cleared, the design kept.
  void Clear() noexcept {
    first.Reset();
    second.Reset();
  }
  // What CEqBandFilter::ClearNonFiniteState does, for both parts.
  bool ClearNonFiniteState() noexcept {
    const bool cleared = first.ClearNonFiniteState();
    return second.ClearNonFiniteState() || cleared;
  }
  double ProcessSample(double x) noexcept {
    if (firstOn) x = first.ProcessSample(x);
    if (secondOn) x = second.ProcessSample(x);
    return x;
  }
  // The sections of both parts that are on, appended in order, as CStripBandFilter::AppendSeries
  // gives them (-1: a part is stepped sample by sample). The parts are pass filters: never flat.
  int AppendSeries(CBiquad** series) noexcept {
    const int a = firstOn ? first.AppendSeries(series) : 0;
    if (a < 0) return -1;
    const int b = secondOn ? second.AppendSeries(series + a) : 0;
    return b < 0 ? -1 : a + b;
  }
  // (left.ProcessSample(x[0]), right.ProcessSample(x[1])), in section pairs where both are alike.
  static cvec::V ProcessPair(CStripCutFilter& left, CStripCutFilter& right, cvec::V x) noexcept {
    if (left.firstOn != right.firstOn || left.secondOn != right.secondOn) {
      const double a = left.ProcessSample(x[0]);
      return cvec::V{a, right.ProcessSample(x[1])};
    }
    if (left.firstOn) x = CStripBandFilter::ProcessPair(left.first, right.first, x);
    if (left.secondOn) x = CStripBandFilter::ProcessPair(left.second, right.second, x);
    return x;
  }
};
