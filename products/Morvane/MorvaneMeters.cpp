// The stages around the band and dynamics stage: main meters and clip indicators, level match,
// delta monitor, output gain and the spectrum analyser feeds (audio thread), and the analysers'
// transforms and set-up for the editor (GUI thread). Channel 1 is read only with two active
// channels.
#include <algorithm>
#include <cmath>

#include "framework/core/IScopedLock.h"
#include "products/Morvane/Morvane.h"

using namespace morvane;

namespace {

constexpr double kAnalyserSpeed = 0.3;  // the display's analyser speed, 300 per mille

}  // namespace

void Morvane::FeedInputMeters(double** in, int frames, int channels) noexcept {
  mainMeters.channelMode = mirror.mainMeterChannelMode;  // 0, 1 and 3 feed from the input
  for (int i = 0; i < frames; ++i) {
    // Delayed by the latency, so that the input meter lines up with the output.
    const double left = inputMeterDelay[0].Process(in[0][i]);
    const double right = inputMeterDelay[1].Process(channels > 1 ? in[1][i] : 0.0);
    FeedMainMeters(mainMeters, left, right);
  }
}

void Morvane::FeedOutputMeters(double** out, int frames, int channels) noexcept {
  for (int i = 0; i < frames; ++i) ::FeedOutputMeters(mainMeters, out[0][i], channels > 1 ? out[1][i] : 0.0);
}

void Morvane::ApplyLevelMatch(double** in, double** out, int frames, int channels) noexcept {
  for (int i = 0; i < frames; ++i) {
    const double in1 = channels > 1 ? in[1][i] : 0.0, out1 = channels > 1 ? out[1][i] : 0.0;
    const double factor = levelMatch.ProcessSample(in[0][i], in1, out[0][i], out1);
    out[0][i] *= factor;
    if (channels > 1) out[1][i] *= factor;
  }
}

void Morvane::ApplyDeltaMonitor(double** in, double** out, int frames, int channels) noexcept {
  const bool on = mirror.deltaMonitor != 0;
  for (int c = 0; c < channels; ++c) {
    for (int i = 0; i < frames; ++i) {
      // The delayed input keeps running, so that switching the delta on is aligned at once.
      const double aligned = deltaDelay[c].Process(in[c][i]);
      if (on) out[c][i] = aligned - out[c][i];
    }
  }
}

void Morvane::ApplyOutputGain(double** out, int frames, int channels) noexcept {
  if (auditionOn || mirror.ab > 0 || mirror.outputGain == 0.0) return;
  const double factor = std::pow(10.0, mirror.outputGain / 20.0);
  for (int c = 0; c < channels; ++c)
    for (int i = 0; i < frames; ++i) out[c][i] *= factor;
}

void Morvane::FeedInputAnalyser(double** in, int frames, int channels) noexcept {
  if (!analysersIdle) inputAnalyser.PushChannelMode(in, frames, channels, mirror.analyzerSource);
}

void Morvane::FeedOutputAnalyser(double** out, int frames, int channels) noexcept {
  if (!analysersIdle) outputAnalyser.PushChannelMode(out, frames, channels, mirror.analyzerSource);
}

void Morvane::ProcessAnalysers() {
  if (analysersIdle) return;
  // The curves too are made under the lock: a reset on the host's thread sets the analysers up
  // for another rate, which the mapping onto the display points reads.
  IScopedLock lock(&instanceLock);
  inputAnalyser.ProcessPending();
  outputAnalyser.ProcessPending();
  if (analysersIdle) return;
  inputAnalyser.ComputeCurves();
  outputAnalyser.ComputeCurves();
}

void Morvane::ApplyAnalyserSettings() {
  IScopedLock lock(&instanceLock);
  for (CSpectrumAnalyser* analyser : {&inputAnalyser, &outputAnalyser}) {
    // Ready once set up: only a ready analyser makes curves for the graph.
    analyser->enabled = analyser->Setup(kAnalyserBins, 4, 2, 2, kAnalyserDelayCapacity, processingRate);
    analyser->SetDecay(kAnalyserSpeed, kEditorFrameRate);
  }
  inputAnalyser.SetInputDelay(std::min(kAnalyserDelayCapacity, latencySamples));
  outputAnalyser.SetInputDelay(0);
}
