#pragma once
// Fennick's parameter indexes and the click codes of its editor (commands beyond the last index).
namespace fennick {

enum Param : int {
  kMode = 0,          // "Plugin Mode": the role
  kLinkChannel = 1,   // "Link"
  kLatency = 2,
  kMeasureMode = 3,
  kRmsWindow = 4,
  kActive = 5,
  kRefLevel = 6,
  kDriveFX = 7,
  kABFX = 8,
  kMatchMode = 9,
  kInverseMatch = 10,
  kGainDiffStore = 11,
  kPreGainDiffStore = 12,
  kStoreSetFlag0 = 13,  // then StorePostGain0, StoreDrive0, and so on for snapshots 1 to 3
  kDeltaMonitor = 25,
  kToggleTooltips = 26,
  kSnapShot = 27,
  kDisableStorage = 28,
  kUnused = 29,  // never set by anything: a hidden placeholder that keeps the indexes
  kSenderLed = 30,
  kReceiverLed = 31,
  kPdc = 32,
  kLinkChannelSet = 33,
  kPreDiff = 34,
  kPreGain = 35,
  kResetPreGainDiff = 36,
  kBalancePreGainDiff = 37,
  kSenderRmsCurrent = 38,
  kSenderRmsMax = 39,
  kResetSenderRms = 40,
  kDiff = 41,
  kGain = 42,
  kResetGainDiff = 43,
  kBalanceGainDiff = 44,
  kClr = 45,
  kSto = 46,
  kNumParams = 47,
};

inline constexpr int kSnapshots = 4;
inline constexpr int StoreSetFlag(int k) { return kStoreSetFlag0 + 3 * k; }
inline constexpr int StorePostGain(int k) { return kStoreSetFlag0 + 3 * k + 1; }
inline constexpr int StoreDrive(int k) { return kStoreSetFlag0 + 3 * k + 2; }

enum MatchMode : int { kManualMatch = 0, kAutoMatch = 1, kGainStage = 2 };

enum ClickCode : int { kClickTitle = 48, kClickHelpArea = 50, kClickHelpPage = 51 };

}  // namespace fennick
