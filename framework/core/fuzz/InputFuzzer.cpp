// Outside input the core reads itself: host names, typed numbers, stored paths and state bytes
// read by position. Nothing may read past its input, whatever the bytes.
#include <cstdint>
#include <string>

#include "framework/core/HostIdentification.h"
#include "framework/core/IStateBuffer.h"
#include "framework/core/ParseKiloNumber.h"
#include "framework/core/SplitPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  HostIdFromName(text.c_str());
  ParseKiloNumber(text.c_str());
  char folder[kSplitPathOutputSize], name[kSplitPathOutputSize], ext[kSplitPathOutputSize];
  SplitPath(text.c_str(), folder, name, ext);

  IStateBuffer state;
  state.AppendBytes(data, static_cast<int>(size));
  // Walk the bytes as a reader of a chunk would: each value at the position the last one ended,
  // a text's length taken from the data.
  int pos = 0;
  for (int step = 0; pos >= 0 && step < 64; ++step) {
    int32_t count = 0;
    double value = 0;
    char bytes[64];
    switch (step % 3) {
      case 0:
        pos = state.ReadInt32(pos, &count);
        break;
      case 1:
        pos = state.ReadDouble(pos, &value);
        break;
      default:
        if (state.ReadInt32(pos, &count) < 0) return 0;
        pos = state.ReadBytes(pos + 4, bytes, count >= 0 && count <= 64 ? count : 64);
    }
  }
  return 0;
}
