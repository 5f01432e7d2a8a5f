/*
 * Holds one plain value and converts at the edges: normalised numbers pass through the taper,
 * texts through the display and then the taper. A set request goes to the automation delegate when
 * there is one and the parameter is automatable, and the stored value then stays as it was until
 * UpdateNormalizedValue is called. Without that route the value is stored at once. Only the value
 * is atomic; the other settings are plain members.
 */
#pragma once
// The kit's parameter of plain type T (bool, int or double), mapped by its taper and shown by
// its display. The plain value is kept; the normalised value follows from the taper. The host
// sets the value on its own threads while the render reads it, so the value is atomic.
#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "platform/aax/AAX_IAutomationDelegate.h"
#include "platform/aax/AAX_IDisplayDelegate.h"
#include "platform/aax/AAX_IParameter.h"
#include "platform/aax/AAX_ITaperDelegate.h"

namespace platform {

template <typename T>
class AAX_CParameter : public AAX_IParameter {
 public:
  // The taper and display are cloned, so the caller may pass temporaries. The default is
  // constrained by the taper before it becomes the first value, which relies on mTaper, mDefault
  // and mValue being declared in that order.
  AAX_CParameter(const char* id, const char* name, T defaultValue, const AAX_ITaperDelegate<T>& taper,
                 const AAX_IDisplayDelegate<T>& display, bool automatable)
      : mId(id ? id : ""), mName(name ? name : ""), mTaper(taper.Clone()), mDisplay(display.Clone()),
        mAutomatable(automatable), mDefault(mTaper->Constrain(defaultValue)), mValue(mDefault) {}
  AAX_CParameter(const AAX_CParameter&) = delete;
  AAX_CParameter& operator=(const AAX_CParameter&) = delete;

  const char* Identifier() const override { return mId.c_str(); }
  const char* Name() const override { return mName.c_str(); }
  bool Automatable() const override { return mAutomatable; }
  int32_t NumberOfSteps() const override { return mSteps; }
  // A negative count becomes 0.
  void SetNumberOfSteps(int32_t steps) override { mSteps = std::max(steps, 0); }
  AAX_EParameterType Type() const override { return mType; }
  void SetType(AAX_EParameterType type) override { mType = type; }
  double DefaultNormalizedValue() const override { return mTaper->RealToNormalized(mDefault); }

  double GetNormalizedValue() const override { return mTaper->RealToNormalized(mValue.load()); }
  void SetNormalizedValue(double normalized) override {
    if (mAutomation && mAutomatable)
      mAutomation->PostSetValueRequest(Identifier(), normalized);
    else
      UpdateNormalizedValue(normalized);
  }
  void UpdateNormalizedValue(double normalized) override {
    // Clamping comes before the taper, so 1.2 stores the plain value that belongs to 1.0.
    mValue.store(mTaper->NormalizedToReal(std::clamp(normalized, 0.0, 1.0)));
  }
  void Touch() override {
    if (mAutomation) mAutomation->TouchParameter(Identifier());
  }
  void Release() override {
    if (mAutomation) mAutomation->ReleaseParameter(Identifier());
  }

  bool GetValueString(double normalized, std::string* text) const override {
    // This formats the position passed in, not the stored value, so a text can be had for any
    // position without changing the parameter.
    return mDisplay->ValueToString(mTaper->NormalizedToReal(std::clamp(normalized, 0.0, 1.0)), text);
  }
  bool GetNormalizedValueFromString(const std::string& text, double* normalized) const override {
    T value{};
    // A text the display cannot read leaves *normalized untouched.
    if (!mDisplay->StringToValue(text, &value)) return false;
    *normalized = mTaper->RealToNormalized(value);
    return true;
  }
  // T{} is false, 0 or 0.0, so a negative number also counts as true.
  bool GetValueAsBool() const override { return mValue.load() != T{}; }
  void SetAutomationDelegate(AAX_IAutomationDelegate* automation) override { mAutomation = automation; }

  T Value() const { return mValue.load(); }

 private:
  std::string mId;
  std::string mName;
  std::unique_ptr<AAX_ITaperDelegate<T>> mTaper;
  std::unique_ptr<AAX_IDisplayDelegate<T>> mDisplay;
  bool mAutomatable;
  T mDefault;
  std::atomic<T> mValue;
  int32_t mSteps = 128;
  AAX_EParameterType mType = kAAX_ParameterContinuous;
  // Not owned. While it is null, Touch and Release do nothing and SetNormalizedValue stores
  // directly.
  AAX_IAutomationDelegate* mAutomation = nullptr;
};

}  // namespace platform
