#pragma once
// What the twelve-band equalisers (Pellinor, Orrisan) do the same way around their engine, written
// once over the members both products have.
//
// The product P is an EqEngine and has: instanceLock, sampleRate, NumInputs(), NumOutputs(),
// setUpRate, SetUpForSampleRate(), SetUpAnalysers(), UpdateLatency(), pluginLatency,
// requestedLatency, mirror (mainMeterMode, fennickLiteMode), mainMeters, meterHandover,
// inputMeterDelay[] (CSampleRing), matcher, preAnalyser and postAnalyser, displayPeriod and
// displayCounter, kSliceFrames, kMeterDelayCapacity and kAnalyserDelayCapacity; for the end of a
// parameter change also scope (IScope*), bandHandlesDue, displayUpdateDue, scopeSettingsDue and
// ReportLatencyForHosts(samples); for the change itself inParameterChange, editor, editorViewDue,
// bandEditor, ApplyAnalyserSpeed() and the parameters both products have in mirror.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "dsp/eq/display/EqBandControls.h"
#include "dsp/eq/display/EqEditorParts.h"

#include "framework/core/IScopedLock.h"
#include "framework/dsp/CSampleRing.h"
#include "framework/dsp/ChannelBuffers.h"
#include "framework/dsp/CSpectrumAnalyser.h"
#include "framework/dsp/MainMeters.h"
#include "products/Pellinor/dsp/EqEngine.h"
#include "products/Pellinor/dsp/EqParameterIndices.h"

// ResetProcessing's part, under the lock: the channel counts first (the set-up builds the
// oversampling chains for them), then a set-up when they or the rate changed. Nothing here depends
// on the host's block size (blocks run in slices): a block longer than announced, which grows the
// buffers from the audio thread, sets nothing up.
template <class P>
void ResetEqProcessing(P& p) {
  IScopedLock lock(&p.instanceLock);
  const int inputs = std::clamp(p.NumInputs(), 1, 2), outputs = std::clamp(p.NumOutputs(), 1, 2);
  const bool channelsChanged = inputs != p.processingInputs || outputs != p.processingOutputs;
  p.processingInputs = inputs;
  p.processingOutputs = outputs;
  if (p.sampleRate != p.setUpRate || channelsChanged) {
    p.setUpRate = p.sampleRate;
    p.SetUpForSampleRate();
  }
}

// The work channels of a slice: the input's copy, stand-ins for the outputs a host does not give,
// and the meters' two.
enum EqWorkChannel : int { kEqInputCopy = 0, kEqOutputCopy = 2, kEqMeterWork = 4, kEqWorkChannels = 6 };

// The work channels, a slice each (workMemory, work[]), and the input meters' delay rings.
template <class P>
void AllocateEqWork(P& p) {
  constexpr size_t kSlice = P::kSliceFrames;
  p.workMemory.reset(new double[kEqWorkChannels * kSlice]());
  for (int c = 0; c < kEqWorkChannels; ++c) p.work[c] = p.workMemory.get() + c * kSlice;
  for (CSampleRing& ring : p.inputMeterDelay) ring.Allocate(P::kMeterDelayCapacity, 0);
}

