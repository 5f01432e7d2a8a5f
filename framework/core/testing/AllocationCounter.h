#pragma once
#include <cstddef>

// Counts the test program's allocations: a program that calls AllocationCount links in
// replacements of the global operator new, so a test can check that a path allocates nothing.
long AllocationCount() noexcept;
// The same for the calling thread alone: what a path run on it allocated, whatever the
// plug-in's other threads (the editor's background tick) do meanwhile.
long ThreadAllocationCount() noexcept;
// From now on every allocation of more than `bytes` fails, as on a machine out of memory: the
// throwing forms throw std::bad_alloc, the nothrow forms return null. SIZE_MAX (the start) lets
// every one through.
void FailAllocationsAbove(size_t bytes) noexcept;
