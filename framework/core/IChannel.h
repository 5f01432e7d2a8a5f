#pragma once
// One input or output channel of the plug-in for the current block: whether the host connected
// it, the entry of the plug-in's pointer array that block processing reads or writes, and a
// scratch buffer of block-size doubles (silence for an unconnected input, a discard area for an
// unconnected output, the converted samples of a 32-bit host). Outputs of a 32-bit host also
// remember the host's array, valid for the current block only.
#include "framework/core/HeapBuffer.h"

struct IChannel {
  explicit IChannel(double** pointerSlot) noexcept : slot(pointerSlot) {}

  double* Scratch() const noexcept { return static_cast<double*>(scratch.Data()); }
  int ScratchFrames() const noexcept { return scratch.Size() / static_cast<int>(sizeof(double)); }

  bool connected = false;
  double** slot;
  HeapBuffer scratch{4096};
  float* floatDestination = nullptr;
  // An input converted from a 32-bit host array with finiteFloatInputs: no NaN or infinity.
  bool finite = false;
};
