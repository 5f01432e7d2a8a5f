/*
 * Expands a compact constant table of presets into pairs of parameter index and value, and
 * registers them as the plug-in's preset list. A row lists just the bands that differ from a
 * resting band, and the expansion fills in the others from the row's frequency list.
 * BuildFactoryPresets sets up slot 0 first, then has each row expanded into one shared buffer and
 * passes it on with its name and pair count. Rows are filled by position, so the order of the
 * struct fields and the columns of the table must change together.
 */
#include "products/Morvane/MorvaneFactoryPresets.h"

#include "products/Morvane/Morvane.h"

using namespace morvane;

namespace {

// Band types, channel modes and slopes by their value texts.
enum Type {
  // These numbers are written to the band's type parameter as they stand, so the gaps, such as 5
  // and 8, must not be closed by renumbering.
  kPeak = 0,
  kLowCut = 1,
  kHighCut = 2,
  kLowShelf = 3,
  kHighShelf = 4,
  kFlatTilt = 6,
  kBandPass = 7,
  kGain = 9,
  kDynHighShelf = 14
};
// Left unscoped, like the other two enums, so that the names convert to the int fields of Band
// without a cast in the table.
enum Channel { kStereo = 0, kLeftMid = 1, kRightSide = 2 };
// Value v means 6 * (v + 1) dB, so k18dB is 2. Band types without a slope of their own still carry
// one in the table, mostly k6dB, because the parameter is written for each band.
enum Slope { k6dB = 0, k12dB = 1, k18dB = 2, k24dB = 3 };

// A band the preset names with settings of its own (number 1 .. 12; 0 ends the list).
struct Band {
  // Counted from 1, while the parameters count bands from 0: number 9 sets the band with index 8.
  // Entries the table leaves out are zero-filled, and number 0 matches no band.
  int number;
  // A band can be listed and still be off. "Vocals - rock singer" lists band 7 with 0 here, so its
  // tilt type and gain of 6 are stored for when the band is switched on.
  int active;
  int type;
  int channel;
  int slope;
  double gain;
  double frequency;
  double q;
};

// The dynamics the presets carry beyond the bands. Which of the five further settings a preset
// names grows with `further`: 1 GR strength, 2 also max GR, 5 also the offline modes and the link.
struct FactoryPreset {
  const char* name;
  // One frequency for each band index, read even when the band is listed; the listed entry then
  // replaces it. The pointer refers to one of the static arrays below, so rows can share a list.
  const double* frequencies;  // of the bands not listed
  Band bands[6];
  // From here on the columns are plain numbers told apart by position alone. This slope goes to
  // kVrdSlope and has nothing to do with the slope in a band's entry.
  double threshold, attack, release, selectivity, slope;
  int quality;
  double mix, link;
  int osMode, filterMode, analyzer;
  // Decides how many of the following five values are written at all. With 1, as in "Master -
  // heavy metal guitars", the 0 in the maxGr column is a filler and never reaches a parameter;
  // with 5, zeros in the offline columns are real settings.
  int further;
  double grStrength, maxGr;
  int offlineQuality, osOffline, linkRate;
};

constexpr double kUsual[kBands] = {50, 80, 100, 120, 250, 500, 1000, 2000, 4000, 8000, 14000, 18000};
// Differs from kUsual in bands 2, 3, 4 and 9: 50, 80, 100 and 3000 instead of 80, 100, 120 and
// 4000. Bands 1 and 2 therefore both rest at 50.
constexpr double kLowPair[kBands] = {50, 50, 80, 100, 250, 500, 1000, 2000, 3000, 8000, 14000, 18000};

// clang-format off
constexpr FactoryPreset kPresets[kFactoryPresetCount] = {
    {"Drums - all", kUsual,
     {{2, 1, kPeak, kStereo, k6dB, 6, 80, 2.524}, {5, 1, kGain, kStereo, k6dB, -6, 210.108, 0.7},
      {6, 1, kPeak, kStereo, k6dB, 11, 500, 2.524}, {9, 1, kHighShelf, kStereo, k6dB, 4, 2337.779, 1.035}},
     -20, 15, 25, 100, 3, 1, 100, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Drums - highs", kUsual,
     {{1, 1, kLowCut, kStereo, k12dB, 0, 300, 0.7}, {9, 1, kHighShelf, kStereo, k6dB, 6, 5000, 0.7},
      {10, 1, kPeak, kStereo, k6dB, 4, 9000, 1.5}},
     -18, 5, 20, 90, 3, 1, 100, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Drums - mids", kUsual,
     {{5, 1, kPeak, kStereo, k6dB, 6, 400, 1.2}, {6, 1, kPeak, kStereo, k6dB, 4, 800, 1.4}},
     -20, 10, 30, 85, 0, 1, 100, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"AGuitar - control highs", kUsual,
     {{1, 1, kLowCut, kStereo, k18dB, 0, 200, 0.7}, {9, 1, kHighShelf, kStereo, k6dB, 6, 3500, 0.7},
      {10, 1, kPeak, kStereo, k6dB, 3, 7000, 2}},
     -22, 8, 20, 90, 4.5, 2, 100, 60, 0, 0, 0, 5, 1.2, -12, 0, 0, 0},
    {"EGuitar - control cab", kUsual,
     {{6, 1, kPeak, kStereo, k6dB, 6, 2500, 1}, {8, 1, kPeak, kStereo, k6dB, 4, 4500, 1.5},
      {12, 1, kHighCut, kStereo, k12dB, 0, 10000, 0.7}},
     -24, 15, 30, 80, 2, 1, 100, 50, 0, 0, 0, 2, 1.5, -9, 0, 0, 0},
    {"EGuitar - soften highs", kUsual, {{9, 1, kHighShelf, kStereo, k6dB, 5, 4000, 0.7}},
     -20, 10, 25, 85, 4, 1, 90, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"EBass - string noise", kUsual,
     {{1, 1, kLowCut, kStereo, k24dB, 0, 800, 0.7}, {9, 1, kPeak, kStereo, k6dB, 6, 2500, 1},
      {10, 1, kHighShelf, kStereo, k6dB, 3, 5000, 0.7}},
     -26, 2, 10, 95, 3, 2, 100, 100, 0, 0, 0, 5, 1, -18, 0, 0, 0},
    {"General - treat digital highs", kUsual,
     {{10, 1, kHighShelf, kStereo, k6dB, 6, 9000, 0.7}, {11, 1, kPeak, kStereo, k6dB, 3, 14000, 1}},
     -18, 5, 15, 90, 6, 2, 100, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"General - remove signal", kUsual, {{7, 1, kBandPass, kStereo, k6dB, 12, 1000, 4}},
     -40, 0, 5, 100, 0, 3, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"General - remove ringing", kUsual,
     {{4, 1, kPeak, kStereo, k6dB, 6, 1250, 6}, {8, 1, kPeak, kStereo, k6dB, 10, 3150, 6}},
     -30, 1, 40, 100, 0, 3, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Master - balance hit", kUsual,
     {{2, 1, kPeak, kStereo, k6dB, 3, 80, 1}, {8, 1, kPeak, kStereo, k6dB, 3, 2000, 0.8}},
     -14, 0, 10, 70, 3, 1, 100, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Master - balance soft", kUsual,
     {{3, 1, kLowShelf, kStereo, k6dB, 2, 100, 0.7}, {9, 1, kHighShelf, kStereo, k6dB, 2, 4000, 0.7}},
     -16, 40, 60, 60, 3, 2, 70, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Master - balance", kUsual,
     {{5, 1, kPeak, kStereo, k6dB, 2, 250, 0.7}, {9, 1, kHighShelf, kStereo, k6dB, 2, 4000, 0.7}},
     -16, 20, 35, 75, 3, 1, 100, 85, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Master - electronic", kUsual,
     {{1, 1, kLowShelf, kStereo, k6dB, 4, 60, 0.7}, {6, 1, kPeak, kStereo, k6dB, -3, 500, 0.8},
      {10, 1, kHighShelf, kStereo, k6dB, 4, 8000, 0.7}},
     -14, 10, 20, 80, 4.5, 2, 100, 90, 0, 0, 0, 5, 1.2, -6, 4, 3, 1},
    {"Master - gentle highs", kUsual, {{9, 1, kHighShelf, kStereo, k6dB, 3, 5000, 0.7}},
     -12, 30, 50, 75, 4, 2, 80, 100, 0, 0, 0, 5, 0.7, -4, 3, 0, 1},
    {"Master - heavy metal guitars", kUsual,
     {{7, 1, kPeak, kStereo, k6dB, 6, 1500, 0.9}, {8, 1, kPeak, kStereo, k6dB, 5, 3000, 1.2}},
     -18, 10, 25, 85, 3, 2, 100, 75, 0, 0, 0, 1, 1.5, 0, 0, 0, 0},
    {"Master - highs mid-side", kLowPair,
     {{7, 1, kGain, kRightSide, k6dB, -48, 1000, 0.7}, {8, 1, kLowCut, kLeftMid, k18dB, 0, 3000, 0.7},
      {9, 1, kHighShelf, kLeftMid, k6dB, 6, 3000, 0.7}},
     -10, 10, 10, 85, 3, 1, 100, 0, 0, 1, 3, 0, 0, 0, 0, 0, 0},
    {"Master - highs", kUsual,
     {{9, 1, kHighShelf, kStereo, k6dB, 4, 4000, 0.7}, {10, 1, kPeak, kStereo, k6dB, 2, 8000, 1}},
     -14, 10, 20, 85, 3, 1, 100, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Master - lows", kUsual,
     {{2, 1, kLowShelf, kStereo, k6dB, 4, 80, 0.7}, {3, 1, kPeak, kStereo, k6dB, 3, 100, 1.2},
      {7, 1, kHighCut, kStereo, k12dB, 0, 1000, 0.7}},
     -14, 20, 40, 80, -3, 1, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Master - deess", kUsual, {{9, 1, kBandPass, kStereo, k6dB, 6, 6500, 2}},
     -24, 0, 10, 95, 3, 2, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Master - protect mids", kUsual, {{6, 1, kPeak, kStereo, k6dB, -12, 900, 0.5}},
     -14, 15, 30, 80, 3, 1, 100, 75, 0, 0, 0, 1, 0.8, 0, 0, 0, 0},
    {"Master - flat", kUsual, {}, -12, 25, 25, 85, 0, 1, 100, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Master - pink noise stereo", kUsual, {}, -10, 30, 40, 60, 3, 2, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Master - pink noise mid-side", kUsual, {}, -10, 30, 40, 60, 3, 2, 100, 0, 0, 1, 3, 0, 0, 0, 0, 0, 0},
    {"Master - pop", kUsual,
     {{2, 1, kLowShelf, kStereo, k6dB, 2, 80, 0.7}, {6, 1, kPeak, kStereo, k6dB, 3, 500, 1},
      {10, 1, kHighShelf, kStereo, k6dB, 3, 8000, 0.7}},
     -16, 10, 20, 80, 3, 1, 100, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Master - jazz", kUsual, {}, -8, 40, 60, 70, 1.5, 2, 60, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Master - country", kUsual,
     {{5, 1, kPeak, kStereo, k6dB, 2, 250, 0.8}, {9, 1, kPeak, kStereo, k6dB, 4, 3500, 1.2}},
     -15, 12, 25, 80, 3, 1, 100, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Master - Thriller", kUsual,
     {{3, 1, kPeak, kStereo, k6dB, 4, 100, 1.5}, {5, 1, kPeak, kStereo, k6dB, -3, 300, 1},
      {9, 1, kHighShelf, kStereo, k6dB, 4, 5000, 0.7}},
     -16, 5, 15, 85, 3, 1, 100, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Sax - smooth highs", kUsual,
     {{8, 1, kPeak, kStereo, k6dB, 6, 2500, 1.2}, {9, 1, kHighShelf, kStereo, k6dB, 4, 5000, 0.7}},
     -22, 5, 20, 90, 4, 2, 100, 100, 0, 0, 0, 5, 1.2, -12, 0, 0, 0},
    {"Strings - quartet", kUsual,
     {{8, 1, kPeak, kStereo, k6dB, 3, 2500, 1}, {9, 1, kHighShelf, kStereo, k6dB, 3, 4000, 0.7}},
     -20, 20, 40, 85, 3, 2, 90, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Speech - controls highs", kUsual,
     {{1, 1, kLowCut, kStereo, k12dB, 0, 120, 0.7}, {9, 1, kHighShelf, kStereo, k6dB, 6, 4000, 0.7},
      {10, 1, kPeak, kStereo, k6dB, 4, 7000, 2}},
     -24, 2, 15, 90, 3, 1, 100, 100, 0, 0, 0, 5, 1.5, -15, 0, 0, 0},
    {"Vocals - pod cast", kUsual,
     {{1, 1, kLowCut, kStereo, k18dB, 0, 100, 0.7}, {5, 1, kPeak, kStereo, k6dB, 3, 300, 1},
      {9, 1, kPeak, kStereo, k6dB, 4, 6000, 2}},
     -22, 5, 20, 85, 3, 1, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Vocals - soften soprano", kUsual,
     {{8, 1, kPeak, kStereo, k6dB, 6, 2800, 1.5}, {9, 1, kPeak, kStereo, k6dB, 4, 5000, 1.5}},
     -24, 5, 20, 90, 4, 2, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"Vocals - male singer", kUsual,
     {{4, 1, kPeak, kStereo, k6dB, 3, 150, 1}, {6, 1, kPeak, kStereo, k6dB, 4, 500, 1.2},
      {9, 1, kPeak, kStereo, k6dB, 4, 4500, 1.5}},
     -20, 8, 25, 85, 3, 2, 100, 100, 0, 0, 0, 1, 1.2, 0, 0, 0, 0},
    {"Vocals - rock singer", kLowPair,
     {{7, 0, kFlatTilt, kStereo, k6dB, 6, 1000, 0.7}, {8, 1, kLowCut, kStereo, k18dB, 0, 2875.308, 0.7},
      {9, 1, kDynHighShelf, kStereo, k18dB, 6, 3000, 0.7}},
     -20, 5, 15, 85, 6, 2, 100, 100, 0, 0, 0, 5, 0.505, -90, 0, 0, 0},
    {"Vocals - smooth mids", kUsual,
     {{6, 1, kPeak, kStereo, k6dB, 6, 700, 0.8}, {7, 1, kPeak, kStereo, k6dB, 5, 1400, 1}},
     -22, 10, 30, 80, 2, 2, 100, 100, 0, 0, 0, 2, 1, -10, 0, 0, 0},
};
// clang-format on

}  // namespace

