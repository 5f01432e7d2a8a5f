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
// ReportLatencyForHosts(samples).
#include <algorithm>

#include "framework/core/IScopedLock.h"
#include "framework/dsp/CSampleRing.h"
#include "framework/dsp/CSpectrumAnalyser.h"
#include "framework/dsp/MainMeters.h"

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

// The end of ApplyParameterChange once the change's values are in (work: its ChangeWork, what
// they need designed): the filters and the kernels asked for, the editor's curves and band
// handles, a state's or preset's kernels at its end, the latency with the loudness match's
// alignment and the hosts that hear of it at once; the editor shows the change at its next tick.
template <class P, class Work>
void FinishEqParameterChange(P& p, const Work& work, int latencyBefore) {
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
