// The preset list: preset 0 from the current values, the fifty factory presets of loudness
// standards and services, and the store flags of the parameters a selective recall applies.
#include <vector>

#include "products/Halvora/Halvora.h"

using namespace halvora;

namespace {

// Pairs::Add drops an entry equal to this, so the finished preset does not mention that parameter
// at all, which is different from naming it with 0. The compare is exact: a table entry must use
// the constant itself and not a value worked out from it.
constexpr double kNone = -1e300;  // a value the preset does not give

// One table row, read by position: entry i of an array belongs to the parameter at place i of the
// index array beside it. In the first row measure[2] is -23 and kMeasureIndex[2] is 48, so
// kLoudnessTarget becomes -23.
struct FactoryPreset {
  const char* name;
  // MakePairs tests this for 51 alone; 110 and 115 take the same long branch and differ by their
  // kNone entries. A 115 row leaves out 188 and 189, a 110 row also 45, 51, 52, 108 and 122.
  int pairs;             // 110, 51 or 115: which parameters the preset names
  double measure[14];    // 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 60, 45, 188, 189
  double scale[12];      // 115, 109 .. 114, 108, 123, 124, 126, 122
  // Read for the 51-pair presets. The longer ones take their levels from an AlertSet, so a new
  // level for one of those belongs in the set.
  double alertLevel[4];  // 64, 76, 70, 82
};

// The order of the rows carries meaning. MakePairs and LoudnessPalette choose colours, alerts and
// read-outs by the one-based row number, so a row put in or moved shifts the choices for the rows
// after it and their number tests must move too. "K-Meter Mastering", for one, is number 29 and is
// tested for by that number.
const FactoryPreset kPresets[50] = {
    {"EBU R128 LUFS +27", 110, {1, 0, -23, -1, 2, kNone, kNone, 3000, 400, 1, 0, kNone, kNone, kNone}, {1, 4, -23, -27, -36, -54, -77, kNone, 3, -1, -18, kNone}, {-24, -22, -26, -20}},
    {"EBU R128 LU +27", 110, {1, -23, -23, -1, 2, kNone, kNone, 3000, 400, 1, 0, kNone, kNone, kNone}, {1, 4, -23, -27, -36, -54, -77, kNone, 3, -1, -18, kNone}, {-24, -22, -26, -20}},
    {"EBU R128 LUFS +18", 110, {1, 0, -23, -1, 2, kNone, kNone, 3000, 400, 1, 0, kNone, kNone, kNone}, {1, -5, -23, -27, -36, -54, -59, kNone, 3, -1, -18, kNone}, {-24, -22, -26, -20}},
    {"EBU R128 LU +18", 110, {1, -23, -23, -1, 2, kNone, kNone, 3000, 400, 1, 0, kNone, kNone, kNone}, {1, -5, -23, -27, -36, -54, -59, kNone, 3, -1, -18, kNone}, {-24, -22, -26, -20}},
    {"EBU R128 LUFS +9", 110, {1, 0, -23, -1, 2, kNone, kNone, 3000, 400, 1, 0, kNone, kNone, kNone}, {1, -14, -23, -27, -33, -39, -41, kNone, 3, -1, -18, kNone}, {-24, -22, -26, -20}},
    {"EBU R128 LU +9", 110, {1, -23, -23, -1, 2, kNone, kNone, 3000, 400, 1, 0, kNone, kNone, kNone}, {1, -14, -23, -27, -33, -39, -41, kNone, 3, -1, -18, kNone}, {-24, -22, -26, -20}},
    {"ATSC A 85 LKFS", 51, {2, 0, -24, -2, 2, -70, -10, 3000, 400, 1, 0, 0, 15, -24}, {2, -14, -24, -27, -30, -33, -45, -21, 3, -2, -18, -2}, {-25, -23, -27, -21}},
    {"ATSC A 85 LK", 51, {2, -24, -24, -2, 2, -70, -10, 3000, 400, 1, 0, 0, 15, -24}, {2, -14, -24, -27, -30, -33, -45, -21, 3, -2, -18, -2}, {-25, -23, -27, -21}},
    {"AGCOM 219 9 CSP LUFS", 51, {1, 0, -24, -2, 1, -70, -8, 3000, 400, 1, 0, 0, 15, -24}, {2, -14, -24, -27, -30, -33, -45, -21, 3, -2, -18, -2}, {-25, -23, -27, -21}},
    {"AGCOM 219 9 CSP LU", 51, {1, -24, -24, -2, 1, -70, -8, 3000, 400, 1, 0, 0, 15, -24}, {2, -14, -24, -27, -30, -33, -45, -21, 3, -2, -18, -2}, {-25, -23, -27, -21}},
    {"TASA Leq(m) 85dB", 51, {0, -108, -23, -2, 0, -144, -144, 3000, 200, 5, 0, 0, 15, -23}, {0, -13, -23, -29, -35, -41, -48, -23, 3, -2, -18, -2}, {-24, -22, -25, -21}},
    {"TASA Leq(m) 82dB", 51, {0, -108, -26, -2, 0, -144, -144, 3000, 200, 5, 0, 0, 15, -26}, {0, -13, -26, -32, -38, -44, -48, -26, 3, -2, -18, -2}, {-27, -25, -28, -24}},
    {"ITU-R BS1864 LK", 51, {2, -24, -24, -2, 0, -144, -144, 3000, 400, 1, 0, 0, 15, -24}, {2, -14, -24, -27, -30, -33, -45, -21, 3, -2, -18, -2}, {-25, -23, -27, -21}},
    {"ITU-R BS1770 LKFS", 51, {2, 0, -24, -2, 0, -144, -144, 3000, 400, 1, 0, 0, 15, -24}, {2, -14, -24, -27, -30, -33, -45, -21, 3, -2, -18, -2}, {-25, -23, -27, -21}},
    {"ITU-R BS1770-2 LKFS", 51, {2, 0, -24, -2, 2, -70, -10, 3000, 400, 1, 0, 0, 15, -24}, {2, -14, -24, -27, -30, -33, -45, -21, 3, -2, -18, -2}, {-25, -23, -27, -21}},
    {"ITU-R BS1770-3 LKFS", 51, {2, 0, -24, -2, 2, -70, -10, 3000, 400, 1, 0, 0, 15, -24}, {2, -14, -24, -27, -30, -33, -45, -21, 3, -2, -18, -2}, {-25, -23, -27, -21}},
    {"ITU-R BS1770-4 LKFS", 51, {2, 0, -24, -2, 2, -70, -10, 3000, 400, 1, 0, 0, 15, -24}, {2, -14, -24, -27, -30, -33, -45, -21, 3, -2, -18, -2}, {-25, -23, -27, -21}},
    {"ARIB TR-B32 LKFS", 51, {2, 0, -24, -1, 2, -70, -10, 3000, 400, 1, 0, 0, 15, -24}, {2, -14, -24, -27, -30, -33, -45, -21, 3, -1, -18, -1}, {-25, -23, -27, -21}},
    {"ARIB TR-B32 LK", 51, {2, -24, -24, -1, 2, -70, -10, 3000, 400, 1, 0, 0, 15, -24}, {2, -14, -24, -27, -30, -33, -45, -21, 3, -1, -18, -1}, {-25, -23, -27, -21}},
    {"OP-59 LKFS", 51, {2, 0, -24, -2, 2, -70, -10, 3000, 400, 1, 0, 0, 15, -24}, {2, -14, -24, -27, -30, -33, -45, -21, 3, -2, -18, -2}, {-25, -23, -27, -21}},
    {"OP-59 LK", 51, {2, -24, -24, -2, 2, -70, -10, 3000, 400, 1, 0, 0, 15, -24}, {2, -14, -24, -27, -30, -33, -45, -21, 3, -2, -18, -2}, {-25, -23, -27, -21}},
    {"NBC 30s (SL)", 51, {1, 0, -23, -1, 2, -70, -10, 30000, 400, 1, 0, 0, 15, -23}, {2, -5, -23, -26, -29, -45, -59, -20, 3, -1, -18, -1}, {-24, -22, -26, -20}},
    {"K-12 (dBFS)", 51, {0, 0, -12, 0, 0, -144, -144, 3000, 600, 0, 2, 2, 12, -12}, {3, 0, -8, -12, -35.8, -35.9, -36, -8, 6, 0, -18, 0}, {-16, -8, -16, -8}},
    {"K-12 (dB)", 51, {0, -12, -12, 0, 0, -144, -144, 3000, 600, 0, 2, 2, 12, -12}, {3, 0, -8, -12, -35.8, -35.9, -36, -8, 6, 0, -18, 0}, {-16, -8, -16, -8}},
    {"K-14 (dBFS)", 51, {0, 0, -14, 0, 0, -144, -144, 3000, 600, 0, 2, 2, 14, -14}, {3, 0, -10, -14, -37.8, -37.9, -38, -10, 6, 0, -18, 0}, {-18, -10, -18, -10}},
    {"K-14 (dB)", 51, {0, -14, -14, 0, 0, -144, -144, 3000, 600, 0, 2, 2, 14, -14}, {3, 0, -10, -14, -37.8, -37.9, -38, -10, 6, 0, -18, 0}, {-18, -10, -18, -10}},
    {"K-20 (dBFS)", 51, {0, 0, -20, 0, 0, -144, -144, 3000, 600, 0, 2, 2, 15, -20}, {3, 0, -16, -20, -43.8, -43.9, -44, -16, 6, 0, -18, 0}, {-24, -16, -24, -16}},
    {"K-20 (dB)", 51, {0, -20, -20, 0, 0, -144, -144, 3000, 600, 0, 2, 2, 15, -20}, {3, 0, -16, -20, -43.8, -43.9, -44, -16, 6, 0, -18, 0}, {-24, -16, -24, -16}},
    {"K-Meter Mastering", 51, {0, 0, -12, -0.2, 0, -70, -10, 3000, 600, 0, 2, 2, 12, -12}, {3, 0, -8, -12, -16, -20, -36, -8, 3, -0.2, -12, -0.2}, {-15, -9, -15, -9}},
    {"Console Game", 51, {1, 0, -23, -1, 0, -70, -10, 3000, 400, 0, 2, 0, 15, -23}, {0, -14, -23, -26, -29, -45, -59, -20, 3, -1, -18, -1}, {-24, -22, -26, -20}},
    {"Handheld Game", 51, {1, 0, -18, -1, 0, -70, -10, 3000, 400, 0, 2, 0, 15, -18}, {0, -14, -18, -21, -24, -45, -59, -15, 3, -1, -18, -1}, {-19, -17, -21, -15}},
    {"Podcast", 51, {1, 0, -18, -1, 2, -70, -10, 3000, 400, 1, 2, 0, 15, -18}, {0, -14, -18, -21, -24, -45, -59, -15, 3, -1, -18, -1}, {-19, -17, -21, -15}},
    {"YouTube", 51, {2, 0, -14, -1, 2, -144, -144, 3000, 600, 1, 2, 0, 12, -15}, {0, 0, -13, -15, -17, -35.9, -36, -13, 6, -1, -18, -1}, {-17, -13, -20, -9}},
    {"iTunes", 51, {2, 0, -16, -1, 2, -144, -144, 3000, 600, 1, 2, 0, 15, -18}, {0, 0, -16, -18, -20, -35.9, -36, -16, 6, -1, -18, -1}, {-20, -16, -24, -12}},
    {"Spotify", 51, {2, 0, -14, -1, 2, -144, -144, 3000, 600, 1, 2, 0, 13, -16}, {0, 0, -14, -16, -18, -35.9, -36, -14, 6, -1, -18, -1}, {-18, -14, -20, -12}},
    {"Spotify Loud", 51, {2, 0, -11, -2, 2, -144, -144, 3000, 600, 1, 2, 0, 13, -13}, {0, 0, -11, -13, -15, -35.9, -36, -11, 6, -2, -18, -2}, {-15, -11, -19, -6}},
    {"Tidal", 51, {2, 0, -14, -1, 2, -144, -144, 3000, 600, 1, 2, 0, 13, -16}, {0, 0, -14, -16, -18, -35.9, -36, -14, 6, -1, -18, -1}, {-18, -14, -22, -10}},
    {"Replay Gain", 51, {2, 0, -14, -1, 2, -144, -144, 3000, 600, 1, 2, 0, 13, -14}, {0, 0, -14, -17, -35.8, -35.9, -36, -14, 6, -1, -18, -1}, {-17, -11, -20, -8}},
    {"Pandora", 51, {2, 0, -16, -1, 2, -144, -144, 3000, 600, 1, 2, 0, 15, -16}, {0, 0, -16, -19, -35.8, -35.9, -36, -16, 6, -1, -18, -1}, {-19, -13, -22, -10}},
    {"Netflix 2017 LKFS", 51, {2, 0, -24, -2, 2, -70, -10, 3000, 400, 1, 2, 0, 15, -24}, {2, -15, -24, -27, -30, -33, -45, -21, 3, -2, -18, -2}, {-26, -22, -27, -21}},
    {"Netflix 2017 LK", 51, {2, -20, -24, -2, 2, -70, -10, 3000, 400, 1, 2, 0, 15, -24}, {2, -15, -24, -27, -30, -33, -45, -21, 3, -2, -18, -2}, {-26, -22, -27, -21}},
    {"Netflix 2019 LKFS", 115, {2, 0, -27, -2, 3, -144, -144, 3000, 400, 1, 0, 0, kNone, kNone}, {2, -5, -25, -27, -29, -58.9, -59, -21, 3, -2, -18, -2}, {-29, -25, -30, -24}},
    {"Netflix 2019 LK", 115, {2, -27, -27, -2, 3, -144, -144, 3000, 400, 1, 0, 0, kNone, kNone}, {2, -5, -25, -27, -29, -58.9, -59, -21, 3, -2, -18, -2}, {-29, -25, -30, -24}},
    {"AES Streaming", 51, {2, 0, -16, -1, 2, -70, -10, 3000, 600, 1, 0, 0, 15, -18}, {0, 0, -16, -18, -20, -35.9, -36, -16, 6, -1, -18, -1}, {-20, -16, -22, -14}},
    {"EBU R128 S1 LUFS", 51, {1, 0, -23, -1, 2, -70, -10, 3000, 400, 1, 0, 0, 15, -23}, {1, 4, -23, -28, -36, -54, -77, -18, 3, -1, -18, -1}, {-24, -22, -28, -18}},
    {"EBU R128 S1 LU", 51, {1, -23, -23, -1, 2, -70, -10, 3000, 400, 1, 0, 0, 15, -23}, {1, 4, -23, -28, -36, -54, -77, -18, 3, -1, -18, -1}, {-24, -22, -28, -18}},
    {"Dialog LKFS 3s", 110, {2, 0, -24, -2, 3, kNone, kNone, 3000, 400, 1, 0, kNone, kNone, kNone}, {2, -15, -24, -47.7, -47.8, -47.9, -48, kNone, 3, -2, -18, kNone}, {-25, -23, -26, -20}},
    {"Dialog LK 3s", 110, {2, -24, -24, -2, 3, kNone, kNone, 3000, 400, 1, 0, kNone, kNone, kNone}, {2, -15, -24, -47.7, -47.8, -47.9, -48, kNone, 3, -2, -18, kNone}, {-25, -23, -26, -20}},
    {"Dialog LKFS 10s", 110, {2, 0, -24, -2, 3, kNone, kNone, 10000, 400, 1, 0, kNone, kNone, kNone}, {2, -15, -24, -47.7, -47.8, -47.9, -48, kNone, 3, -2, -18, kNone}, {-25, -23, -26, -20}},
    {"Dialog LK 10s", 110, {2, -24, -24, -2, 3, kNone, kNone, 10000, 400, 1, 0, kNone, kNone, kNone}, {2, -15, -24, -47.7, -47.8, -47.9, -48, kNone, 3, -2, -18, kNone}, {-25, -23, -26, -20}},
};

// Runs parallel to FactoryPreset::measure, so a change of order or length has to be made in both.
// The last three, kLMChannelCalcMode, kPxRTargetLevel and kSLTargetLevel, stand out of numeric
// order.
constexpr int kMeasureIndex[14] = {46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 60, 45, 188, 189};
// Runs parallel to FactoryPreset::scale. The gaps are deliberate: 116..121 are colours, and 125
// and 127..129 get the same value in every preset, straight from MakePairs.
constexpr int kScaleIndex[12] = {115, 109, 110, 111, 112, 113, 114, 108, 123, 124, 126, 122};
// The Level parameters of four alert families by kFirstAlert + 3f + 1: 64 is kILMin (f = 0), 76 is
// kILMax (f = 4), 70 is kSLMin (f = 2) and 82 is kSLMax (f = 6).
constexpr int kAlertLevelIndex[4] = {64, 76, 70, 82};

// The alert modes and levels of the presets that name every alert, in family order.
struct AlertSet {
  // Indexed by AlertFamily. There is no period here because MakePairs writes 0 for every period.
  int mode[kAlertCount];
  double level[kAlertCount];
};
// For presets 1 to 6. Levels 0, 4, 2 and 6 repeat the alertLevel column of those rows: -24, -22,
// -26 and -20.
constexpr AlertSet kBroadcastAlerts{{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0},
                                    {-24, -19, -26, -24, -22, -17, -20, -12, -1, -1, 10, 15, 15, 15, 15}};
// Reached by presets 42 and 43, the two rows with 115 pairs.
constexpr AlertSet kNetflixAlerts{{0, 2, 0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 0, 0, 2},
                                  {-29, -29, -30, -33, -25, -25, -24, -21, -2, -2, 15, 15, 15, 15, 15}};
// Reached by presets 47 to 50. Among the loudness minimums none is switched on; the dialogue range
// and dialogue share alerts are.
constexpr AlertSet kDialogueAlerts{{0, 0, 0, 0, 0, 2, 2, 0, 2, 2, 0, 2, 0, 0, 2},
                                   {-25, -25, -26, -24, -23, -23, -20, -12, -2, -2, 15, 5, 15, 15, 25}};

// Each row fills six consecutive colour parameters from kFirstLMColour, in order. LoudnessPalette
// returns the row number, so rows may be added at the end but not reordered without changing it.
// Row 4 doubles as the peak meter's palette for preset 29.
constexpr int kMeterPalettes[8][6] = {
    {0xFF382D, 0xFF382D, 0xB6C0C5, 0x5F85A7, 0x386B95, 0x205079},
    {0xFF382D, 0xFF382D, 0xD87836, 0xBEA74D, 0x538632, 0x538632},
    {0xFF382D, 0xFF382D, 0xD87836, 0xBEA74D, 0x538632, 0x2A4717},
    {0xFF382D, 0xFF382D, 0xE6C44A, 0x159B45, 0x159B45, 0x159B45},
    {0xFF382D, 0xFF382D, 0xDDE1B6, 0xEB8739, 0xE6C44A, 0x095623},
    {0xFF382D, 0xFF382D, 0xE6C44A, 0x095623, 0x095623, 0x095623},
    {0x80FFFF, 0x80FFFF, 0x00FF00, 0x00FF00, 0x006FBF, 0x006FBF},
    {0xA0DCFF, 0xA0DCFF, 0x006FBF, 0x006FBF, 0x006FBF, 0x006FBF},
};
constexpr int kPeakPalette[6] = {0xFF382D, 0xFF382D, 0x919898, 0x808689, 0x505358, 0x2B2C30};

// Takes the one-based preset number. The tested ranges do not overlap, so their order does not
// matter, and a number that none of them covers gets row 0: 36 gives 5, while 30 falls through to
// 0. The last test has no upper end, so presets added after 50 would get row 7.
int LoudnessPalette(int number) {
  if (number == 11 || number == 12) return 1;
  if (number == 18 || number == 19) return 2;
  if (number >= 23 && number <= 28) return 3;
  if (number == 29) return 4;
  if ((number >= 33 && number <= 39) || number == 44) return 5;
  if (number == 42 || number == 43) return 6;
  if (number >= 47) return 7;
  return 0;
}

// Frame, then per read-out box its background, label, inner background and text.
struct ReadoutSet {
  int frame, box[4];
};
constexpr ReadoutSet kGreyReadouts{0x232323, {0x434343, 0xA7A8AC, 0x1E1E1E, 0xD7D7D7}};
constexpr ReadoutSet kBlueReadouts{0x30353A, {0x070809, 0xEFE8A7, 0x070809, 0x07DAF8}};

// Collects the parameter list of one preset and owns its storage.
class Pairs {
 public:
  void Add(int index, double value) {
    if (value != kNone) mPairs.push_back({index, value});
  }
  // The pointer belongs to the vector: it holds until the next Add or until the object goes, so
  // the caller keeps the object alive while the list is in use.
  const PresetParamValue* Data() const { return mPairs.data(); }
  int Count() const { return static_cast<int>(mPairs.size()); }

