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
  blocksRunning = true;
  const int inChannels = std::min(NumInputs(), kMaxInputs), outChannels = std::min(NumOutputs(), kMaxOutputs);
  if (!stage || !inputCopy || inChannels < 1 || outChannels < 1) {
    for (int c = 0; c < NumOutputs(); ++c) std::fill(outputs[c], outputs[c] + frames, 0.0);
    return;
  }
  int connectedIn = 0, connectedOut = 0;
  for (int c = 0; c < NumInputs(); ++c) connectedIn += InputConnected(c);
  for (int c = 0; c < NumOutputs(); ++c) connectedOut += OutputConnected(c);
  const int mainChannels = std::min(stage->MainInputs(), inChannels);
  // Oversampled, the side-chain inputs are taken up only while the detector listens to them.
  const bool sideChain = stage->setup.factor > 1 && stage->sideChain.Ready() && inChannels > mainChannels &&
                         routing.source == CorvithEngine::kSideChainSource && connectedIn > mainChannels;
  if (sideChain && !stage->sideChainRunning) ResetOversamplingChain(stage->sideChain);
  stage->sideChainRunning = sideChain;
  const double* in[kMaxInputs] = {};
  double* out[kMaxOutputs] = {};
  for (int done = 0; done < frames;) {
    const int n = std::min(kSliceFrames, frames - done);
    for (int c = 0; c < inChannels; ++c) in[c] = inputs[c] + done;
    for (int c = 0; c < outChannels; ++c) out[c] = outputs[c] + done;
    // A NaN, an infinity or a number no audio has would stay in the filters' and the chains'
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
    if (stage->setup.factor == 1) {
      stage->chain.Process(in, out, n, [&](const double* const* x, double* const* y, int32_t m) {
        ProcessEngineBlock(x, y, m, connectedIn, connectedOut);
      });
    } else {
      const double* const* side = nullptr;
      if (sideChain) {
        stage->sideChain.resampling.Upsample(in + mainChannels, n);
        side = stage->sideChain.resampling.upOutputs;
      }
      stage->chain.Process(in, out, n, [&](const double* const* x, double* const* y, int32_t m) {
        // The engine reads the side channels only while the side chain runs.
        const double* engineIn[kMaxInputs] = {};
        for (int c = 0; c < inChannels; ++c)
          engineIn[c] = c < mainChannels ? x[c] : side ? side[c - mainChannels] : x[0];
        ProcessEngineBlock(engineIn, y, m, connectedIn, connectedOut);
      });
    }
    done += n;
  }
  // Should the engine still overflow, its state is let go after the block, so nothing sticks.
  stage->engine.ClearNonFiniteState();
}

void Corvith::ProcessEngineBlock(const double* const* inputs, double* const* outputs, int frames, int connectedInputs,
                                 int connectedOutputs) noexcept {
  const EngineChannels c = ChooseChannels(routing.source, connectedInputs, connectedOutputs, inputs, outputs,
                                          std::min(NumOutputs(), kMaxOutputs));
  CorvithEngine& engine = stage->engine;
  // The plain case, the core on the main pair and heard as it leaves, runs as the core's block
  // step: the same numbers, the frames' static gains worked out together.
  const bool coreAlone =
      routing.inputMode == CorvithEngine::kStereo && routing.detectorMode == CorvithEngine::kStereo &&
      !routing.bandFilter && !routing.detectorFilter && engine.LookAheadSamples() == 0 &&
      (routing.monitor == CorvithEngine::kMonitorOut || routing.monitor == CorvithEngine::kMonitorCompressed) &&
      (routing.source == CorvithEngine::kMainSource || (c.sideLeft == c.mainLeft && c.sideRight == c.mainRight)) &&
      c.outLeft != c.outRight;
  constexpr int kRun = 256;
  double gains[kRun];
  for (int start = 0; start < frames;) {
    // Runs end where the meters or the histograms are due.
    const int n = std::min({frames - start, kRun, meterLength - meterCounter, histogramLength - histogramCounter});
    const double *mainLeft = c.mainLeft + start, *mainRight = c.mainRight + start;
    double *outLeft = c.outLeft + start, *outRight = c.outRight + start;
    histograms.input.AddPeaks(mainLeft, mainRight, n);
    if (coreAlone) {
      if (outLeft != mainLeft) std::memmove(outLeft, mainLeft, sizeof(double) * size_t(n));
      if (outRight != mainRight) std::memmove(outRight, mainRight, sizeof(double) * size_t(n));
      engine.Core().ProcessBlock(outLeft, outRight, gains, n, routing.dryWetPercent);
      histograms.output.AddPeaks(outLeft, outRight, n);
    } else {
      const double *sideLeft = c.sideLeft + start, *sideRight = c.sideRight + start;
      for (int i = 0; i < n; ++i) {
        engine.ProcessFrame(mainLeft[i], mainRight[i], sideLeft[i], sideRight[i], routing);
        const double a = engine.OutLeft(), b = engine.OutRight();
        // With one output both results go to it, the right one last.
        outLeft[i] = a;
        outRight[i] = b;
        histograms.output.Add(std::max(std::fabs(a), std::fabs(b)));
      }
    }
    start += n;
    if ((meterCounter += n) >= meterLength) {
      meterCounter = 0;
      PublishMeterReadings();
    }
    if ((histogramCounter += n) >= histogramLength) {
      histogramCounter = 0;
      PublishHistograms();
    }
  }
}

void Corvith::PublishMeterReadings() noexcept {
  meterHandover.Publish(MakeMeterReadings(stage->engine.Core(), settings.kneeDb > 0));
}

void Corvith::PublishHistograms() noexcept { histogramHandover.Publish(histograms); }
