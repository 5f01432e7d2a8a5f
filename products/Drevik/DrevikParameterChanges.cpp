// A parameter's new value, or a message of the preset menu, reaches the settings it drives.
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Drevik/Drevik.h"

using namespace drevik;

void Drevik::ApplyParameterChange(int index) {
  IScopedLock lock(&instanceLock);
  // A change that a change of this one sets off on the same thread is dropped.
  if (inParameterChange) return;
  inParameterChange = true;
  const IParamValue* parameter = ParameterAt(index);
  const double value = parameter ? parameter->value : 0.0;
  switch (index) {
    case kOsMode:
      if (int(value) != osMode) {
        osMode = int(value);
        SetUpForSampleRate();
      }
      break;
    case kGain:
      gain = value;
      UpdateLimiterSettings();
      break;
    case kAttack:
      attack = value;
      UpdateLimiterSettings();
      break;
    case kRelease:
      release = value;
      UpdateLimiterSettings();
      break;
    case kAutoRelease:
      autoRelease = int(value);
      UpdateMeterLabels();
      UpdateLimiterSettings();
      break;
    case kLookAhead:
      lookAhead = int(value);
      UpdateMeterLabels();
      SetUpForSampleRate();
      break;
    case kCeiling:
      ceiling = value;
      UpdateLimiterSettings();
      break;
    case kDrive:
      drive = value;
      UpdateLimiterSettings();
      break;
    case kChLink:
      channelLink = value;
      break;
    case kMeterMode:
      meterMode = int(value);
      UpdateMeterLabels();
      break;
    case kLimitMode:
      limitMode = int(value);
      break;
    case kSaturationMode:
      saturationMode = int(value);
      break;
    case kRebuildPresetList:
      RebuildPresetList(false);
      break;
    case kSaveDefaultPreset:
      SaveDefaultPreset(FormatFolder());
      break;
    default:
      break;  // the placeholders and anything unknown
  }
  ReportLatencyToHost(latencySamples);
  inParameterChange = false;
}

void Drevik::UpdateMeterLabels() {
  if (!editor) return;
  // The first frame reads "gain reduction", the second "level".
  const double frame = meterMode == kMeterReduction ? 0.0 : 1.0;
  for (const int control : labelControl)
    if (control >= 0) editor->SetControlValue(control, frame);
}
