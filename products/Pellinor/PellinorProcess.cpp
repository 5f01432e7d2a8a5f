// The block: input meters (aligned with the latency), the analysers' feeds, the engine at the
// host rate or through the oversampling chain, phase, the loudness match, the output gain, the
// output meters and the editor's pacing; and the set-up for a rate, block size and channel count.
// ProcessAudioBlock runs on the audio thread under the instance lock and allocates nothing.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/core/IScopedLock.h"
#include "framework/dsp/ChannelBuffers.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Pellinor/Pellinor.h"
#include "products/Pellinor/dsp/EqProductParts.h"

using namespace pellinor;

namespace {

constexpr double kDisplayPeriodS = 0.016667;
constexpr int kOfflineFrameRate = 6;

}  // namespace

void Pellinor::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  if (!inputs || !outputs || frames <= 0 || !workMemory) return;
  blocksRunning = true;
  int connectedInputs = 0, connectedOutputs = 0;
  for (int c = 0; c < NumInputs(); ++c) connectedInputs += InputConnected(c);
  for (int c = 0; c < NumOutputs(); ++c) connectedOutputs += OutputConnected(c);
  // A host may connect one channel of a stereo instance: the signal is then mono.
  const bool mono = connectedInputs < 2 || connectedOutputs < 2;
  const bool channelsChanged = mono != monoSignal;
  monoSignal = mono;
  // The kernels of left and right bands follow (at once in an offline block).
  if (channelsChanged && IsFirMode(mirror.filterMode)) {
    RequestFirKernels();
    BuildKernelsDueInCall();
  }
  if (TakeFirKernels()) displayUpdateDue = true;
  const int inputCount = std::min({processingInputs, connectedInputs, 2});
  const int outputCount = std::min(processingOutputs, 2);
  double* in[2] = {work[kInputCopy], work[kInputCopy + 1]};
  for (int done = 0; done < frames; done += kSliceFrames) {
    const int n = std::min(kSliceFrames, frames - done);
    // The slice goes straight to the host's outputs, its input being a copy; work channels stand
    // in for those the host does not give.
    double* out[2];
    for (int c = 0; c < 2; ++c)
      out[c] = c < outputCount && outputs[c] ? outputs[c] + done : work[kOutputCopy + c];
    const double* source[2];
    for (int c = 0; c < 2; ++c) source[c] = c < inputCount && inputs[c] ? inputs[c] + done : nullptr;
    // A NaN or an infinity from the host would stay in the filters, meters and rings; subnormal
    // input, which a path without arithmetic (no band, the dry signal) would pass on, is zero.
    CopyFiniteChannels(source, in, static_cast<uint64_t>(n), 2);
    ProcessSlice(in, out, n, inputCount, outputCount);
  }
}

void Pellinor::ProcessSlice(double* const* in, double* const* out, int n, int inputCount, int outputCount) noexcept {
  const PellinorMirrors& m = mirror;
  mainMeters.channelMode = m.mainMeterChannelMode;
  // The meters' own channels: the input delayed by the latency, then the output's second one.
  double* meter[2] = {work[kMeterWork], work[kMeterWork + 1]};
  if (MetersReadInput(mainMeters)) {
    for (int c = 0; c < 2; ++c) {
      std::copy(in[c], in[c] + n, meter[c]);
      inputMeterDelay[c].ProcessBlock(meter[c], n);
    }
    FeedMainMeters(mainMeters, meter[0], meter[1], n);
  }
  if (m.hold == 0) preAnalyser.PushChannelMode(in, n, inputCount, m.analyzerMode);

  Oversampling().Process(in, out, n,
                       [this](const double* const* x, double* const* y, int32_t count) { ProcessEqCore(x, y, count); });

  if (m.phase == 1)
    for (int c = 0; c < outputCount; ++c)
      for (int i = 0; i < n; ++i) out[c][i] = -out[c][i];

  if (matcher.On()) {
    const bool pair = std::min(inputCount, outputCount) > 1;
    for (int i = 0; i < n; ++i) {
      const double g = matcher.ProcessSample(in[0][i], pair ? in[1][i] : 0.0, out[0][i], pair ? out[1][i] : 0.0);
      out[0][i] *= g;
      if (outputCount > 1) out[1][i] *= g;
    }
  }

  if (m.hold == 0 && m.predictivePostSpectrum == 0 && m.postFilterSpectrum != 0)
    postAnalyser.PushChannelMode(out, n, outputCount, m.analyzerMode);

  const double gain = listenOn                 ? 1.0
                      : m.outputGain <= -144.0 ? 0.0
                                               : std::exp(m.outputGain * std::numbers::ln10 / 20.0);
  if (gain != 1.0)
    for (int c = 0; c < outputCount; ++c)
      for (int i = 0; i < n; ++i) out[c][i] *= gain;

  if (outputCount < 2) std::fill(meter[1], meter[1] + n, 0.0);
  FeedOutputMeters(mainMeters, out[0], outputCount > 1 ? out[1] : meter[1], n);
  mainMeters.meterA.ClearNonFiniteState();
  mainMeters.meterB.ClearNonFiniteState();

  if (RenderingOffline()) return;
  displayCounter += n;
  if (displayCounter >= displayPeriod) {
    displayCounter %= displayPeriod;
    meterHandover.Publish(ReadMainMeters(mainMeters));
    displayUpdateDue = true;
  }
}

