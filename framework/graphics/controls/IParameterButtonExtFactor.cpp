/*
 * Puts "x " before the base read-out, so a display of 2.5 becomes x 2.5.
 */
#include "framework/graphics/controls/IParameterButtonExtFactor.h"

#include <cstdio>

#include "framework/core/IParamValue.h"

void IParameterButtonExtFactor::ReadOutText(char* out, int size) const {
  char display[kParamDisplaySize];
  IParameterButtonExt::ReadOutText(display, sizeof display);
  if (size <= 0) return;
  // An empty display stays empty, so Paint draws nothing instead of a lone x.
  if (*display)
    std::snprintf(out, size, "x %s", display);
  else
    *out = '\0';
}
