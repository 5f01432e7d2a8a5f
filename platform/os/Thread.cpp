/*
 * Runs one pthread for each Thread object and offers an event that lets one waiter through per
 * signal. Start hands the entry and context over in a heap record that the new thread frees, and
 * mStarted then stays set until Join, even when the entry has long returned. The event keeps its
 * flag under a mutex, so a Set that comes before the Wait is not lost.
 */
#include "platform/os/Thread.h"

#include <chrono>
#include <new>
#include <sched.h>
#include <thread>

namespace platform {

namespace {
struct StartRecord {
  Thread::Entry entry;
  void* context;
};

void* Trampoline(void* raw) {
  // Copied out and freed before the entry runs, so nothing is left to release however long it
  // takes.
  StartRecord record = *static_cast<StartRecord*>(raw);
  delete static_cast<StartRecord*>(raw);
  record.entry(record.context);
  return nullptr;
}
}  // namespace

Thread::~Thread() { Join(); }

bool Thread::Start(Entry entry, void* context) noexcept {
  if (mStarted || !entry) return false;
  auto* record = new (std::nothrow) StartRecord{entry, context};
  if (!record) return false;
  if (pthread_create(&mThread, nullptr, Trampoline, record) != 0) {
    // No thread came up to free the record, so it is still owned here.
    delete record;
    return false;
  }
  mStarted = true;
  return true;
}

bool Thread::RaisePriority() noexcept {
  if (!mStarted) return false;
  // Ordinary users may not raise a normal thread's priority on Linux; the attempt is best effort.
  sched_param param{};
  int policy = 0;
  if (pthread_getschedparam(mThread, &policy, &param) != 0) return false;
  const int top = sched_get_priority_max(policy);
  if (param.sched_priority >= top) return policy == SCHED_OTHER;
  param.sched_priority += 1;
  return pthread_setschedparam(mThread, policy, &param) == 0;
}

void Thread::Join() noexcept {
  if (!mStarted) return;
  pthread_join(mThread, nullptr);
  mStarted = false;
}

void AutoResetEvent::Set() noexcept {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mSignalled = true;
  }
  mCondition.notify_one();
}

bool AutoResetEvent::Wait(unsigned timeoutMs) noexcept {
  std::unique_lock<std::mutex> lock(mMutex);
  if (!mSignalled && timeoutMs > 0)
    mCondition.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return mSignalled; });
  // Read and cleared under one lock, so two waiters cannot both take the same Set; after a timeout
  // this is false.
  const bool was = mSignalled;
  mSignalled = false;
  return was;
}

void SleepMs(unsigned ms) noexcept { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
