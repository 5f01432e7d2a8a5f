/*
 * Converts parameter values between the normalised range 0 to 1, plain steps and display text, and
 * keeps parameters reachable by both position and id. The text functions go through the virtual
 * toPlain and toNormalized, so a subclass that changes the scale changes stepped display and
 * parsing with it. A string list has its own step rounding and matches text against its entries.
 */
#include "platform/vst3/Vst3Parameter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vst3 {

Parameter::Parameter(const char* title, ParamId id, const char* units, double defaultNormalized, int32_t stepCount,
                     int32_t flags, int32_t unitId) noexcept {
  // Clears the whole record first; shortTitle is not set below and stays empty because of this.
  std::memset(&info, 0, sizeof info);
  info.id = id;
  CopyField16(info.title, 128, title);
  CopyField16(info.units, 128, units);
  info.stepCount = stepCount;
  info.defaultNormalizedValue = defaultNormalized;
  info.flags = flags;
  info.unitId = unitId;
  valueNormalized = defaultNormalized;
}

void Parameter::toString(double normalized, String128 text) const noexcept {
  char buffer[64];
  if (info.stepCount > 0)
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(std::floor(toPlain(normalized) + 0.5)));
  else
    std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(precision), normalized);
  CopyField16(text, 128, buffer);
}

bool Parameter::fromString(const Char16* text, double* normalized) const noexcept {
  char narrow[128];
  NarrowText(text, 128, narrow, sizeof narrow);
  char* end = nullptr;
  // Reading stops at the first character that can't belong to the number, so "3 dB" gives 3. With
  // a step count of 4 that becomes 3 / 4 = 0.75.
  const double plain = std::strtod(narrow, &end);
  // strtod reads "nan" and "inf" too: no value of a parameter.
  if (end == narrow || !std::isfinite(plain) || !normalized) return false;
  *normalized = std::clamp(toNormalized(plain), 0.0, 1.0);
  return true;
}

double Parameter::toPlain(double normalized) const noexcept {
  if (info.stepCount <= 0) return normalized;
  // Splits the range into stepCount + 1 equal parts. With 4 steps, 0.5 gives floor(2.5) = 2; 1.0
  // gives 5, which min brings back to 4.
  return std::min<double>(info.stepCount, std::floor(normalized * (info.stepCount + 1)));
}

double Parameter::toNormalized(double plain) const noexcept {
  if (info.stepCount <= 0) return plain;
  return std::clamp(plain / info.stepCount, 0.0, 1.0);
}

bool Parameter::setNormalized(double normalized) noexcept {
  normalized = std::clamp(normalized, 0.0, 1.0);
  // Compares after clamping, so 1.5 followed by 2.0 reports no second change: both become 1.0.
  if (normalized == valueNormalized) return false;
  valueNormalized = normalized;
  return true;
}

StringListParameter::StringListParameter(const char* title, ParamId id, int32_t flags, int32_t unitId) noexcept
    : Parameter(title, id, "", 0.0, -1, flags | kIsList, unitId) {}

void StringListParameter::appendString(const char* text) {
  mStrings.emplace_back(text ? text : "");
  // The step count is one less than the number of entries: -1 when empty, 0 for one entry, 2 for
  // three. It must follow each append, as the conversions divide and scale by it.
  info.stepCount = static_cast<int32_t>(mStrings.size()) - 1;
}

void StringListParameter::toString(double normalized, String128 text) const noexcept {
  const int index = static_cast<int>(toPlain(normalized));
  CopyField16(text, 128, index >= 0 && index < static_cast<int>(mStrings.size()) ? mStrings[index].c_str() : "");
}

bool StringListParameter::fromString(const Char16* text, double* normalized) const noexcept {
  char narrow[128];
  NarrowText(text, 128, narrow, sizeof narrow);
  for (size_t i = 0; i < mStrings.size(); ++i) {
    // The match is exact, including case, and the first of several equal entries wins.
    if (mStrings[i] == narrow) {
      if (normalized) *normalized = toNormalized(static_cast<double>(i));
      return true;
    }
  }
  return false;
}

double StringListParameter::toPlain(double normalized) const noexcept {
  if (info.stepCount <= 0) return 0.0;
  // Rounds to the nearest entry, unlike the equal parts of the base class: with three entries (2
  // steps), 0.3 gives floor(1.1) = 1, where the base would give 0.
  return std::min<double>(info.stepCount, std::floor(std::clamp(normalized, 0.0, 1.0) * info.stepCount + 0.5));
}

double StringListParameter::toNormalized(double plain) const noexcept {
  if (info.stepCount <= 0) return 0.0;
  return std::clamp(plain / info.stepCount, 0.0, 1.0);
}

Parameter* ParameterContainer::addParameter(std::unique_ptr<Parameter> parameter) {
  if (!parameter) return nullptr;
  Parameter* raw = parameter.get();
  // A repeated id makes the map point to the newest parameter, while the earlier one stays in the
  // list and is still found by index.
  mById[raw->info.id] = raw;
  mParameters.push_back(std::move(parameter));
  return raw;
}

Parameter* ParameterContainer::getParameter(ParamId id) const noexcept {
  const auto found = mById.find(id);
  return found == mById.end() ? nullptr : found->second;
}

Parameter* ParameterContainer::getParameterByIndex(int32_t index) const noexcept {
  return index >= 0 && index < getParameterCount() ? mParameters[static_cast<size_t>(index)].get() : nullptr;
}

void ParameterContainer::removeAll() noexcept {
  // The map holds bare pointers to objects the vector owns, so it is emptied before they are
  // destroyed.
  mById.clear();
  mParameters.clear();
}

}  // namespace vst3
