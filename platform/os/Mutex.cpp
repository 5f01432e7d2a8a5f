/*
 * Wraps a recursive pthread mutex and can try it a number of times before blocking.
 */
#include "platform/os/Mutex.h"

#include <sched.h>

namespace platform {

RecursiveMutex::RecursiveMutex(unsigned spinCount) noexcept : mSpinCount(spinCount) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&mMutex, &attr);
  pthread_mutexattr_destroy(&attr);
}

RecursiveMutex::~RecursiveMutex() { pthread_mutex_destroy(&mMutex); }

void RecursiveMutex::Lock() noexcept {
  // With a spin count of 3, up to three tries are made, each failure giving up the processor,
  // before the blocking lock. With 0 the loop is skipped.
  for (unsigned i = 0; i < mSpinCount; ++i) {
    if (pthread_mutex_trylock(&mMutex) == 0) return;
    sched_yield();
  }
  pthread_mutex_lock(&mMutex);
}

bool RecursiveMutex::TryLock() noexcept { return pthread_mutex_trylock(&mMutex) == 0; }

void RecursiveMutex::Unlock() noexcept { pthread_mutex_unlock(&mMutex); }

}  // namespace platform
