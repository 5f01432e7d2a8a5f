// Kestrow's processing under random automation, in a program of its own: it counts every
// allocation the processing makes.
#include "framework/core/testing/RandomAutomation.h"
#include "products/Kestrow/tests/KestrowTesting.h"

namespace {

using namespace kestrow;

using KestrowRealtime = KestrowTest;

// Every parameter random before every block of 32 frames: the output stays finite and the
// processing allocates nothing on the audio thread. "OS Mode" stays where the first block puts
// it: each new latency resizes the host's bypass delay, which may allocate.
TEST_F(KestrowRealtime, RandomAutomationStaysFiniteAndAllocatesNothing) {
  KestrowPtr plugin = MakeAt(44100, 32);
  ExpectRandomAutomationFiniteAndAllocationFree(*plugin, 5,
                                                [](int index, int block) { return index == kOsMode && block > 0; });
}

}  // namespace
