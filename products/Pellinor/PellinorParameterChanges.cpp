// The parameter-change operation: the mirrors and the band state, what each change redesigns in
// the engine, the GUI scale and the editor's command codes. Runs under the instance lock; the
// entries it makes itself through the editor come back here and are ignored (the re-entrancy
// guard), and it reads their values back.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "dsp/eq/display/EqEditorParts.h"
#include "framework/core/HostIdentification.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/IAnalyzerMenu.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Pellinor/Pellinor.h"
#include "products/Pellinor/dsp/EqProductParts.h"

using namespace pellinor;

namespace {

constexpr EqParameterIndices kParameterIndices = EqParameterIndices::FromRuns(
    {kOsMode, kFilterActive, kFilterSolo, kFilterParams, kFScale, kShowCurveAll, kShowCurveSide, kHiResAnalyzer,
     kSpectrogramMode, kPredictivePostSpectrum, kMainMeterMode, kToggleTooltips});

}  // namespace

void Pellinor::SoloExclusively(int band) { SoloEqBandExclusively<kParameterIndices>(*this, band); }

void Pellinor::ApplyEditorCommand(int index, EqChangeWork& work) {
  // The buttons' and menus' commands act for the user's press only; the display reports every
  // event, pressed or not.
  if (index == kCodeScope) {
    ApplyEqScopeEvent(*this, work);
    return;
  }
  if (index == kCodeRebuildPresetList) {
    RebuildPresetList(false);
    return;
  }
  if (index == kCodeSaveDefaultPreset) {
    SaveDefaultPreset(FormatDataFolder().Get());
    return;
  }
  if (index == kCodeResetAnalysers) {
    preAnalyser.Reset();
    postAnalyser.Reset();
    return;
  }
  if (!editor || !editor->mouseDown) return;
  auto resetToDefault = [this](int param, double& value) {
    value = bandEditor.EnterPlainAsEdit(param, ParameterAt(param)->defaultValue);
  };
  switch (index) {
    case kCodeSaveReference:
    case kCodeLoadReference: {
      HeapString path;
      if (!analyserMenu) break;
      if (index == kCodeSaveReference) {
        analyserMenu->GetSaveFileName(&path);
        // A cancelled dialog leaves no path and touches no file.
        if (*path.Get() && !WriteReferenceSpectrumFile(path.Get())) editor->ShowMessageBox(path.Get(), "Error Save", 0);
        break;
      }
      analyserMenu->GetLoadFileName(&path);
      const char* dot = std::strrchr(path.Get(), '.');
      if (!dot || std::strchr(dot, '/')) break;
      if (std::strcmp(dot, ".ref") == 0) {
        if (!ReadReferenceSpectrumFile(path.Get())) editor->ShowMessageBox(path.Get(), "Error Load", 0);
        editorViewDue = true;
      } else if (std::strcmp(dot, ".wav") == 0 || std::strcmp(dot, ".aiff") == 0) {
        ArmReferenceCapture(path.Get());
      }
      break;
    }
    case kCodeResetView:
    case kCodeViewReset:
      bandEditor.ResetFrequencyView();
      resetToDefault(kGScale, mirror.gScale);
      bandEditor.ResetEqScaleView();
      if (index == kCodeResetView) {
        bandEditor.ResetGainView();
        resetToDefault(kSpectrumSlope, mirror.spectrumSlope);
        if (scope) scope->spectrumTilt = mirror.spectrumSlope;
      }
      bandEditor.ShowView();
      work.display = true;
      work.band = -1;
      break;
    case kCodeFirstMeter + 2:
    case kCodeFirstMeter + 3:
    case kCodeFirstMeter + 6:
    case kCodeFirstMeter + 7:
      // A click on either meter's maximum text or over lamp resets both.
      mainMeters.meterA.Reset();
      mainMeters.meterB.Reset();
      break;
    case kCodeEqZoomOut:
    case kCodeEqZoomIn: {
      const bool zoomIn = index == kCodeEqZoomIn;
      StepEqScale(zoomIn);
      if (mirror.linkEq != 0) bandEditor.StepGainScale(zoomIn);
      break;
    }
    case kCodeFrequencyZoomOut:
    case kCodeFrequencyZoomIn:
      // Out shows more of the range: the shown share grows.
      bandEditor.ZoomFrequencyView(index == kCodeFrequencyZoomIn);
      break;
    default: break;
  }
}

void Pellinor::ApplyParameterChange(int index) {
  ApplyEqParameterChange<kParameterIndices>(*this, index, [this](int param, double, int whole, EqChangeWork& work) {
    PellinorMirrors& m = mirror;
    if (param >= kShowCurveAll && param <= kShowCurveSide) {
      m.showCurve[param - kShowCurveAll] = whole;
      // With Shift the user's choice is the only curve shown.
      if (editor && IsEditorGesture(param) && editor->lastKeys.S) {
        bandEditor.ClearChannelModeDisplayParams();
        m.showCurve[param - kShowCurveAll] = WholeParameterValue(bandEditor.EnterPlainAsEdit(param, 1.0));
      }
      return;
    }
    switch (param) {
      case kGuiScale:
        if (whole != m.guiScale) {
          m.guiScale = whole;
          ChangeFactor(whole);
        }
        break;
      case kHiResAnalyzer:
        if (whole != m.hiResAnalyzer) {
          m.hiResAnalyzer = whole;
          analyserShapeDue = true;
        }
        break;
      case kDeltaSpectrum: m.deltaSpectrum = whole; break;
      default:
        if (param >= kCodeScope) ApplyEditorCommand(param, work);
        break;
    }
  });
}

void Pellinor::ReportLatencyForHosts(int samples) {
  // These hosts want to hear of a new latency at once; the others learn it at the next block.
  static const int kImmediateHosts[] = {HostIdFromName("presonus"), HostIdFromName("fruity"),
                                        HostIdFromName("waveform"), HostIdFromName("sadie")};
  ReportLatencyForHost(samples, kImmediateHosts);
}
