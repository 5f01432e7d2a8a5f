// Channel buffers, 32-bit conversion, the bypass delay line and block processing of the plug-in
// object. All of it runs in the wrapper's process call under the instance lock, except
// ChangeLatency, which takes the lock itself for callers outside that call. A block ends by
// applying the latency the product asked for, so that no gap between blocks is needed for it.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

#include "framework/core/IFxBase.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/SampleConversion.h"

namespace {

// Clamps the range first .. first + count - 1 to the existing channels: [*first, *end).
void ClampRange(int channels, int* first, int* end, int count) {
  // The sum is taken in 64 bits, so a huge count cannot overflow, and a count of zero or less
  // gives an empty range. With 2 channels, first -1 and count 2, last is 1 and the range becomes
  // [0, 1): the part before channel 0 is cut off, not shifted.
  const int64_t last = count > 0 ? int64_t{*first} + count : *first;
  *first = static_cast<int>(std::clamp<int64_t>(*first, 0, channels));
  *end = static_cast<int>(std::clamp<int64_t>(last, *first, channels));
}

// Disconnecting points the slot at the channel's own scratch buffer, so it no longer refers to
// host memory. Connecting only sets the flag; the slot keeps its old pointer until the next attach
// call sets it.
void SetConnected(const PointerList& channels, int first, int count, bool connected) {
  int end;
  ClampRange(channels.Count(), &first, &end, count);
  for (int i = first; i < end; ++i) {
    IChannel* channel = channels.At<IChannel>(i);
    channel->connected = connected;
    if (!connected) *channel->slot = channel->Scratch();
  }
}

bool IsConnected(const PointerList& channels, int index) {
  const IChannel* channel = channels.At<IChannel>(index);
  return channel && channel->connected;
}

}  // namespace

void IFxBase::SetInputChannelsConnected(int first, int count, bool connected) noexcept {
  SetConnected(inputChannels, first, count, connected);
}

void IFxBase::SetOutputChannelsConnected(int first, int count, bool connected) noexcept {
  SetConnected(outputChannels, first, count, connected);
}

// A negative count matches any layout: LegalIO(2, -1) asks whether some layout has 2 inputs,
// whatever its outputs. Without any layouts the answer is false.
bool IFxBase::LegalIO(int inputs, int outputs) const noexcept {
  for (int i = 0, n = channelLayouts.Count(); i < n; ++i) {
    const IChannelIOPair* pair = channelLayouts.At<IChannelIOPair>(i);
    if ((inputs < 0 || pair->inputs == inputs) && (outputs < 0 || pair->outputs == outputs)) return true;
  }
  return false;
}

bool IFxBase::InputConnected(int index) const noexcept { return IsConnected(inputChannels, index); }

bool IFxBase::OutputConnected(int index) const noexcept { return IsConnected(outputChannels, index); }

// The answer holds for the buffers attached last: the float path sets the flag anew for each
// connected channel, the double path clears it.
bool IFxBase::InputFinite(int index) const noexcept {
  const IChannel* channel = inputChannels.At<IChannel>(index);
  return channel && channel->connected && channel->finite;
}

// A host's array may hold a null channel, or be null itself: that channel reads silence, and an
// output of that kind is written into its scratch buffer, never out.
void IFxBase::AttachFloatInputs(int first, int count, float** buffers, int frames) noexcept {
  int end;
  ClampRange(NumInputs(), &first, &end, count);
  // While bypassed, the plain conversion is used even if finite input is asked for, and inputs
  // with a host buffer then report themselves as not finite.
  const bool finite = finiteFloatInputs && !bypassed.load(std::memory_order_relaxed);
  for (int i = first; i < end; ++i) {
    IChannel* channel = InputChannel(i);
    if (!channel->connected) continue;
    // The array advances for connected channels only. With channel 0 disconnected and channel 1
    // connected, the first entry goes to channel 1.
    const float* host = buffers ? *buffers++ : nullptr;
    // A block longer than the scratch buffer is cut to what fits, so EnsureBlockSize has to come
    // first for the whole block to be converted.
    const int n = std::min(frames, channel->ScratchFrames());
    if (host && finite) FloatToFiniteDouble(channel->Scratch(), host, n);
    else if (host) FloatToDouble(channel->Scratch(), host, n);
    else if (n > 0) std::memset(channel->Scratch(), 0, sizeof(double) * static_cast<size_t>(n));
    channel->finite = finite || !host;
    *channel->slot = channel->Scratch();
  }
}