// An index outside the table gives an empty name, not null, so the result can be used as a string
// straight away. Names are literals and stay valid for the life of the program.
const char* morvane::FactoryPresetName(int preset) noexcept {
  return preset >= 0 && preset < kFactoryPresetCount ? kPresets[preset].name : "";
}

// Writes the pairs of one preset and returns how many there are; an index outside the table writes
// nothing and returns 0. With twelve bands that is 12 * 7 + 11 = 95 pairs, or 96, 97 or 100 as
// further is 1, 2 or 5. The caller's array must have room for the largest case.
int morvane::FactoryPresetPairs(int preset, PresetParamValue* pairs) noexcept {
  if (preset < 0 || preset >= kFactoryPresetCount) return 0;
  const FactoryPreset& p = kPresets[preset];
  int n = 0;
  // Appends without a bounds check, and n ends up as the returned count. Whole-number settings and
  // enum values become doubles here, unscaled.
  auto add = [&](int index, double value) { pairs[n++] = {index, value}; };
  for (int b = 0; b < kBands; ++b) {
    // Starts from a resting band: off, peak, stereo, no gain, q 0.7, at the preset's own
    // frequency. All its settings are written even so, which keeps values of another preset from
    // showing through in unused bands.
    Band band{b + 1, 0, kPeak, kStereo, k6dB, 0.0, p.frequencies[b], 0.7};
    // Matches by number, so the order within a row is free, and a number listed twice would take
    // the later entry. For "Drums - all", b = 1 finds band 2 and takes gain 6 at 80 with q 2.524,
    // while b = 0 finds none and stays off at 50.
    for (const Band& listed : p.bands)
      if (listed.number == b + 1) band = listed;
    add(BandParam(b, kFilterActive), band.active);
    add(BandParam(b, kFilterType), band.type);
    add(BandParam(b, kFilterSource), band.channel);
    add(BandParam(b, kFilterSlope), band.slope);
    add(BandParam(b, kFilterGain), band.gain);
    add(BandParam(b, kFilterFreq), band.frequency);
    add(BandParam(b, kFilterQ), band.q);
  }
  add(kVrdThreshold, p.threshold);
  add(kVrdAttack, p.attack);
  add(kVrdRelease, p.release);
  add(kVrdSelectivity, p.selectivity);
  add(kVrdSlope, p.slope);
  add(kVrdQuality, p.quality);
  add(kVrdMix, p.mix);
  add(kVrdChannelLink, p.link);
  add(kOsMode, p.osMode);
  add(kFilterMode, p.filterMode);
  add(kAnalyzerSource, p.analyzer);
  // The tests are cumulative: 5 passes all three, 2 passes the first two. Settings beyond further
  // are left out of the pairs, not written as 0.
  if (p.further >= 1) add(kVrdGrStrength, p.grStrength);
  if (p.further >= 2) add(kVrdMaxGr, p.maxGr);
  if (p.further >= 5) {
    add(kVrdQualityOffline, p.offlineQuality);
    add(kOsModeOffline, p.osOffline);
    add(kVrdLinkQualityToRate, p.linkRate);
  }
  return n;
}

// Slot 0 has to be made before the loop adds the others. The returned count covers the table's
// presets and leaves slot 0 out.
int Morvane::BuildFactoryPresets() {
  // Slot 0 holds the settings the list is built from, under the default preset's name.
  MakePresetFromNamedParams(DefaultPresetName().Get(), 0, nullptr);
  // One buffer serves each preset in turn and is not cleared between them, so the count must go
  // along with it: after a preset of 100 pairs, one of 97 leaves three old pairs at the end. The
  // buffer is filled while the call's arguments are evaluated, hence before
  // AddPresetFromNamedParams runs.
  PresetParamValue pairs[kMaxPresetPairs];
  for (int preset = 0; preset < kFactoryPresetCount; ++preset)
    AddPresetFromNamedParams(FactoryPresetName(preset), FactoryPresetPairs(preset, pairs), pairs);
  return kFactoryPresetCount;
}

// Fills the caller's record from the defaults under a fixed name, independent of the table and of
// the name slot 0 gets from DefaultPresetName.
void Morvane::FactoryDefaultName(PresetRecord* record) { FillPresetFromDefaults(record, "Factory Default"); }
