// The parameter-change operation: the value mirrors, the band set-ups, the analysers, meters and
// oversampling chain, and the display settings; then the latency. Runs under the instance lock.
// Not re-entrant: what it sets of other parameters through the editor comes back here and
// returns at once, and this call copies the value read back itself.
#include <cmath>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Vardune/Vardune.h"

using namespace vardune;

void Vardune::ResetBandMeters() noexcept { RequestBandMeterReset((1u << kBands) - 1); }

void Vardune::RequestBandMeterReset(uint32_t bandMask) noexcept {
  meterResetRequests.fetch_or(bandMask, std::memory_order_release);
}

void Vardune::ApplyBandParameterChange(int index, bool& bandsChanged) {
  const int b = (index - kFirstBand) / kBandParams;
  const int setting = (index - kFirstBand) % kBandParams;
  const double v = ParameterAt(index)->value;
  const int whole = static_cast<int>(v);
  VarduneBands& s = bands;
  // The band mirrors keep the decimals the band works with; a value within them of the last one
  // changes nothing.
  auto rounded = [&](double& mirror, int decimals) {
    const double r = RoundToDecimals(v, decimals);
    if (r == mirror) return;
    mirror = r;
    bandsChanged = true;
  };
  switch (setting) {
    case kActive:
      // Applied whatever it was: a band switched on or off starts its meters afresh.
      s.active[b] = s.lastActive[b] = whole;
      ResetBandMeters();
      bandsChanged = true;
      if (IsEditorGesture(index)) bandEditor.SyncChannelModeDisplayParams(b);
      break;
    case kType:
      if (whole == s.type[b]) break;
      s.type[b] = whole;
      displayType[b] = DisplayTypeCode(whole);
      ResetBandMeters();
      bandsChanged = true;
      break;
    case kChMode:
      if (whole == s.channelMode[b]) break;
      s.channelMode[b] = whole;
      ResetBandMeters();
      bandsChanged = true;
      if (IsEditorGesture(index)) bandEditor.SyncChannelModeDisplayParams(b);
      break;
    case kFreq:
      rounded(s.frequency[b], 3);
      break;
    case kQ:
      rounded(s.q[b], 3);
      break;
    case kMakeup:
      rounded(s.makeup[b], 2);
      break;
    case kThreshold: {
      rounded(s.threshold[b], 1);
      // The user moving a threshold wants the band to act on it: a static or an off band
      // becomes dynamic. A host's automation of the threshold leaves the mode alone.
      const int activeIndex = BandParam(b, kActive);
      if (s.active[b] != kDynamic && IsEditorGesture(index)) {
        const double mode = bandEditor.EnterAsEdit(activeIndex, ParameterAt(activeIndex)->PlainToNormalized(kDynamic));
        s.active[b] = s.lastActive[b] = static_cast<int>(mode);
        bandsChanged = true;
      }
      break;
    }
    case kRatio:
      rounded(s.ratio[b], 2);
      break;
    case kAttack:
      rounded(s.attack[b], 1);
      break;
    case kRelease:
      rounded(s.release[b], 1);
      break;
    case kRange:
      rounded(s.range[b], 1);
      break;
    case kSolo:
      if (whole == s.solo[b]) break;
      s.solo[b] = whole;
      if (whole == 1 && IsEditorGesture(index)) {
        // The user solos one band at a time: every other one is switched off as if by the user,
        // so that the host records it. A host's change or a state read keeps the solos it
        // carries (the host may not hear of parameters set from its audio thread).
        for (int j = 0; j < kBands; ++j) {
          if (j == b) continue;
          s.solo[j] = 0;
          const int soloIndex = BandParam(j, kSolo);
          if (ParameterAt(soloIndex)->value != 0) s.solo[j] = static_cast<int>(bandEditor.EnterAsEdit(soloIndex, 0.0));
        }
      }
      bandsChanged = true;
      break;
    case kExtSc:
      if (whole == s.sideChain[b]) break;
      s.sideChain[b] = whole;
      bandsChanged = true;
      break;
  }
}

