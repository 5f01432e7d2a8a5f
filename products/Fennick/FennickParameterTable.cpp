// The parameters in index order: names, defaults, ranges, units and value texts.
#include <cstdio>

#include "products/Fennick/Fennick.h"

using namespace fennick;

// Declares each parameter's name, range and default to the framework. Many defaults are read from
// the plug-in's current fields, so those have to hold their starting values before this runs. The
// ranges also guard other code, which uses some values without checking them again.
void Fennick::DeclareParameters() {
  ParameterAt(kMode)->DefineEnum("Plugin Mode", Role(), {"Sender", "Receiver"});
  // Channel 0 is valid but means no link: the gain resets and balances do nothing there.
  ParameterAt(kLinkChannel)->DefineInt("Link", Channel(), 0, kHighestLinkChannel);
  ParameterAt(kLatency)->DefineInt("Latency", latency, 0, 176400, "smp");
  ParameterAt(kLatency)->shape = 2.5;
  ParameterAt(kMeasureMode)
      ->DefineEnum("Measure Mode", measureMode,
                   {"RMS Summed", "RMS Averaged", "EBU R128 ML", "EBU R128 SL", "VU", "Max Peak"});
  ParameterAt(kRmsWindow)->DefineInt("RMS Window", rmsWindowMs, 10, 10000, "ms");
  ParameterAt(kRmsWindow)->shape = 2.5;
  ParameterAt(kActive)->DefineInt("Active", active, 0, 1);
  ParameterAt(kRefLevel)->DefineDouble("RefLevel", refLevelDb, -48, 0, 0.1, "dB");
  ParameterAt(kDriveFX)->DefineDouble("DriveFX", driveDb, -24, 24, 0.1, "dB");
  ParameterAt(kABFX)->DefineInt("ABFX", abfx, 0, 1);
  ParameterAt(kMatchMode)->DefineInt("Match Mode", matchMode, 0, 2);
  ParameterAt(kInverseMatch)->DefineInt("InverseMatch", inverseMatch, 0, 1);
  // The limits equal the clamp in SetStoredGain, and -144 is also what GainDb gives for silence.
  ParameterAt(kGainDiffStore)->DefineDouble("GainDiff_store", 0, -144, 144, 0.1, "dB");
  ParameterAt(kPreGainDiffStore)->DefineDouble("PreGainDiff_store", 0, -144, 144, 0.1, "dB");
  for (int k = 0; k < kSnapshots; ++k) {
    char name[kParamTextSize];
    std::snprintf(name, sizeof name, "StoreSetFlag%d", k);
    ParameterAt(StoreSetFlag(k))->DefineInt(name, 0, 0, 1);
    std::snprintf(name, sizeof name, "StorePostGain%d", k);
    ParameterAt(StorePostGain(k))->DefineDouble(name, 0, -144, 144, 0.1, "dB");
    std::snprintf(name, sizeof name, "StoreDrive%d", k);
    // Same range as DriveFX, so a recalled drive always fits the knob.
    ParameterAt(StoreDrive(k))->DefineDouble(name, 0, -24, 24, 0.1, "dB");
  }
  ParameterAt(kDeltaMonitor)->DefineInt("Delta Monitor", deltaMonitor, 0, 1);
  ParameterAt(kToggleTooltips)->DefineInt("Toggle Tooltips", 1, 0, 1);
  // The value indexes the snapshot arrays directly, so the upper limit must stay one below their
  // count.
  ParameterAt(kSnapShot)->DefineInt("SnapShot", snapshot, 0, kSnapshots - 1);
  ParameterAt(kDisableStorage)->DefineInt("Disable Storage GainDiff", disableStorage, 0, 1);
  // Nothing ever used this index; a host sees a switch that does nothing and cannot automate it.
  IParamValue* unused = ParameterAt(kUnused);
  unused->DefineInt("Reserved", 0, 0, 1);
  unused->automatable = false;

  // The editor's own state: lamps, buttons and read-outs, no setting.
  constexpr struct {
    int index;
    const char* name;
  } kEditorState[] = {
      {kSenderLed, "SenderLed"},
      {kReceiverLed, "ReceiverLed"},
      {kPdc, "PDC"},
      {kLinkChannelSet, "LinkChannel_Set"},
      {kPreDiff, "PreDiff"},
      {kPreGain, "PreGain"},
      {kResetPreGainDiff, "ResetPreGainDiff"},
      {kBalancePreGainDiff, "BalancePreGainDiff"},
      {kSenderRmsCurrent, "Sender RMS Current"},
      {kSenderRmsMax, "Sender RMS Max"},
      {kResetSenderRms, "ResetSenderRMSDB"},
      {kDiff, "Diff"},
      {kGain, "Gain"},
      {kResetGainDiff, "ResetGainDiff"},
      {kBalanceGainDiff, "BalanceGainDiff"},
      {kClr, "Clr"},
      {kSto, "Sto"},
  };
  // The range 0 to 1 suits buttons, where 1 means pressed. Read-outs get their numbers as text
  // through ShowReadouts, not through these values.
  for (const auto& p : kEditorState) ParameterAt(p.index)->DefineInt(p.name, 0, 0, 1);
}
