// The two factory presets, and what the preset source dump writes.
#include "products/Fennick/Fennick.h"

using namespace fennick;

const PresetParamEntry Fennick::kDumpTable[] = {
    {"kMode", kMode, 2, "%d"},
    {"kLinkChannel", kLinkChannel, 2, "%d"},
    {"kLatency", kLatency, 2, "%d"},
    {"kRMS_Mode", kMeasureMode, 2, "%d"},
    {"kRMS_Window", kRmsWindow, 2, "%d"},
    {"kActive", kActive, 2, "%d"},
    {"kRefLevel", kRefLevel, 4, "%.1lf"},
    {"kDriveFX", kDriveFX, 4, "%.1lf"},
    {"kABFX", kABFX, 2, "%d"},
    {"kLevelMatch", kMatchMode, 2, "%d"},
    {"kInverseMatch", kInverseMatch, 2, "%d"},
    {"kDeltaMonitor", kDeltaMonitor, 2, "%d"},
    {"kDisableStoreGainDiff", kDisableStorage, 2, "%d"},
    {"kStoreSetFlag0", StoreSetFlag(0), 2, "%d"},
    {"kStorePostGain0", StorePostGain(0), 4, "%.1lf"},
    {"kStoreDrive0", StoreDrive(0), 4, "%.1lf"},
    {"kStoreSetFlag1", StoreSetFlag(1), 2, "%d"},
    {"kStorePostGain1", StorePostGain(1), 4, "%.1lf"},
    {"kStoreDrive1", StoreDrive(1), 4, "%.1lf"},
    {"kStoreSetFlag2", StoreSetFlag(2), 2, "%d"},
    {"kStorePostGain2", StorePostGain(2), 4, "%.1lf"},
    {"kStoreDrive2", StoreDrive(2), 4, "%.1lf"},
    {"kStoreSetFlag3", StoreSetFlag(3), 2, "%d"},
    {"kStorePostGain3", StorePostGain(3), 4, "%.1lf"},
    {"kStoreDrive3", StoreDrive(3), 4, "%.1lf"},
    {nullptr, 0, 0, nullptr},
};

// Both hold every value of this moment, the role and channel this instance was made with among
// them: recalling one puts the instance back where it started.
void Fennick::BuildFactoryPresets() {
  MakePresetFromNamedParams("Default", 0, nullptr);
  MakePresetFromNamedParams("Full Reset", 0, nullptr);
}
