#pragma once
// One product parameter as a VST3 host parameter. Texts and values go through the framework
// parameter, so the text a host shows is the one of the value processing uses, and a typed text
// reads by the parameter's own rule (IParamValue::PlainFromText), as in every format.
#include "framework/core/IParamValue.h"
#include "platform/vst3/Vst3Parameter.h"

class IFxParameter : public vst3::Parameter {
 public:
  IFxParameter(IParamValue* parameter, vst3::ParamId id, int32_t unitId) noexcept;

  void toString(double normalized, vst3::String128 text) const noexcept override;
  bool fromString(const vst3::Char16* text, double* normalized) const noexcept override;
  double toPlain(double normalized) const noexcept override;
  double toNormalized(double plain) const noexcept override;
  const char* ClassName() const noexcept override { return "IFxParameter"; }
  bool IsA(const char* n) const noexcept override {
    return vst3::SameName(n, "IFxParameter") || vst3::Parameter::IsA(n);
  }

 private:
  IParamValue* mParameter;  // not owned
};
