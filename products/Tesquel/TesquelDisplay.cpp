/*
 * Turns one set of readings into the texts and bar positions the editor shows; it keeps no state
 * and touches no control. For a read-out the caller takes the type's range from FirstCellOf,
 * fetches each cell's rule with RuleOf and hands the rule's parts to FormatReadout. Units, titles
 * and channel labels depend on the settings alone, so they need choosing again only when
 * SameLayout reports a difference.
 */
#include "products/Tesquel/TesquelDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tesquel {

namespace {

// The rows stand in the order of ReadoutCell, because RuleOf uses the cell number as the index. A
// cell added to the enum needs its row at the same place here and in the layout's cell table.
constexpr ReadoutRule kRules[kReadoutCells] = {
    {kTypeRms, true, -143, 1},   {kTypeRms, true, -143, 1},   {kTypeRms, true, -144, 1},
    {kTypeRms, false, -143, 1},  {kTypeRms, false, -143, 1},  {kTypeRms, false, 0, 1},
    {kTypeEbu, true, -70, 1},    {kTypeEbu, true, -70, 1},    {kTypeEbu, true, -70, 1},
    {kTypeEbu, true, -70, 1},    {kTypeEbu, true, -70, 1},    {kTypeEbu, false, -143, 1},
    {kTypeEbu, false, 0, 1},     {kTypeDial, true, -70, 1},   {kTypeDial, true, -70, 1},
    {kTypeDial, true, -70, 1},   {kTypeDial, false, 0, 1},    {kTypeDial, false, 0, 0},
    {kTypeDial, false, -143, 1}, {kTypeDial, false, 0, 1},
};

// The fourth entry closes the last type's range: FirstCellOf(2) is 13 and FirstCellOf(3) is 20, so
// DIAL covers cells 13 to 19.
constexpr int kFirstCell[4] = {kRmsIlCell, kEbuIlCell, kDialIlCell, kReadoutCells};

// "-0.0" and "-0" read as zero.
void DropNegativeZero(char (&out)[kReadoutTextSize]) noexcept {
  if (out[0] != '-') return;
  // Any character other than a zero or the point keeps the sign: "-0.1" stays, "-0.0" becomes
  // "0.0".
  for (const char* c = out + 1; *c; ++c)
    if (*c != '0' && *c != '.') return;
  // The length still counts the minus sign, so this many bytes from the second character on
  // include the terminator.
  std::memmove(out, out + 1, std::strlen(out));
}

}  // namespace

const ReadoutRule& RuleOf(int cell) noexcept { return kRules[std::clamp(cell, 0, kReadoutCells - 1)]; }

int FirstCellOf(int type) noexcept { return kFirstCell[std::clamp(type, 0, 3)]; }

ControlSlots::ControlSlots() noexcept {
  // The writers skip negative slots, so a refresh before the layout is built writes nothing. A
  // zero would pass their test as a real index.
  std::fill(std::begin(readoutText), std::end(readoutText), -1);
  std::fill(std::begin(readoutUnitText), std::end(readoutUnitText), -1);
  meterTitleText = meterUnitText = -1;
  for (int k = 0; k < kMeterChannels; ++k)
    meterBar[k] = meterOverLed[k] = dialMeterBar[k] = dialMeterOverLed[k] = peakHoldText[k] = channelLabel[k] = -1;
}

void FormatReadout(char (&out)[kReadoutTextSize], double value, double reference, bool relative, double minimum,
                   bool present, int decimals) noexcept {
  if (!present) {
    std::snprintf(out, sizeof out, "---");
    return;
  }
  // Written as a negated comparison so that NaN also reads "-inf". The test is made on the value
  // before the reference is taken off.
  if (!(value >= minimum)) {
    std::snprintf(out, sizeof out, "-inf");
    return;
  }
  char format[8];
  std::snprintf(format, sizeof format, "%%.%dlf", std::clamp(decimals, 0, 3));
  std::snprintf(out, sizeof out, format, relative ? value - reference : value);
  DropNegativeZero(out);
}

void FormatPeakHold(char (&out)[kReadoutTextSize], double maxDb) noexcept {
  // Rounding comes before the floor test: -143.96 becomes -144.0 and reads "-inf", while -143.94
  // reads -143.9.
  const double shown = std::floor(maxDb * 10.0 + 0.5) / 10.0;
  if (shown > -144.0) std::snprintf(out, sizeof out, " %.1lf", shown);
  else std::snprintf(out, sizeof out, "-inf");
}

double BarPosition(double heldDb) noexcept {
  // NaN is replaced before the clamp, which would let it through. A level of -18 dB gives 42 / 72,
  // about 0.58.
  return (std::clamp(std::isnan(heldDb) ? -60.0 : heldDb, -60.0, 12.0) + 60.0) / 72.0;
}

const char* UnitTextOf(int cell, const DisplayReadings& r) noexcept {
  switch (cell) {
    case kRmsIlCell:
    case kRmsMlCell:
    case kRmsMlMaxCell:
      return r.offset ? "dB" : r.rmsMode == 1 ? "dBFS" : "dBov";
    case kEbuIlCell:
    case kEbuSlCell:
    case kEbuSlMaxCell:
    case kEbuMlCell:
    case kEbuMlMaxCell:
      return r.offset ? "LU" : "LUFS";
    case kDialIlCell:
    case kDialSlCell:
    case kDialSlMaxCell:
      return r.offset ? "LK" : "LKFS";
    default:
      return nullptr;
  }
}

const char* MeterTitleOf(const DisplayReadings& r) noexcept {
  return r.type != kTypeRms && r.truePeakOn ? "True Peak" : "Peak";
}

const char* MeterUnitOf(const DisplayReadings& r) noexcept {
  return r.type != kTypeRms && r.truePeakOn ? "dBTP" : "dBFS";
}

const char* ChannelLabelOf(int channel, const DisplayReadings& r) noexcept {
  static const char* const kRms[kMeterChannels] = {"L", "R", "3", "4", "5", "6"};
  static const char* const kLoudness[5][kMeterChannels] = {
      {"M", "", "", "", "", ""},
      {"L", "R", "", "", "", ""},
      {"L", "R", "Ls", "Rs", "", ""},
      {"L", "R", "Ls", "Rs", "LFE", ""},
      {"L", "R", "C", "LFE", "Ls", "Rs"},
  };
  const int k = std::clamp(channel, 0, kMeterChannels - 1);
  if (r.type == kTypeRms) return kRms[k];
  return kLoudness[std::clamp(r.channelConfig, 0, 4)][k];
}

}  // namespace tesquel
