/*
 * Holds the fixed layout table, indexed directly by the configuration value, so its rows must keep
 * the order of the LoudnessChannelConfig enumerators.
 */
#include "products/Tesquel/engine/LoudnessChannelConfig.h"

namespace {
constexpr LoudnessChannels kLayouts[] = {
    {1, {1, 0, 0, 0, 0, 0}},
    {2, {1, 1, 0, 0, 0, 0}},
    {4, {1, 1, 1.41, 1.41, 0, 0}},
    {5, {1, 1, 1.41, 1.41, 0, 0}},
    {6, {1, 1, 1, 0, 1.41, 1.41}},
};
}  // namespace

const LoudnessChannels& LoudnessChannelsOf(int config) noexcept {
  return kLayouts[config < kLoudnessMono ? kLoudnessMono : config > kLoudnessFiveOne ? kLoudnessFiveOne : config];
}
