/*
 * Formats the arguments printf-style straight to stderr, adding no newline.
 */
#include "app/standalone/DebugPrint.h"

#include <cstdarg>
#include <cstdio>

void DebugPrint(const char* format, ...) noexcept {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}