// ProcessAudioBlock: a block of any length in slices of P::kSliceFrames through
// ProcessSlice(in, out, frames, inputCount, outputCount), each slice's output straight into the
// host's channels, work channels standing in for those it does not give. True when kernels the
// tick built were taken up at its start. Audio thread, under the instance lock; allocates nothing.
template <class P>
bool ProcessEqBlock(P& p, double** inputs, double** outputs, int frames) noexcept {
  if (!inputs || !outputs || frames <= 0 || !p.workMemory) return false;
  p.blocksRunning = true;
  int connectedInputs = 0, connectedOutputs = 0;
  for (int c = 0; c < p.NumInputs(); ++c) connectedInputs += p.InputConnected(c);
  for (int c = 0; c < p.NumOutputs(); ++c) connectedOutputs += p.OutputConnected(c);
  // A host may connect one channel of a stereo instance: the signal is then mono, and "Left" and
  // "Right" bands act on that one channel.
  const bool mono = connectedInputs < 2 || connectedOutputs < 2;
  const bool channelsChanged = mono != p.monoSignal;
  p.monoSignal = mono;
  // The kernels of left and right bands follow (at once in an offline block).
  if (channelsChanged && IsFirMode(p.mirror.filterMode)) {
    p.RequestFirKernels();
    p.BuildKernelsDueInCall();
  }
  const bool kernelsTaken = p.TakeFirKernels();
  const int inputCount = std::min({p.processingInputs, connectedInputs, 2});
  const int outputCount = std::min(p.processingOutputs, 2);
  for (int done = 0; done < frames; done += P::kSliceFrames) {
    const int n = std::min(P::kSliceFrames, frames - done);
    double* out[2];
    for (int c = 0; c < 2; ++c)
      out[c] = c < outputCount && outputs[c] ? outputs[c] + done : p.work[kEqOutputCopy + c];
    // A NaN or an infinity from the host would stay in the filters, meters and rings; subnormal
    // input, which a path without arithmetic (no band, the dry signal) would pass on, is zero.
    // An input the 32-bit conversion made so (finiteFloatInputs) is already such a copy, and
    // never an output's array.
    double* in[2];
    for (int c = 0; c < 2; ++c) {
      const double* source = c < inputCount && inputs[c] ? inputs[c] + done : nullptr;
      in[c] = source && p.InputFinite(c) ? inputs[c] + done : p.work[kEqInputCopy + c];
      if (in[c] != source) CopyFiniteChannels(&source, &in[c], static_cast<uint64_t>(n), 1);
    }
    p.ProcessSlice(in, out, n, inputCount, outputCount);
  }
  return kernelsTaken;
}

// A slice's input into the main meters, delayed by the latency in their own channels, when the
// meters' channel mode reads it.
template <class P>
void FeedEqInputMeters(P& p, const double* const* in, int n) noexcept {
  p.mainMeters.channelMode = p.mirror.mainMeterChannelMode;
  if (!MetersReadInput(p.mainMeters)) return;
  double* meter[2] = {p.work[kEqMeterWork], p.work[kEqMeterWork + 1]};
  for (int c = 0; c < 2; ++c) {
    std::copy(in[c], in[c] + n, meter[c]);
    p.inputMeterDelay[c].ProcessBlock(meter[c], n);
  }
  FeedMainMeters(p.mainMeters, meter[0], meter[1], n);
}

// The loudness match's gain on a slice's output, from its input and output.
template <class P>
void ApplyEqLoudnessMatch(P& p, const double* const* in, double* const* out, int n, int inputCount,
                          int outputCount) noexcept {
  if (!p.matcher.On()) return;
  const bool pair = std::min(inputCount, outputCount) > 1;
  for (int i = 0; i < n; ++i) {
    const double g = p.matcher.ProcessSample(in[0][i], pair ? in[1][i] : 0.0, out[0][i], pair ? out[1][i] : 0.0);
    out[0][i] *= g;
    if (outputCount > 1) out[1][i] *= g;
  }
}

// A slice's output into the main meters (a second channel of silence for one output), then the
// editor's pace: the meters' readings published once a display period of host samples, not while
// rendering offline. True when they were.
template <class P>
bool FeedEqOutputMeters(P& p, const double* const* out, int n, int outputCount) noexcept {
  double* silence = p.work[kEqMeterWork + 1];
  if (outputCount < 2) std::fill(silence, silence + n, 0.0);
  FeedOutputMeters(p.mainMeters, out[0], outputCount > 1 ? out[1] : silence, n);
  p.mainMeters.meterA.ClearNonFiniteState();
  p.mainMeters.meterB.ClearNonFiniteState();
  if (p.RenderingOffline()) return false;
  p.displayCounter += n;
  if (p.displayCounter < p.displayPeriod) return false;
  p.displayCounter %= p.displayPeriod;
  p.meterHandover.Publish(ReadMainMeters(p.mainMeters));
  return true;
}

