// The block: input meters (aligned with the latency), the analysers' feeds, the engine at the host
// rate or through the oversampling chain with the output gain, phase, the loudness match, the
// output meters, the editor's pacing and the "Reset" countdown; and the set-up for a rate and
// channel count. ProcessAudioBlock runs on the audio thread under the instance lock and allocates
// nothing.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/core/IScopedLock.h"
#include "framework/dsp/ChannelBuffers.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Orrisan/Orrisan.h"
#include "products/Pellinor/dsp/EqProductParts.h"

using namespace orrisan;

namespace {

constexpr double kDisplayPeriodS = 0.016666666666666668;
constexpr int kOfflineFrameRate = 6;

}  // namespace

void Orrisan::AllocateWork() {
  workMemory.reset(new double[kWorkChannels * static_cast<size_t>(kSliceFrames)]());
  for (int c = 0; c < kWorkChannels; ++c) work[c] = workMemory.get() + c * static_cast<size_t>(kSliceFrames);
  for (CSampleRing& ring : inputMeterDelay) ring.Allocate(kMeterDelayCapacity, 0);
}

void Orrisan::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  if (!inputs || !outputs || frames <= 0 || !workMemory) return;
  blocksRunning = true;
  int connectedInputs = 0, connectedOutputs = 0;
  for (int c = 0; c < NumInputs(); ++c) connectedInputs += InputConnected(c);
  for (int c = 0; c < NumOutputs(); ++c) connectedOutputs += OutputConnected(c);
  // A host may connect one channel of a stereo instance: the signal is then mono, and "Left" and
  // "Right" bands act on that one channel.
  const bool mono = connectedInputs < 2 || connectedOutputs < 2;
  const bool channelsChanged = mono != monoSignal;
  monoSignal = mono;
  // The kernels of left and right bands follow (at once in an offline block).
  if (channelsChanged && IsFirMode(mirror.filterMode)) {
    RequestFirKernels();
    BuildKernelsDueInCall();
  }
  TakeFirKernels();
  const int inputCount = std::min({processingInputs, connectedInputs, 2});
  const int outputCount = std::min(processingOutputs, 2);
  double* in[2] = {work[kInputCopy], work[kInputCopy + 1]};
  for (int done = 0; done < frames; done += kSliceFrames) {
    const int n = std::min(kSliceFrames, frames - done);
    double* out[2];
    for (int c = 0; c < 2; ++c)
      out[c] = c < outputCount && outputs[c] ? outputs[c] + done : work[kOutputCopy + c];
    const double* source[2];
    for (int c = 0; c < 2; ++c) source[c] = c < inputCount && inputs[c] ? inputs[c] + done : nullptr;
    // A NaN or an infinity from the host would stay in the filters, meters and rings.
    CopyFiniteChannels(source, in, static_cast<uint64_t>(n), 2);
    ProcessSlice(in, out, n, inputCount, outputCount);
  }
}

void Orrisan::ProcessSlice(double* const* in, double* const* out, int n, int inputCount, int outputCount) noexcept {
  const OrrisanMirrors& m = mirror;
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
  if (m.hold == 0 && m.preFilterSpectrum != 0) preAnalyser.PushChannelMode(in, n, inputCount, m.analyzerMode);

  Oversampling().Process(in, out, n,
                       [this](const double* const* x, double* const* y, int32_t count) { ProcessEqCore(x, y, count); });

  // The output gain belongs to the equaliser: neither the dry signal nor the audition has it.
  const double gain = listenOn || m.ab == 0      ? 1.0
                      : m.outputGain <= -144.0 ? 0.0
                                               : std::exp(m.outputGain * std::numbers::ln10 / 20.0);
  const double sign = m.phase == 1 ? -1.0 : 1.0;
  if (gain * sign != 1.0)
    for (int c = 0; c < outputCount; ++c)
      for (int i = 0; i < n; ++i) out[c][i] *= gain * sign;

  if (matcher.On()) {
    const bool pair = std::min(inputCount, outputCount) > 1;
    for (int i = 0; i < n; ++i) {
      const double g = matcher.ProcessSample(in[0][i], pair ? in[1][i] : 0.0, out[0][i], pair ? out[1][i] : 0.0);
      out[0][i] *= g;
      if (outputCount > 1) out[1][i] *= g;
    }
  }

  if (m.hold == 0 && m.postFilterSpectrum != 0) postAnalyser.PushChannelMode(out, n, outputCount, m.analyzerMode);

  if (outputCount < 2) std::fill(meter[1], meter[1] + n, 0.0);
  FeedOutputMeters(mainMeters, out[0], outputCount > 1 ? out[1] : meter[1], n);
  mainMeters.meterA.ClearNonFiniteState();
  mainMeters.meterB.ClearNonFiniteState();

  // "Reset" counts host samples wherever the audio runs, so that it ends offline too.
  if (resetCountdown > 0) {
    resetCountdown -= n;
    if (resetCountdown <= 0) {
      resetCountdown = 0;
      resetDue = true;
    }
  }

  if (RenderingOffline()) return;
  displayCounter += n;
  if (displayCounter >= displayPeriod) {
    displayCounter %= displayPeriod;
    meterHandover.Publish(ReadMainMeters(mainMeters));
  }
}

