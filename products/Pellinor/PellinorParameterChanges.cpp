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

void Pellinor::ApplyBandParameterChange(int index, ChangeWork& work) {
  const int b = (index - kFilterActive) / kFilterParams, field = (index - kFilterActive) % kFilterParams;
  const EqBandValueChange change = ApplyBandValue(b, field, ParameterAt(index)->value);
  if (!change.changed) return;
  work.band = change.band;
  work.dsp = change.processing;
  work.display = change.display;
  switch (field) {
    case kBandActive:
    case kBandChannelMode:
      // The curves shown follow the bands the user switches.
      if (IsEditorGesture(index)) bandEditor.SyncChannelModeDisplayParams(b);
      break;
    case kBandType: GreyUnusedBandControls(); break;
    case kBandSolo:
      // A host's change or a state read keeps the solos it carries, so states round trip.
      if (bands.solo[b] == 1 && IsEditorGesture(index)) SoloExclusively(b);
      break;
    default: break;
  }
}

void Pellinor::SoloExclusively(int band) {
  // The user solos one band at a time: every other one is switched off as if by the user.
  for (int i = 0; i < kBands; ++i) {
    if (i == band || bands.solo[i] == 0) continue;
    SetParameterByRule(BandParam(i, kFilterSolo), 0.0, true);
    bands.solo[i] = WholeParameterValue(ParameterAt(BandParam(i, kFilterSolo))->value);
  }
}

void Pellinor::ApplyScopeEvent(ChangeWork& work) {
  const EqBandState before = bands;
  const EqBandEdit edit = DispatchEqScopeEvent(*this, IsFirMode(mirror.filterMode));
  if (!edit.Any()) return;
  work.display = work.display || edit.displayChanged;
  work.dsp = work.dsp || edit.dspChanged;
  work.band = edit.band;
  if (!std::equal(std::begin(before.type), std::end(before.type), std::begin(bands.type))) GreyUnusedBandControls();
  // A new type, channel, slope or state rings through the others' history too; a moved gain,
  // frequency or Q does not.
  if (BandKindsDiffer(before, bands)) ResetProcessingFilters();
}

