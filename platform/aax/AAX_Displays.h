#pragma once
// The kit's displays: two texts for on and off, a table of texts for chosen whole values, a
// number with a fixed count of decimals (whole numbers without), and a unit label after
// another display.
#include <map>
#include <memory>
#include <string>

#include "platform/aax/AAX_IDisplayDelegate.h"

namespace platform {

class AAX_CBinaryDisplayDelegate : public AAX_IDisplayDelegate<bool> {
 public:
  AAX_CBinaryDisplayDelegate(std::string falseText, std::string trueText)
      : mFalse(std::move(falseText)), mTrue(std::move(trueText)) {}
  AAX_CBinaryDisplayDelegate* Clone() const override;
  bool ValueToString(bool value, std::string* text) const override;
  bool StringToValue(const std::string& text, bool* value) const override;

 private:
  std::string mFalse, mTrue;
};

// Values without a text show nothing and report false.
class AAX_CStringDisplayDelegate : public AAX_IDisplayDelegate<int> {
 public:
  explicit AAX_CStringDisplayDelegate(std::map<int, std::string> texts) : mTexts(std::move(texts)) {}
  AAX_CStringDisplayDelegate* Clone() const override;
  bool ValueToString(int value, std::string* text) const override;
  bool StringToValue(const std::string& text, int* value) const override;

 private:
  std::map<int, std::string> mTexts;
};

template <typename T>
class AAX_CNumberDisplayDelegate : public AAX_IDisplayDelegate<T> {
 public:
  explicit AAX_CNumberDisplayDelegate(int precision = 2, int spaces = 0) : mPrecision(precision), mSpaces(spaces) {}
  AAX_CNumberDisplayDelegate* Clone() const override;
  bool ValueToString(T value, std::string* text) const override;
  bool StringToValue(const std::string& text, T* value) const override;

 private:
  int mPrecision, mSpaces;
};

template <typename T>
class AAX_CUnitDisplayDelegateDecorator : public AAX_IDisplayDelegate<T> {
 public:
  AAX_CUnitDisplayDelegateDecorator(const AAX_IDisplayDelegate<T>& inner, std::string unit);
  AAX_CUnitDisplayDelegateDecorator(const AAX_CUnitDisplayDelegateDecorator& other);
  AAX_CUnitDisplayDelegateDecorator* Clone() const override;
  bool ValueToString(T value, std::string* text) const override;
  // The unit is optional on the way in.
  bool StringToValue(const std::string& text, T* value) const override;

 private:
  std::unique_ptr<AAX_IDisplayDelegate<T>> mInner;
  std::string mUnit;
};

extern template class AAX_CNumberDisplayDelegate<int>;
extern template class AAX_CNumberDisplayDelegate<double>;
extern template class AAX_CUnitDisplayDelegateDecorator<int>;
extern template class AAX_CUnitDisplayDelegateDecorator<double>;

}  // namespace platform
