/*
 * Raises blocks of samples to a multiple of the base rate, leaves room for processing there, and
 * brings the result back down. Setup builds one resampler chain per input and per output along
 * with the buffers; Upsample then points upOutputs at the raised samples, and Downsample reads
 * what the caller has put in outputBuffers. ReleaseBuffers needs the channel counts to free the
 * buffers, so buffers and counts must change together. Null chain arrays mark an oversampler that
 * is not set up.
 */
#include "framework/dsp/COversampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "framework/dsp/ChannelBuffers.h"

namespace {

// Null stands both for no channels and for a failed allocation, which is why Setup tests the
// result together with the channel count.
double** NewBuffers(int32_t channels, int32_t frames) {
  if (channels <= 0) return nullptr;
  double** buffers = AllocChannelBuffers(uint64_t(frames), channels);
  if (buffers) ClearChannelBuffers(buffers, uint64_t(frames), channels);
  return buffers;
}

void DeleteBuffers(double**& buffers, int32_t channels) {
  if (buffers) FreeChannelBuffers(buffers, channels);
  buffers = nullptr;
}

}  // namespace

int32_t OversamplingFactorFromIndex(int32_t index) noexcept {
  switch (index) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 8;
    default: return 1;
  }
}

bool COversampler::Setup(int32_t k, double fs, int32_t b, int32_t inputs, int32_t outputs, int32_t workChannels,
                         double width, double stopBand, bool single) noexcept {
  // Channel counts are part of the layout: arrays sized for fewer channels must not be reused.
  if (k == factor && std::trunc(fs) == std::trunc(sampleRate) && b == blockSize && inputs == inputCount &&
      outputs == outputCount && workChannels == workCount && width == transition && stopBand == attenuation &&
      single == floatTransforms)
    return true;
  // The old buffers go first because freeing them needs the old channel counts, which are
  // overwritten below. Refused arguments therefore leave the oversampler empty.
  ReleaseBuffers();
  if (k < 1 || b < 1 || inputs < 0 || outputs < 0 || workChannels < 0 || !(fs > 0)) return false;
  factor = k;
  sampleRate = fs;
  blockSize = block = b;
  oversampledBlock = k * b;
  inputCount = inputs;
  outputCount = outputs;
  workCount = workChannels;
  transition = width;
  attenuation = stopBand;
  floatTransforms = single;

  bool ok = true;
  upOutputs = new (std::nothrow) const double*[size_t(inputs) + 1]();
  downOutputs = new (std::nothrow) const double*[size_t(outputs) + 1]();
  upChains = new (std::nothrow) ResamplerChainHolder[size_t(inputs) + 1];
  downChains = new (std::nothrow) ResamplerChainHolder[size_t(outputs) + 1];
  inputBuffers = NewBuffers(inputs, b);
  outputBuffers = NewBuffers(outputs, oversampledBlock);
  ok = upOutputs && downOutputs && upChains && downChains && (inputBuffers || inputs == 0) &&
       (outputBuffers || outputs == 0);
  for (int32_t c = 0; ok && c < inputs; ++c) {
    upChains[c].Reset(new (std::nothrow) CResamplerChain);
    if (upChains[c].Get()) upChains[c]->floatTransforms = single;
    ok = upChains[c].Get() && upChains[c]->Setup(fs, k * fs, b, width, stopBand, 0, true);
    if (ok) upChains[c]->Clear();
  }
  for (int32_t c = 0; ok && c < outputs; ++c) {
    downChains[c].Reset(new (std::nothrow) CResamplerChain);
    if (downChains[c].Get()) downChains[c]->floatTransforms = single;
    ok = downChains[c].Get() && downChains[c]->Setup(k * fs, fs, oversampledBlock, width, stopBand, 0, true);
    if (ok) downChains[c]->Clear();
  }
  if (ok && workChannels > 0) {
    work = NewBuffers(workChannels, oversampledBlock);
    ok = work != nullptr;
  }
  // This sets factor back to 0, so a second call with the same arguments tries again instead of
  // matching the early return at the top.
  if (!ok) ReleaseBuffers();
  return ok;
}

void COversampler::ReleaseBuffers() noexcept {
  delete[] upChains;
  delete[] downChains;
  upChains = downChains = nullptr;
  DeleteBuffers(inputBuffers, inputCount);
  DeleteBuffers(outputBuffers, outputCount);
  delete[] upOutputs;
  delete[] downOutputs;
  upOutputs = downOutputs = nullptr;
  DeleteBuffers(work, workCount);
  factor = 0;
  sampleRate = 0;
  blockSize = block = oversampledBlock = 0;
  inputCount = outputCount = workCount = 0;
  transition = attenuation = 0;
}

void COversampler::Clear() noexcept {
  for (int32_t c = 0; upChains && c < inputCount; ++c) {
    upChains[c]->Clear();
    std::fill(inputBuffers[c], inputBuffers[c] + block, 0.0);
  }
  for (int32_t c = 0; downChains && c < outputCount; ++c) {
    downChains[c]->Clear();
    std::fill(outputBuffers[c], outputBuffers[c] + oversampledBlock, 0.0);
  }
  for (int32_t c = 0; work && c < workCount; ++c) std::fill(work[c], work[c] + oversampledBlock, 0.0);
}

// The smallest yield among the chains run is returned, so a caller can read that many samples from
// each of them. With factor 4 and 64 frames the most is 256; if one chain gives 200, the result is
// 200.
int32_t COversampler::Upsample(const double* const* inputs, int32_t frames, int32_t chains) noexcept {
  if (!upChains || frames > block) return 0;
  int32_t produced = factor * frames;
  const int32_t running = chains < 0 ? inputCount : std::min(chains, inputCount);
  for (int32_t c = 0; c < running; ++c)
    produced = std::min(produced, upChains[c]->Process(inputs[c], frames, &upOutputs[c]));
  return produced;
}

bool COversampler::TakeUpStream(int32_t from, int32_t to) noexcept {
  if (!upChains || from < 0 || to < 0 || from >= inputCount || to >= inputCount || from == to) return false;
  CResamplerChain *source = upChains[from].Get(), *taker = upChains[to].Get();
  return source && taker && taker->TakeStreamOf(*source);
}

// What the chain makes is placed at the end of the block: with 64 frames and 40 made, 24 zeros
// come first and the 40 follow. A count of 0 runs no chain and gives silence.
void COversampler::Downsample(double* const* outputs, int32_t count, int32_t frames) noexcept {
  for (int32_t c = 0; c < outputCount; ++c) {
    int32_t made = 0;
    if (downChains && count > 0) made = std::min(frames, downChains[c]->Process(outputBuffers[c], count, &downOutputs[c]));
    std::fill(outputs[c], outputs[c] + (frames - made), 0.0);
    if (made > 0) std::copy(downOutputs[c], downOutputs[c] + made, outputs[c] + (frames - made));
  }
}

// Channel 0 speaks for its side, since Setup gives the chains of one side the same design. The
// down chain's input is at the raised rate, so its figure is divided by factor; integer division
// drops the fraction, so 30 at factor 4 adds 7.
int32_t COversampler::LatencySamples() const noexcept {
  int32_t latency = 0;
  if (inputCount > 0 && upChains[0].Get()) latency += upChains[0]->LatencySamples();
  if (outputCount > 0 && downChains[0].Get()) latency += downChains[0]->LatencySamples() / factor;
  return latency;
}
