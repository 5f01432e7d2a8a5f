/*
 * Holds the fixed tables of channel set-ups and derives the loudness weights from the channel
 * names. SharedChannelWeights fills both weight tables on first use, asking ChannelRoutingName for
 * each slot's name and turning that name into a weight. The names therefore decide the measurement
 * as well as the labels. Lookups accept any index and fall back to row 0 or a blank name.
 */
#include "products/Halvora/HalvoraChannels.h"

#include "dsp/loudness/ChannelWeight.h"

namespace halvora {

namespace {

// Channels are counted from 1 and last is included: Row(1, 2, 2) sets only active[1] and tags the
// row with 1.
constexpr ChannelActivity Row(int count, int first, int last) {
  ChannelActivity row{};
  row.tag = count;
  for (int k = first; k <= last; ++k) row.active[k - 1] = 1;
  return row;
}

// The position is the config value. Rows 0 and 3 are the same pair, rows 1 and 2 pick a single
// channel, and from row 3 on row n enables n - 1 channels.
constexpr ChannelActivity kConfigRows[kChannelConfigs] = {
    Row(2, 1, 2), Row(1, 1, 1), Row(1, 2, 2), Row(2, 1, 2), Row(3, 1, 3),  Row(4, 1, 4),
    Row(5, 1, 5), Row(6, 1, 6), Row(7, 1, 7), Row(8, 1, 8), Row(9, 1, 9), Row(10, 1, 10),
};

#define NUMBERED {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}
// The position is the routing value, so inserting a row would renumber those after it. Rows with
// fewer than ten names leave null pointers in the remaining slots.
const char* const kRoutingNames[kChannelRoutings][kMeterChannels] = {
    NUMBERED,
    {"L", "R"},
    {"L", "R", "LFE"},
    {"L", "C", "R"},
    {"L", "R", "S"},
    {"L", "C", "R", "LFE"},
    {"L", "R", "LFE", "S"},
    {"L", "C", "R", "S"},
    {"L", "R", "Ls", "Rs"},
    {"L", "C", "R", "LFE", "S"},
    {"L", "R", "LFE", "Ls", "Rs"},
    {"L", "R", "Ls", "Rs", "LFE"},
    {"L", "C", "R", "Ls", "Rs"},
    {"L", "R", "Ls", "Rs", "S"},
    {"L", "C", "R", "Ls", "Rs", "LFE"},
    {"L", "R", "C", "LFE", "Ls", "Rs"},
    {"L", "R", "Ls", "Rs", "C", "LFE"},
    {"L", "C", "R", "Ls", "Rs", "Cs"},
    {"L", "R", "Ls", "Rs", "Sl", "Sr"},
    {"L", "C", "R", "LFE", "Ls", "Rs", "Cs"},
    {"L", "R", "LFE", "Ls", "Rs", "Sl", "Sr"},
    {"L", "C", "R", "Ls", "Rs", "Lc", "Rc"},
    {"L", "R", "C", "Ls", "Rs", "Sl", "Sr"},
    {"L", "C", "R", "Ls", "Rs", "Lr", "Rr", "LFE"},
    {"L", "R", "C", "LFE", "Ls", "Rs", "Lr", "Rr"},
    {"L", "C", "R", "Ls", "Rs", "Lb", "Rb", "LFE"},
    {"L", "R", "C", "LFE", "Ls", "Rs", "Lb", "Rb"},
    {"L", "Lc", "C", "Rc", "R", "Ls", "Rs", "LFE"},
    {"L", "R", "C", "LFE", "Ls", "Rs", "Lc", "Rc"},
    {"L", "C", "R", "Ls", "Rs", "Lc", "Rc", "Cs"},
    {"L", "R", "C", "Ls", "Rs", "Cs", "Sl", "Sr"},
    {"L", "C", "R", "LFE", "Ls", "Rs", "Lc", "Rc", "Cs"},
    {"L", "R", "C", "LFE", "Ls", "Rs", "Cs", "Sl", "Sr"},
    {"L", "C", "R", "Ls", "Rs", "Lr", "Rr", "Lh", "Rh"},
    {"L", "C", "R", "Ls", "Rs", "Lr", "Rr", "Lh", "Rh", "LFE"},
    {"L", "R", "C", "LFE", "Ls", "Rs", "Lr", "Rr", "Lh", "Rh"},
    {"L", "C", "R", "Ls", "Rs", "Ch", "Lr", "Rr", "Lh", "Rh"},
    {"L1", "L2", "R1", "R2"},
    {"L1", "L2", "L3", "R1", "R2", "R3"},
    {"L1", "L2", "L3", "L4", "R1", "R2", "R3", "R4"},
    {"L1", "L2", "L3", "L4", "L5", "R1", "R2", "R3", "R4", "R5"},
    NUMBERED,
    NUMBERED,
    NUMBERED,
};
#undef NUMBERED

ChannelWeightTables MakeTables() noexcept {
  ChannelWeightTables tables{};
  FillChannelWeightTable(tables.weight[0], 0.0, 1.189207);
  FillChannelWeightTable(tables.weight[1], 0.0, 0.707);
  return tables;
}

}  // namespace

const ChannelActivity& ChannelConfigRow(int config) noexcept {
  return kConfigRows[config >= 0 && config < kChannelConfigs ? config : 0];
}

const char* ChannelRoutingName(int routing, int channel) noexcept {
  // Checked before the table is indexed, so callers may pass any value.
  if (routing < 0 || routing >= kChannelRoutings || channel < 0 || channel >= kMeterChannels) return " ";
  const char* name = kRoutingNames[routing][channel];
  // Covers the unnamed slots of short rows: routing 1 has "L" and "R", so channel 2 gives " ".
  return name ? name : " ";
}

// Every slot is written, the blank ones included, so nothing from the table's earlier contents
// remains.
void FillChannelWeightTable(double (&table)[kChannelRoutings][kMeterChannels], double lfeWeight,
                            double surroundWeight) noexcept {
  for (int r = 0; r < kChannelRoutings; ++r)
    for (int k = 0; k < kMeterChannels; ++k)
      table[r][k] = ChannelWeightFromName(ChannelRoutingName(r, k), lfeWeight, surroundWeight);
}

const ChannelWeightTables& SharedChannelWeights() noexcept {
  // Initialisation of a local static is thread-safe, so instances created at the same time share
  // one completed set.
  static const ChannelWeightTables tables = MakeTables();
  return tables;
}

}  // namespace halvora
