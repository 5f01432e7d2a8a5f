#pragma once
// One host parameter as host and instance both see it: identity, kind, normalised value, texts
// and the edit gestures. The instance's parameter manager owns it.
#include <string>

#include "platform/aax/AAX.h"

namespace platform {

class AAX_IAutomationDelegate;

class AAX_IParameter {
 public:
  virtual ~AAX_IParameter() = default;
  virtual const char* Identifier() const = 0;
  virtual const char* Name() const = 0;
  virtual bool Automatable() const = 0;
  virtual int32_t NumberOfSteps() const = 0;
  virtual void SetNumberOfSteps(int32_t steps) = 0;
  virtual AAX_EParameterType Type() const = 0;
  virtual void SetType(AAX_EParameterType type) = 0;
  virtual double DefaultNormalizedValue() const = 0;

  virtual double GetNormalizedValue() const = 0;
  // The instance's request: through the host's automation when there is one (the host answers
  // with UpdateNormalizedValue), else at once.
  virtual void SetNormalizedValue(double normalized) = 0;
  // The value as the host set it.
  virtual void UpdateNormalizedValue(double normalized) = 0;
  virtual void Touch() = 0;
  virtual void Release() = 0;

  // Texts of a normalised value, and back; false when the display has none or cannot read it.
  virtual bool GetValueString(double normalized, std::string* text) const = 0;
  virtual bool GetNormalizedValueFromString(const std::string& text, double* normalized) const = 0;
  // The plain value as on or off (non-zero is on).
  virtual bool GetValueAsBool() const = 0;

  // Set by the parameter manager: the host's automation, null without one.
  virtual void SetAutomationDelegate(AAX_IAutomationDelegate* automation) = 0;
};

}  // namespace platform
