#pragma once
// Re-entrant lock in place of a Windows critical section. The owner may enter again while it
// holds the lock; each Lock needs one Unlock. A spin count makes a contended Lock try that many
// times before it sleeps in the kernel, as the DSP pool locks want.
#include <pthread.h>

namespace platform {

class RecursiveMutex {
public:
  explicit RecursiveMutex(unsigned spinCount = 0) noexcept;
  ~RecursiveMutex();
  RecursiveMutex(const RecursiveMutex&) = delete;
  RecursiveMutex& operator=(const RecursiveMutex&) = delete;

  void Lock() noexcept;
  bool TryLock() noexcept;
  void Unlock() noexcept;

private:
  pthread_mutex_t mMutex;
  unsigned mSpinCount;
};

}  // namespace platform