void Orrisan::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  ResetEqProcessing(*this);
  if (editor) editor->SetFrameRate(RenderingOffline() ? kOfflineFrameRate : kEditorFrameRate);
}

void Orrisan::ClearProcessingHistory() { ClearEqProductHistory(*this); }

void Orrisan::SetUpForSampleRate() { SetUpEqProductForRate(*this, kDisplayPeriodS); }

void Orrisan::SetUpAnalysers() {
  for (CSpectrumAnalyser* analyser : {&preAnalyser, &postAnalyser})
    analyser->enabled = analyser->Setup(AnalyserBins(), kAnalyserOverlap, kAnalyserChannels, kAnalyserResolution,
                                        kAnalyserDelayCapacity, sampleRate);
  ApplyAnalyserSpeed();
  preAnalyser.SetInputDelay(std::min(kAnalyserDelayCapacity, pluginLatency));
  postAnalyser.SetInputDelay(0);
}

void Orrisan::ReshapeAnalysers() {
  int bins = 0;
  double rate = 0.0;
  if (!instanceLock.TryEnter()) {
    analyserShapeDue = true;  // blocks run back to back: the next tick tries again
    return;
  }
  bins = AnalyserBins();
  rate = sampleRate;
  const bool shaped = preAnalyser.bins == bins && postAnalyser.bins == bins;
  instanceLock.Leave();
  if (shaped) return;
  // Freed after the lock is left, as the ones they replace.
  CSpectrumAnalyser built[2];
  for (CSpectrumAnalyser& analyser : built)
    analyser.enabled =
        analyser.Setup(bins, kAnalyserOverlap, kAnalyserChannels, kAnalyserResolution, kAnalyserDelayCapacity, rate);
  if (!instanceLock.TryEnter()) {
    analyserShapeDue = true;
    return;
  }
  // Changed again meanwhile: the next tick builds for what it is then.
  if (bins == AnalyserBins() && rate == sampleRate) {
    preAnalyser.Swap(built[0]);
    postAnalyser.Swap(built[1]);
    ApplyAnalyserSpeed();
    preAnalyser.SetInputDelay(std::min(kAnalyserDelayCapacity, pluginLatency));
    postAnalyser.SetInputDelay(0);
  } else {
    analyserShapeDue = true;
  }
  instanceLock.Leave();
}

void Orrisan::ApplyAnalyserSpeed() {
  // "AVG", the parameter's top, is the running mean the display draws; the speed then idles.
  const double speed = mirror.analyzerSpeed >= kAnalyzerSpeedAverage ? 1000.0 : mirror.analyzerSpeed;
  for (CSpectrumAnalyser* analyser : {&preAnalyser, &postAnalyser})
    analyser->SetDecay(speed / 1000.0, kEditorFrameRate);
}

void Orrisan::CompleteDeferredBuilds() {
  IScopedLock lock(&instanceLock);
  if (CompleteEqBuilds()) displayUpdateDue = true;
}

void Orrisan::UpdateLatency() noexcept { FollowEqLatency(*this); }