 private:
  std::vector<PresetParamValue> mPairs;
};

// Builds the parameter list of preset number, which is one-based. The pairs column can be checked
// against it: 14 measures, 5 fixed filter and peak settings, 12 scale values, 4 fixed peak scale
// values and 12 colours make 47, and 4 alert levels bring it to 51. The long branch adds 45 alert
// values and 25 read-out colours instead, 117 less the kNone entries: 115 with two of them, 110
// with seven.
Pairs MakePairs(int number, const FactoryPreset& p) {
  Pairs out;
  for (int i = 0; i < 14; ++i) out.Add(kMeasureIndex[i], p.measure[i]);
  // The same in every preset, and therefore not in the table. Naming them makes a recall overwrite
  // whatever the user had set.
  out.Add(kWFilterLCFreq, 300), out.Add(kWFilterLCSlope, 0), out.Add(kWFilterHCFreq, 16000);
  out.Add(kWFilterHCSlope, 0), out.Add(kTruePeakMode, 1);
  for (int i = 0; i < 12; ++i) out.Add(kScaleIndex[i], p.scale[i]);
  // Fills the places kScaleIndex skips in the peak meter's scale, 125 and 127..129.
  out.Add(kMeterSplitPK2, -6), out.Add(kMeterSplitPK4, -30), out.Add(kMinValPK, -60), out.Add(kScaleLabelModePK, 0);
  const int* lm = kMeterPalettes[LoudnessPalette(number)];
  const int* pk = number == 29 ? kMeterPalettes[4] : kPeakPalette;
  // The comma joins both calls into the one loop body; a semicolon in its place would leave the
  // second call outside the loop.
  for (int i = 0; i < 6; ++i) out.Add(kFirstLMColour + i, lm[i]), out.Add(kFirstPKColour + i, pk[i]);
  // The short presets end here and so say nothing about alert modes, alert periods or read-out
  // colours.
  if (p.pairs == 51) {
    for (int i = 0; i < 4; ++i) out.Add(kAlertLevelIndex[i], p.alertLevel[i]);
    return out;
  }
  // The limits are wider than the presets that get here, which are 1 to 6, 42, 43 and 47 to 50. A
  // long preset placed at 44 to 46 would take the dialogue set.
  const AlertSet& alerts = number <= 6 ? kBroadcastAlerts : number <= 43 ? kNetflixAlerts : kDialogueAlerts;
  for (int f = 0; f < kAlertCount; ++f) {
    // For f = 4, kILMax, the three calls set 75, 76 and 77.
    out.Add(kFirstAlert + 3 * f, alerts.mode[f]);
    out.Add(kFirstAlert + 3 * f + 1, alerts.level[f]);
    out.Add(kFirstAlert + 3 * f + 2, 0);
  }
  const ReadoutSet& readouts = number <= 6 ? kGreyReadouts : kBlueReadouts;
  // This is 137; its neighbours 136 and 138 are not named by any factory preset.
  out.Add(kFirstReadoutColour + 1, readouts.frame);
  // Six boxes of four colours with the same four values: the first index is 136 + 3 = 139, the
  // last 136 + 3 + 4 * 5 + 3 = 162.
  for (int box = 0; box < 6; ++box)
    for (int m = 0; m < 4; ++m) out.Add(kFirstReadoutColour + 3 + 4 * box + m, readouts.box[m]);
  // The list is returned by value, so the caller owns it.
  return out;
}

}  // namespace

