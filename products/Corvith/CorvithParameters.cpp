// The 29 parameters: names, kinds, defaults, ranges, units and shapes; the named-parameter table;
// the plain state chunk's check.
#include <iterator>

#include "framework/core/IScopedLock.h"
#include "framework/core/ParameterRow.h"
#include "framework/core/PlainStateCheck.h"
#include "products/Corvith/Corvith.h"

using namespace corvith;

namespace {

using enum ParameterRow::Kind;

// A text's position is the parameter's value, which StoreParameter puts into routing.monitor as a
// whole number, so reordering the texts would change what a stored value selects. The row's
// maximum has to stay the last text's index, here 5 for six texts; the null ends the list.
constexpr const char* kMonitorTexts[] = {"Main", "Main + MB", "Main + MB + CL", "Det", "Det + Flt", "Out", nullptr};
constexpr const char* kChannelTexts[] = {"Stereo", "Left", "Right", "Mid+Side", "Mid", "Side", nullptr};
// The stored value is the index, not the slope in dB: index 0 is 24 dB and each step adds 24, so
// index 3 is 96 dB.
constexpr const char* kSlopeTexts[] = {"24dB", "48dB", "72dB", "96dB", "120dB", "144dB", "168dB", "192dB", nullptr};
constexpr const char* kSourceTexts[] = {"Main", "SideChain", nullptr};
constexpr const char* kCompTypeTexts[] = {"Classic", "Clean", nullptr};
constexpr const char* kDetectionTexts[] = {"Peak", "RMS", "BS.1770", nullptr};
constexpr const char* kGainStageTexts[] = {"Modern", "Vintage", "Vintage Clean", nullptr};

// In index order. "MaxGr" keeps the unit text "db" that saved sessions and hosts already show.
constexpr ParameterRow kRows[] = {
    {"OS Mode", kWhole, 0, 0, 3, 1, "", 1, nullptr},
    {"Monitor", kEnumeration, 5, 0, 5, 1, "", 1, kMonitorTexts},
    {"Channel Selector Input", kEnumeration, 0, 0, 5, 1, "", 1, kChannelTexts},
    {"Enable MBFilter Input", kWhole, 0, 0, 1, 1, "", 1, nullptr},
    {"LowCut MBFilter Input", kDouble, 300, 1, 22049, 1, "Hz", 2, nullptr},
    {"HiCut MBFilter Input", kDouble, 3400, 1, 22049, 1, "Hz", 2, nullptr},
    {"Slope MBFilter Input", kEnumeration, 0, 0, 7, 1, "", 1, kSlopeTexts},
    {"Detector Selector", kEnumeration, 0, 0, 1, 1, "", 1, kSourceTexts},
    {"Channel Selector Detector", kEnumeration, 0, 0, 5, 1, "", 1, kChannelTexts},
    {"Enable Filter Detector", kWhole, 0, 0, 1, 1, "", 1, nullptr},
    {"LowCut Filter Input", kDouble, 300, 1, 22049, 1, "Hz", 2, nullptr},
    {"HiCut Filter Input", kDouble, 3400, 1, 22049, 1, "Hz", 2, nullptr},
    {"Slope Filter Detector", kEnumeration, 0, 0, 7, 1, "", 1, kSlopeTexts},
    {"Comp Type", kEnumeration, 1, 0, 1, 1, "", 1, kCompTypeTexts},
    {"Detection", kEnumeration, 0, 0, 2, 1, "", 1, kDetectionTexts},
    {"RMS Window", kDouble, 0, 0, 3000, 0.1, "ms", 2.5, nullptr},
    {"Threshold", kDouble, 0, -60, 12, 0.1, "dB", 1, nullptr},
    {"GainStage Mode", kEnumeration, 0, 0, 2, 1, "", 1, kGainStageTexts},
    {"Ratio", kDouble, 1, 1, 50, 0.1, "", 2, nullptr},
    {"Knee", kDouble, 0, 0, 24, 0.1, "dB", 1, nullptr},
    {"Attack", kDouble, 10, 0, 1000, 0.001, "ms", 4, nullptr},
    {"Release", kDouble, 50, 0, 5000, 0.001, "ms", 4, nullptr},
    {"AutoRelease", kWhole, 0, 0, 1, 1, "", 1, nullptr},
    {"MakeUpGain", kDouble, 0, -24, 24, 0.1, "dB", 1, nullptr},
    {"AutoMakeUpGain", kWhole, 0, 0, 1, 1, "", 1, nullptr},
    {"DryWet", kDouble, 100, 0, 100, 1, "%", 1, nullptr},
    {"LookAhead", kDouble, 0, 0, 3000, 0.001, "ms", 2.5, nullptr},
    {"MaxGr", kDouble, -96, -96, 0, 0.1, "db", 1.5, nullptr},
    {"Hold", kDouble, 0, 0, 2000, 0.001, "ms", 4, nullptr},
};
// Catches a missing or surplus row, but not two rows swapped: a row belongs to its Param
// enumerator by position alone, so a new parameter needs its row at the same place as its
// enumerator.
static_assert(std::size(kRows) == kNumParams);

}  // namespace

