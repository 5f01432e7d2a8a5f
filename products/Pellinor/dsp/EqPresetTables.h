#pragma once
// What the twelve-band equalisers' presets carry: the 86 parameters ("OS Mode", "Filter Mode" and
// each band's Active, Type, ChMode, Slope, Gain, Freq and Q) named as the family's preset dumps
// name them, and the factory presets by their meaning, for the parameter layout of each product.
#include "framework/core/IParamValue.h"
#include "framework/core/PresetParamEntry.h"
#include "framework/core/PresetRecord.h"

// Where a product keeps those parameters: band b's parameter of field f (EqBandField's order) is
// firstBand + f + b * bandParams.
struct EqPresetLayout {
  int osMode, filterMode, firstBand, bandParams;
};

inline constexpr int kEqPresetParameterCount = 86;
inline constexpr int kEqFactoryPresetCount = 15;

// The named list of the parameters presets carry, ending with an entry of null text.
class EqNamedParameterTable {
 public:
  explicit EqNamedParameterTable(const EqPresetLayout& layout) noexcept;
  const PresetParamEntry* Entries() const noexcept { return entries; }

 private:
  static constexpr int kBandEntries = 7;
  char texts[12 * kBandEntries][kParamTextSize] = {};
  PresetParamEntry entries[kEqPresetParameterCount + 1] = {};
};

// Factory preset p (0 .. kEqFactoryPresetCount - 1): its name, and its values as the 86 pairs
// (index, plain value) of the layout; returns their count.
const char* EqFactoryPresetName(int preset) noexcept;
int EqFactoryPresetPairs(int preset, const EqPresetLayout& layout, PresetParamValue* pairs) noexcept;
