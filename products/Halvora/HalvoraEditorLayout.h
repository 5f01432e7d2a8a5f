#pragma once
// Fixed facts of Halvora's editor that several of its files share: the look numbers of the six
// readout rows, the colour slot of a readout colour, and the constant styles of the meters and
// the graph.
#include <cstdio>

#include "framework/graphics/core/IArgbColour.h"

namespace halvora {

// Readout rows in panel order: IL, SL, ML, time, range, peak.
inline constexpr int kReadoutRows = 6;
inline constexpr int kOuterBoxLooks[kReadoutRows] = {10, 12, 14, 20, 16, 18};
inline constexpr int kInnerBoxLooks[kReadoutRows] = {92, 93, 94, 95, 96, 97};
inline constexpr int kLabelLooks[kReadoutRows] = {86, 87, 88, 89, 90, 91};
inline constexpr int kUnitLooks[kReadoutRows] = {80, 81, 82, 83, 84, 85};
inline constexpr int kValueLooks[kReadoutRows] = {9, 11, 13, 19, 15, 17};

// The colour slot of "RVC<row><column>": row 1 holds three general colours, rows 2 to 7 (the
// readout rows) four each.
constexpr int ReadoutSlot(int row, int column) noexcept {
  return 12 + (row == 1 ? column - 1 : 3 + (row - 2) * 4 + column - 1);
}

inline constexpr const char* kUnitTexts[11] = {"dB", "LU", "LK", "FS", "", "TP", "dB", "LU", "LK", "FS", ""};
inline constexpr const char* kReadoutLabels[8] = {"Peak Max", "TruePeak Max", "LRA",      "PLR",
                                                   "PSR",      "LRA DIAL",     "PLR DIAL", "PSR DIAL"};

// The unit texts of the readouts: loudness ("LUFS", or "LU" against a reference offset), range
// and peak ("dBFS" or "dBTP").
struct UnitNames {
  char loudness[8], range[8], peak[8];
};
inline UnitNames MakeUnitNames(int lmUnitMode, double referenceOffset, int peakMode) noexcept {
  const int unit = lmUnitMode >= 0 && lmUnitMode <= 2 ? lmUnitMode : 0;
  UnitNames names;
  std::snprintf(names.loudness, sizeof names.loudness, "%s%s", kUnitTexts[unit], referenceOffset == 0.0 ? "FS" : "");
  std::snprintf(names.range, sizeof names.range, "%s", kUnitTexts[6 + unit]);
  std::snprintf(names.peak, sizeof names.peak, "dB%s", peakMode == 1 ? "TP" : "FS");
  return names;
}

// The two bar-meter styles: scale texts, meter labels and the closing colour.
struct MeterStyle {
  IArgbColour scaleText[4];
  int scaleTextSize;
  IArgbColour labelColour;
  int titleSize, valueSize;
  IArgbColour closingColour;
};
inline const MeterStyle kLoudnessStyle{{IArgbColour(255, 126, 129, 132), IArgbColour(128, 126, 129, 132),
                                        IArgbColour(64, 126, 129, 132), IArgbColour(32, 126, 129, 132)},
                                       10, IArgbColour(255, 126, 129, 132), 15, 13, IArgbColour(255, 255, 255, 255)};
inline const MeterStyle kPeakStyle{{IArgbColour(255, 126, 129, 132), IArgbColour(128, 126, 129, 132),
                                    IArgbColour(64, 126, 129, 132), IArgbColour(32, 126, 129, 132)},
                                   10, IArgbColour(255, 126, 129, 132), 12, 9, IArgbColour(255, 255, 255, 255)};

// The eleven colours of the graph and readout look.
inline const IArgbColour kGraphLook[11] = {
    IArgbColour(160, 255, 255, 255), IArgbColour(255, 127, 127, 127), IArgbColour(255, 127, 127, 127),
    IArgbColour(255, 127, 64, 32),   IArgbColour(128, 128, 255, 64),  IArgbColour(128, 255, 128, 64),
    IArgbColour(255, 228, 179, 27),  IArgbColour(255, 0, 255, 0),     IArgbColour(255, 255, 255, 0),
    IArgbColour(192, 255, 128, 255), IArgbColour(255, 0, 255, 0)};

}  // namespace halvora
