/*
 * Allocates the point buffer and drops pending points on a restart.
 */
#include "products/Nyssar/dsp/PhasePointHandover.h"

#include <new>

bool PhasePointHandover::Allocate() noexcept {
  mPoints.reset(new (std::nothrow) Point[kCapacity]);
  mCount.store(0, std::memory_order_relaxed);
  return mPoints != nullptr;
}

void PhasePointHandover::Restart() noexcept {
  uint32_t count = mCount.load(std::memory_order_acquire);
  // While the paint holds the buffer it empties it itself.
  if (!(count & kReading))
    mCount.compare_exchange_strong(count, 0, std::memory_order_release, std::memory_order_relaxed);
  restarted.store(true, std::memory_order_release);
}
