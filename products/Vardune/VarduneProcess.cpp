// The audio-process operation: metering, the analysers' feeds, the band chain with its routing
// of the main and side-chain inputs (at the host rate or through the oversampling chain), level
// matching, output gain, the delta monitor and the editor's refresh clock. Runs on the host's
// audio thread under the instance lock; allocates nothing and takes no other lock.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/dsp/ChannelBuffers.h"
#include "products/Vardune/Vardune.h"

using namespace vardune;

void Vardune::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  if (!inputs || !outputs || frames <= 0 || !inputCopy || !outputCopy || !chainCopy) return;
  int connectedInputs = 0, connectedOutputs = 0;
  for (int i = 0; i < NumInputs(); ++i) connectedInputs += InputConnected(i);
  for (int i = 0; i < NumOutputs(); ++i) connectedOutputs += OutputConnected(i);
  const int inputCount = std::min(connectedInputs, kMaxInputs);
  const int outputCount = std::min(connectedOutputs, kMaxOutputs);
  if (inputCount < 1 || outputCount < 1) {
    for (int c = 0; c < outputCount; ++c)
      if (outputs[c]) std::fill(outputs[c], outputs[c] + frames, 0.0);
    return;
  }
  // What the editor asked for since the last block.
  const uint32_t resets = meterResetRequests.exchange(0, std::memory_order_acquire);
  for (int b = 0; b < kBands; ++b)
    if (resets & (1u << b)) band[b].dynamics.Reset();
  if (resets & kMainMeterReset) {
    mainMeters.meterA.Reset();
    mainMeters.meterB.Reset();
  }

  double* in[kMaxInputs] = {};
  double* out[kMaxOutputs] = {};
  for (int done = 0; done < frames; done += kSliceFrames) {
    const int n = std::min(kSliceFrames, frames - done);
    for (int c = 0; c < inputCount; ++c) in[c] = inputs[c] ? inputs[c] + done : nullptr;
    for (int c = 0; c < outputCount; ++c) out[c] = outputs[c] ? outputs[c] + done : nullptr;
    // A NaN or an infinity from the host would stay in the filters, meters and delay lines.
    // Inputs the layout has but the host does not connect are silent.
    CopyFiniteChannels(in, inputCopy, static_cast<uint64_t>(n), kMaxInputs);
    ProcessSlice(inputCopy, outputCopy, n, inputCount, outputCount);
    CopyChannelBuffers(outputCopy, out, static_cast<uint64_t>(n), outputCount, 0);
  }
  for (int b = 0; b < kBands; ++b) band[b].ClearNonFiniteState();
  for (ListenSection& section : listen)
    if (!std::isfinite(section.s1 + section.s2)) section.s1 = section.s2 = 0;
  mainMeters.meterA.ClearNonFiniteState();
  mainMeters.meterB.ClearNonFiniteState();
}

void Vardune::ProcessSlice(double** in, double** out, int frames, int inputs, int outputs) noexcept {
  // The main signal is as wide as the output; what the inputs have beyond it is the side chain
  // ("2-1": a mono signal and its key, "3-2" and "4-2": a stereo signal and a key of one or two).
  const int mainInputs = std::min(inputs, outputs);
  const int keyInputs = inputs - mainInputs;
  const VarduneMirrors& m = mirror;

  mainMeters.channelMode = m.mainChannelMode;
  for (int i = 0; i < frames; ++i) FeedMainMeters(mainMeters, in[0][i], mainInputs > 1 ? in[1][i] : 0.0);

  if (!m.hold) {
    if (m.preFilterSpectrum) preAnalyser.PushChannelMode(in, frames, mainInputs, m.analyzerMode);
    if (m.sidechainSpectrum) {
      // The key while a band listens to it, the main signal otherwise.
      const bool key = keyInputs > 0 && AnyBandUsesSideChain();
      sideChainAnalyser.PushChannelMode(key ? in + mainInputs : in, frames, key ? keyInputs : mainInputs,
                                        m.analyzerMode);
    }
  }

  oversampling.Selected().Process(in, out, frames, [&](const double* const* x, double* const* y, int32_t n) {
    ProcessBandChain(x, y, n, inputs, outputs);
  });

  const int pairs = std::min(mainInputs, outputs);
  for (int i = 0; i < frames; ++i) {
    const double g = levelMatch.ProcessSample(in[0][i], pairs > 1 ? in[1][i] : 0.0, out[0][i],
                                              pairs > 1 ? out[1][i] : 0.0);
    out[0][i] *= g;
    if (outputs > 1) out[1][i] *= g;
  }

  if (m.postFilterSpectrum && !m.hold) postAnalyser.PushChannelMode(out, frames, outputs, m.analyzerMode);

  // Band listen is heard at its own level.
  const double gain = listenOn ? 1.0 : std::exp(m.outputGain * (std::numbers::ln10 / 20));
  if (gain != 1.0) {
    for (int c = 0; c < outputs; ++c)
      for (int i = 0; i < frames; ++i) out[c][i] *= gain;
  }

  for (int i = 0; i < frames; ++i) FeedOutputMeters(mainMeters, out[0][i], outputs > 1 ? out[1][i] : 0.0);

  // The delta monitor: what the plug-in takes away, against the input of the same moment. The
  // delay runs whether or not it is heard, so that switching it on is aligned at once.
  for (int c = 0; c < std::min(mainInputs, outputs); ++c) {
    for (int i = 0; i < frames; ++i) {
      const double aligned = deltaDelay[c].Process(in[c][i]);
      if (m.monitor) out[c][i] = aligned - out[c][i];
    }
  }

  CountRefresh(frames);
}

