// The preset list: preset 0 from the current values, then the nineteen factory presets of the
// standards the meter reads (loudness, K-scale, the cinema's Leq(M) and dialogue). A preset names
// only the values it sets; the store flags (kPresetParameterTable) decide what a recall applies.
#include <initializer_list>
#include <iterator>
#include <vector>

#include "products/Tesquel/Tesquel.h"

using namespace tesquel;

namespace {

class Pairs {
 public:
  Pairs(std::initializer_list<PresetParamValue> pairs) : mPairs(pairs) {}
  const PresetParamValue* Data() const { return mPairs.data(); }
  int Count() const { return static_cast<int>(mPairs.size()); }

 private:
  std::vector<PresetParamValue> mPairs;
};

// What the loudness presets share: EBU on two channels, the RMS side at its usual settings.
Pairs Loudness(double reference, double offset) {
  return {{kType, 1},         {kRmsChannelConfig, 0}, {kRmsGain, 0},          {kRmsRefLevel, -18},
          {kRmsMeterMode, 0}, {kRmsWindow, 300},      {kRmsOffset, 0},        {kEbuChannelConfig, 1},
          {kEbuGain, 0},      {kEbuRefLevel, reference}, {kEbuOffset, offset}};
}

// The K-scales: RMS over 600 ms, read relative to the scale's zero.
Pairs KScale(double reference) {
  return {{kType, 0},         {kRmsChannelConfig, 0}, {kRmsGain, 0},      {kRmsMeterMode, 0},
          {kRmsWindow, 600},  {kRmsOffset, 1},        {kEbuChannelConfig, 0}, {kEbuGain, 0},
          {kEbuRefLevel, -23}, {kEbuOffset, 0},       {kRmsRefLevel, reference}};
}

Pairs Dialogue(double offset, double windowMs) {
  return {{kType, 2},           {kRmsChannelConfig, 0}, {kRmsGain, 0},          {kRmsRefLevel, -18},
          {kRmsMeterMode, 0},   {kRmsWindow, 600},      {kRmsOffset, 0},        {kRmsWeighting, 0},
          {kEbuChannelConfig, 1}, {kEbuGain, 0},        {kEbuRefLevel, -23},    {kEbuOffset, 0},
          {kDialChannelConfig, 1}, {kDialGain, 0},      {kDialRefLevel, -24},   {kDialOffset, offset},
          {kDialShortWindow, windowMs}};
}

}  // namespace

int Tesquel::BuildFactoryPresets() {
  const HeapString name = DefaultPresetName();
  MakePresetFromNamedParams(name.Get() ? name.Get() : "", 0, nullptr);

  const struct {
    const char* name;
    Pairs pairs;
  } kPresets[] = {
      {"LUFS EBU R128", Loudness(-23, 0)},
      {"LU EBU R128", Loudness(-23, 1)},
      {"LU -20 (-20LUFS)", Loudness(-20, 1)},
      {"LU -16 (-16LUFS)", Loudness(-16, 1)},
      {"LU -14 (-14LUFS)", Loudness(-14, 1)},
      {"LU -12 (-12LUFS)", Loudness(-12, 1)},
      {"LU -10 (-10LUFS)", Loudness(-10, 1)},
      {"LKFS ITU BS1770-4", Loudness(-24, 0)},
      {"LKFS ATSC A/85", Loudness(-24, 0)},
      {"dB K-20", KScale(-20)},
      {"dB K-16", KScale(-16)},
      {"dB K-14", KScale(-14)},
      {"dB K-12", KScale(-12)},
      {"dB K-10", KScale(-10)},
      // M-weighted and read 108 dB up: -23 dBFS reads 85.
      {"TASA Leq(M)", Pairs{{kType, 0},           {kRmsChannelConfig, 0}, {kRmsGain, 0},        {kRmsRefLevel, -108},
                            {kRmsMeterMode, 0},   {kRmsWindow, 3000},     {kRmsOffset, 1},      {kRmsWeighting, 5},
                            {kEbuChannelConfig, 0}, {kEbuGain, 0},        {kEbuRefLevel, -23},  {kEbuOffset, 0}}},
      {"LKFS Dialog 10s", Dialogue(0, 10000)},
      {"LK Dialog 10s", Dialogue(1, 10000)},
      {"LKFS Dialog 3s", Dialogue(0, 3000)},
      {"LK Dialog 3s", Dialogue(1, 3000)},
  };
  for (const auto& preset : kPresets) AddPresetFromNamedParams(preset.name, preset.pairs.Count(), preset.pairs.Data());
  return static_cast<int>(std::size(kPresets));
}

void Tesquel::FactoryDefaultName(PresetRecord* record) { FillPresetFromDefaults(record, "Factory Default"); }
