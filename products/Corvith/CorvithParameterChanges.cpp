// The parameter-change operation: each parameter into its field and what depends on it, and the
// editor's command codes. Runs under the instance lock on any thread IFxBase.h names; the value
// it enters itself (the make-up taken from the output peak) comes back through here and stops
// at the re-entry guard.
#include <algorithm>
#include <cmath>

#include "dsp/loudness/LoudnessScale.h"
#include "framework/core/IScopedLock.h"
#include "framework/dsp/COversampler.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Corvith/Corvith.h"

using namespace corvith;

bool Corvith::StoreParameter(int index) {
  const IParamValue* p = ParameterAt(index);
  if (!p) return false;
  const double v = p->value;
  const int whole = int(v);
  auto keep = [](auto& field, auto value) {
    const bool changed = field != value;
    field = value;
    return changed;
  };
  CorvithSettings& s = settings;
  CorvithRouting& r = routing;
  // clang-format off
  switch (index) {
    case kos_mode: return keep(wantedFactor, int(OversamplingFactorFromIndex(whole)));
    case klisten_mode: return keep(r.monitor, whole);
    case kin_cfg: return keep(r.inputMode, whole);
    case kin_enable_filter: return keep(r.bandFilter, whole != 0);
    case kMB_HP: return keep(s.bandLowCutHz, v);
    case kMB_LP: return keep(s.bandHighCutHz, v);
    case kMB_SL: return keep(s.bandSlope, whole);
    case ksc_cfg: return keep(r.source, whole);
    case kdet_cfg: return keep(r.detectorMode, whole);
    case kdet_enable_filter: return keep(r.detectorFilter, whole != 0);
    case kDF_HP: return keep(s.detectorLowCutHz, v);
    case kDF_LP: return keep(s.detectorHighCutHz, v);
    case kDF_SL: return keep(s.detectorSlope, whole);
    case kCL_type: return keep(s.compType, whole);
    case kLDet_mode: return keep(s.detection, whole);
    case kRMS_window: return keep(s.rmsWindowMs, v);
    case kThreshold_db: return keep(s.thresholdDb, v);
    case kGainStage_mode: return keep(s.gainStageMode, whole);
    case kRatio: return keep(s.ratio, v);
    case kKnee_db: return keep(s.kneeDb, v);
    case kAttack_ms: return keep(s.attackMs, v);
    case kRelease_ms: return keep(s.releaseMs, v);
    case kAutoRelease: return keep(s.autoRelease, whole);
    case kMakeupgain_db: return keep(s.makeUpDb, v);
    case kAutoMakeupgain: return keep(s.autoMakeUp, whole);
    case kdry_wet: return keep(r.dryWetPercent, v);
    // To its step of 1 us: a value a host sets through its 0..1 position comes back a hair off
    // the number it stands for, and counted in whole samples it would lose one.
    case klookahead: return keep(s.lookAheadMs, std::round(v / p->step) * p->step);
    case kmaxgr: return keep(s.maxGainReductionDb, v);
    case kHold_ms: return keep(s.holdMs, v);
    default: return false;
  }
  // clang-format on
}

void Corvith::ApplyParameterChange(int index) {
  IScopedLock lock(&instanceLock);
  if (inParameterChange) return;
  inParameterChange = true;
  if (index >= 0 && index < kNumParams) {
    // Only what changed is recomputed; before the engine exists (a default preset read during
    // construction) the fields are all there is.
    if (StoreParameter(index) && stage) {
      switch (index) {
        case kos_mode:
          RequestStage();
          break;
        case klisten_mode:
          break;  // read per frame
        case kin_cfg:
        case kin_enable_filter:
        case ksc_cfg:
        case kdet_cfg:
        case kdet_enable_filter:
        case kdry_wet:
          ResetMeters();
          break;
        default:
          ApplySettings();
          break;
      }
    }
  } else if (stage) {
    // Commands come only from the editor's own controls, on its thread, and act while the
    // user's button is held.
    const bool held = editor && editor->GestureHeld();
    switch (index) {
      case kCommandMakeUpFromPeak:
        if (held && settings.autoMakeUp == 0) MakeUpFromOutputPeak();
        break;
      case kCommandResetInputMeter:
      case kCommandResetDetectorMeter:
      case kCommandResetGainMeter:
      case kCommandResetOutputMeter:
        if (held) ResetMeters();
        break;
      case kCommandRebuildPresetList:
        RebuildPresetList(false);
        break;
      case kCommandSaveDefaultPreset:
        SaveDefaultPreset(FormatDataFolder().Get());
        break;
      default:
        break;
    }
  }
  ReportLatencyToHost(latencySamples);
  inParameterChange = false;
}

void Corvith::ApplySettings() {
  settings.lookAheadStep = stage->setup.factor;
  stage->engine.SetParameters(settings);
  ResetMeters();
  latencySamples = ComputeLatency();
  PublishScopeSettings();
}

void Corvith::ResetMeters() noexcept {
  if (!stage) return;
  CChannelCompressor& core = stage->engine.Core();
  core.ResetMeters();
  core.ClearOutputs();
  histograms.input.Clear();
  histograms.output.Clear();
  // The editor shows the rest at once, whether audio follows or not.
  PublishMeterReadings();
  PublishHistograms();
}

void Corvith::MakeUpFromOutputPeak() {
  const double peakDb =
      RoundToTenth(PeakLevel(stage->engine.Core().MeterHold(CChannelCompressor::kOutputMeter).extreme));
  const double shift = editor->lastKeys.S ? 0.1 : 0.0;
  const double makeUp = std::clamp(settings.makeUpDb - peakDb - shift, -24.0, 24.0);
  // As the user's own entry: one edit for the host, the controls follow, and this operation
  // (stopped by its guard meanwhile) applies it after.
  SetParameterByRule(kMakeupgain_db, makeUp, true);
  if (StoreParameter(kMakeupgain_db)) ApplySettings();
}
