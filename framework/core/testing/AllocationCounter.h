#pragma once
// Counts the test program's allocations: a program that calls AllocationCount links in
// replacements of the global operator new, so a test can check that a path allocates nothing.
long AllocationCount() noexcept;