namespace corvith {

// The name in the table is the enumerator's own spelling, made by the # operator, so renaming an
// enumerator also changes the name that presets are written and read by. The type goes with the
// kind of the parameter's row: 2 for kWhole, 3 for kEnumeration, 4 for kDouble; the first two
// print with %d, the last as a decimal.
#define CORVITH_ROW(enumerator, type, format) \
  { #enumerator, enumerator, type, format }

// clang-format off
const PresetParamEntry kNamedParameterTable[] = {
    CORVITH_ROW(kos_mode, 2, "%d"), CORVITH_ROW(klisten_mode, 3, "%d"), CORVITH_ROW(kin_cfg, 3, "%d"),
    CORVITH_ROW(kin_enable_filter, 2, "%d"), CORVITH_ROW(kMB_HP, 4, "%.1lf"), CORVITH_ROW(kMB_LP, 4, "%.1lf"),
    CORVITH_ROW(kMB_SL, 3, "%d"), CORVITH_ROW(ksc_cfg, 3, "%d"), CORVITH_ROW(kdet_cfg, 3, "%d"),
    CORVITH_ROW(kdet_enable_filter, 2, "%d"), CORVITH_ROW(kDF_HP, 4, "%.1lf"), CORVITH_ROW(kDF_LP, 4, "%.1lf"),
    CORVITH_ROW(kDF_SL, 3, "%d"), CORVITH_ROW(kCL_type, 3, "%d"), CORVITH_ROW(kLDet_mode, 3, "%d"),
    CORVITH_ROW(kRMS_window, 4, "%.1lf"), CORVITH_ROW(kThreshold_db, 4, "%.1lf"),
    CORVITH_ROW(kGainStage_mode, 3, "%d"), CORVITH_ROW(kRatio, 4, "%.1lf"), CORVITH_ROW(kKnee_db, 4, "%.1lf"),
    CORVITH_ROW(kAttack_ms, 4, "%.3lf"), CORVITH_ROW(kRelease_ms, 4, "%.3lf"), CORVITH_ROW(kAutoRelease, 2, "%d"),
    CORVITH_ROW(kMakeupgain_db, 4, "%.1lf"), CORVITH_ROW(kAutoMakeupgain, 2, "%d"), CORVITH_ROW(kdry_wet, 4, "%.1lf"),
    CORVITH_ROW(klookahead, 4, "%.3lf"), CORVITH_ROW(kmaxgr, 4, "%.1lf"), CORVITH_ROW(kHold_ms, 4, "%.1lf"),
    {nullptr, -1, 0, nullptr},
};
// clang-format on

#undef CORVITH_ROW

}  // namespace corvith

// The rows have to be defined first, because StoreParameter reads each value back from its
// parameter. The loop then brings the settings and routing fields in line with the defaults, such
// as monitor 5 and dryWetPercent 100. It calls StoreParameter rather than ApplyParameterChange, so
// no stage is requested and no meter is reset here.
void Corvith::DeclareParameters() {
  DefineParameters(*this, kRows);
  for (int index = 0; index < kNumParams; ++index) StoreParameter(index);
}

int Corvith::ReadState(const IStateBuffer* chunk, int pos) { return ReadStateSelective(chunk, pos, false); }

// ReadState comes through here too, with selective false, so both ways of loading get the same
// check and the same stage handling.
int Corvith::ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) {
  // Checked before the lock is taken and before the base class reads anything: a chunk that fails
  // gives -1 and leaves the parameters as they were.
  if (!PlainStateFits(*this, chunk, pos)) return -1;
  // Held until the return, so that the read and the completion of the stage are one step to
  // whatever else takes this lock, ApplyParameterChange among them.
  IScopedLock lock(&instanceLock);
  // The read comes before the stage is completed because the chunk can bring another kos_mode, and
  // with it another wantedFactor. The position it returns is kept and handed on unchanged.
  const int end = IFxWrapper::ReadStateSelective(chunk, pos, selective);
  // Loaded before its first block (a session reopened): its stage is the one that block plays,
  // whatever the tick would take to build it. A program change in a block's own changes is on
  // the host's audio thread: the tick builds it there.
  if (!blocksRunning && !ChangesOnAudioThread()) CompletePendingStage();
  return end;
}
