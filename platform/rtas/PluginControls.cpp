/*
 * Maps plain values to the 32-bit control range and back, and formats them as text. The discrete
 * kinds share one rounding integer mapping, while the linear kind scales in floating point. Each
 * constructor converts its default through the same mapping and stores it as the starting value,
 * so a new control reads as its default.
 */
#include "platform/rtas/PluginControls.h"

#include <cmath>
#include <cstdio>

namespace rtas {

CPluginControl::CPluginControl(OSType id, const char* names, bool automatable)
    : mId(id), mNames(names ? names : ""), mAutomatable(automatable) {}

// Without a line feed, find gives npos and substr returns the whole string.
std::string CPluginControl::FullName() const { return mNames.substr(0, mNames.find('\n')); }

const std::vector<std::string>& CPluginControl::Texts() const noexcept {
  static const std::vector<std::string> kNone;
  return kNone;
}

// Only negatives need holding: kControlValueMax is already the largest int32_t.
void CPluginControl::SetValue(int32_t value) noexcept {
  mValue.store(value < 0 ? 0 : value, std::memory_order_relaxed);
}

CPluginControl_Discrete::CPluginControl_Discrete(OSType id, const char* names, int32_t minimum, int32_t maximum,
                                                 int32_t defaultValue, bool automatable)
    : CPluginControl(id, names, automatable),
      mMinimum(minimum),
      mMaximum(maximum < minimum ? minimum : maximum),
      mDefault(0) {
  mDefault = IntToControl(defaultValue);
  mValue.store(mDefault, std::memory_order_relaxed);
}

int32_t CPluginControl_Discrete::NumSteps() const noexcept { return int32_t(int64_t(mMaximum) - mMinimum); }

// Rounds to nearest by adding half the span before dividing, in 64 bits because the product
// overflows 32. In a range 0 to 4, 1 becomes (2147483647 + 2) / 4 = 536870912, which ControlToInt
// turns back into 1.
int32_t CPluginControl_Discrete::IntToControl(int32_t value) const noexcept {
  const int64_t span = int64_t(mMaximum) - mMinimum;
  // A range of one value would otherwise divide by zero.
  if (span == 0) return 0;
  const int64_t held = value < mMinimum ? mMinimum : value > mMaximum ? mMaximum : value;
  return int32_t(((held - mMinimum) * int64_t(kControlValueMax) + span / 2) / span);
}

// The nearest step wins: for a range 0 to 1, 1073741823 still gives 0 and 1073741824 gives 1.
int32_t CPluginControl_Discrete::ControlToInt(int32_t controlValue) const noexcept {
  const int64_t span = int64_t(mMaximum) - mMinimum;
  const int64_t held = controlValue < 0 ? 0 : controlValue;
  return int32_t(mMinimum + (held * span + kControlValueMax / 2) / kControlValueMax);
}

int32_t CPluginControl_Discrete::PlainToControl(double plain) const noexcept {
  // NaN fails both comparisons below and would reach the integer cast, which is undefined for it.
  // The clamp keeps the cast in range; it drops the fraction, so 2.7 becomes 2.
  if (std::isnan(plain)) return IntToControl(mMinimum);
  const double held = plain < mMinimum ? mMinimum : plain > mMaximum ? mMaximum : plain;
  return IntToControl(int32_t(held));
}

std::string CPluginControl_Discrete::ValueText(int32_t value) const { return std::to_string(ControlToInt(value)); }

CPluginControl_OnOff::CPluginControl_OnOff(OSType id, const char* names, bool defaultOn, bool automatable)
    : CPluginControl_Discrete(id, names, 0, 1, defaultOn ? 1 : 0, automatable) {}

std::string CPluginControl_OnOff::ValueText(int32_t value) const { return ControlToInt(value) ? "on" : "off"; }

// The base is initialised before mTexts, so the size is read before the texts are moved away.
CPluginControl_List::CPluginControl_List(OSType id, const char* names, std::vector<std::string> texts,
                                         int32_t defaultIndex, bool automatable)
    : CPluginControl_Discrete(id, names, 0, texts.empty() ? 0 : int32_t(texts.size()) - 1, defaultIndex, automatable),
      mTexts(std::move(texts)) {}

std::string CPluginControl_List::ValueText(int32_t value) const {
  const int32_t index = ControlToInt(value);
  // An empty list has the range 0 to 0, so index 0 arrives here with no entry behind it.
  return index >= 0 && index < int32_t(mTexts.size()) ? mTexts[size_t(index)] : std::string();
}

CPluginControl_Linear::CPluginControl_Linear(OSType id, const char* names, double minimum, double maximum,
                                             double step, double defaultValue, bool automatable)
    : CPluginControl(id, names, automatable),
      mMinimum(minimum),
      mMaximum(maximum < minimum ? minimum : maximum),
      mStep(step),
      mDefault(0) {
  mDefault = ValueToControl(defaultValue);
  mValue.store(mDefault, std::memory_order_relaxed);
}

int32_t CPluginControl_Linear::ValueToControl(double value) const noexcept {
  const double span = mMaximum - mMinimum;
  // Written as a negation so that a NaN span is caught along with an empty one.
  if (!(span > 0.0) || std::isnan(value)) return 0;
  const double fraction = (value - mMinimum) / span;
  if (fraction <= 0.0) return 0;
  if (fraction >= 1.0) return kControlValueMax;
  // From -12 to 12, the value 0 is the fraction 0.5 and becomes 1073741824.
  return int32_t(std::lround(fraction * kControlValueMax));
}

double CPluginControl_Linear::ControlToValue(int32_t controlValue) const noexcept {
  const int32_t held = controlValue < 0 ? 0 : controlValue;
  return mMinimum + (mMaximum - mMinimum) * (double(held) / kControlValueMax);
}

std::string CPluginControl_Linear::ValueText(int32_t value) const {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", ControlToValue(value));
  return text;
}

}  // namespace rtas
