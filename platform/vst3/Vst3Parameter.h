#pragma once
// Host parameters of an edit controller: the plain parameter (a normalised value, a linear plain
// range of its step count), the string-list parameter (one entry per step) and the container
// that owns them and finds them by id without allocating.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/vst3/FObject.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/vst3/Vst3Structs.h"

namespace vst3 {

class Parameter : public FObject {
 public:
  Parameter() noexcept { std::memset(&info, 0, sizeof info); }
  Parameter(const char* title, ParamId id, const char* units, double defaultNormalized, int32_t stepCount,
            int32_t flags, int32_t unitId) noexcept;

  // Display text of a normalised value, at most 127 characters and the terminator.
  virtual void toString(double normalized, String128 text) const noexcept;
  // The normalised value of a text; false when the text names no value (a text that is not a
  // finite number, for the base).
  virtual bool fromString(const Char16* text, double* normalized) const noexcept;
  virtual double toPlain(double normalized) const noexcept;
  virtual double toNormalized(double plain) const noexcept;
  virtual bool setNormalized(double normalized) noexcept;
  double getNormalized() const noexcept { return valueNormalized; }
  const char* ClassName() const noexcept override { return "Parameter"; }
  bool IsA(const char* n) const noexcept override { return SameName(n, "Parameter") || FObject::IsA(n); }

  ParameterInfo info;
  int32_t precision = 4;
  double valueNormalized = 0.0;
};

class StringListParameter : public Parameter {
 public:
  StringListParameter(const char* title, ParamId id, int32_t flags, int32_t unitId) noexcept;
  void appendString(const char* text);
  void toString(double normalized, String128 text) const noexcept override;
  bool fromString(const Char16* text, double* normalized) const noexcept override;
  double toPlain(double normalized) const noexcept override;
  double toNormalized(double plain) const noexcept override;
  const char* ClassName() const noexcept override { return "StringListParameter"; }
  bool IsA(const char* n) const noexcept override { return SameName(n, "StringListParameter") || Parameter::IsA(n); }

 private:
  std::vector<std::string> mStrings;
};

class ParameterContainer {
 public:
  Parameter* addParameter(std::unique_ptr<Parameter> parameter);
  Parameter* getParameter(ParamId id) const noexcept;  // null when none has the id
  Parameter* getParameterByIndex(int32_t index) const noexcept;
  int32_t getParameterCount() const noexcept { return static_cast<int32_t>(mParameters.size()); }
  void removeAll() noexcept;

 private:
  std::vector<std::unique_ptr<Parameter>> mParameters;
  std::unordered_map<ParamId, Parameter*> mById;
};

}  // namespace vst3
