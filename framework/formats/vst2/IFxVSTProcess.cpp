// The audio and parameter callbacks of the effect record. Each runs under the instance lock, so
// a parameter set from the host never lands in the middle of a block.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/IDenormalGuard.h"
#include "framework/core/IScopedLock.h"
#include "framework/formats/vst2/IFxVST.h"
#include "framework/graphics/core/IGraphics.h"

namespace {

template <typename Sample>
void Silence(Sample** outputs, int count, int frames) {
  if (!outputs || frames <= 0) return;
  for (int i = 0; i < count; ++i)
    if (outputs[i]) std::memset(outputs[i], 0, sizeof(Sample) * static_cast<size_t>(frames));
}

}  // namespace

void IFxVST::processReplacing(vst2::EffectRecord* record, float** inputs, float** outputs, int32_t frames) {
  IFxVST* fx = FromEffect(record);
  if (!fx || frames <= 0) return;
  IDenormalGuard flushDenormals;
  IScopedLock lock(&fx->instanceLock);
  // A block over the size the host declared grows the channel buffers first; when they cannot
  // grow, the block is silence rather than a write past their end.
  if (!fx->EnsureBlockSize(frames)) return Silence(outputs, fx->effect.numOutputs, frames);
  fx->TrackProcessLevel();
  fx->StartBlock();
  fx->AttachFloatBuffers(inputs, outputs, frames);
  if (fx->bypassed)
    fx->PassThroughChannelBuffersFloat(frames);
  else
    fx->ProcessChannelBuffersFloat(frames);
}

void IFxVST::processDoubleReplacing(vst2::EffectRecord* record, double** inputs, double** outputs, int32_t frames) {
  IFxVST* fx = FromEffect(record);
  if (!fx || frames <= 0) return;
  IDenormalGuard flushDenormals;
  IScopedLock lock(&fx->instanceLock);
  if (!fx->EnsureBlockSize(frames)) return Silence(outputs, fx->effect.numOutputs, frames);
  fx->TrackProcessLevel();
  fx->StartBlock();
  fx->AttachDoubleBuffers(inputs, outputs);
  if (fx->bypassed)
    fx->PassThroughChannelBuffers(frames);
  else
    fx->ProcessChannelBuffers(frames);
}

void IFxVST::process(vst2::EffectRecord* record, float** inputs, float** outputs, int32_t frames) {
  IFxVST* fx = FromEffect(record);
  if (!fx || frames <= 0) return;
  IDenormalGuard flushDenormals;
  IScopedLock lock(&fx->instanceLock);
  // The accumulating form grows its buffers like the others: what cannot be held adds nothing.
  if (!fx->EnsureBlockSize(frames)) return;
  fx->StartBlock();
  fx->AttachFloatBuffers(inputs, outputs, frames);
  fx->ProcessChannelBuffersAdding(frames);
}

void IFxVST::StartBlock() {
  // A block at the offline level has no deadline: it finishes what a builder had still to make,
  // so that an export sounds the same however fast it runs. With the level tracked the block has
  // just asked for it.
  if (offlineQuery ? offline : RenderingOffline()) FinishDeferredBuilds();
}

void IFxVST::TrackProcessLevel() {
  if (!offlineQuery) return;
  const bool nowOffline = CallHost(vst2::kHostGetCurrentProcessLevel) == vst2::kProcessLevelOffline;
  if (nowOffline == offline) return;
  offline = CallHost(vst2::kHostGetCurrentProcessLevel) == vst2::kProcessLevelOffline;
  ResetProcessing();
}

void IFxVST::AttachFloatBuffers(float** inputs, float** outputs, int frames) {
  if (takesMidi) CallHost(vst2::kHostWantMidi);
  AttachInputBuffersFromFloat(NumInputs(), inputs, frames);
  AttachFloatOutputs(0, NumOutputs(), outputs);
}

void IFxVST::AttachDoubleBuffers(double** inputs, double** outputs) {
  if (takesMidi) CallHost(vst2::kHostWantMidi);
  AttachDoubleInputs(0, NumInputs(), inputs);
  AttachDoubleOutputs(0, NumOutputs(), outputs);
}

void IFxVST::ProcessChannelBuffersAdding(int frames) {
  ProcessChannelBuffers(frames);
  for (int i = 0, n = NumOutputs(); i < n; ++i) {
    const IChannel* channel = OutputChannel(i);
    if (!channel->connected || !channel->floatDestination || !*channel->slot) continue;
    const double* result = *channel->slot;
    float* destination = channel->floatDestination;
    for (int k = 0; k < frames; ++k) destination[k] += static_cast<float>(result[k]);
  }
}

float IFxVST::getParameter(vst2::EffectRecord* record, int32_t index) {
  IFxVST* fx = FromEffect(record);
  if (!fx) return 0.0f;
  IScopedLock lock(&fx->instanceLock);
  if (index < 0 || index >= fx->parameterCount) return 0.0f;
  return static_cast<float>(fx->ParameterAt(index)->GetNormalized());
}

void IFxVST::setParameter(vst2::EffectRecord* record, int32_t index, float value) {
  IFxVST* fx = FromEffect(record);
  if (!fx) return;
  IScopedLock lock(&fx->instanceLock);
  // Outside 0..1 no host means anything; not a number, or an infinite one, is dropped.
  if (index < 0 || index >= fx->parameterCount || !std::isfinite(value)) return;
  value = std::clamp(value, 0.0f, 1.0f);
  if (fx->editor) fx->editor->ReceiveParameterValue(index, value, true);
  IParamValue* parameter = fx->ParameterAt(index);
  parameter->StoreValue(parameter->NormalizedToPlainSnapped(value));
  fx->ApplyParameterChange(index);
}
