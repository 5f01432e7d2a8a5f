/*
 * Pins what a host sees of a Drevik instance: its identity and channel layouts, the parameter
 * table, the latency it reports, and what survives a setting change or a repeated setup. Each test
 * builds its own instance, changes settings through the parameters, and then reads the plugin's
 * fields directly, down to the limiter rings. Latency is followed in stages: a setting updates the
 * computed value at once, while the value passed to the host may wait for the next processed
 * block, so some tests must run audio before they look.
 */
#include <cmath>
#include <string>

#include "framework/core/FourCharCode.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Drevik/tests/DrevikTesting.h"

namespace {

using namespace drevik;

// Adds nothing to the fixture; googletest takes the suite name from the class, so this gives these
// tests a name of their own.
class DrevikClass : public DrevikTest {};

TEST_F(DrevikClass, TheFactoryHandsTheHostContextToTheWrapperWithTheProductsValues) {
  // Only the address of this variable matters: the check below compares pointers, so its value is
  // never looked at.
  int context = 0;
  DrevikPtr plugin(static_cast<Drevik*>(CreatePlugin(&context)));
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->hostContext, &context);
  EXPECT_EQ(plugin->NumParameters(), 20);
  EXPECT_EQ(plugin->extras.hostParameterCount, 20);
  EXPECT_STREQ(plugin->effectName, "Drevik");
  EXPECT_STREQ(plugin->productName, "");
  EXPECT_STREQ(plugin->makerName, "Quenfield");
  EXPECT_STREQ(plugin->versionText.Get(), "1.3.9");
  // One byte per part of the version text: 1.3.9 is 0x01, 0x03, 0x09, hence 0x10309. The two
  // checks have to change together.
  EXPECT_EQ(plugin->version, 0x10309);
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QV18"));
  EXPECT_EQ(plugin->makerId, FourCharCode("QVXL"));
  EXPECT_EQ(plugin->NumInputs(), 2);
  EXPECT_EQ(plugin->NumOutputs(), 2);
  EXPECT_TRUE(plugin->LegalIO(1, 1));
  EXPECT_TRUE(plugin->LegalIO(2, 2));
  EXPECT_FALSE(plugin->LegalIO(2, 1));
  EXPECT_FALSE(plugin->doesChunks);
  EXPECT_FALSE(plugin->takesMidi);
  EXPECT_FALSE(plugin->xmlState);
  // The latency of the default settings (no oversampling, the short look-ahead) from the start.
  EXPECT_EQ(plugin->latency, 512);
  EXPECT_EQ(plugin->requestedLatency, 512);
  ASSERT_NE(plugin->editor, nullptr);
  EXPECT_EQ(plugin->editor->width, 1000);
  EXPECT_EQ(plugin->editor->height, 270);
}

