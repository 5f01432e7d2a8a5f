#pragma once
// A parameter's display: its plain value to and from the text the host shows.
#include <string>

namespace platform {

template <typename T>
class AAX_IDisplayDelegate {
 public:
  virtual ~AAX_IDisplayDelegate() = default;
  virtual AAX_IDisplayDelegate* Clone() const = 0;
  virtual bool ValueToString(T value, std::string* text) const = 0;
  // False, with *value untouched, for a text the display does not read.
  virtual bool StringToValue(const std::string& text, T* value) const = 0;
};

}  // namespace platform
