#pragma once
// The taper of a double parameter: maps through the IParamValue itself, so the host sees the
// parameter's own shape or curve table.
#include "platform/aax/AAX_ITaperDelegate.h"

class IParamValue;

class AAX_CIFxTaperDelegate : public platform::AAX_ITaperDelegate<double> {
 public:
  explicit AAX_CIFxTaperDelegate(const IParamValue* parameter) noexcept : mParameter(parameter) {}

  AAX_CIFxTaperDelegate* Clone() const override;
  double MaximumValue() const override;
  double MinimumValue() const override;
  double Constrain(double value) const override;
  double NormalizedToReal(double normalized) const override;
  double RealToNormalized(double value) const override;

 private:
  const IParamValue* mParameter;  // the plug-in's, which outlives the host parameters
};
