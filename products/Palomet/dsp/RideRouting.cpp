/*
 * Starts from channel 0 for everything, moves indices by layout and mode, then caps them to the
 * arrays the block has.
 */
#include "products/Palomet/dsp/RideRouting.h"

#include <algorithm>
#include <initializer_list>

RideRouting RideRouting::For(int in, int out, int inputMode, int numInputs, int numOutputs) noexcept {
  const bool sideChain = inputMode != 0;
  RideRouting r;
  if (in == 1 && out == 1) {
    // mono throughout
  } else if (in == 2 && out == 1) {
    if (sideChain) r.controlLeft = r.controlRight = 1;
  } else if (in == 2 && out == 2) {
    r.mainRight = r.controlRight = 1;
  } else if ((in == 3 || in == 4) && out == 2) {
    r.mainRight = 1;
    if (sideChain) {
      r.controlLeft = 2;
      // A single side-chain channel feeds both control sides.
      r.controlRight = in == 4 ? 3 : 2;
    } else {
      r.controlRight = 1;
    }
  } else if (sideChain) {
    // Such as 1 in and 2 out, where channel 1 may have an array without being connected.
    r.mainRight = r.controlRight = 1;
  }
  const int last = std::max(numInputs - 1, 0);
  // With one input array last is 0, so every index falls back to channel 0.
  for (int* index : {&r.mainLeft, &r.mainRight, &r.controlLeft, &r.controlRight}) *index = std::min(*index, last);
  r.oneOutput = out == 1 || numOutputs < 2;
  return r;
}