void Vardune::ApplyParameterChange(int index) {
  IScopedLock lock(&instanceLock);
  if (mInParameterChange) return;
  mInParameterChange = true;

  const IParamValue* parameter = ParameterAt(index);
  const double v = parameter ? parameter->value : 0.0;
  const int whole = static_cast<int>(v);
  VarduneMirrors& m = mirror;
  bool bandsChanged = false;
  int changedBand = -1;  // the one band to design anew, -1 every band

  if (index >= kFirstBand && index < kFScale) {
    ApplyBandParameterChange(index, bandsChanged);
    changedBand = (index - kFirstBand) / kBandParams;
  } else {
    switch (index) {
      case kGuiScale:
        if (PollParameterChangeInt(m.guiScale, index)) ChangeFactor(m.guiScale);
        break;
      case kOsMode: {
        const int factor = OversamplingFactor(whole);
        if (factor == m.oversampling) break;
        m.oversampling = factor;
        // The factor's bands, set up already, run from a clean state; its chain is selected before
        // the matcher, the delta monitor and the spectra take its latency.
        band = bandsAt[OversamplingChainSet::Index(factor)];
        for (int b = 0; b < kBands; ++b) band[b].Clear();
        SetUpMeters();
        SetUpListen();
        SelectOversamplingFactor(oversampling, factor);
        FollowOversamplingLatency();
        break;
      }
      case kAb:
        m.ab = whole;
        break;
      case kAnalyzerMode:
        if (whole == m.analyzerMode) break;
        m.analyzerMode = whole;
        for (CSpectrumAnalyser* analyser : {&preAnalyser, &sideChainAnalyser, &postAnalyser}) analyser->Reset();
        break;
      case kFScale:
        m.fScale = v;
        break;
      case kFOffset:
        m.fOffset = v;
        break;
      case kGScale:
        m.gScale = v;
        break;
      case kDbOffset:
        // Whole dB, as the display's level offset takes it.
        m.dbOffset = std::floor(v);
        break;
      case kSlope:
        m.slope = v;
        break;
      case kPreFilterSpectrum:
        m.preFilterSpectrum = whole;
        break;
      case kSidechainSpectrum:
        m.sidechainSpectrum = whole;
        break;
      case kPostFilterSpectrum:
        m.postFilterSpectrum = whole;
        break;
      case kHold:
        m.hold = whole;
        break;
      case kAnalyzerShowGrid:
        m.analyzerShowGrid = whole;
        break;
      case kShowPreFilterCurves:
        m.showPreFilterCurves = whole;
        break;
      case kLinkEq:
        m.linkEq = whole;
        break;
      case kEqScale:
        m.eqScale = v;
        break;
      case kOutputGain:
        m.outputGain = v;
        break;
      case kAnalyzerSpeed:
      case kShowMax:
        if (index == kAnalyzerSpeed) m.analyzerSpeed = std::trunc(v);
        else m.showMax = whole;
        ApplyAnalyserDecay();
        break;
      case kShowMusicalNote:
        m.showMusicalNote = whole;
        break;
      case kEqCheatSheet:
        m.eqCheatSheet = whole;
        break;
      case kShowCurveAll:
      case kShowCurveAll + 1:
      case kShowCurveAll + 2:
      case kShowCurveAll + 3:
      case kShowCurveAll + 4:
        m.showCurve[index - kShowCurveAll] = whole;
        // A Shift-click shows the clicked curve alone.
        if (IsEditorGesture(index) && editor && editor->lastKeys.S) {
          bandEditor.ClearChannelModeDisplayParams();
          m.showCurve[index - kShowCurveAll] = static_cast<int>(bandEditor.EnterAsEdit(index, 1.0));
        }
        break;
      case kSmoothSpectrumCurve:
        m.smoothSpectrumCurve = whole;
        break;
      case kShowOnlySelectedCurve:
        m.showOnlySelectedCurve = whole;
        if (IsEditorGesture(index)) bandEditor.SyncChannelModeDisplayParams(-1);
        break;
      case kHiResAnalyzer:
        if (whole == m.hiResAnalyzer) break;
        m.hiResAnalyzer = whole;
        analyserShapeDue = true;
        break;
      case kFrequencyTracking:
        m.frequencyTracking = whole;
        break;
      case kSpectrogramMode:
        m.spectrogramMode = whole;
        break;
      case kPredictivePostSpectrum:
        m.predictivePostSpectrum = whole;
        break;
      case kLargeScope:
        m.largeScope = whole;
        break;
      case kMix:
        m.mix = v;
        break;
      case kToggleTooltips:
        m.toggleTooltips = whole;
        if (editor) editor->tooltips = whole != 0;
        break;
      case kGrMeterMode:
        m.grMeterMode = whole;
        break;
      case kMainMeterMode:
        m.mainMeterMode = whole;
        SetUpMeters();
        break;
      case kMainChannelMode:
        m.mainChannelMode = whole;
        SetUpMeters();
        break;
      case kFennickLiteMode:
        m.fennickLiteMode = whole;
        levelMatch.Setup(m.fennickLiteMode, LatencySamples(), processingRate);
        break;
      case kMonitor:
        m.monitor = whole;
        break;
      case kDeltaSpectrum:
        m.deltaSpectrum = whole;
        break;
      default: {
        EqBandEdit edit;
        RunCommand(index, edit);
        if (edit.dspChanged || edit.displayChanged) {
          bandsChanged = true;
          changedBand = edit.band;
        }
        break;
      }
    }
  }

  // Finish: the changed band designed anew (keeping its histories, restarting its meters), the
  // spectra before the bands aligned with the latency, the display's data and the latency.
  if (bandsChanged) {
    for (int b = 0; b < kBands; ++b)
      if (changedBand < 0 || b == changedBand) SetUpBand(b);
    ApplyAnalyserDelay();
  }
  latencySamples = LatencySamples();
  requestedLatency = latencySamples;
  ReportLatencyForHost(latencySamples, kLatencyAtOnceHosts);
  PublishCurves();
  PublishDisplaySettings();
  displayDataChanged.store(true, std::memory_order_relaxed);
  mInParameterChange = false;
}

void Vardune::ApplyAnalyserDecay() noexcept {
  // The maximum of "Analyzer Speed" ("AVG") shows the running average instead of live curves.
  const IParamValue* speed = ParameterAt(kAnalyzerSpeed);
  const bool average = speed && mirror.analyzerSpeed >= speed->maximum;
  mirror.averaging = average ? 1 : 0;
  mirror.live = average ? 0 : 1;
  for (CSpectrumAnalyser* analyser : {&preAnalyser, &sideChainAnalyser, &postAnalyser})
    analyser->SetDecay(mirror.analyzerSpeed / 1000, kEditorFrameRate);
}