TEST_F(DrevikClass, ParametersAsDeclared) {
  DrevikPtr plugin = Make();
  const struct {
    const char* name;
    int type;
    double defaultValue, minimum, maximum, step;
    const char* unit;
    double shape;
  } rows[] = {
      {"OS Mode", kParamInt, 0, 0, 4, 1, "", 1},          {"Gain", kParamDouble, 0, 0, 24, 0.01, "dB", 1},
      {"Attack", kParamDouble, 0, 0, 1000, 0.01, "ms", 5}, {"Release", kParamDouble, 0, 0, 1000, 0.01, "ms", 5},
      {"Auto Release", kParamInt, 0, 0, 1, 1, "", 1},      {"Look Ahead", kParamInt, 0, 0, 1, 1, "", 1},
      {"Ceiling", kParamDouble, 0, -24, 0, 0.01, "dBFS", 1}, {"Drive", kParamDouble, 0, 0, 24, 0.01, "dB", 1},
      {"Channel Link", kParamDouble, 100, 0, 100, 1, "%", 1}, {"Meter Mode", kParamInt, 0, 0, 2, 1, "", 1},
      {"Limit Mode", kParamInt, 0, 0, 1, 1, "", 1},        {"Saturation Mode", kParamInt, 0, 0, 1, 1, "", 1},
  };
  // The rows are matched by index, so they must stand in the order of the parameter enum. A
  // parameter added before kDummy2 needs its row at the same place, or the lookup compares the
  // wrong rows and runs past the table's end.
  for (int i = 0; i < kNumParams; ++i) {
    const IParamValue& p = *plugin->ParameterAt(i);
    SCOPED_TRACE(p.Name());
    if (i < kDummy2) {
      EXPECT_STREQ(p.Name(), rows[i].name);
      EXPECT_EQ(p.type, rows[i].type);
      EXPECT_EQ(p.defaultValue, rows[i].defaultValue);
      EXPECT_EQ(p.value, rows[i].defaultValue);
      EXPECT_EQ(p.minimum, rows[i].minimum);
      EXPECT_EQ(p.maximum, rows[i].maximum);
      EXPECT_EQ(p.step, rows[i].step);
      EXPECT_STREQ(p.unitLabel, rows[i].unit);
      EXPECT_EQ(p.shape, rows[i].shape);
    } else {
      // The placeholder names count from 2: the first, at i = kDummy2, is "Dummy2".
      EXPECT_EQ(std::string(p.Name()), "Dummy" + std::to_string(i - kDummy2 + 2));
      EXPECT_EQ(p.type, kParamDouble);
      EXPECT_EQ(p.maximum, 1);
      EXPECT_EQ(p.step, 0.1);
    }
    EXPECT_EQ(p.ValueTextCount(), 0);
  }
  // Shape 5: half the travel is 1/32 of the range.
  EXPECT_DOUBLE_EQ(plugin->ParameterAt(kAttack)->NormalizedToPlain(0.5), 1000.0 / 32);
  // The inverse of the line above: 1000 / 32 = 31.25 ms is 1/32 of the range, and its fifth root
  // is 0.5.
  EXPECT_DOUBLE_EQ(plugin->ParameterAt(kRelease)->PlainToNormalized(1000.0 / 32), 0.5);
}

// Every setting but "OS Mode", "Saturation Mode" and the placeholders carries the store flag.
TEST_F(DrevikClass, TheNamedTableSetsTheStoreFlags) {
  DrevikPtr plugin = Make();
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(plugin->ParameterAt(i)->storeFlag, i >= kGain && i <= kLimitMode) << i;
}

// Look-ahead 512 or 2560 samples at the processing rate, so 512 / F or 2560 / F host samples, on
// top of the oversampling chain's round trip; the latency at once is the one the next block has.
TEST_F(DrevikClass, TheLatencyIsTheChainsAndTheLookAheadAtEveryFactor) {
  DrevikPtr plugin = Made();
  for (int mode = 0; mode <= 4; ++mode) {
    for (int lookAhead : {0, 1}) {
      Set(*plugin, kOsMode, mode);
      Set(*plugin, kLookAhead, lookAhead);
      // Modes 0 to 4 give the factors 1, 2, 4, 8 and 16. Both look-aheads divide by each of them
      // without remainder, for example 2560 / 16 = 160, so the integer division below loses
      // nothing.
      const int factor = 1 << mode;
      // Read again after each change, since the selected chain depends on the mode just set.
      const int chain = plugin->oversampling.Selected().LatencySamples();
      EXPECT_EQ(plugin->oversampling.Selected().Factor(), factor);
      EXPECT_EQ(chain == 0, mode == 0);
      EXPECT_EQ(plugin->latencySamples, chain + (lookAhead ? 2560 : 512) / factor) << mode << " " << lookAhead;
      EXPECT_EQ(plugin->requestedLatency, plugin->latencySamples);
    }
  }
}

