/*
 * Copies a framework parameter's name, unit, range and flags into the host's description once, at
 * construction. The conversions ask the framework parameter again on each call, so it must outlive
 * this object.
 */
#include "framework/formats/vst3/IFxParameter.h"

#include "platform/vst3/Vst3Constants.h"

IFxParameter::IFxParameter(IParamValue* parameter, vst3::ParamId id, int32_t unitId) noexcept
    : mParameter(parameter) {
  info.id = id;
  vst3::CopyField16(info.title, 128, parameter->Name());
  vst3::CopyField16(info.units, 128, parameter->UnitLabel());
  // Counts the intervals, not the values: an integer from 0 to 4 gives 4. Zero marks a continuous
  // parameter.
  info.stepCount = parameter->type == kParamDouble ? 0 : static_cast<int32_t>(parameter->maximum - parameter->minimum);
  info.defaultNormalizedValue = parameter->PlainToNormalized(parameter->defaultValue);
  info.unitId = unitId;
  // Automation follows the parameter's own flag; the store flag only chooses what presets load.
  info.flags = parameter->automatable ? vst3::kCanAutomate : 0;
  precision = parameter->displayPrecision;
  valueNormalized = info.defaultNormalizedValue;
}

void IFxParameter::toString(double normalized, vst3::String128 text) const noexcept {
  char display[kParamDisplaySize];
  // Uses the snapped conversion, unlike toPlain, so the text names a value the parameter can take.
  mParameter->FormatDisplay(mParameter->NormalizedToPlainSnapped(normalized), false, display, true);
  vst3::CopyField16(text, 128, display);
}

bool IFxParameter::fromString(const vst3::Char16* text, double* normalized) const noexcept {
  char narrow[128];
  vst3::NarrowText(text, 128, narrow, sizeof narrow);
  double plain = 0.0;
  // Unreadable text leaves the caller's value untouched; a null target only checks the text.
  if (!mParameter->PlainFromText(narrow, &plain)) return false;
  if (normalized) *normalized = mParameter->PlainToNormalized(plain);
  return true;
}

double IFxParameter::toPlain(double normalized) const noexcept { return mParameter->NormalizedToPlain(normalized); }

double IFxParameter::toNormalized(double plain) const noexcept { return mParameter->PlainToNormalized(plain); }
