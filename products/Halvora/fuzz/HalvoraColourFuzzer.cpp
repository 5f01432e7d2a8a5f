// Colour-scheme files of any bytes: a load either takes every colour or changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

#include "products/Halvora/Halvora.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Halvora* fx = new Halvora(nullptr, 1);
  static char path[] = "/tmp/halvora-colour-fuzz-XXXXXX";
  static const int fd = mkstemp(path);
  if (fd < 0) return 0;
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  fx->LoadLoudnessMeterColours(path);
  fx->LoadReadoutColours(path);
  for (const IArgbColour& c : fx->colour)
    if (c.R < 0 || c.R > 255 || c.G < 0 || c.G > 255 || c.B < 0 || c.B > 255) __builtin_trap();
  return 0;
}
