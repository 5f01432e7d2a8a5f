#pragma once
// Table sets of PackedRealDft, pooled per order across the process: a set is taken for the time
// an owner transforms with it and given back, so that owners of one length share the tables
// without using one set at once. The pool's lock is taken only to pop or push a set.
#include <cstdint>

struct CRealDftSetup {
  int32_t order = 0;   // transform length is 2^order
  int32_t size = 0;
  double scale = 0.0;  // 2 / size: what the inverse leaves out
  CRealDftSetup* next = nullptr;
  int32_t* ip = nullptr;  // work area; ip[0] = 0 until the tables are built
  double* w = nullptr;    // size / 2 doubles
};

// A set for transforms of length 2^order (0 .. 30), from the pool or new; null when the
// order is out of range or the memory cannot be had.
CRealDftSetup* AcquireRealDftSetup(int order) noexcept;
// Gives the set back to its order's pool; null is ignored.
void ReleaseRealDftSetup(CRealDftSetup* setup) noexcept;