// Sets flags and clears none, and needs the parameters to exist already, since it writes through
// ParameterAt. The ranges hold 110 indices, exactly those a 110-pair preset names. Parameters such
// as 51, 52, 108, 122, 188 and 189 appear in the longer lists but get no flag here, so a new
// preset parameter has to be considered in both places.
void Halvora::MarkPresetParameters() noexcept {
  // The parameters a selective preset recall applies: the measurement set-up, the alerts, the
  // meter scales and colours and the read-out colours but "RVC11" and "RVC13".
  static constexpr int kRanges[][2] = {{46, 50}, {53, 61}, {63, 107}, {109, 121}, {123, 135}, {137, 137}, {139, 162}};
  // Both ends of a range are included, so a single parameter is written as {137, 137}.
  for (const auto& range : kRanges)
    for (int i = range[0]; i <= range[1]; ++i) ParameterAt(i)->storeFlag = true;
}

// Adds preset 0 first and the table after it, so that table row i becomes preset i + 1, the number
// MakePairs expects. The result counts the factory presets without preset 0.
int Halvora::BuildFactoryPresets() {
  const HeapString name = DefaultPresetName();
  // The name may be null, and an empty string stands in for it. The string object is a local, so
  // its text outlives the call.
  MakePresetFromNamedParams(name.Get() ? name.Get() : "", 0, nullptr);
  for (int i = 0; i < 50; ++i) {
    const Pairs pairs = MakePairs(i + 1, kPresets[i]);
    AddPresetFromNamedParams(kPresets[i].name, pairs.Count(), pairs.Data());
  }
  return 50;
}

void Halvora::FactoryDefaultName(PresetRecord* record) { FillPresetFromDefaults(record, "Factory Default"); }
