#pragma once
// Enters an IMutex for the lifetime of a scope; a null mutex makes it do nothing.
#include "framework/core/IMutex.h"

class IScopedLock {
 public:
  explicit IScopedLock(IMutex* mutex) noexcept : mMutex(mutex) {
    if (mMutex) mMutex->Enter();
  }
  ~IScopedLock() {
    if (mMutex) mMutex->Leave();
  }
  IScopedLock(const IScopedLock&) = delete;
  IScopedLock& operator=(const IScopedLock&) = delete;

 private:
  IMutex* mMutex;
};
