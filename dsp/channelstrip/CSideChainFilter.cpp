/*
 * Designs both cuts for both detector channels even when a cut is switched off, because only
 * Process looks at the on flags.
 */
#include "dsp/channelstrip/CSideChainFilter.h"

void CSideChainFilter::Setup(double fs) noexcept {
  constexpr double kButterworthQ = 0.7071067811865476;
  for (CStripCutFilter* f : {&lowCutA, &lowCutB})
    f->Setup(CStripCutFilter::kHighPass, lowCutFrequency, 0, kButterworthQ, lowCutSlope, fs, true, false);
  for (CStripCutFilter* f : {&highCutA, &highCutB})
    f->Setup(CStripCutFilter::kLowPass, highCutFrequency, 0, kButterworthQ, highCutSlope, fs, true, false);
}
