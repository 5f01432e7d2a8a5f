// The state chunk: the sectioned frame with the parameters as the XML document and the A/B store
// as the product section.
#include <vector>

#include "framework/core/SectionedStateChunk.h"
#include "products/Morvane/Morvane.h"

using namespace morvane;

namespace morvane {

// clang-format off
#define MORVANE_BAND_ENTRIES(b)                                                   \
  {"kFilter_Active+" #b "*FILTER_PARAM", BandParam(b, kFilterActive), 2, "%d"},   \
  {"kFilter_Type+" #b "*FILTER_PARAM", BandParam(b, kFilterType), 3, "%d"},       \
  {"kFilter_Source+" #b "*FILTER_PARAM", BandParam(b, kFilterSource), 3, "%d"},   \
  {"kFilter_Slope+" #b "*FILTER_PARAM", BandParam(b, kFilterSlope), 3, "%d"},     \
  {"kFilter_Gain+" #b "*FILTER_PARAM", BandParam(b, kFilterGain), 4, "%.2lf"},    \
  {"kFilter_Freq+" #b "*FILTER_PARAM", BandParam(b, kFilterFreq), 4, "%.3lf"},    \
  {"kFilter_Q+" #b "*FILTER_PARAM", BandParam(b, kFilterQ), 4, "%.3lf"},

const PresetParamEntry kPresetParamTable[] = {
    MORVANE_BAND_ENTRIES(0) MORVANE_BAND_ENTRIES(1) MORVANE_BAND_ENTRIES(2) MORVANE_BAND_ENTRIES(3)
    MORVANE_BAND_ENTRIES(4) MORVANE_BAND_ENTRIES(5) MORVANE_BAND_ENTRIES(6) MORVANE_BAND_ENTRIES(7)
    MORVANE_BAND_ENTRIES(8) MORVANE_BAND_ENTRIES(9) MORVANE_BAND_ENTRIES(10) MORVANE_BAND_ENTRIES(11)
    {"kos_mode", kOsMode, 3, "%d"},
    {"kos_modeoffline", kOsModeOffline, 3, "%d"},
    {"kFilterMode", kFilterMode, 3, "%d"},
    {"kAnalyzerSource", kAnalyzerSource, 3, "%d"},
    {"kvrd_slope", kVrdSlope, 4, "%.3lf"},
    {"kvrd_selectivity", kVrdSelectivity, 4, "%.3lf"},
    {"kvrd_balance", kVrdChannelLink, 4, "%.3lf"},
    {"kvrd_attack", kVrdAttack, 4, "%.3lf"},
    {"kvrd_release", kVrdRelease, 4, "%.3lf"},
    {"kvrd_threshold", kVrdThreshold, 4, "%.3lf"},
    {"kvrd_quality", kVrdQuality, 3, "%d"},
    {"kvrd_qualityoffline", kVrdQualityOffline, 3, "%d"},
    {"kvrd_mix", kVrdMix, 4, "%.3lf"},
    {"kvrd_grstrength", kVrdGrStrength, 4, "%.3lf"},
    {"kvrd_maxgr", kVrdMaxGr, 4, "%.3lf"},
    {"kvrd_linksratequality", kVrdLinkQualityToRate, 2, "%d"},
    {nullptr, -1, 0, nullptr},
};
// clang-format on

#undef MORVANE_BAND_ENTRIES

}  // namespace morvane

bool Morvane::WriteState(IStateBuffer* chunk) {
  // Under the instance lock the parameters and a copy of the A/B store's values; the store's
  // document is written from the copy after it.
  std::vector<double> ab;
  return SectionedStateChunk::Write(
      *this, chunk, kStateVersion, [&](IStateBuffer& body) { return CMABStore_Serialize(&body, ab); },
      [&] { ab = StoredValues(); });
}

int Morvane::ReadState(const IStateBuffer* chunk, int pos) { return ReadStateSelective(chunk, pos, false); }

// A selective read (a preset from the menu) keeps the A/B store; a host's chunk sets it too. Only
// whole chunks and preset slots are read: a cut one sets nothing.
int Morvane::ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) {
  return SectionedStateChunk::Read(
      *this, chunk, pos, selective, kStateVersion,
      [this](const IStateBuffer& body, int at, int size) { return CMABStore_UnSerialize(&body, at, at + size) >= 0; },
      true);
}
