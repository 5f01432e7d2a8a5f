#pragma once
// Flushes denormal numbers to zero for one scope and gives the caller its own mode back after it.
// Every wrapper's process call (and the standalone audio callback) holds one around the product's
// block: a signal that fades out, a filter ringing down, would otherwise reach numbers below
// 2^-1022 (2^-126 in single precision) that the processor computes with many times the usual cost,
// so a block would cost more the quieter it got. Hosts leave the mode as they like; we restore it.
//
// On x86 and x86_64 the SSE control register gets flush-to-zero (results) and denormals-are-zero
// (operands); the 32-bit build computes with SSE2 as well (cmake/i386-linux.cmake), so the same
// register governs it. Elsewhere the guard does nothing.
#include <cstdint>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define QF_DENORMAL_GUARD_SSE 1
#endif

class IDenormalGuard {
 public:
  static constexpr uint32_t kFlushToZero = 0x8000;       // MXCSR bit 15
  static constexpr uint32_t kDenormalsAreZero = 0x0040;  // MXCSR bit 6

#if QF_DENORMAL_GUARD_SSE
  IDenormalGuard() noexcept : mSaved(_mm_getcsr()) { _mm_setcsr(mSaved | kFlushToZero | kDenormalsAreZero); }
  ~IDenormalGuard() { _mm_setcsr(mSaved); }
  // Whether the calling thread computes with both flags set now.
  static bool Flushing() noexcept {
    return (_mm_getcsr() & (kFlushToZero | kDenormalsAreZero)) == (kFlushToZero | kDenormalsAreZero);
  }
#else
  IDenormalGuard() noexcept = default;
  static bool Flushing() noexcept { return false; }
#endif
  IDenormalGuard(const IDenormalGuard&) = delete;
  IDenormalGuard& operator=(const IDenormalGuard&) = delete;

 private:
#if QF_DENORMAL_GUARD_SSE
  uint32_t mSaved;
#endif
};
