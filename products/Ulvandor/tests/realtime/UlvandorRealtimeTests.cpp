// The audio path's guarantees under automation: every parameter takes a random value every 32
// samples while noise is processed; the output stays finite and the processing allocates nothing
// on the audio thread. Counts every allocation of this program.
#include <gtest/gtest.h>

#include "framework/core/testing/RandomAutomation.h"
#include "products/Ulvandor/tests/UlvandorTesting.h"

namespace {

using namespace ulvandor;

class UlvandorRealtime : public UlvandorTest {};

TEST_F(UlvandorRealtime, RandomParametersEvery32SamplesKeepTheOutputFiniteAndTheBlocksAllocationFree) {
  struct Case {
    double rate;
    int keptMode;  // -1: the mode is automated too
  } cases[] = {{44100.0, -1}, {192000.0, kIntMixer}, {48000.0, kExtMixer}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    UlvandorPtr fx = Make();
    fx->IFxWrapper::Setup(c.rate, 32);
    // A sender beside the mixer keeps a slot filled.
    UlvandorPtr sender = Make();
    product_signals::Set(*sender, kPluginMode, kFirstSendMode + 1);
    const std::vector<double> tone = product_signals::Tone(32, 1000, 0.3);
    double* in[2] = {const_cast<double*>(tone.data()), const_cast<double*>(tone.data())};
    std::vector<double> sink(32);
    double* out[2] = {sink.data(), sink.data()};
    if (c.keptMode >= 0) product_signals::Set(*fx, kPluginMode, c.keptMode);
    // The pre-delay is automated too: the bypass delay line holds the longest latency from the
    // set-up on, so a longer one grows nothing.
    ExpectRandomAutomationFiniteAndAllocationFree(*fx, unsigned(c.rate), [&](int index, int) {
      if (index == 0) sender->ProcessDoubleBlock(in, 2, out, 2, 32);
      return index == kPluginMode && c.keptMode >= 0;
    });
  }
}

// A host's audio thread changes the pre-delay or the mode (a sender has no latency) between
// blocks: nothing allocates on that thread, the bypass line included.
TEST_F(UlvandorRealtime, LatencyChangesBetweenBlocksAllocateNothing) {
  UlvandorPtr fx = Make();
  fx->IFxWrapper::Setup(192000, 64);
  const PlainChange changes[] = {{kPreDelayMode, 2},           {kPreDelayMode, 0},        {kPreDelayMode, 1},
                                 {kPluginMode, kFirstSendMode}, {kPluginMode, kExtMixer}, {kPreDelayMode, 2}};
  ExpectChangesBetweenBlocksAllocationFree(*fx, changes);
}

}  // namespace
