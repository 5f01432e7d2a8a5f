#pragma once
// The display of a plug-in parameter for the host: the kit's display it wraps writes the texts,
// and a typed text reads by the parameter's own rule (IParamValue::PlainFromText), as in every
// format, so that the host cannot set a value the parameter does not have.
#include <memory>

#include "platform/aax/AAX_IDisplayDelegate.h"

class IParamValue;

template <typename T>
class AAX_CIFxDisplayDelegate : public platform::AAX_IDisplayDelegate<T> {
 public:
  AAX_CIFxDisplayDelegate(const IParamValue* parameter, const platform::AAX_IDisplayDelegate<T>& shown);
  AAX_CIFxDisplayDelegate(const AAX_CIFxDisplayDelegate& other);

  AAX_CIFxDisplayDelegate* Clone() const override;
  bool ValueToString(T value, std::string* text) const override;
  bool StringToValue(const std::string& text, T* value) const override;

 private:
  const IParamValue* mParameter;  // the plug-in's, which outlives the host parameters
  std::unique_ptr<platform::AAX_IDisplayDelegate<T>> mShown;
};

extern template class AAX_CIFxDisplayDelegate<int>;
extern template class AAX_CIFxDisplayDelegate<double>;
