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

void Orrisan::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  ProcessEqBlock(*this, inputs, outputs, frames);
}

void Orrisan::ProcessSlice(double* const* in, double* const* out, int n, int inputCount, int outputCount) noexcept {
  const OrrisanMirrors& m = mirror;
  FeedEqInputMeters(*this, in, n);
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

  ApplyEqLoudnessMatch(*this, in, out, n, inputCount, outputCount);
  if (m.hold == 0 && m.postFilterSpectrum != 0) postAnalyser.PushChannelMode(out, n, outputCount, m.analyzerMode);
  FeedEqOutputMeters(*this, out, n, outputCount);

  // "Reset" counts host samples wherever the audio runs, so that it ends offline too.
  if (resetCountdown > 0) {
    resetCountdown -= n;
    if (resetCountdown <= 0) {
      resetCountdown = 0;
      resetDue = true;
    }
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
