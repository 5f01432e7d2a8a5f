/*
 * Asks the processor and the environment once and keeps each answer in a function's static.
 */
#include "framework/core/WideInstructions.h"

#include <cstdlib>

namespace {

bool Decide() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  const char* plain = std::getenv("QF_FFT_PLAIN");
  if (plain && plain[0] == '1') return false;
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
  return false;
#endif
}

}  // namespace

bool UseWideInstructions() noexcept {
  static const bool wide = Decide();
  return wide;
}

bool UseWidestInstructions() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  // UseWideInstructions comes first: it runs the processor detection, and its refusal under
  // QF_FFT_PLAIN holds here too.
  static const bool widest = UseWideInstructions() && __builtin_cpu_supports("avx512f");
  return widest;
#else
  return false;
#endif
}