// ClearProcessingHistory: everything heard so far forgotten (the engine, the meters and their
// input delay, the loudness match, the analysers); the editor shows the silence whether audio
// follows or not.
template <class P>
void ClearEqProductHistory(P& p) {
  IScopedLock lock(&p.instanceLock);
  p.ClearEqEngine();
  ClearMainMeters(p.mainMeters);
  for (CSampleRing& ring : p.inputMeterDelay) ring.Clear();
  p.matcher.Clear();
  for (CSpectrumAnalyser* analyser : {&p.preAnalyser, &p.postAnalyser}) analyser->Reset();
  p.displayCounter = 0;
  p.meterHandover.Publish(ReadMainMeters(p.mainMeters));
}

// SetUpForSampleRate's part, under the lock: the editor's pace (a frame every displayPeriodS of
// host samples), the analysers when the rate is new, the meters, the engine and the latency, and
// the loudness match, its ring made for the longest latency so that a latency change allocates
// nothing under the lock.
template <class P>
void SetUpEqProductForRate(P& p, double displayPeriodS) {
  IScopedLock lock(&p.instanceLock);
  const double rate = p.sampleRate;
  p.displayPeriod = std::max(1, static_cast<int>(displayPeriodS * rate));
  p.displayCounter = 0;
  if (p.preAnalyser.sampleRate != rate || p.postAnalyser.sampleRate != rate) p.SetUpAnalysers();
  SetUpMainMeters(p.mainMeters, p.mirror.mainMeterMode, rate);
  p.SetUpEqEngine(P::kSliceFrames);
  p.UpdateLatency();
  // Its ring and the bypass line made for the longest latency: a latency change then allocates
  // nothing under the lock.
  p.ReserveLatency(p.LongestEqLatency());
  p.matcher.Setup(p.mirror.fennickLiteMode, p.LongestEqLatency(), rate);
  p.matcher.Setup(p.mirror.fennickLiteMode, p.pluginLatency, rate);
}

// The latency recomputed from the engine and asked of the next block, with what follows it: the
// input meters' delay (a new length starts silent, so that nothing heard before the change comes
// out of it late) and the pre-filter analyser's alignment. Clears nothing: a host's change of the
// filter mode or factor would clear megabytes.
template <class P>
void FollowEqLatency(P& p) noexcept {
  p.pluginLatency = p.ComputeEqLatency();
  p.requestedLatency = p.pluginLatency;  // the next block's, whether it processes or not
  const int length = std::min(P::kMeterDelayCapacity, p.pluginLatency);
  for (CSampleRing& ring : p.inputMeterDelay)
    if (ring.length != length) ring.SetLength(length);
  p.preAnalyser.SetInputDelay(std::min(P::kAnalyserDelayCapacity, p.pluginLatency));
  p.postAnalyser.SetInputDelay(0);
}

// What one parameter change asks its end (FinishEqParameterChange) to design: band -1 all bands.
struct EqChangeWork {
  bool dsp = false, display = false, filtersReset = false, kernelsBuilt = false;
  int band = -1;
};

// The end of ApplyParameterChange once the change's values are in (work: what they need
// designed): the filters and the kernels asked for, the editor's curves and band
// handles, a state's or preset's kernels at its end, the latency with the loudness match's
// alignment and the hosts that hear of it at once; the editor shows the change at its next tick.
template <class P>
void FinishEqParameterChange(P& p, const EqChangeWork& work, int latencyBefore) {
  p.RedesignBands(work.band, work.display, work.dsp, work.filtersReset, work.kernelsBuilt);
  if (work.display) {
    if (p.scope) p.scope->InvalidateResponses();
    p.bandHandlesDue = true;
  }
  p.BuildKernelsDueInCall();
  p.UpdateLatency();
  if (p.pluginLatency != latencyBefore) p.matcher.Setup(p.mirror.fennickLiteMode, p.pluginLatency, p.sampleRate);
  p.ReportLatencyForHosts(p.pluginLatency);
  p.displayUpdateDue = true;
  p.scopeSettingsDue = true;
}

