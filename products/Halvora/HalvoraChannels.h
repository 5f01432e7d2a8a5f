#pragma once
// The channel set-ups Halvora meters: which of the ten meter channels each "Channel Config"
// value enables, the channel names of each "Channel Routing", and the loudness weights derived
// from those names.
#include "dsp/loudness/ChannelActivity.h"

namespace halvora {

inline constexpr int kMeterChannels = 10;
inline constexpr int kChannelConfigs = 12;
inline constexpr int kChannelRoutings = 44;

// ChannelActivity's tag holds the row's channel count.
const ChannelActivity& ChannelConfigRow(int config) noexcept;  // row 0 for a value outside the table
const char* ChannelRoutingName(int routing, int channel) noexcept;  // " " outside the table

// Table 0: surrounds at 1.189207 (the K, A, B and C weightings); table 1: 0.707 (M). The LFE is
// 0 in both.
struct ChannelWeightTables {
  double weight[2][kChannelRoutings][kMeterChannels];
};
void FillChannelWeightTable(double (&table)[kChannelRoutings][kMeterChannels], double lfeWeight,
                            double surroundWeight) noexcept;
// The process-wide tables, filled on first use (every instance would write the same values).
const ChannelWeightTables& SharedChannelWeights() noexcept;

}  // namespace halvora
