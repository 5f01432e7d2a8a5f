#pragma once
// The framework's one kind of lock: re-entrant, so the thread that holds it may enter again
// (each Enter needs its Leave). Hold it with IScopedLock.
#include "platform/os/Mutex.h"

class IMutex {
 public:
  explicit IMutex(unsigned spinCount = 0) noexcept : mMutex(spinCount) {}
  IMutex(const IMutex&) = delete;
  IMutex& operator=(const IMutex&) = delete;

  void Enter() noexcept { mMutex.Lock(); }
  bool TryEnter() noexcept { return mMutex.TryLock(); }
  void Leave() noexcept { mMutex.Unlock(); }

 private:
  platform::RecursiveMutex mMutex;
};
