/*
 * Writes the parameter's plain value through FormatFrequencyText in place of the inherited text;
 * without a parameter the text is empty and Paint stops after the background.
 */
#include "framework/graphics/controls/IParameterButton_ColoredBarHz.h"

#include "framework/core/IParamValue.h"
#include "framework/graphics/controls/ValueReadout.h"

void IParameterButton_ColoredBarHz::ReadOutText(char* out, int size) const {
  if (size <= 0) return;
  *out = '\0';
  if (const IParamValue* param = Parameter()) FormatFrequencyText(param->LoadValue(), out, size);
}
