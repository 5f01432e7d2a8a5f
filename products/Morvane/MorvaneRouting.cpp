/*
 * A stateless lookup from switch and channel counts to two pairs of input indices.
 */
#include "products/Morvane/MorvaneRouting.h"

namespace morvane {

ChannelRoute SelectChannels(bool sideChainOn, int inputs, int outputs) noexcept {
  if (!sideChainOn) {
    if (inputs >= 2 && inputs <= 4 && outputs == 2) return {{0, 1}, {0, 1}};
    return {{0, 0}, {0, 0}};
  }
  if (inputs <= 1) return {{0, 0}, {0, 0}};
  if (inputs == 2 && outputs == 1) return {{0, 0}, {1, 1}};  // mono with a side chain
  if (inputs == 3 && outputs == 2) return {{0, 1}, {2, 2}};
  if (inputs == 4 && outputs == 2) return {{0, 1}, {2, 3}};
  // Two inputs with two outputs land here: the main pair doubles as its own side chain.
  return {{0, 1}, {0, 1}};
}

}  // namespace morvane
