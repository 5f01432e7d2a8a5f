// The parameter-change operation: the mirrors and the band state, what each change redesigns in
// the engine, and the editor's command codes. Runs under the instance lock; the entries it makes
// itself come back here and are ignored (the re-entrancy guard), and it reads their values back.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "dsp/eq/display/EqEditorParts.h"
#include "framework/core/HostIdentification.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/IAnalyzerMenu.h"
#include "framework/graphics/scope/IScope.h"
#include "platform/graphics/Dialogs.h"
#include "products/Orrisan/Orrisan.h"
#include "products/Pellinor/dsp/EqProductParts.h"

using namespace orrisan;

namespace {

constexpr EqParameterIndices kParameterIndices = EqParameterIndices::FromRuns(
    {kOsMode, kFilterActive, kFilterSolo, kFilterParams, kFScale, kShowCurveAll, kShowCurveSide, kHiResAnalyzer,
     kSpectrogramMode, kPredictivePostSpectrum, kMainMeterMode, kToggleTooltips});

}  // namespace

void Orrisan::SaveDefaultPresetAfterAsking() {
  // Asked also when no default file exists yet; without an editor to ask in, nothing is written.
  if (!editor || editor->ShowMessageBox("Overwrite?", "Save Default Preset", platform::kMessageBoxYesNo) !=
                     platform::kAnswerYes)
    return;
  SaveDefaultPreset(FormatFolder());
}

void Orrisan::ApplyReferenceCommand(int index) {
  HeapString path;
  if (!analyserMenu || !editor) return;
  // A cancelled dialog leaves no path and touches no file.
  if (index == kCodeSaveReference) {
    analyserMenu->GetSaveFileName(&path);
    if (*path.Get() && !WriteReferenceCurveFile(path.Get())) editor->ShowMessageBox(path.Get(), "Error Save", 0);
    return;
  }
  analyserMenu->GetLoadFileName(&path);
  if (*path.Get() && !ReadReferenceCurveFile(path.Get())) editor->ShowMessageBox(path.Get(), "Error Load", 0);
  scopeSettingsDue = true;
}

void Orrisan::SoloExclusively(int band) { SoloEqBandExclusively<kParameterIndices>(*this, band); }

void Orrisan::ApplyEditorCommand(int index, EqChangeWork& work) {
  // The display reports every event, pressed or not; the preset bar's codes come after its
  // dialogs.
  switch (index) {
    case kCodeScope: ApplyEqScopeEvent(*this, work); return;
    case kCodeRebuildPresetList: RebuildPresetList(false); return;
    case kCodeSaveDefaultPreset: SaveDefaultPresetAfterAsking(); return;
    default: break;
  }
  // The menus' and buttons' commands act for the user's press only.
  if (!editor || !editor->GestureHeld()) return;
  switch (index) {
    case kCodeSaveReference:
    case kCodeLoadReference: ApplyReferenceCommand(index); break;
    case kCodeResetAnalyzer: {
      // The analyser's view back to its defaults, as the user's edits.
      for (int param : {kFScale, kFOffset, kGScale, kEqScale, kDbOffset, kSpectrumSlope})
        SetParameterByRule(param, ParameterAt(param)->defaultValue, true);
      mirror.fScale = ParameterAt(kFScale)->value;
      mirror.fOffset = ParameterAt(kFOffset)->value;
      mirror.gScale = ParameterAt(kGScale)->value;
      mirror.eqScale = ParameterAt(kEqScale)->value;
      mirror.dbOffset = ParameterAt(kDbOffset)->value;
      mirror.spectrumSlope = ParameterAt(kSpectrumSlope)->value;
      bandEditor.ShowView();
      work.display = true;
      work.band = -1;
      break;
    }
    case kCodeMeterAMaximum:
    case kCodeMeterAOver:
    case kCodeMeterBMaximum:
    case kCodeMeterBOver:
      // A click on either meter's maximum text or over lamp resets both.
      mainMeters.meterA.Reset();
      mainMeters.meterB.Reset();
      break;
    default: break;
  }
}

void Orrisan::ApplyParameterChange(int index) {
  ApplyEqParameterChange<kParameterIndices>(*this, index, [this](int param, double, int whole, EqChangeWork& work) {
    OrrisanMirrors& m = mirror;
    if (param >= kShowCurveAll && param <= kShowCurveSide) {
      m.showCurve[param - kShowCurveAll] = whole;
      return;
    }
    switch (param) {
      case kHiResAnalyzer:
        if (whole == m.hiResAnalyzer) break;
        m.hiResAnalyzer = whole;
        // Analysers of the new size are built on the background tick, away from the lock.
        if (editor && editor->IdleThreadRunning())
          analyserShapeDue = true;
        else
          SetUpAnalysers();
        break;
      case kReset:
        if (whole == m.reset) break;
        m.reset = whole;
        // The analysers start afresh; a second later the button goes back to off.
        if (whole == 1) {
          preAnalyser.Reset();
          postAnalyser.Reset();
          resetCountdown = static_cast<int>(sampleRate);
        } else {
          resetCountdown = 0;
        }
        break;
      default:
        if (param >= kCodeScope) ApplyEditorCommand(param, work);
        break;
    }
  });
}

void Orrisan::ReportLatencyForHosts(int samples) {
  // These hosts want to hear of a new latency at once; the others learn it at the next block.
  static const int kImmediateHosts[] = {HostIdFromName("presonus"), HostIdFromName("fruity"),
                                        HostIdFromName("audition")};
  ReportLatencyForHost(samples, kImmediateHosts);
}
