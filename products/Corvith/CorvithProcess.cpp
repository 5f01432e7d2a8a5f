// The audio process: host blocks in slices, each made safe for the filters and run through the
// oversampling chain (at 1x straight on the host's arrays) into the engine frame by frame, which
// feeds the level histograms; every display period of processed audio the meter readings and
// the histograms are handed to the editor. Runs on the audio thread under the instance lock;
// allocates nothing, takes no other lock and touches no control.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/dsp/ChannelBuffers.h"
#include "products/Corvith/Corvith.h"

namespace {

constexpr int kMaxInputs = 4, kMaxOutputs = 2;

// Which channels the engine reads and writes, by the detector source and the channels the host
// connected: the side pair is the main pair when no side-chain channel is connected; with one
// output both results go to it, the right one last.
struct EngineChannels {
  const double *mainLeft, *mainRight, *sideLeft, *sideRight;
  double *outLeft, *outRight;
};

EngineChannels ChooseChannels(int source, int in, int out, const double* const* inputs, double* const* outputs,
                              int outputChannels) noexcept {
  double* const right = out == 1 || outputChannels < 2 ? outputs[0] : outputs[1];
  if (source == CorvithEngine::kMainSource) {
    if (in >= 2 && in <= 4 && out == 2) return {inputs[0], inputs[1], inputs[0], inputs[1], outputs[0], outputs[1]};
    return {inputs[0], inputs[0], inputs[0], inputs[0], outputs[0], right};
  }
  if (in == 1 && out == 1) return {inputs[0], inputs[0], inputs[0], inputs[0], outputs[0], outputs[0]};
  if (in == 2 && out == 1) return {inputs[0], inputs[0], inputs[1], inputs[1], outputs[0], outputs[0]};
  if (in == 3 && out == 2) return {inputs[0], inputs[1], inputs[2], inputs[2], outputs[0], outputs[1]};
  if (in == 4 && out == 2) return {inputs[0], inputs[1], inputs[2], inputs[3], outputs[0], outputs[1]};
  return {inputs[0], inputs[1], inputs[0], inputs[1], outputs[0], right};
}

}  // namespace

void Corvith::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  if (!inputs || !outputs) return;
  TakeUpBuiltStage();
  // A latency a change made holds from the end of this block.
  if (latencySamples != latency.load(std::memory_order_relaxed)) requestedLatency = latencySamples;
  if (frames <= 0) return;
  const int inChannels = std::min(NumInputs(), kMaxInputs), outChannels = std::min(NumOutputs(), kMaxOutputs);
  if (!stage || !inputCopy || inChannels < 1 || outChannels < 1) {
    for (int c = 0; c < NumOutputs(); ++c) std::fill(outputs[c], outputs[c] + frames, 0.0);
    return;
  }
  int connectedIn = 0, connectedOut = 0;
  for (int c = 0; c < NumInputs(); ++c) connectedIn += InputConnected(c);
  for (int c = 0; c < NumOutputs(); ++c) connectedOut += OutputConnected(c);
  const double* in[kMaxInputs] = {};
  double* out[kMaxOutputs] = {};
  for (int done = 0; done < frames;) {
    const int n = std::min(kSliceFrames, frames - done);
    for (int c = 0; c < inChannels; ++c) in[c] = inputs[c] + done;
    for (int c = 0; c < outChannels; ++c) out[c] = outputs[c] + done;
    // A NaN, an infinity or a number no audio has would stay in the filters' and the chain's
    // state.
    if (!AllSamplesWithin(in, uint64_t(n), inChannels, kLargestInput)) {
      double* copies[kMaxInputs] = {};
      for (int c = 0; c < inChannels; ++c) {
        copies[c] = inputCopy.get() + size_t(c) * kSliceFrames;
        std::memcpy(copies[c], in[c], sizeof(double) * size_t(n));
        in[c] = copies[c];
      }
      HoldSamplesWithin(copies, uint64_t(n), inChannels, kLargestInput);
    }
    stage->chain.Process(in, out, n, [&](const double* const* x, double* const* y, int32_t m) {
      ProcessEngineBlock(x, y, m, connectedIn, connectedOut);
    });
    done += n;
  }
  // Should the engine still overflow, its state is let go after the block, so nothing sticks.
  stage->engine.ClearNonFiniteState();
}

void Corvith::ProcessEngineBlock(const double* const* inputs, double* const* outputs, int frames,
                                 int connectedInputs, int connectedOutputs) noexcept {
  const EngineChannels c = ChooseChannels(routing.source, connectedInputs, connectedOutputs, inputs, outputs,
                                          std::min(NumOutputs(), kMaxOutputs));
  CorvithEngine& engine = stage->engine;
  for (int i = 0; i < frames; ++i) {
    const double l = c.mainLeft[i], r = c.mainRight[i];
    histograms.input.Add(std::max(std::fabs(l), std::fabs(r)));
    engine.ProcessFrame(l, r, c.sideLeft[i], c.sideRight[i], routing);
    const double a = engine.OutLeft(), b = engine.OutRight();
    c.outLeft[i] = a;
    c.outRight[i] = b;
    histograms.output.Add(std::max(std::fabs(a), std::fabs(b)));
    if (++meterCounter >= meterLength) {
      meterCounter = 0;
      PublishMeterReadings();
    }
    if (++histogramCounter >= histogramLength) {
      histogramCounter = 0;
      PublishHistograms();
    }
  }
}

void Corvith::PublishMeterReadings() noexcept {
  meterHandover.Publish(MakeMeterReadings(stage->engine.Core(), settings.kneeDb > 0));
}

void Corvith::PublishHistograms() noexcept { histogramHandover.Publish(histograms); }