// The main meters' channels changed: the input meters' delay stood still while no meter read the
// input, so it restarts silent at its length instead of giving what it held from then.
template <class P>
void RestartInputMeterDelay(P& p) noexcept {
  for (CSampleRing& ring : p.inputMeterDelay) ring.SetLength(ring.length);
}

// The user solos one band at a time: every other one is switched off as if by the user.
template <EqParameterIndices I, class P>
void SoloEqBandExclusively(P& p, int band) {
  for (int i = 0; i < EqBandState::kBands; ++i) {
    if (i == band || p.bands.solo[i] == 0) continue;
    const int solo = I.filterActive + i * kBandFields + kBandSolo;
    p.SetParameterByRule(solo, 0.0, true);
    p.bands.solo[i] = WholeParameterValue(p.ParameterAt(solo)->value);
  }
}

// The band controls each band's type does not use, greyed. Any thread.
template <class P>
void GreyUnusedEqBandControls(P& p) {
  if (p.editor) GreyUnusedBandControls(*p.editor, p.bandEditor.Layout(), p.bands.type);
}

// A band's parameter into the band state, with what the editor follows: the curves shown follow
// the bands the user switches, the band controls a new type, and a solo of the user's is the only
// one (a host's change or a state read keeps the solos it carries, so states round trip).
template <EqParameterIndices I, class P>
void ApplyEqBandParameterChange(P& p, int index, EqChangeWork& work) {
  const int b = (index - I.filterActive) / kBandFields, field = (index - I.filterActive) % kBandFields;
  const EqBandValueChange change = p.ApplyBandValue(b, field, p.ParameterAt(index)->value);
  if (!change.changed) return;
  work.band = change.band;
  work.dsp = change.processing;
  work.display = change.display;
  switch (field) {
    case kBandActive:
    case kBandChannelMode:
      if (p.IsEditorGesture(index)) p.bandEditor.SyncChannelModeDisplayParams(b);
      break;
    case kBandType: GreyUnusedEqBandControls(p); break;
    case kBandSolo:
      if (p.bands.solo[b] == 1 && p.IsEditorGesture(index)) SoloEqBandExclusively<I>(p, b);
      break;
    default: break;
  }
}

// The display's band edit (a drag, a click, the wheel) and what it asks designed. A new type,
// channel, slope or state rings through the others' history too; a moved gain, frequency or Q
// does not.
template <class P>
void ApplyEqScopeEvent(P& p, EqChangeWork& work) {
  const EqBandState before = p.bands;
  const EqBandEdit edit = DispatchEqScopeEvent(p, IsFirMode(p.mirror.filterMode));
  if (!edit.Any()) return;
  work.display = work.display || edit.displayChanged;
  work.dsp = work.dsp || edit.dspChanged;
  work.band = edit.band;
  if (!std::equal(std::begin(before.type), std::end(before.type), std::begin(p.bands.type))) GreyUnusedEqBandControls(p);
  if (BandKindsDiffer(before, p.bands)) p.ResetProcessingFilters();
}

