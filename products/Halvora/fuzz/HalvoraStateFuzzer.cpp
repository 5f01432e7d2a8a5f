// A host chunk of any bytes into Halvora: the reader must refuse or take it without reading past
// the end, and the instance must still save and measure afterwards.
#include <cstddef>
#include <cstdint>

#include "products/Halvora/Halvora.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Halvora* fx = [] {
    auto* h = new Halvora(nullptr, 64);
    h->RecordingWrapper::Setup(48000.0, 64);
    return h;
  }();
  IStateBuffer chunk;
  chunk.AppendBytes(data, static_cast<int>(size));
  fx->LoadChunk(chunk);
  IStateBuffer saved;
  fx->SaveChunk(&saved);
  double a[64] = {}, b[64] = {}, oa[64], ob[64];
  double* in[2] = {a, b};
  double* out[2] = {oa, ob};
  fx->ProcessDoubleBlock(in, 2, out, 2, 64);
  return 0;
}
