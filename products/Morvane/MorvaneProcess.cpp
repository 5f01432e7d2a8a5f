// The audio-process operation and the process core: the stages in their fixed order, the
// monitor outputs with their delay rings and the editor's refresh clock with the meter read-outs
// it publishes. Runs on the host's audio thread under the instance lock; allocates nothing and
// takes no other lock (a new engine arrives through a lock-free hand-over).
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/dsp/ChannelBuffers.h"
#include "products/Morvane/Morvane.h"

using namespace morvane;

namespace {

constexpr double kLargestInput = std::numeric_limits<float>::max();

}  // namespace

void Morvane::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  if (!inputs || !outputs || frames <= 0 || !bufferSets[kOutputCopy]) return;
  blocksRunning = true;
  // An engine a processing-mode change asked for, built on the background tick.
  TakeRequestedEngine();
  numInputsConnected = numOutputsConnected = 0;
  for (int i = 0; i < NumInputs(); ++i) numInputsConnected += InputConnected(i);
  for (int i = 0; i < NumOutputs(); ++i) numOutputsConnected += OutputConnected(i);
  const int inputCount = std::min(numInputsConnected, kBufferChannels);
  const int outputCount = std::min(numOutputsConnected, kBufferChannels);
  if (inputCount < 1) {
    // Nothing to process: silence, not what the buffers held before.
    for (int c = 0; c < outputCount; ++c)
      if (outputs[c]) std::fill(outputs[c], outputs[c] + frames, 0.0);
    return;
  }
  double* in[kBufferChannels] = {};
  double* out[kBufferChannels] = {};
  // The whole block, in slices: a block longer than any the host declared is not left stale.
  for (int done = 0; done < frames; done += kSliceFrames) {
    const int n = std::min(kSliceFrames, frames - done);
    for (int c = 0; c < inputCount; ++c) in[c] = inputs[c] ? inputs[c] + done : nullptr;
    for (int c = 0; c < outputCount; ++c) out[c] = outputs[c] ? outputs[c] + done : nullptr;
    // A NaN or an infinity from the host would stay in the filters, meters and delay rings; a
    // finite sample beyond what a 32-bit host can send overflows the detection's squares and
    // sums, and is held to that.
    CopyFiniteChannels(in, bufferSets[kInputCopy], static_cast<uint64_t>(n), inputCount);
    if (!AllSamplesWithin(bufferSets[kInputCopy], static_cast<uint64_t>(n), inputCount, kLargestInput))
      HoldSamplesWithin(bufferSets[kInputCopy], static_cast<uint64_t>(n), inputCount, kLargestInput);
    ProcessDsp(bufferSets[kInputCopy], bufferSets[kOutputCopy], n);
    CopyChannelBuffers(bufferSets[kOutputCopy], out, n, outputCount, 0);
  }
}

void Morvane::ProcessDsp(double** inputs, double** outputs, int frames) noexcept {
  const int inputCount = numInputsConnected, outputCount = numOutputsConnected;
  const int active = std::min({inputCount, outputCount, 2});
  if (active < 1) return;

  if (editorOpen.load(std::memory_order_relaxed)) {
    analysersIdle = false;
  } else if (!analysersIdle) {
    // Idle analysers are fed nothing, so one reset when the editor closes keeps them empty.
    inputAnalyser.Reset();
    outputAnalyser.Reset();
    analysersIdle = true;
  }
  FeedInputMeters(inputs, frames, active);
  FeedInputAnalyser(inputs, frames, active);
  ProcessBands(inputs, outputs, bufferSets[kMonitor], bufferSets[kAudition], frames, inputCount, outputCount);
  if (!analysersIdle) FeedOutputAnalyser(outputs, frames, active);
  ApplyLevelMatch(inputs, outputs, frames, active);
  ApplyDeltaMonitor(inputs, outputs, frames, active);
  ApplyOutputGain(outputs, frames, active);
  FeedOutputMeters(outputs, frames, active);
  mainMeters.meterA.ClearNonFiniteState();
  mainMeters.meterB.ClearNonFiniteState();
  WriteMonitorOutputs(outputs, frames, outputCount);
  CountRefresh(frames);
}

void Morvane::WriteMonitorOutputs(double** outputs, int frames, int outputCount) noexcept {
  double* const* monitor = bufferSets[kMonitor];
  double* const* listen = bufferSets[kAudition];
  const bool heard = auditionOn || mirror.scMonitorToggle != 0;
  for (int i = 0; i < frames; ++i) {
    // All four rings run whichever signal is heard, so switching a monitor on is aligned at once.
    const double m0 = monitorDelay[0].Process(monitor[0][i]), m1 = monitorDelay[1].Process(monitor[1][i]);
    const double a0 = auditionDelay[0].Process(listen[0][i]), a1 = auditionDelay[1].Process(listen[1][i]);
    if (!heard) continue;
    const double left = auditionOn ? a0 : m0, right = auditionOn ? a1 : m1;
    if (outputCount == 1) {
      outputs[0][i] = 0.5 * (left + right);  // one output hears both channels' monitor
    } else {
      outputs[0][i] = left;
      outputs[1][i] = right;
    }
  }
}

void Morvane::CountRefresh(int frames) noexcept {
  if (RenderingOffline()) return;
  refreshCounter += frames;
  if (refreshCounter >= refreshPeriodSamples) {
    refreshCounter %= refreshPeriodSamples;
    PublishMeterReadings();
  }
}

void Morvane::PublishMeterReadings() noexcept { meterHandover.Publish(ReadMainMeters(mainMeters)); }