void IFxBase::AttachInputBuffersFromFloat(int count, float** buffers, int frames) noexcept {
  AttachFloatInputs(0, count, buffers, frames);
}

void IFxBase::AttachFloatOutputs(int first, int count, float** buffers) noexcept {
  int end;
  ClampRange(NumOutputs(), &first, &end, count);
  for (int i = first; i < end; ++i) {
    IChannel* channel = OutputChannel(i);
    if (!channel->connected) continue;
    *channel->slot = channel->Scratch();
    // Processing writes doubles into the scratch buffer; the host's float pointer is only kept
    // here until ConvertOutputsToFloat fills it after the block. A null pointer means that the
    // result is dropped there.
    channel->floatDestination = buffers ? *buffers++ : nullptr;
  }
}

// Host buffers are used in place, without a copy, so they must stay valid until the block is done.
// No frame count is passed, hence a missing buffer is replaced by silence over the whole block
// size. Samples are not checked, so no channel counts as finite.
void IFxBase::AttachDoubleInputs(int first, int count, double** buffers) noexcept {
  int end;
  ClampRange(NumInputs(), &first, &end, count);
  for (int i = first; i < end; ++i) {
    IChannel* channel = InputChannel(i);
    if (!channel->connected) continue;
    double* host = buffers ? *buffers++ : nullptr;
    channel->finite = false;
    if (!host && channel->Scratch()) {
      host = channel->Scratch();
      std::memset(host, 0, sizeof(double) * static_cast<size_t>(std::min(blockSize, channel->ScratchFrames())));
    }
    *channel->slot = host;
  }
}

void IFxBase::AttachDoubleOutputs(int first, int count, double** buffers) noexcept {
  int end;
  ClampRange(NumOutputs(), &first, &end, count);
  for (int i = first; i < end; ++i) {
    IChannel* channel = OutputChannel(i);
    if (!channel->connected) continue;
    double* host = buffers ? *buffers++ : nullptr;
    *channel->slot = host ? host : channel->Scratch();
    // A float pointer left from an earlier block would otherwise still be written to by
    // ConvertOutputsToFloat.
    channel->floatDestination = nullptr;
  }
}

// Works in two passes: the first tries to grow every scratch buffer and stops at the first
// failure, the second brings all of them to the size finally chosen and clears them. For 512
// frames each buffer takes 4096 bytes; a negative size becomes 0.
void IFxBase::ChangeBlockSize(int frames) {
  if (frames == blockSize) return;
  frames = std::max(frames, 0);
  const int64_t bytes = int64_t{frames} * static_cast<int64_t>(sizeof(double));
  // Buffer sizes are ints, so at 8 bytes a sample more than 268435455 frames is refused before
  // anything is resized.
  bool reached = bytes <= INT_MAX;
  for (PointerList* list : {&inputChannels, &outputChannels}) {
    for (int i = 0; reached && i < list->Count(); ++i) {
      HeapBuffer& scratch = list->At<IChannel>(i)->scratch;
      scratch.Resize(static_cast<int>(bytes), true);
      reached = scratch.Size() == bytes;
    }
  }
  // Every scratch buffer must hold the block size: when one cannot grow, all keep the old size.
  const int size = reached ? frames : blockSize;
  for (PointerList* list : {&inputChannels, &outputChannels}) {
    for (int i = 0; i < list->Count(); ++i) {
      IChannel* channel = list->At<IChannel>(i);
      channel->scratch.Resize(size * static_cast<int>(sizeof(double)), true);
      if (channel->Scratch()) std::memset(channel->Scratch(), 0, static_cast<size_t>(channel->scratch.Size()));
      // Resizing may move a buffer, so slots that rest on scratch are pointed at it again.
      // Connected channels get their pointer from the next attach call, which must therefore
      // follow a size change.
      if (!channel->connected) *channel->slot = channel->Scratch();
    }
  }
  blockSize = size;
}

// Grows only; a smaller block keeps the larger buffers. The result is false when the buffers could
// not grow, and the block must then not be processed at that length.
bool IFxBase::EnsureBlockSize(int frames) {
  if (frames > blockSize) {
    ChangeBlockSize(frames);
    ResetProcessing();
  }
  return frames <= blockSize;
}

void IFxBase::ClearChannelScratchBuffers() noexcept {
  for (PointerList* list : {&inputChannels, &outputChannels}) {
    for (int i = 0; i < list->Count(); ++i) {
      IChannel* channel = list->At<IChannel>(i);
      const int frames = std::min(blockSize, channel->ScratchFrames());
      if (frames > 0) std::memset(channel->Scratch(), 0, sizeof(double) * static_cast<size_t>(frames));
    }
  }
}