void Pellinor::ApplyEditorCommand(int index, ChangeWork& work) {
  // The buttons' and menus' commands act for the user's press only; the display reports every
  // event, pressed or not.
  if (index == kCodeScope) {
    ApplyScopeEvent(work);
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

void Pellinor::ChangeOversampling(int factor, ChangeWork& work) {
  mirror.osFactor = factor;
  displayCounter = 0;
  SetUpMainMeters(mainMeters, mirror.mainMeterMode, sampleRate);
  FollowOversamplingFactor();
  UpdateLatency();
  work.dsp = work.display = work.filtersReset = work.kernelsBuilt = true;
  work.band = -1;
}

void Pellinor::ChangeFilterMode(int mode, ChangeWork& work) {
  mirror.filterMode = mode;
  FollowFilterMode();
  preAnalyser.Reset();
  postAnalyser.Reset();
  work.dsp = work.display = work.kernelsBuilt = true;
  work.band = -1;
}

void Pellinor::ApplyParameterChange(int index) {
  IScopedLock lock(&instanceLock);
  if (inParameterChange) return;
  inParameterChange = true;

  const IParamValue* parameter = ParameterAt(index);
  const double v = parameter ? parameter->value : 0.0;
  const int whole = WholeParameterValue(v);
  PellinorMirrors& m = mirror;
  ChangeWork work;
  const int latencyBefore = pluginLatency;

  if (index >= kFilterActive && index < kFScale) {
    ApplyBandParameterChange(index, work);
  } else if (index >= kShowCurveAll && index <= kShowCurveSide) {
    m.showCurve[index - kShowCurveAll] = whole;
    // With Shift the user's choice is the only curve shown.
    if (editor && IsEditorGesture(index) && editor->lastKeys.S) {
      bandEditor.ClearChannelModeDisplayParams();
      m.showCurve[index - kShowCurveAll] = WholeParameterValue(bandEditor.EnterPlainAsEdit(index, 1.0));
    }
  } else {
    switch (index) {
      case kGuiScale:
        if (whole != m.guiScale) {
          m.guiScale = whole;
          ChangeFactor(whole);
        }
        break;
      case kOsMode: {
        const int factor = whole == 1 ? 2 : whole == 2 ? 4 : 1;
        if (factor != m.osFactor) ChangeOversampling(factor, work);
        break;
      }
      case kAb: m.ab = whole; break;
      case kFilterMode:
        if (whole != m.filterMode) ChangeFilterMode(whole, work);
        break;
      case kFScale: m.fScale = v; break;
      case kFOffset: m.fOffset = v; break;
      case kGScale: m.gScale = v; break;
      case kDbOffset: m.dbOffset = RoundedParameterValue(v, 10.0); break;
      case kSpectrumSlope: m.spectrumSlope = v; break;
      case kPreFilterSpectrum: m.preFilterSpectrum = whole; break;
      case kPostFilterSpectrum: m.postFilterSpectrum = whole; break;
      case kHold: m.hold = whole; break;
      case kAnalyzerMode:
        if (whole != m.analyzerMode) {
          m.analyzerMode = whole;
          preAnalyser.Reset();
          postAnalyser.Reset();
        }
        break;
      case kPhase: m.phase = whole; break;
      case kOutputGain: m.outputGain = v; break;
      case kShowReference: m.showReference = whole; editorViewDue = true; break;
      case kRefAgv: m.refAgv = RoundedParameterValue(v, 10.0); break;
      case kAnalyzerShowGrid: m.analyzerShowGrid = whole; break;
      case kAnalyzerSpeed:
        m.analyzerSpeed = whole;
        ApplyAnalyserSpeed();
        break;
      case kShowAddEqCurves: m.showAddEqCurves = whole; break;
      case kShowMusicalNote: m.showMusicalNote = whole; break;
      case kEqCheatSheet: m.eqCheatSheet = whole; break;
      case kLargeScope: m.largeScope = whole; editorViewDue = true; break;
      case kLinkEq: m.linkEq = whole; editorViewDue = true; break;
      case kEqScale: m.eqScale = v; break;
      case kSmoothSpectrumCurve: m.smoothSpectrumCurve = whole; break;
      case kShowOnlySelectedCurve:
        m.showOnlySelectedCurve = whole;
        if (IsEditorGesture(index)) bandEditor.SyncChannelModeDisplayParams(-1);
        break;
      case kShowMax: m.showMax = whole; break;
      case kHiResAnalyzer:
        if (whole != m.hiResAnalyzer) {
          m.hiResAnalyzer = whole;
          analyserShapeDue = true;
        }
        break;
      case kFrequencyTracking: m.frequencyTracking = whole; break;
      case kSpectrogramMode: m.spectrogramMode = whole; break;
      case kPredictivePostSpectrum: m.predictivePostSpectrum = whole; break;
      case kDeltaSpectrum: m.deltaSpectrum = whole; break;
      case kMainMeterMode:
        m.mainMeterMode = whole;
        SetUpMainMeters(mainMeters, whole, sampleRate);
        break;
      case kMainMeterChannelMode:
        m.mainMeterChannelMode = whole;
        SetUpMainMeters(mainMeters, m.mainMeterMode, sampleRate);
        editorViewDue = true;
        RestartInputMeterDelay(*this);
        break;
      case kFennickLiteMode:
        m.fennickLiteMode = whole;
        matcher.Setup(whole, pluginLatency, sampleRate);
        break;
      case kToggleTooltips: m.toggleTooltips = whole; break;
      default:
        if (index >= kCodeScope) ApplyEditorCommand(index, work);
        break;
    }
  }

  FinishEqParameterChange(*this, work, latencyBefore);
  inParameterChange = false;
}

void Pellinor::ReportLatencyForHosts(int samples) {
  // These hosts want to hear of a new latency at once; the others learn it at the next block.
  static const int kImmediateHosts[] = {HostIdFromName("presonus"), HostIdFromName("fruity"),
                                        HostIdFromName("waveform"), HostIdFromName("sadie")};
  ReportLatencyForHost(samples, kImmediateHosts);
}