bool Vardune::AnyBandUsesSideChain() const noexcept {
  for (int b = 0; b < kBands; ++b)
    if (UsesSideChain(bands.sideChain[b])) return true;
  return false;
}

void Vardune::ProcessBandChain(const double* const* in, double* const* out, int frames, int inputs,
                               int outputs) noexcept {
  const int mainInputs = std::min(inputs, outputs);
  const int keyInputs = inputs - mainInputs;
  const double* main1 = in[0];
  const double* main2 = mainInputs > 1 ? in[1] : in[0];
  // A key of one channel feeds both detector channels; without a key the side chain is the main.
  const double* key1 = keyInputs > 0 ? in[mainInputs] : main1;
  const double* key2 = keyInputs > 1 ? in[mainInputs + 1] : keyInputs > 0 ? in[mainInputs] : main2;
  // One output: both channels of the chain go to it, the second written last.
  double* out1 = out[0];
  double* out2 = outputs > 1 ? out[1] : out[0];

  const VarduneMirrors& m = mirror;
  const VarduneBands& s = bands;
  bool soloInForce = false;
  for (int b = 0; b < kBands; ++b) soloInForce |= s.solo[b] != 0;
  const double wet = m.mix / 100, dry = 1 - wet;

  for (int done = 0; done < frames; done += kChainFrames) {
    const int n = std::min(kChainFrames, frames - done);
    const double *dry1 = main1 + done, *dry2 = main2 + done;
    if (!m.ab) {
      std::copy(dry1, dry1 + n, out1 + done);
      std::copy(dry2, dry2 + n, out2 + done);
      continue;
    }
    double* y1 = chainCopy[0];
    double* y2 = chainCopy[1];
    std::copy(dry1, dry1 + n, y1);
    std::copy(dry2, dry2 + n, y2);
    if (listenOn) {
      double* y[2] = {y1, y2};
      for (int c = 0; c < 2; ++c) {
        ListenSection& l = listen[c];
        const CResonantBandPass& d = l.design;
        for (int i = 0; i < n; ++i) {
          const double v = y[c][i] * d.b - (l.s1 * d.a1 + l.s2 * d.a2);
          y[c][i] = (v - l.s2) * d.gain;
          l.s2 = l.s1;
          l.s1 = v;
        }
      }
    } else {
      for (int b = 0; b < kBands; ++b) {
        if (s.active[b] <= kOff || (soloInForce && !s.solo[b])) continue;
        // An internal detector hears the chain as the bands before this one left it.
        const bool key = UsesSideChain(s.sideChain[b]);
        band[b].ProcessBlock(y1, y2, key ? key1 + done : y1, key ? key2 + done : y2, n, s.channelMode[b],
                             s.active[b] == kStatic, s.solo[b] && !m.monitor, FiltersDetector(s.sideChain[b]));
      }
    }
    for (int i = 0; i < n; ++i) out1[done + i] = dry * dry1[i] + wet * y1[i];
    for (int i = 0; i < n; ++i) out2[done + i] = dry * dry2[i] + wet * y2[i];
  }
}

void Vardune::CountRefresh(int frames) noexcept {
  if (RenderingOffline()) return;
  refreshCounter += frames;
  if (refreshCounter >= refreshPeriodSamples) {
    refreshCounter %= refreshPeriodSamples;
    PublishMeterReadings();
    PublishCurves();
  }
}