void Pellinor::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  ResetEqProcessing(*this);
  if (editor) editor->SetFrameRate(RenderingOffline() ? kOfflineFrameRate : kEditorFrameRate);
}

void Pellinor::ClearProcessingHistory() { ClearEqProductHistory(*this); }

void Pellinor::SetUpForSampleRate() {
  IScopedLock lock(&instanceLock);
  SetUpEqProductForRate(*this, kDisplayPeriodS);
  // The display follows the rate at the editor's next tick.
  scopeSettingsDue = true;
}

void Pellinor::SetUpAnalysers() {
  for (CSpectrumAnalyser* analyser : {&preAnalyser, &postAnalyser})
    analyser->enabled = analyser->Setup(AnalyserBins(), kAnalyserOverlap, kAnalyserChannels, kAnalyserResolution,
                                        kAnalyserDelayCapacity, sampleRate);
  AlignAnalysers();
}

void Pellinor::AlignAnalysers() {
  ApplyAnalyserSpeed();
  preAnalyser.SetInputDelay(std::min(kAnalyserDelayCapacity, pluginLatency));
  postAnalyser.SetInputDelay(0);
  // The reference follows the analyser's bins.
  RebuildReferenceCurve();
}

void Pellinor::ReshapeAnalysers() {
  int bins = 0;
  double rate = 0.0;
  {
    IScopedLock lock(&instanceLock);
    bins = AnalyserBins();
    rate = sampleRate;
    if (preAnalyser.bins == bins && postAnalyser.bins == bins) return;
  }
  // Freed after the lock is left, as the ones they replace.
  CSpectrumAnalyser built[2];
  for (CSpectrumAnalyser& analyser : built)
    analyser.enabled =
        analyser.Setup(bins, kAnalyserOverlap, kAnalyserChannels, kAnalyserResolution, kAnalyserDelayCapacity, rate);
  {
    IScopedLock lock(&instanceLock);
    // Changed again meanwhile: the next tick builds for what it is then.
    if (bins != AnalyserBins() || rate != sampleRate) {
      analyserShapeDue = true;
      return;
    }
    preAnalyser.Swap(built[0]);
    postAnalyser.Swap(built[1]);
    AlignAnalysers();
  }
  // The display lets go of the old arrays before they are freed.
  if (scope) LinkScopeToAnalysers();
}

void Pellinor::ApplyAnalyserSpeed() {
  // "AVG", the parameter's top, is the running mean the display draws; the speed then idles.
  const double speed = mirror.analyzerSpeed >= kAnalyzerSpeedAverage ? 1000.0 : mirror.analyzerSpeed;
  for (CSpectrumAnalyser* analyser : {&preAnalyser, &postAnalyser})
    analyser->SetDecay(speed / 1000.0, kEditorFrameRate);
}
