// Corvith's processing under random automation, in a program of its own: it counts every
// allocation the processing makes.
#include "framework/core/testing/RandomAutomation.h"
#include "products/Corvith/tests/CorvithTesting.h"

namespace {

using namespace corvith;

using CorvithRealtime = CorvithTest;

// Every parameter random before every block of 32 frames, "OS Mode" among them (its stages are
// built on the background tick and taken up by the audio thread): the output stays finite and
// the processing allocates nothing on the audio thread. The look-ahead stays where one value
// puts it: each new latency resizes the host's bypass delay, which may allocate.
TEST_F(CorvithRealtime, RandomAutomationStaysFiniteAndAllocatesNothing) {
  CorvithPtr plugin = MakeAt(44100, 32);
  ExpectRandomAutomationFiniteAndAllocationFree(
      *plugin, 5, [](int index, int block) { return (index == klookahead || index == kos_mode) && block > 0; });
}

}  // namespace
