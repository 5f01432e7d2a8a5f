#pragma once
// Kestrow's 20 parameters by their indices, the editor's command codes, the parameters a preset
// carries and the settings the processing reads: every parameter mirrored in a plain field.
#include "framework/core/PresetParamEntry.h"

namespace kestrow {

enum Param : int {
  kOsMode = 0,
  kCharacter = 1,
  kTruePeak = 2,
  kThreshold = 3,
  kCeiling = 4,
  kAttack = 5,
  kRelease = 6,
  kAutoRelease = 7,
  kAutoReleaseDynamics = 8,
  kStereoLink = 9,
  kMonitorMode = 10,
  kChannelMode = 11,
  kClipMode = 12,
  kToggleTooltips = 13,
  kLoudnessMode = 14,
  kLoudnessSync = 15,
  kResetLoudness = 16,
  kDrive = 17,
  kDriveMode = 18,
  kLinkMode = 19,
  kNumParams = 20,
};

// What the editor's controls that are bound to no parameter send.
enum Command : int {
  kCommandResetInputLeft = 21,  // 21 to 26: a click on any of the six meter bars
  kCommandResetOutputRight = 26,
  kCommandRebuildPresetList = 28,
  kCommandSaveDefaultPreset = 29,
};

enum MonitorMode : int { kMonitorOff = 0, kMonitorUnityGain = 1, kMonitorDelta = 2 };
enum LoudnessMode : int { kLoudnessOff = 0, kLoudnessRms = 1, kLoudnessEbuMomentary = 2, kLoudnessEbuShortTerm = 3,
                          kLoudnessEbuIntegrated = 4, kLoudnessDialog = 5 };

// The parameters a preset carries (the store flags), with their enumerator texts.
extern const PresetParamEntry kPresetParameterTable[];

// Every parameter in the form the processing reads.
struct KestrowSettings {
  int factor = 1;  // "OS Mode" as 1, 2, 4 or 8
  double characterPercent = 12.0;
  int truePeak = 0;
  double thresholdDb = 0.0;
  double ceilingDb = 0.0;
  double attackPercent = 0.0;
  double releaseMs = 1.0;
  int autoRelease = 1;
  double dynamicsPercent = 0.0;
  double linkPercent = 100.0;
  int monitorMode = kMonitorOff;
  int midSide = 0;
  int softClip = 0;
  int tooltips = 1;
  int loudnessMode = kLoudnessRms;
  int loudnessSync = 0;
  double driveDb = 0.0;
  int driveMode = 0;
  int linkMode = 0;
};

}  // namespace kestrow
