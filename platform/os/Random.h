#pragma once
// The C runtime's rand() of the Windows builds: values 0..32767 from a linear congruential
// generator, so that dithers and test signals are the same on every machine.
#include <cstdint>

namespace platform {

class CrtRandom {
public:
  static constexpr int kMax = 32767;
  explicit CrtRandom(uint32_t seed = 1) noexcept : mState(seed) {}
  void Seed(uint32_t seed) noexcept { mState = seed; }
  int Next() noexcept {
    mState = mState * 214013u + 2531011u;
    return int((mState >> 16) & 0x7fffu);
  }

private:
  uint32_t mState;
};

// Per-thread generator, seeded with 1 like the runtime's.
void SeedRandom(uint32_t seed) noexcept;
int Random() noexcept;

}  // namespace platform
