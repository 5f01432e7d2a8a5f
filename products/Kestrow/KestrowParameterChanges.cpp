// The parameter-change operation: each parameter into its field and what depends on it, the
// threshold/ceiling link and the editor's command codes. Runs under the instance lock on any
// thread IFxBase.h names; the partner value the link enters comes back through here and stops at
// the re-entry guard.
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Kestrow/Kestrow.h"

using namespace kestrow;

void Kestrow::ApplyParameterChange(int index) {
  IScopedLock lock(&instanceLock);
  if (inParameterChange) return;
  inParameterChange = true;
  if (index >= 0 && index < kNumParams) {
    const double previousThreshold = settings.thresholdDb, previousCeiling = settings.ceilingDb;
    const int previousFactor = settings.factor;
    const bool changed = StoreParameter(index);
    switch (index) {
      case kOsMode:
        if (changed && settings.factor != previousFactor) {
          SelectStage(settings.factor);
          // The output is another one: its measurement starts again, as after a new set-up.
          ResetLoudnessMeters();
        }
        break;
      case kThreshold:
      case kCeiling:
        if (changed) {
          FollowLink(index, index == kThreshold ? previousThreshold : previousCeiling);
          UpdateEngine();
        }
        break;
      case kCharacter:
      case kTruePeak:
      case kAttack:
      case kRelease:
      case kAutoRelease:
      case kAutoReleaseDynamics:
      case kDriveMode:
        if (changed) UpdateEngine();
        break;
      case kLoudnessMode:
        if (changed) {
          rmsMeter.Reset();
          ebuMeter.Reset();
        }
        break;
      case kResetLoudness:
        // Only the user's press resets: the release, automation and presets leave it.
        if (changed && IsEditorGesture(index)) ResetLoudnessMeters();
        break;
      default:
        break;  // read per sample or per block, or by the editor's tick
    }
  } else if (index >= kCommandResetInputLeft && index <= kCommandResetOutputRight) {
    // Any bar's click clears all six maxima and the true-peak values, while the button is held.
    if (editor && editor->GestureHeld()) ResetMeters();
  } else if (index == kCommandRebuildPresetList) {
    RebuildPresetList(false);
  } else if (index == kCommandSaveDefaultPreset) {
    SaveDefaultPreset(FormatDataFolder().Get());
  }
  ReportLatencyToHost(latencySamples);
  inParameterChange = false;
}

void Kestrow::FollowLink(int index, double previous) {
  if (settings.linkMode == 0 || settings.driveMode != 0 || !IsEditorGesture(index)) return;
  const int partner = index == kThreshold ? kCeiling : kThreshold;
  const double moved = (index == kThreshold ? settings.thresholdDb : settings.ceilingDb) - previous;
  EnterParameter(partner, ParameterAt(partner)->value + moved);
  StoreParameter(partner);
}

void Kestrow::EnterParameter(int index, double plain) {
  IParamValue* parameter = ParameterAt(index);
  // As the user's entry, one whole edit for the host: stored (held to the range), told to the
  // host and shown on the controls bound to it.
  const double normalized = parameter->PlainToNormalized(plain);
  BeginParameterEdit(index);
  SetParameterFromGUI(index, normalized);
  if (editor) editor->ReceiveParameterValue(index, normalized, true);
  EndParameterEdit(index);
}
