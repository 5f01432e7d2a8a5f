#pragma once
// A parameter's taper: its plain value to and from the host's normalised 0..1 value, within
// the plain range.
namespace platform {

template <typename T>
class AAX_ITaperDelegate {
 public:
  virtual ~AAX_ITaperDelegate() = default;
  virtual AAX_ITaperDelegate* Clone() const = 0;
  virtual T MaximumValue() const = 0;
  virtual T MinimumValue() const = 0;
  virtual T Constrain(T value) const = 0;
  virtual T NormalizedToReal(double normalized) const = 0;
  virtual double RealToNormalized(T value) const = 0;
};

}  // namespace platform