// A change of a parameter both products have (a band's among them): its mirror and what it asks
// designed, reset or shown. False, nothing done, for any other index.
template <EqParameterIndices I, class P>
bool ApplySharedEqParameter(P& p, int index, double v, EqChangeWork& work) {
  auto& m = p.mirror;
  const int whole = WholeParameterValue(v);
  if (index >= I.filterActive && index < I.filterActive + EqBandState::kBands * kBandFields) {
    ApplyEqBandParameterChange<I>(p, index, work);
    return true;
  }
  switch (index) {
    case I.osMode: {
      const int factor = whole == 1 ? 2 : whole == 2 ? 4 : 1;
      if (factor == m.osFactor) break;
      m.osFactor = factor;
      p.displayCounter = 0;
      SetUpMainMeters(p.mainMeters, m.mainMeterMode, p.sampleRate);
      p.FollowOversamplingFactor();
      work.dsp = work.display = work.filtersReset = work.kernelsBuilt = true;
      work.band = -1;
      break;
    }
    case I.ab: m.ab = whole; break;
    case I.filterMode:
      if (whole == m.filterMode) break;
      m.filterMode = whole;
      p.FollowFilterMode();
      p.preAnalyser.Reset();
      p.postAnalyser.Reset();
      work.dsp = work.display = work.kernelsBuilt = true;
      work.band = -1;
      break;
    case I.fScale: m.fScale = v; break;
    case I.fOffset: m.fOffset = v; break;
    case I.gScale: m.gScale = v; break;
    case I.dbOffset: m.dbOffset = RoundedParameterValue(v, 10.0); break;
    case I.spectrumSlope: m.spectrumSlope = v; break;
    case I.preFilterSpectrum: m.preFilterSpectrum = whole; break;
    case I.postFilterSpectrum: m.postFilterSpectrum = whole; break;
    case I.hold: m.hold = whole; break;
    case I.analyzerMode:
      if (whole == m.analyzerMode) break;
      m.analyzerMode = whole;
      p.preAnalyser.Reset();
      p.postAnalyser.Reset();
      break;
    case I.phase: m.phase = whole; break;
    case I.outputGain: m.outputGain = v; break;
    case I.showReference: m.showReference = whole; p.editorViewDue = true; break;
    case I.refAgv: m.refAgv = RoundedParameterValue(v, 10.0); break;
    case I.analyzerShowGrid: m.analyzerShowGrid = whole; break;
    case I.analyzerSpeed:
      m.analyzerSpeed = whole;
      p.ApplyAnalyserSpeed();
      break;
    case I.showAddEqCurves: m.showAddEqCurves = whole; break;
    case I.showMusicalNote: m.showMusicalNote = whole; break;
    case I.eqCheatSheet: m.eqCheatSheet = whole; break;
    case I.largeScope: m.largeScope = whole; p.editorViewDue = true; break;
    case I.linkEq: m.linkEq = whole; p.editorViewDue = true; break;
    case I.eqScale: m.eqScale = v; break;
    case I.smoothSpectrumCurve: m.smoothSpectrumCurve = whole; break;
    case I.showOnlySelectedCurve:
      m.showOnlySelectedCurve = whole;
      if (p.IsEditorGesture(index)) p.bandEditor.SyncChannelModeDisplayParams(-1);
      break;
    case I.showMax: m.showMax = whole; break;
    case I.frequencyTracking: m.frequencyTracking = whole; break;
    case I.spectrogramMode: m.spectrogramMode = whole; break;
    case I.predictivePostSpectrum: m.predictivePostSpectrum = whole; break;
    case I.mainMeterMode:
      m.mainMeterMode = whole;
      SetUpMainMeters(p.mainMeters, whole, p.sampleRate);
      break;
    case I.mainMeterChannelMode:
      m.mainMeterChannelMode = whole;
      SetUpMainMeters(p.mainMeters, m.mainMeterMode, p.sampleRate);
      p.editorViewDue = true;
      RestartInputMeterDelay(p);
      break;
    case I.fennickLiteMode:
      m.fennickLiteMode = whole;
      p.matcher.Setup(whole, p.pluginLatency, p.sampleRate);
      break;
    case I.toggleTooltips: m.toggleTooltips = whole; break;
    default: return false;
  }
  return true;
}

// ApplyParameterChange: under the lock and the re-entrancy guard (the entries the change makes
// itself come back here and are ignored), the parameter's value into the band state or the shared
// mirrors, else into the product's own (ownChange(index, value, whole, work): its own parameters
// and the editor's command codes), then the change's end.
template <EqParameterIndices I, class P, class OwnChange>
void ApplyEqParameterChange(P& p, int index, OwnChange&& ownChange) {
  IScopedLock lock(&p.instanceLock);
  if (p.inParameterChange) return;
  p.inParameterChange = true;
  const IParamValue* parameter = p.ParameterAt(index);
  const double v = parameter ? parameter->value : 0.0;
  EqChangeWork work;
  const int latencyBefore = p.pluginLatency;
  if (!ApplySharedEqParameter<I>(p, index, v, work)) ownChange(index, v, WholeParameterValue(v), work);
  FinishEqParameterChange(p, work, latencyBefore);
  p.inParameterChange = false;
}
