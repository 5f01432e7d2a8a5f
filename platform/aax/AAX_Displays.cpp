/*
 * Turns plain values into the texts a host shows and reads typed texts back. Reading is more
 * lenient than writing: blanks around a text are ignored and a unit may be left out. The unit
 * decorator wraps a clone of another display, adding its label after the inner text and removing
 * it before the inner display reads. Readers write to *value only on success.
 */
#include "platform/aax/AAX_Displays.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// Blanks around a text do not change what it says.
std::string Trimmed(const std::string& text) {
  // Only spaces and tabs are cut: "  -3 dB " has its first other character at 2 and its last at 6,
  // which leaves the five characters "-3 dB".
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The whole text must be one finite number.
bool ParseNumber(const std::string& text, double* value) {
  const std::string trimmed = Trimmed(text);
  if (trimmed.empty()) return false;
  // strtod sets errno on a range error but does not clear it, so an old error would otherwise
  // refuse a good number.
  errno = 0;
  char* end = nullptr;
  const double parsed = std::strtod(trimmed.c_str(), &end);
  // Parsing must reach the terminator, so "12x" and "abc" fail; "inf" and "nan" do parse and are
  // refused by isfinite.
  if (errno != 0 || *end != '\0' || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

}  // namespace

AAX_CBinaryDisplayDelegate* AAX_CBinaryDisplayDelegate::Clone() const { return new AAX_CBinaryDisplayDelegate(*this); }

bool AAX_CBinaryDisplayDelegate::ValueToString(bool value, std::string* text) const {
  *text = value ? mTrue : mFalse;
  return true;
}

bool AAX_CBinaryDisplayDelegate::StringToValue(const std::string& text, bool* value) const {
  const std::string trimmed = Trimmed(text);
  // The comparison is exact, including case; if both texts were equal, true would win.
  if (trimmed == mTrue) *value = true;
  else if (trimmed == mFalse) *value = false;
  else return false;
  return true;
}

AAX_CStringDisplayDelegate* AAX_CStringDisplayDelegate::Clone() const { return new AAX_CStringDisplayDelegate(*this); }

bool AAX_CStringDisplayDelegate::ValueToString(int value, std::string* text) const {
  const auto found = mTexts.find(value);
  if (found == mTexts.end()) {
    text->clear();
    return false;
  }
  *text = found->second;
  return true;
}

bool AAX_CStringDisplayDelegate::StringToValue(const std::string& text, int* value) const {
  const std::string trimmed = Trimmed(text);
  for (const auto& [number, shown] : mTexts) {
    // The table's texts are trimmed too, so one stored with padding can still be typed back. The
    // map runs in ascending order, so the lowest number wins when two share a text.
    if (Trimmed(shown) == trimmed) {
      *value = number;
      return true;
    }
  }
  return false;
}

template <typename T>
AAX_CNumberDisplayDelegate<T>* AAX_CNumberDisplayDelegate<T>::Clone() const {
  return new AAX_CNumberDisplayDelegate(*this);
}

template <typename T>
bool AAX_CNumberDisplayDelegate<T>::ValueToString(T value, std::string* text) const {
  char buffer[64];
  // Whole numbers ignore mPrecision.
  if constexpr (std::is_integral_v<T>)
    std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(value));
  else
    std::snprintf(buffer, sizeof(buffer), "%.*f", mPrecision, static_cast<double>(value));
  *text = buffer;
  // The trailing spaces separate the number from a unit added by the decorator: 3.14159 with
  // precision 2 and one space gives "3.14 ", then "3.14 dB". A negative count is treated as 0,
  // since as size_t it would be huge.
  text->append(static_cast<size_t>(mSpaces > 0 ? mSpaces : 0), ' ');
  return true;
}

template <typename T>
bool AAX_CNumberDisplayDelegate<T>::StringToValue(const std::string& text, T* value) const {
  double parsed = 0.0;
  if (!ParseNumber(text, &parsed)) return false;
  if constexpr (std::is_integral_v<T>) {
    // The range is checked before rounding so that the result fits a 32-bit int; the limit is
    // symmetric, so -2147483648 is refused. Halves round away from zero: 2.5 gives 3 and -2.5
    // gives -3.
    if (std::fabs(parsed) > 2147483647.0) return false;
    *value = static_cast<T>(std::lround(parsed));
  } else {
    *value = static_cast<T>(parsed);
  }
  return true;
}

template <typename T>
AAX_CUnitDisplayDelegateDecorator<T>::AAX_CUnitDisplayDelegateDecorator(const AAX_IDisplayDelegate<T>& inner,
                                                                        std::string unit)
    : mInner(inner.Clone()), mUnit(std::move(unit)) {}

// The inner display is held by unique_ptr, so a copy needs its own clone; Clone depends on this
// constructor.
template <typename T>
AAX_CUnitDisplayDelegateDecorator<T>::AAX_CUnitDisplayDelegateDecorator(const AAX_CUnitDisplayDelegateDecorator& other)
    : mInner(other.mInner->Clone()), mUnit(other.mUnit) {}

template <typename T>
AAX_CUnitDisplayDelegateDecorator<T>* AAX_CUnitDisplayDelegateDecorator<T>::Clone() const {
  return new AAX_CUnitDisplayDelegateDecorator(*this);
}

template <typename T>
bool AAX_CUnitDisplayDelegateDecorator<T>::ValueToString(T value, std::string* text) const {
  if (!mInner->ValueToString(value, text)) return false;
  text->append(mUnit);
  return true;
}

template <typename T>
bool AAX_CUnitDisplayDelegateDecorator<T>::StringToValue(const std::string& text, T* value) const {
  std::string number = Trimmed(text);
  // The size test keeps the subtraction from wrapping below zero. With the unit "dB", "3.5 dB"
  // becomes "3.5 ", whose blank a number display trims; "3.5" passes unchanged.
  if (!mUnit.empty() && number.size() >= mUnit.size() &&
      number.compare(number.size() - mUnit.size(), mUnit.size(), mUnit) == 0)
    number.resize(number.size() - mUnit.size());
  return mInner->StringToValue(number, value);
}

// The template bodies live only here, so these instantiations serve the extern declarations in the
// header; another T needs its own line in both places.
template class AAX_CNumberDisplayDelegate<int>;
template class AAX_CNumberDisplayDelegate<double>;
template class AAX_CUnitDisplayDelegateDecorator<int>;
template class AAX_CUnitDisplayDelegateDecorator<double>;

}  // namespace platform
