#pragma once
// A joinable worker thread and an auto-reset event, in place of the Windows thread and event calls.
#include <condition_variable>
#include <mutex>
#include <pthread.h>

namespace platform {

class Thread {
public:
  using Entry = void (*)(void* context);
  Thread() = default;
  ~Thread();  // joins a thread still running
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  bool Start(Entry entry, void* context) noexcept;  // false when already running or the system refuses
  bool RaisePriority() noexcept;  // above normal where the system allows; false otherwise
  void Join() noexcept;
  bool Running() const noexcept { return mStarted; }

private:
  pthread_t mThread{};
  bool mStarted = false;
};

// Starts unsignalled; Set wakes one wait and the event resets itself as that wait returns.
class AutoResetEvent {
public:
  void Set() noexcept;
  bool Wait(unsigned timeoutMs) noexcept;  // 0 polls without blocking; true when it was signalled
  bool Poll() noexcept { return Wait(0); }

private:
  std::mutex mMutex;
  std::condition_variable mCondition;
  bool mSignalled = false;
};

void SleepMs(unsigned ms) noexcept;

}  // namespace platform
