#include "framework/formats/aax/AAX_CIFxDisplayDelegate.h"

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
