#pragma once
// A value the audio thread writes and an editor may read at any time without a lock.
// Relaxed ordering is enough: each read-out is one independent number, and a reader may see
// it one sample old. On x86-64 a relaxed load or store is a plain move.
#include <atomic>

template <typename T>
class SharedValue {
public:
  SharedValue() noexcept : mValue(T{}) {}
  explicit SharedValue(T v) noexcept : mValue(v) {}
  SharedValue(const SharedValue&) = delete;
  SharedValue& operator=(const SharedValue&) = delete;

  SharedValue& operator=(T v) noexcept {
    mValue.store(v, std::memory_order_relaxed);
    return *this;
  }
  operator T() const noexcept { return mValue.load(std::memory_order_relaxed); }
  T Get() const noexcept { return mValue.load(std::memory_order_relaxed); }

private:
  static_assert(std::atomic<T>::is_always_lock_free);
  std::atomic<T> mValue;
};
