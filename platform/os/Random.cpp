/*
 * Gives each thread its own generator, so seeding one leaves the sequences of the others
 * unchanged.
 */
#include "platform/os/Random.h"

namespace platform {

namespace {
thread_local CrtRandom tGenerator;
}

void SeedRandom(uint32_t seed) noexcept { tGenerator.Seed(seed); }
int Random() noexcept { return tGenerator.Next(); }

}  // namespace platform
