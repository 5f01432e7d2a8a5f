/*
 * The replaced forms of operator new all end in Allocate, which counts the request, then refuses
 * it or passes it to malloc; the delete forms give the memory back with free. The counts only
 * grow, so a test compares readings taken before and after a path.
 */
#include "framework/core/testing/AllocationCounter.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gNewCount{0};
thread_local long tThreadNewCount = 0;
std::atomic<size_t> gLargestAllowed{SIZE_MAX};

void Count() noexcept {
  gNewCount.fetch_add(1, std::memory_order_relaxed);
  ++tThreadNewCount;
}

void* Allocate(std::size_t size) noexcept {
  Count();
  // Counted already, so a refused request shows in the counts too. The limit itself passes: at
  // 1024, a request for 1025 bytes is the first to fail.
  if (size > gLargestAllowed.load(std::memory_order_relaxed)) return nullptr;
  // malloc(0) may return null, which would look like a failed allocation.
  return std::malloc(size ? size : 1);
}
}  // namespace

long AllocationCount() noexcept { return gNewCount.load(std::memory_order_relaxed); }
long ThreadAllocationCount() noexcept { return tThreadNewCount; }
void FailAllocationsAbove(size_t bytes) noexcept { gLargestAllowed.store(bytes, std::memory_order_relaxed); }

// The replacements pair malloc with free; the compiler cannot see that through the operators.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
