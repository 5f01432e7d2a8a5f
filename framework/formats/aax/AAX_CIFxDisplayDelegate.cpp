#include "framework/formats/aax/AAX_CIFxDisplayDelegate.h"

#include <cmath>
#include <new>

#include "framework/core/IParamValue.h"

template <typename T>
AAX_CIFxDisplayDelegate<T>::AAX_CIFxDisplayDelegate(const IParamValue* parameter,
                                                    const platform::AAX_IDisplayDelegate<T>& shown)
    : mParameter(parameter), mShown(shown.Clone()) {}

template <typename T>
AAX_CIFxDisplayDelegate<T>::AAX_CIFxDisplayDelegate(const AAX_CIFxDisplayDelegate& other)
    : mParameter(other.mParameter), mShown(other.mShown->Clone()) {}

template <typename T>
AAX_CIFxDisplayDelegate<T>* AAX_CIFxDisplayDelegate<T>::Clone() const {
  return new (std::nothrow) AAX_CIFxDisplayDelegate(*this);
}

template <typename T>
bool AAX_CIFxDisplayDelegate<T>::ValueToString(T value, std::string* text) const {
  // A value with a text of its own ("-INF" at a gate's lowest) shows it, as in every format, so
  // that the text a host shows reads back as the same value.
  const double plain = static_cast<double>(value);
  if (mParameter->ValueTextCount() > 0 && plain == std::trunc(plain) && std::fabs(plain) < 2147483647.0) {
    const char* own = mParameter->ValueTextFor(static_cast<int>(plain));
    if (own && *own) {
      *text = own;
      return true;
    }
  }
  return mShown->ValueToString(value, text);
}

template <typename T>
bool AAX_CIFxDisplayDelegate<T>::StringToValue(const std::string& text, T* value) const {
  double plain = 0.0;
  if (!mParameter->PlainFromText(text.c_str(), &plain)) return false;
  *value = static_cast<T>(plain);  // whole already for a stepped parameter
  return true;
}

template class AAX_CIFxDisplayDelegate<int>;
template class AAX_CIFxDisplayDelegate<double>;
