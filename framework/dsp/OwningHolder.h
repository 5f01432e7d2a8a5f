#pragma once
// Owns one object made with new: Reset deletes the object held before and takes the new one.
// The resampler keeps its stages and chains in fixed arrays of these.
template <typename T>
class OwningHolder {
public:
  OwningHolder() = default;
  ~OwningHolder() { Reset(nullptr); }
  OwningHolder(const OwningHolder&) = delete;
  OwningHolder& operator=(const OwningHolder&) = delete;

  void Reset(T* object) noexcept {
    delete mObject;
    mObject = object;
  }
  T* Get() const noexcept { return mObject; }
  T* operator->() const noexcept { return mObject; }

private:
  T* mObject = nullptr;
};
