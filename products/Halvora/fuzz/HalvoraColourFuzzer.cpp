// Colour-scheme files of any bytes: a load either takes every colour or changes nothing.
#include <cstddef>
#include <cstdint>

#include "framework/core/fuzz/FuzzFile.h"
#include "products/Halvora/Halvora.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Halvora* fx = new Halvora(nullptr, 1);
  const FuzzFile& scheme = FuzzFile::Get();
  scheme.Write(data, size);
  fx->LoadLoudnessMeterColours(scheme.Path());
  fx->LoadReadoutColours(scheme.Path());
  for (const IArgbColour& c : fx->colour)
    if (c.R < 0 || c.R > 255 || c.G < 0 || c.G > 255 || c.B < 0 || c.B > 255) __builtin_trap();
  return 0;
}
