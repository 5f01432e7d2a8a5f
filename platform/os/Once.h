#pragma once
// Process-wide objects made once, on first use, and torn down at process exit (or when the
// shared object that holds them is unloaded). Safe when several instances start at once.
#include <atomic>
#include <mutex>

namespace platform {

// Runs init exactly once across threads; every caller returns after it has finished.
// teardown, when given, runs once at exit, in reverse order of registration.
class OnceInit {
public:
  using Fn = void (*)();
  void Run(Fn init, Fn teardown = nullptr) noexcept;
  bool Done() const noexcept { return mDone.load(std::memory_order_acquire); }

private:
  std::once_flag mFlag;
  std::atomic<bool> mDone{false};
};

// Registers fn to run at process exit (or unload of the module that registered it).
bool AtProcessExit(void (*fn)()) noexcept;

}  // namespace platform
