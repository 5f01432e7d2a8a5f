#pragma once
// What Tesquel's editor shows of a measurement, apart from how it is drawn: the read-out cells of
// the three types, the set of values one refresh shows (taken where the meters run and handed to
// the editor's tick), the control slots the editor's builder fills, and the texts the values
// become.
#include <vector>

#include "products/Tesquel/TesquelParameters.h"

class ISVGResizeControl;

namespace tesquel {

inline constexpr int kMeterChannels = 6;

// The read-out cells, type by type in the order the editor lays them out.
enum ReadoutCell : int {
  kRmsIlCell,
  kRmsMlCell,
  kRmsMlMaxCell,
  kRmsPeakMaxCell,
  kRmsTpMaxCell,
  kRmsCrestCell,
  kEbuIlCell,
  kEbuSlCell,
  kEbuSlMaxCell,
  kEbuMlCell,
  kEbuMlMaxCell,
  kEbuTpMaxCell,
  kEbuLraCell,
  kDialIlCell,
  kDialSlCell,
  kDialSlMaxCell,
  kDialLraCell,
  kDialPercentCell,
  kDialTpMaxCell,
  kDialNlraCell,
  kReadoutCells
};

// How a cell reads its value: relative to the type's reference level while its "Offset" is on,
// "-inf" below the minimum, with this many decimals.
struct ReadoutRule {
  int type;
  bool relative;
  double minimum;
  int decimals;
};
const ReadoutRule& RuleOf(int cell) noexcept;
// The type's cells are [FirstCellOf(type), FirstCellOf(type + 1)).
int FirstCellOf(int type) noexcept;

// One refresh of the editor: the settings its texts follow and the current type's measurement.
// Plain values, so that it travels through a MeterHandover.
struct DisplayReadings {
  int type = kTypeRms;
  int channelConfig = 0;  // the type's
  int rmsMode = 0;
  bool offset = false;  // the type's "Offset"
  double reference = -18.0;
  bool truePeakOn = true;
  // The channel strips: the held level and the maximum in dB, the over indicator's envelope.
  double heldDb[kMeterChannels] = {-144, -144, -144, -144, -144, -144};
  double maxDb[kMeterChannels] = {-144, -144, -144, -144, -144, -144};
  double over[kMeterChannels] = {};
  // By cell, the type's cells only: the value and whether there is one.
  double value[kReadoutCells] = {};
  bool present[kReadoutCells] = {};

  // Whether the texts that follow the settings (units, titles, labels, the shown group) differ.
  bool SameLayout(const DisplayReadings& o) const noexcept {
    return type == o.type && channelConfig == o.channelConfig && rmsMode == o.rmsMode && offset == o.offset &&
           truePeakOn == o.truePeakOn;
  }
};

// The indices of the editor's controls the plug-in writes (-1: none), filled by the layout
// builder; the editor thread's only.
struct ControlSlots {
  ControlSlots() noexcept;
  int readoutText[kReadoutCells];
  int readoutUnitText[kReadoutCells];
  int meterTitleText, meterUnitText;
  int meterBar[kMeterChannels], meterOverLed[kMeterChannels];
  int dialMeterBar[kMeterChannels], dialMeterOverLed[kMeterChannels];
  int peakHoldText[kMeterChannels], channelLabel[kMeterChannels];
  // The window's corner, whose last drag movement the resize action reads.
  ISVGResizeControl* resizeHandle = nullptr;
  // RmsControlGroup, EbuControlGroup and DialControlGroup: the controls shown with each type.
  std::vector<int> group[3];
};

inline constexpr int kReadoutTextSize = 24;

// A read-out's text: "---" without a value, "-inf" below the minimum, else the value (less the
// reference when relative) with the decimals; never "-0.0".
void FormatReadout(char (&out)[kReadoutTextSize], double value, double reference, bool relative, double minimum,
                   bool present, int decimals) noexcept;
// The peak text under a bar: " %.1lf" of the maximum, "-inf" at the floor.
void FormatPeakHold(char (&out)[kReadoutTextSize], double maxDb) noexcept;
// The bar's position for a held level: -60 dB at 0, +12 dB at 1.
double BarPosition(double heldDb) noexcept;

// The texts that follow the settings. A unit cell is one whose unit the settings choose (null
// for the others).
const char* UnitTextOf(int cell, const DisplayReadings& r) noexcept;
const char* MeterTitleOf(const DisplayReadings& r) noexcept;
const char* MeterUnitOf(const DisplayReadings& r) noexcept;
const char* ChannelLabelOf(int channel, const DisplayReadings& r) noexcept;

}  // namespace tesquel
