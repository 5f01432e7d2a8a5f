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
  if (ProcessEqBlock(*this, inputs, outputs, frames)) displayUpdateDue = true;
}

void Pellinor::ProcessSlice(double* const* in, double* const* out, int n, int inputCount, int outputCount) noexcept {
  const PellinorMirrors& m = mirror;
  FeedEqInputMeters(*this, in, n);
  if (m.hold == 0) preAnalyser.PushChannelMode(in, n, inputCount, m.analyzerMode);

  Oversampling().Process(in, out, n,
                       [this](const double* const* x, double* const* y, int32_t count) { ProcessEqCore(x, y, count); });

  if (m.phase == 1)
    for (int c = 0; c < outputCount; ++c)
      for (int i = 0; i < n; ++i) out[c][i] = -out[c][i];

  ApplyEqLoudnessMatch(*this, in, out, n, inputCount, outputCount);
  if (m.hold == 0 && m.predictivePostSpectrum == 0 && m.postFilterSpectrum != 0)
    postAnalyser.PushChannelMode(out, n, outputCount, m.analyzerMode);

  const double gain = listenOn                 ? 1.0
                      : m.outputGain <= -144.0 ? 0.0
                                               : std::exp(m.outputGain * std::numbers::ln10 / 20.0);
  if (gain != 1.0)
    for (int c = 0; c < outputCount; ++c)
      for (int i = 0; i < n; ++i) out[c][i] *= gain;

  if (FeedEqOutputMeters(*this, out, n, outputCount)) displayUpdateDue = true;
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
