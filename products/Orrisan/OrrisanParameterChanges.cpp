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

void Orrisan::ApplyBandParameterChange(int index, ChangeWork& work) {
  const int b = (index - kFilterActive) / kFilterParams, field = (index - kFilterActive) % kFilterParams;
  const EqBandValueChange change = ApplyBandValue(b, field, ParameterAt(index)->value);
  if (!change.changed) return;
  work.band = change.band;
  work.dsp = change.processing;
  work.display = change.display;
  // The user solos one band at a time; a host's change or a state read keeps the solos it
  // carries, so states round trip.
  if (field == kBandSolo && bands.solo[b] == 1 && IsEditorGesture(index)) SoloExclusively(b);
  // The curves shown follow the bands the user switches.
  if ((field == kBandActive || field == kBandChannelMode) && IsEditorGesture(index))
    bandEditor.SyncChannelModeDisplayParams(b);
  if (field == kBandType) RefreshBandControlStates();
}

void Orrisan::ApplyScopeEvent(ChangeWork& work) {
  const EqBandState before = bands;
  const EqBandEdit edit = DispatchEqScopeEvent(*this, IsFirMode(mirror.filterMode));
  if (!edit.Any()) return;
  work.display = work.display || edit.displayChanged;
  work.dsp = work.dsp || edit.dspChanged;
  work.band = edit.band;
  if (!std::equal(std::begin(before.type), std::end(before.type), std::begin(bands.type)) ||
      !std::equal(std::begin(before.active), std::end(before.active), std::begin(bands.active)))
    RefreshBandControlStates();
  // A change of what a band is (not of its gain, frequency or Q) starts its filters afresh.
  if (BandKindsDiffer(before, bands)) ResetProcessingFilters();
}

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

void Orrisan::SoloExclusively(int band) {
  for (int i = 0; i < kBands; ++i) {
    if (i == band || bands.solo[i] == 0) continue;
    SetParameterByRule(BandParam(i, kFilterSolo), 0.0, true);
    bands.solo[i] = WholeParameterValue(ParameterAt(BandParam(i, kFilterSolo))->value);
  }
}

void Orrisan::ApplyEditorCommand(int index, ChangeWork& work) {
  // The display reports every event, pressed or not; the preset bar's codes come after its
  // dialogs.
  switch (index) {
    case kCodeScope: ApplyScopeEvent(work); return;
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
  IScopedLock lock(&instanceLock);
  if (inParameterChange) return;
  inParameterChange = true;

  const IParamValue* parameter = ParameterAt(index);
  const double v = parameter ? parameter->value : 0.0;
  const int whole = WholeParameterValue(v);
  OrrisanMirrors& m = mirror;
  ChangeWork work;
  const int latencyBefore = pluginLatency;

  if (index >= kFilterActive && index < kFScale) {
    ApplyBandParameterChange(index, work);
  } else if (index >= kShowCurveAll && index <= kShowCurveSide) {
    m.showCurve[index - kShowCurveAll] = whole;
  } else {
    switch (index) {
      case kOsMode: {
        const int factor = whole == 1 ? 2 : whole == 2 ? 4 : 1;
        if (factor == m.osFactor) break;
        m.osFactor = factor;
        displayCounter = 0;
        SetUpMainMeters(mainMeters, m.mainMeterMode, sampleRate);
        FollowOversamplingFactor();
        work.dsp = work.display = work.filtersReset = work.kernelsBuilt = true;
        work.band = -1;
        break;
      }
      case kAb: m.ab = whole; break;
      case kFilterMode:
        if (whole == m.filterMode) break;
        m.filterMode = whole;
        FollowFilterMode();
        preAnalyser.Reset();
        postAnalyser.Reset();
        work.dsp = work.display = work.kernelsBuilt = true;
        work.band = -1;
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
        if (whole == m.analyzerMode) break;
        m.analyzerMode = whole;
        preAnalyser.Reset();
        postAnalyser.Reset();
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
        if (whole == m.hiResAnalyzer) break;
        m.hiResAnalyzer = whole;
        // Analysers of the new size are built on the background tick, away from the lock.
        if (editor && editor->IdleThreadRunning())
          analyserShapeDue = true;
        else
          SetUpAnalysers();
        break;
      case kFrequencyTracking: m.frequencyTracking = whole; break;
      case kSpectrogramMode: m.spectrogramMode = whole; break;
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
      case kPredictivePostSpectrum: m.predictivePostSpectrum = whole; break;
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

void Orrisan::ReportLatencyForHosts(int samples) {
  // These hosts want to hear of a new latency at once; the others learn it at the next block.
  static const int kImmediateHosts[] = {HostIdFromName("presonus"), HostIdFromName("fruity"),
                                        HostIdFromName("audition")};
  ReportLatencyForHost(samples, kImmediateHosts);
}
