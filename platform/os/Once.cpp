/*
 * Pairs a one-time initialisation with a teardown at exit.
 */
#include "platform/os/Once.h"

#include <cstdlib>

namespace platform {

void OnceInit::Run(Fn init, Fn teardown) noexcept {
  std::call_once(mFlag, [&] {
    if (init) init();
    // Registered after init has run, so exit handlers that init itself registers run after this
    // teardown.
    if (teardown) AtProcessExit(teardown);
    mDone.store(true, std::memory_order_release);
  });
}

bool AtProcessExit(void (*fn)()) noexcept { return fn && std::atexit(fn) == 0; }

}  // namespace platform
