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

constexpr double kLevelMatchRangeDb = 12.0;
constexpr double kSilentPower = 1e-30;  // below this an envelope counts as silence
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
  MainMeters& m = mainMeters;
  const double* left = out[0];
  const double* right = channels > 1 ? out[1] : nullptr;
  switch (mirror.mainMeterChannelMode) {
    case 0:  // "In/Out"
      for (int i = 0; i < frames; ++i)
        FeedMeterAndClip(m.meterB, m.clipB, left[i], right ? right[i] : 0.0, CLevelMeter::kBoth);
      break;
    case 2:  // "Out L/R"
      for (int i = 0; i < frames; ++i) {
        const double r = right ? right[i] : 0.0;
        FeedMeterAndClip(m.meterA, m.clipA, left[i], r, CLevelMeter::kLeft);
        FeedMeterAndClip(m.meterB, m.clipB, left[i], r, CLevelMeter::kRight);
      }
      break;
    case 4:  // "Out M/S"
      for (int i = 0; i < frames; ++i) {
        const double r = right ? right[i] : 0.0;
        const double mid = (left[i] + r) * 0.5, side = (left[i] - r) * 0.5;
        FeedMeterAndClip(m.meterA, m.clipA, mid, side, CLevelMeter::kMid);
        FeedMeterAndClip(m.meterB, m.clipB, mid, side, CLevelMeter::kSide);
      }
      break;
    default:  // the other modes meter the input only
      break;
  }
}

void Morvane::ApplyLevelMatch(double** in, double** out, int frames, int channels) noexcept {
  if (levelMatch.mode != 1 && levelMatch.mode != 2) return;
  const double maxFactor = std::pow(10.0, kLevelMatchRangeDb / 20.0), minFactor = 1.0 / maxFactor;
  const double halfDb = 0.5 * levelMatch.first.dbFactor;  // dB of a power ratio: 10 log10
  for (int i = 0; i < frames; ++i) {
    const double in1 = channels > 1 ? in[1][i] : 0.0, out1 = channels > 1 ? out[1][i] : 0.0;
    const double powerIn = levelMatch.window.Process(in[0][i] * in[0][i] + in1 * in1);
    const double powerOut = std::fabs(out[0][i] * out[0][i] + out1 * out1);
    const double envelopeIn = levelMatch.first.Process(powerIn);
    const double envelopeOut = levelMatch.second.Process(powerOut);
    // Silence on either side is held at a floor: ln 0 - ln 0 would make the gain not a number.
    const double difference =
        halfDb * (std::log(std::max(envelopeIn, kSilentPower)) - std::log(std::max(envelopeOut, kSilentPower)));
    const double factor = std::clamp(std::pow(10.0, difference / 20.0), minFactor, maxFactor);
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

namespace {

// "Analyzer Mode": 0 the sum, 1 left, 2 right, 3 mid, 4 side. The analyser drops what its
// ring has no room for, and anything a mono instance cannot give.
void FeedAnalyser(CSpectrumAnalyser& analyser, int mode, const double* const* x, int frames, int channels) noexcept {
  switch (mode) {
    case 0:
      analyser.PushSamples(x, frames, channels, -1, false);
      break;
    case 1:
    case 2:
      analyser.PushSamples(x, frames, channels, mode - 1, false);
      break;
    case 3:
    case 4:
      analyser.PushSamples(x, frames, channels, mode - 3, true);
      break;
    default:
      break;
  }
}

}  // namespace

void Morvane::FeedInputAnalyser(double** in, int frames, int channels) noexcept {
  if (!analysersIdle) FeedAnalyser(inputAnalyser, mirror.analyzerSource, in, frames, channels);
}

void Morvane::FeedOutputAnalyser(double** out, int frames, int channels) noexcept {
  if (!analysersIdle) FeedAnalyser(outputAnalyser, mirror.analyzerSource, out, frames, channels);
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
