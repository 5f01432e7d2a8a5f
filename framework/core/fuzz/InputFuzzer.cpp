// Outside input the core reads itself: host names, typed numbers, stored paths, base64 texts,
// MIDI messages and state bytes read by position. Nothing may read past its input, whatever the
// bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/core/Base64.h"
#include "framework/core/HeapString.h"
#include "framework/core/IMidiEvent.h"
#include "framework/core/IParamValue.h"

#include "framework/core/HostIdentification.h"
#include "framework/core/IStateBuffer.h"
#include "framework/core/ParseKiloNumber.h"
#include "framework/core/SplitPath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  HostIdFromName(text.c_str());
  ParseKiloNumber(text.c_str());
  {
    // A typed value is refused or a value of the parameter: finite and in its range.
    IParamValue frequency;
    frequency.DefineDouble("Freq", 1000.0, 20.0, 20000.0, 0.001, "Hz");
    frequency.AddValueText(20, "Lowest");
    double plain = 0.0;
    if (frequency.PlainFromText(text.c_str(), &plain) && !(plain >= 20.0 && plain <= 20000.0)) std::abort();
  }
  char folder[kSplitPathOutputSize], name[kSplitPathOutputSize], ext[kSplitPathOutputSize];
  SplitPath(text.c_str(), folder, name, ext);
  HeapString path(text.c_str());
  path.RemoveExtension();

  // What decodes within the capacity encodes and decodes back to the same bytes.
  uint8_t decoded[48];
  const int n = Base64Decode(text.c_str(), decoded, sizeof decoded);
  char encoded[Base64EncodedLength(sizeof decoded) + 1];
  uint8_t again[sizeof decoded];
  if (n < 0 || n > int(sizeof decoded) || !Base64Encode(decoded, n, encoded, sizeof encoded) ||
      Base64Decode(encoded, again, sizeof again) != n || std::memcmp(decoded, again, size_t(n)) != 0)
    std::abort();

  if (size >= 3) {
    const IMidiEvent message{0, data[0], data[1], data[2]};
    message.NoteNumber();
    message.PitchWheel();
    MidiKindName(message.Kind());
  }
  char hex[32];
  FormatSysExHex(hex, sizeof hex, data, static_cast<int>(size));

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
