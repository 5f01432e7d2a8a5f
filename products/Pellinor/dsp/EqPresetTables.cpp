#include "products/Pellinor/dsp/EqPresetTables.h"

#include <cstdio>

#include "products/Pellinor/dsp/EqBandState.h"
#include "products/Pellinor/dsp/EqEngine.h"

namespace {

// Band types, channel modes and slopes by their value texts.
enum Type {
  kPeak = 0,
  kLowCut = 1,
  kHighCut = 2,
  kLowShelf = 3,
  kHighShelf = 4,
  kNotch = 8,
  kDigitalLowCut = 10,
  kDigitalHighCut = 11,
};
enum Channel { kAll = 0, kLeft = 1, kRight = 2, kMid = 3, kSide = 4 };
enum Slope { k6dB = 0, k12dB = 1, k18dB = 2, k24dB = 3, k48dB = 7, k96dB = 15 };
enum FilterMode { kZeroLatency = 0, kLinearPhaseEco = 4 };

// A band the preset switches on (number 1 .. 12; 0 ends the list).
struct Band {
  int number;
  int type;
  int channel;
  int slope;
  double gain;
  double frequency;
  double q;
};

// The bands a preset leaves off take their frequency and Q from these rows (type 0, channel 0,
// slope 0 and gain 0 dB).
struct IdleBands {
  double frequency[EqBandState::kBands];
  double q[EqBandState::kBands];
};

struct FactoryPreset {
  const char* name;
  int filterMode;
  const IdleBands* idle;
  Band bands[EqBandState::kBands];
};

constexpr IdleBands kUsual{{30, 50, 80, 100, 250, 500, 1000, 2000, 4000, 8000, 14000, 18000},
                           {0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7}};
constexpr IdleBands kUsualWide{{30, 50, 80, 100, 250, 500, 1000, 2000, 4000, 8000, 14000, 18000},
                               {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
constexpr IdleBands kBrickwall{{30, 50, 80, 100, 250, 500, 1000, 2000, 4000, 18000, 20000, 20000},
                               {1, 1, 1, 1, 1, 1, 1, 1, 1, 0.7, 0.7, 0.7}};
constexpr IdleBands kHum{{10, 22000, 22000, 22000, 22000, 22000, 22000, 22000, 22000, 22000, 22000, 22000},
                         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
constexpr IdleBands kBlocker{{10, 10, 10, 10, 10, 48000, 48000, 48000, 48000, 48000, 48000, 48000},
                             {0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7}};

// clang-format off
constexpr FactoryPreset kPresets[kEqFactoryPresetCount] = {
    {"Master:Side:Cut Low,Lift High", kZeroLatency, &kUsualWide,
     {{1, kLowCut, kSide, k12dB, 0, 100, 0.7}, {7, kHighShelf, kSide, k6dB, 3, 1000, 1}}},
    {"Master:Brickwall 20k", kZeroLatency, &kBrickwall, {{12, kHighCut, kAll, k96dB, 0, 20000, 0.7}}},
    // The telephone channel of ITU-T G.712: 300 Hz to 3400 Hz.
    {"Master:Telephone", kZeroLatency, &kUsual,
     {{1, kDigitalLowCut, kAll, k24dB, 0, 300, 0.7}, {12, kDigitalHighCut, kAll, k24dB, 0, 3400, 0.7}}},
    // A broadcast receiver: little bass, no treble, a nasal middle.
    {"Master:AM Radio", kZeroLatency, &kUsual,
     {{1, kLowCut, kAll, k18dB, 0, 150, 0.7}, {6, kPeak, kAll, k6dB, 4, 1500, 0.8},
      {12, kDigitalHighCut, kAll, k48dB, 0, 4500, 0.7}}},
    // The centre (the voice) gone from the middle of the spectrum; the bass and the sides stay.
    {"Master:Karaoke", kZeroLatency, &kUsual,
     {{4, kDigitalHighCut, kMid, k24dB, 0, 180, 0.7}, {9, kPeak, kSide, k6dB, 3, 2500, 0.7}}},
    // What a cut for vinyl needs: no rumble, mono bass, softened top.
    {"Master:Vinyl", kZeroLatency, &kUsual,
     {{1, kLowCut, kAll, k12dB, 0, 25, 0.7}, {2, kLowCut, kSide, k12dB, 0, 150, 0.7},
      {4, kPeak, kAll, k6dB, 1.5, 120, 0.8}, {11, kHighShelf, kAll, k6dB, -3, 10000, 0.7}}},
    {"Track:Hum 50Hz", kZeroLatency, &kHum,
     {{2, kNotch, kAll, k48dB, 0, 50, 10}, {3, kNotch, kAll, k48dB, 0, 100, 10},
      {4, kNotch, kAll, k48dB, 0, 150, 10}, {5, kNotch, kAll, k48dB, 0, 200, 10}}},
    {"Track:Hum 60Hz", kZeroLatency, &kHum,
     {{2, kNotch, kAll, k48dB, 0, 60, 10}, {3, kNotch, kAll, k48dB, 0, 120, 10},
      {4, kNotch, kAll, k48dB, 0, 180, 10}, {5, kNotch, kAll, k48dB, 0, 240, 10}}},
    {"Track:Kick", kZeroLatency, &kUsual,
     {{1, kDigitalLowCut, kAll, k24dB, 0, 30, 0.7}, {3, kPeak, kAll, k6dB, 4, 60, 1.4},
      {5, kPeak, kAll, k6dB, -5, 350, 1.2}, {9, kPeak, kAll, k6dB, 3.5, 3500, 1.5},
      {12, kHighCut, kAll, k12dB, 0, 12000, 0.7}}},
    // The A curve of IEC 61672-1: its six real poles as six first-order bands, and the +2 dB that
    // makes 1 kHz read 0 dB.
    {"Track:A-Weighting", kZeroLatency, &kUsual,
     {{1, kLowCut, kAll, k6dB, 0, 20.599, 0.7}, {2, kLowCut, kAll, k6dB, 0, 20.599, 0.7},
      {3, kLowCut, kAll, k6dB, 0, 107.653, 0.7}, {4, kLowCut, kAll, k6dB, 0, 737.862, 0.7},
      {7, kPeak, kAll, k6dB, 2, 1000, 0.01},
      {11, kHighCut, kAll, k6dB, 0, 12194.217, 0.7}, {12, kHighCut, kAll, k6dB, 0, 12194.217, 0.7}}},
    {"Track:Stereo Panning", kZeroLatency, &kUsual,
     {{1, kPeak, kLeft, k6dB, 12, 100, 3}, {2, kPeak, kRight, k6dB, 12, 150, 3},
      {3, kPeak, kLeft, k6dB, 12, 225, 3}, {4, kPeak, kRight, k6dB, 12, 338, 3},
      {5, kPeak, kLeft, k6dB, 12, 506, 3}, {6, kPeak, kRight, k6dB, 12, 760, 3},
      {7, kPeak, kLeft, k6dB, 12, 1140, 3}, {8, kPeak, kRight, k6dB, 12, 1700, 3},
      {9, kPeak, kLeft, k6dB, 12, 2560, 3}, {10, kPeak, kRight, k6dB, 12, 3840, 3},
      {11, kPeak, kLeft, k6dB, 12, 5760, 3}, {12, kPeak, kAll, k6dB, -8, 720, 0.06}}},
    {"Track:IDM Blocker SR@96kHz", kLinearPhaseEco, &kBlocker,
     {{5, kDigitalHighCut, kAll, k96dB, 0, 21000, 0.7}}},
    {"Track:Vocal", kZeroLatency, &kUsual,
     {{1, kLowCut, kAll, k18dB, 0, 80, 0.7}, {4, kPeak, kAll, k6dB, -3, 300, 1},
      {8, kPeak, kAll, k6dB, 2.5, 3000, 1.2}, {10, kPeak, kAll, k6dB, -2, 6500, 4},
      {11, kHighShelf, kAll, k6dB, 3, 12000, 0.7}}},
    {"Track:Drums", kZeroLatency, &kUsual,
     {{1, kLowCut, kAll, k12dB, 0, 35, 0.7}, {2, kPeak, kAll, k6dB, 3, 60, 1},
      {5, kPeak, kAll, k6dB, -4, 400, 1}, {9, kPeak, kAll, k6dB, 3, 5000, 0.9},
      {11, kHighShelf, kAll, k6dB, 2, 10000, 0.7}}},
    // Wider without losing the centre: the sides lifted above the bass, the bass left mono.
    {"Track:Stereo Enhancer", kZeroLatency, &kUsual,
     {{1, kLowCut, kSide, k12dB, 0, 120, 0.7}, {6, kPeak, kSide, k6dB, 2, 600, 0.7},
      {9, kHighShelf, kSide, k6dB, 4, 2000, 0.7}}},
};
// clang-format on


}  // namespace

EqNamedParameterTable::EqNamedParameterTable(const EqPresetLayout& layout) noexcept {
  // The band entries' texts name the enumerator of the first band's parameter and the band's
  // offset from it, as the preset dumps of the equaliser family write them.
  static constexpr struct {
    const char* enumerator;
    int field, kind;
    const char* format;
  } kBandParameters[kBandEntries] = {
      {"kFilter_Active", kBandActive, 2, "%d"}, {"kFilter_Type", kBandType, 3, "%d"},
      {"kFilter_Source", kBandChannelMode, 3, "%d"}, {"kFilter_Slope", kBandSlope, 3, "%d"},
      {"kFilter_Gain", kBandGain, 4, "%.2lf"},  {"kFilter_Freq", kBandFrequency, 4, "%.3lf"},
      {"kFilter_Q", kBandQ, 4, "%.3lf"},
  };
  int n = 0;
  entries[n++] = {"kos_mode", layout.osMode, 3, "%d"};
  entries[n++] = {"kFilterMode", layout.filterMode, 3, "%d"};
  for (int b = 0; b < EqBandState::kBands; ++b) {
    for (int k = 0; k < kBandEntries; ++k) {
      char* text = texts[b * kBandEntries + k];
      std::snprintf(text, kParamTextSize, "%s+%d*FILTER_PARAM", kBandParameters[k].enumerator, b);
      entries[n++] = {text, layout.firstBand + kBandParameters[k].field + b * layout.bandParams,
                      kBandParameters[k].kind, kBandParameters[k].format};
    }
  }
  entries[n] = {nullptr, -1, 0, nullptr};
}

const char* EqFactoryPresetName(int preset) noexcept {
  return preset >= 0 && preset < kEqFactoryPresetCount ? kPresets[preset].name : "";
}

int EqFactoryPresetPairs(int p, const EqPresetLayout& layout, PresetParamValue* pairs) noexcept {
  if (p < 0 || p >= kEqFactoryPresetCount) return 0;
  const FactoryPreset& preset = kPresets[p];
  int n = 0;
  auto add = [&](int index, double value) { pairs[n++] = {index, value}; };
  auto band = [&](int b, int field) { return layout.firstBand + field + b * layout.bandParams; };
  add(layout.osMode, 0);
  add(layout.filterMode, preset.filterMode);
  for (int b = 0; b < EqBandState::kBands; ++b) {
    Band shown{b + 1, kPeak, kAll, k6dB, 0.0, preset.idle->frequency[b], preset.idle->q[b]};
    int active = 0;
    for (const Band& listed : preset.bands) {
      if (listed.number != b + 1) continue;
      shown = listed;
      active = 1;
    }
    add(band(b, kBandActive), active);
    add(band(b, kBandType), shown.type);
    add(band(b, kBandChannelMode), shown.channel);
    add(band(b, kBandSlope), shown.slope);
    add(band(b, kBandGain), shown.gain);
    add(band(b, kBandFrequency), shown.frequency);
    add(band(b, kBandQ), shown.q);
  }
  return n;
}
