/*
 * Hands out transform table sets from per-order free lists and allocates one when a list is empty.
 * Released sets keep their tables for the next owner, and the pool frees them only when it is
 * destroyed, so a list can grow to the peak number in use at once.
 */
#include "framework/dsp/RealDftSetup.h"

#include <cmath>
#include <new>

#include "platform/os/Mutex.h"

namespace {

constexpr int kOrders = 31;

void FreeSetup(CRealDftSetup* setup) noexcept {
  delete[] setup->ip;
  delete[] setup->w;
  delete setup;
}

// The free lists live as long as the module; the lock is made with it, before any instance.
class RealDftPool {
public:
  RealDftPool() noexcept : mLock(4000) {}
  ~RealDftPool() {
    // Frees the sets in the lists; one still held by an owner is not among them.
    for (CRealDftSetup*& head : mFree)
      while (head) {
        CRealDftSetup* next = head->next;
        FreeSetup(head);
        head = next;
      }
  }

  CRealDftSetup* Pop(int order) noexcept {
    mLock.Lock();
    CRealDftSetup* setup = mFree[order];
    if (setup) {
      mFree[order] = setup->next;
      setup->next = nullptr;
    }
    mLock.Unlock();
    return setup;
  }

  void Push(CRealDftSetup* setup) noexcept {
    mLock.Lock();
    setup->next = mFree[setup->order];
    mFree[setup->order] = setup;
    mLock.Unlock();
  }

private:
  platform::RecursiveMutex mLock;
  CRealDftSetup* mFree[kOrders] = {};
};

RealDftPool gPool;

CRealDftSetup* NewSetup(int order) noexcept {
  CRealDftSetup* setup = new (std::nothrow) CRealDftSetup;
  if (!setup) return nullptr;
  setup->order = order;
  setup->size = int32_t(1) << order;
  setup->scale = 2.0 / setup->size;
  // Order 10 gives 2 + sqrt(512) = 24.6, so 25 entries.
  const size_t ipCount = static_cast<size_t>(std::ceil(2.0 + std::sqrt(setup->size / 2.0)));
  const size_t wCount = static_cast<size_t>(setup->size / 2);
  // The zero fill matters: ip[0] = 0 marks the tables as not yet built.
  setup->ip = new (std::nothrow) int32_t[ipCount]();
  setup->w = new (std::nothrow) double[wCount > 0 ? wCount : 1]();
  // Either allocation may have failed; the other is released, as deleting a null pointer does
  // nothing.
  if (!setup->ip || !setup->w) {
    FreeSetup(setup);
    return nullptr;
  }
  return setup;
}

}  // namespace

CRealDftSetup* AcquireRealDftSetup(int order) noexcept {
  if (order < 0 || order >= kOrders) return nullptr;
  CRealDftSetup* setup = gPool.Pop(order);
  return setup ? setup : NewSetup(order);
}

void ReleaseRealDftSetup(CRealDftSetup* setup) noexcept {
  if (setup) gPool.Push(setup);
}
