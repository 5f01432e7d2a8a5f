#pragma once
// The low cut and high cut that a dynamics module applies to its two detector channels.
#include <cstdint>
#include <initializer_list>

#include "dsp/channelstrip/CStripCutFilter.h"

struct CSideChainFilter {
  int32_t lowCutOn = 0;
  int32_t lowCutSlope = 0;  // CStripCutFilter slope index
  double lowCutFrequency = 0;
  int32_t highCutOn = 0;
  int32_t highCutSlope = 0;
  double highCutFrequency = 0;
  CStripCutFilter lowCutA, lowCutB, highCutA, highCutB;

  // Designs the four filters from the fields above (Q 0.7071, no correction, no smoothing).
  void Setup(double fs) noexcept;
  // The four filters' history cleared, the designs kept.
  void Clear() noexcept {
    for (CStripCutFilter* filter : {&lowCutA, &lowCutB, &highCutA, &highCutB}) filter->Clear();
  }
  // What CEqBandFilter::ClearNonFiniteState does, for the four filters.
  bool ClearNonFiniteState() noexcept {
    bool cleared = false;
    for (CStripCutFilter* filter : {&lowCutA, &lowCutB, &highCutA, &highCutB}) cleared |= filter->ClearNonFiniteState();
    return cleared;
  }
  // Filters a, and b when both is true, in place.
  void Process(double& a, double& b, bool both) noexcept {
    if (!both) {
      if (lowCutOn) a = lowCutA.ProcessSample(a);
      if (highCutOn) a = highCutA.ProcessSample(a);
      return;
    }
    if (!lowCutOn && !highCutOn) return;
    cvec::V x{a, b};
    if (lowCutOn) x = CStripCutFilter::ProcessPair(lowCutA, lowCutB, x);
    if (highCutOn) x = CStripCutFilter::ProcessPair(highCutA, highCutB, x);
    a = x[0];
    b = x[1];
  }
};
