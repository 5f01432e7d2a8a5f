#pragma once
// The render context: the block of pointer-sized fields the host passes per instance to the
// native process procedure. What each field holds is fixed by how the component described it
// (audio input, MIDI node, private data, ...); private data points at a host-owned block that
// the instance filled through its ProvideCustomData.
//
//   0 audio inputs      float* const*: one pointer per main input channel of the stem
//   1 audio outputs     float* const*: one pointer per output channel of the stem
//   2 buffer length     const int32_t*: frames of the block
//   3 side-chain input  float* const*: the side-chain channel, null while none is connected
//   4                   unused
//   5, 6, 7             AAX_IMIDINode*: input, global and transport node (or private data)
//   8                   private data
//   9 meters            float*: one value per meter id (or private data)
#include <cstdint>

namespace platform {

enum AAX_EField : int32_t {
  kAAX_FieldAudioIn = 0,
  kAAX_FieldAudioOut = 1,
  kAAX_FieldBufferLength = 2,
  kAAX_FieldSideChainIn = 3,
  kAAX_FieldInputMIDI = 5,
  kAAX_FieldGlobalMIDI = 6,
  kAAX_FieldTransport = 7,
  kAAX_FieldPrivateData = 8,
  kAAX_FieldMeters = 9,
  kAAX_FieldCount = 10,
};

struct AAX_RenderContext {
  void* field[kAAX_FieldCount] = {};
};

// The native process procedure: one context per instance, from first up to (not including) end.
using AAX_NativeRenderProc = void (*)(AAX_RenderContext* const* first, AAX_RenderContext* const* end);

}  // namespace platform