// Without inputs there is nothing to delay, and a failed allocation leaves the pointer null, which
// the processing calls test for. A reservation made before the line existed is applied here.
void IFxBase::CreateBypassDelay() noexcept {
  if (bypassDelay || NumInputs() == 0) return;
  bypassDelay = new (std::nothrow) IChannelDelay(NumInputs(), NumOutputs(), latency);
  if (bypassDelay) bypassDelay->Reserve(reservedLatency);
}

void IFxBase::ReserveLatency(int samples) noexcept {
  IScopedLock lock(&instanceLock);
  // The reservation never shrinks: after 100, a request for 50 leaves it at 100.
  reservedLatency = samples > reservedLatency ? samples : reservedLatency;
  if (bypassDelay) bypassDelay->Reserve(reservedLatency);
}

void IFxBase::ChangeLatency(int samples) {
  IScopedLock lock(&instanceLock);
  // A latency set directly is also what the product wants, or the next block would undo it.
  requestedLatency = samples;
  latency.store(samples, std::memory_order_relaxed);
  if (bypassDelay) bypassDelay->SetLength(samples);
}

// Outputs without a matching input are cleared: with 1 input and 2 outputs, the second is silent.
// A host may pass one buffer as both input and output; that copy is skipped, and memmove copes
// with partial overlap.
void IFxBase::CopyInputsToOutputs(double** inputs, double** outputs, int frames) const noexcept {
  if (!outputs || frames <= 0) return;
  const size_t bytes = sizeof(double) * static_cast<size_t>(frames);
  for (int i = 0, n = NumOutputs(); i < n; ++i) {
    if (!outputs[i]) continue;
    if (inputs && i < NumInputs() && inputs[i]) {
      if (outputs[i] != inputs[i]) std::memmove(outputs[i], inputs[i], bytes);
    } else {
      std::memset(outputs[i], 0, bytes);
    }
  }
}

void IFxBase::ConvertOutputsToFloat(int frames) const noexcept {
  for (int i = 0, n = NumOutputs(); i < n; ++i) {
    const IChannel* channel = OutputChannel(i);
    if (channel->connected && channel->floatDestination && *channel->slot)
      DoubleToFloat(channel->floatDestination, *channel->slot, frames);
  }
}

// The caller must have checked that bypassDelay exists. If the line delays 1 channel and there are
// 2 outputs, only the second is cleared.
void IFxBase::SilenceOutputsBeyondDelay(int frames) const noexcept {
  double** outputs = OutputPointers();
  for (int i = bypassDelay->DelayedChannels(), n = NumOutputs(); i < n; ++i)
    if (outputs[i] && frames > 0) std::memset(outputs[i], 0, sizeof(double) * static_cast<size_t>(frames));
}

void IFxBase::ProcessChannelBuffers(int frames) {
  // The line is fed during normal processing too, with no outputs, so that it already holds the
  // latest input when bypass begins. This comes before the product runs, because a product working
  // in place overwrites its inputs.
  if (latency.load(std::memory_order_relaxed) > 0 && bypassDelay) bypassDelay->Process(InputPointers(), nullptr, frames);
  ProcessAudioBlock(InputPointers(), OutputPointers(), frames);
  ApplyRequestedLatencyInBlock();
}

void IFxBase::ProcessChannelBuffersFloat(int frames) {
  ProcessChannelBuffers(frames);
  ConvertOutputsToFloat(frames);
}

void IFxBase::PassThroughChannelBuffers(int frames) {
  // The product's output is then overwritten by the delayed or copied input; only outputs beyond
  // the delayed channels keep it.
  if (processWhileBypassed) ProcessAudioBlock(InputPointers(), OutputPointers(), frames);
  if (latency.load(std::memory_order_relaxed) > 0 && bypassDelay && !bypassDelay->Empty()) {
    bypassDelay->Process(InputPointers(), OutputPointers(), frames);
    // Outputs without a delayed input would repeat whatever they last held.
    if (!processWhileBypassed) SilenceOutputsBeyondDelay(frames);
  } else {
    CopyInputsToOutputs(InputPointers(), OutputPointers(), frames);
  }
  ApplyRequestedLatencyInBlock();
}

void IFxBase::PassThroughChannelBuffersFloat(int frames) {
  PassThroughChannelBuffers(frames);
  ConvertOutputsToFloat(frames);
}