TEST_F(DrevikClass, TheLatencyReachesTheListedHostsAtOnceAndTheOthersAtTheNextBlock) {
  for (const char* hostName : {"PreSonus Studio One", "Cubase", "Ableton Live"}) {
    SCOPED_TRACE(hostName);
    DrevikPtr plugin = Made();
    plugin->SetHost(hostName, 0);
    // Drops the calls recorded while the instance was set up, so that the counts below belong to
    // the look-ahead change alone.
    plugin->ClearCalls();
    Set(*plugin, kLookAhead, 1);
    const bool atOnce = std::string(hostName).starts_with("PreSonus");
    EXPECT_EQ(plugin->latency, atOnce ? 2560 : 512);
    EXPECT_EQ(plugin->CallsOf(HostCallKind::ChangeLatency).size(), atOnce ? 1u : 0u);
    RunBlocks(*plugin, Channels(2, std::vector<double>(64, 0.0)), 2, 64);
    EXPECT_EQ(plugin->latency, 2560);
    // Still one call for every host: the block delivers the change where it was pending and does
    // not repeat it where it was already sent.
    EXPECT_EQ(plugin->CallsOf(HostCallKind::ChangeLatency).size(), 1u);
  }
}

// A change of "Gain" and the others that set coefficients keep the delay, the segments and the
// meters; "OS Mode" and "Look Ahead" start the rings silent; the placeholders do nothing.
TEST_F(DrevikClass, ChangesActAsTheirKindAsks) {
  DrevikPtr plugin = Made();
  const Channels loud(2, product_signals::Tone(4000, 440, 0.9));
  RunBlocks(*plugin, loud, 2, 512);
  // The 4000 samples played exceed the delay of 512, so a nonzero output shows that the ring holds
  // signal; comparing a silent ring would prove nothing.
  const double held = plugin->limiters[0].lastOutput;
  ASSERT_NE(held, 0.0);
  // A copy of all 513 entries of three doubles each. No block runs before the comparison, so a
  // difference could come only from the parameter changes.
  const std::vector<double> ring(plugin->limiters[0].ring.get(), plugin->limiters[0].ring.get() + 3 * 513);
  for (int dummy = kDummy2; dummy <= kDummy9; ++dummy) plugin->SetParameterFromHost(dummy, 0.7);
  for (int index : {kGain, kAttack, kRelease, kCeiling, kDrive, kChLink, kLimitMode, kSaturationMode, kMeterMode})
    plugin->SetParameterFromHost(index, 0.3);
  EXPECT_EQ(std::vector<double>(plugin->limiters[0].ring.get(), plugin->limiters[0].ring.get() + 3 * 513), ring);
  EXPECT_EQ(plugin->latencySamples, 512);
  // Host values are normalized: 0.3 of the 0 to 24 range is 7.2, and the ceiling, which starts at
  // -24, lands on -16.8.
  EXPECT_EQ(plugin->gain, 0.3 * 24);
  EXPECT_EQ(plugin->ceiling, -24 + 0.3 * 24);
  EXPECT_EQ(plugin->channelLink, 30);
  Set(*plugin, kLookAhead, 1);
  // Steps by three to read only the sample of each entry; the gain mark beside it is 1 in a
  // cleared ring, not 0.
  for (int i = 0; i < 3 * 2561; i += 3) ASSERT_EQ(plugin->limiters[0].ring[size_t(i)], 0.0) << i;
}

TEST_F(DrevikClass, AResetAtTheSameRateAndBlockKeepsTheSetUpAndANewRateRebuilds) {
  DrevikPtr plugin = Made(48000, 512);
  Set(*plugin, kOsMode, 3);
  const OversamplingChain* chain = &plugin->oversampling.Selected();
  const void* ring = plugin->limiters[0].ring.get();
  // The qualified name runs the wrapper's own Setup, whatever the derived class declares under
  // that name.
  plugin->IFxWrapper::Setup(48000, 512);
  EXPECT_EQ(&plugin->oversampling.Selected(), chain);
  EXPECT_EQ(plugin->limiters[0].ring.get(), ring);
  // Mode 3 oversamples by 8, and the limiters run at that raised rate: 384000 Hz here, 768000 Hz
  // after the change to 96000.
  EXPECT_EQ(plugin->limiters[0].sampleRate, 8 * 48000.0);
  plugin->IFxWrapper::Setup(96000, 512);
  EXPECT_EQ(plugin->limiters[0].sampleRate, 8 * 96000.0);
  EXPECT_EQ(plugin->meterPeriod, 1600);
  EXPECT_EQ(plugin->oversampling.Selected().Factor(), 8);
  EXPECT_EQ(plugin->latencySamples, plugin->ComputeLatency());
}

}  // namespace
