/*
 * Formats the parameter's plain value as a frequency instead of using its display text, and sends
 * wheel steps straight through StepNormalised.
 */
#include "framework/graphics/controls/IParameterButtonExtHz.h"

#include "framework/core/IParamValue.h"
#include "framework/graphics/controls/ValueReadout.h"

void IParameterButtonExtHz::HandleWheel(int, int, const IMouseKeys& keys, int delta) { StepNormalised(keys, delta); }

void IParameterButtonExtHz::ReadOutText(char* out, int size) const {
  // Same contract as the base: no write without room, and empty text without a parameter.
  if (size <= 0) return;
  *out = '\0';
  const IParamValue* param = Parameter();
  if (!param) return;
  FormatFrequencyText(param->LoadValue(), out, size);
}
