// Corvith's processing under random automation, in a program of its own: it counts every
// allocation the processing makes.
#include "framework/core/testing/RandomAutomation.h"
#include "framework/graphics/core/IGraphics.h"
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

// A host's audio thread changes the factor or the look-ahead between blocks, the background tick
// builds the stage a factor asks for and the block takes it up with its latency: nothing
// allocates on the audio thread, the bypass line included, up to the longest latency at the rate.
TEST_F(CorvithRealtime, LatencyChangesBetweenBlocksAllocateNothing) {
  CorvithPtr plugin = MakeAt(44100, 64);
  plugin->editor->StopIdleThread();
  // 8x and 2x; under a sanitizer 2x alone, the stages' memory being slow to fill there.
  const int largest = kSanitized ? 1 : 3;
  const PlainChange changes[] = {{klookahead, 3000}, {kos_mode, double(largest)}, {klookahead, 0},
                                 {kos_mode, 1},      {klookahead, 3000},          {kos_mode, 0}};
  // The background tick's build (the editor's thread is stopped: here, uncounted).
  ExpectChangesBetweenBlocksAllocationFree(*plugin, changes, [](Corvith& fx) { fx.stageHandover.Serve(); });
}

}  // namespace
