/*
 * Checks what the standalone wrapper answers and sends when no shell is running. A product that
 * processes nothing is built directly on IFxStandalone, and a recording port stands where the
 * shell's MIDI port would be. Port and channel reach the wrapper through a StandaloneInstanceInfo,
 * or a null context leaves it without a port. The wrapper keeps pointers to both, so they are
 * declared before the product and outlive it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "framework/core/FourCharCode.h"
#include "framework/core/HostIdentification.h"
#include "framework/formats/standalone/IFxStandalone.h"

namespace {

// Two channels in, two out, nothing processed: only the wrapper's answers matter here.
struct StandaloneTestProduct : IFxStandalone {
  explicit StandaloneTestProduct(void* hostContext, bool takesMidi = true)
      : IFxStandalone(hostContext, 1, "2-2", 1, "StandaloneTest", "StandaloneTest", "Quenfield", 0x10203,
                      FourCharCode("Stst"), FourCharCode("Qnfd"), 0, takesMidi, true, false) {}
};

struct RecordingOutput : MidiOutput {
  bool SendMidiBytes(const uint8_t* bytes, size_t size) override {
    // Copies the bytes, because SendMidiToHost() passes a local array that is gone once it
    // returns.
    sent.emplace_back(bytes, bytes + size);
    return true;
  }
  std::vector<std::vector<uint8_t>> sent;
};

TEST(IFxStandalone, AnswersTheHostQueriesItself) {
  StandaloneTestProduct product(nullptr);
  EXPECT_EQ(product.FormatId(), kFormatApp);
  EXPECT_EQ(product.HostId(), HostIdFromName("standalone"));  // the host table's standalone entry
  EXPECT_EQ(product.hostVersion, 0x10203);  // its own version
  EXPECT_EQ(product.blockSize, 1024);
  EXPECT_EQ(product.HostTempo(), 120.0);
  EXPECT_EQ(product.HostSamplePosition(), 0);
  // The wrapper leaves both arguments alone, so the odd start values 3 and 8 would expose a write
  // of zeros or of a default such as 4/4.
  int numerator = 3, denominator = 8;
  product.HostTimeSignature(&numerator, &denominator);
  EXPECT_EQ(numerator, 3);
  EXPECT_EQ(denominator, 8);
  EXPECT_FALSE(product.ResizeEditorWindow(100, 100, 1));
  for (int c = 0; c < product.NumInputs(); ++c) EXPECT_TRUE(product.InputConnected(c));
  for (int c = 0; c < product.NumOutputs(); ++c) EXPECT_TRUE(product.OutputConnected(c));
}

TEST(IFxStandalone, MidiOutputTakesTheChosenChannel) {
  // Channels count from 1 but sit in the status byte from 0: channel 3 turns 0x90 into 0x90 | 2 =
  // 0x92, and 16 turns 0xB0 into 0xBF.
  struct Case {
    uint16_t channel;
    IMidiEvent event;
    std::vector<uint8_t> expected;
  } cases[] = {
      {3, {0, 0x90, 0x3C, 0x64}, {0x92, 0x3C, 0x64}},
      {3, {0, 0xC5, 0x07, 0x00}, {0xC2, 0x07, 0x00}},  // always three bytes
      {0, {0, 0x95, 0x3C, 0x64}, {0x95, 0x3C, 0x64}},  // "all": unchanged
      {16, {0, 0xB0, 0x07, 0x7F}, {0xBF, 0x07, 0x7F}},
      {3, {0, 0xF8, 0x00, 0x00}, {0xF8, 0x00, 0x00}},  // system messages keep their status
  };
  for (const Case& c : cases) {
    RecordingOutput port;
    std::atomic<uint16_t> channel{c.channel};
    StandaloneInstanceInfo info{&port, &channel};
    StandaloneTestProduct product(&info);
    EXPECT_TRUE(product.SendMidiToHost(&c.event));
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0], c.expected) << int(c.event.status) << " on " << c.channel;
  }
}

TEST(IFxStandalone, WithoutMidiOnlySysExGoesOut) {
  RecordingOutput port;
  std::atomic<uint16_t> channel{0};
  StandaloneInstanceInfo info{&port, &channel};
  // Turning MIDI off stops short messages before they reach the port, while SysEx asks only for a
  // port and data.
  StandaloneTestProduct product(&info, false);
  IMidiEvent note{0, 0x90, 60, 100};
  EXPECT_FALSE(product.SendMidiToHost(&note));
  const uint8_t bytes[] = {0xF0, 0x7E, 0x01, 0xF7};
  ISysExEvent sysex{0, 4, bytes};
  EXPECT_TRUE(product.SendSysExToHost(&sysex));
  // A count of one also proves that the refused note left nothing behind.
  ASSERT_EQ(port.sent.size(), 1u);
  EXPECT_EQ(port.sent[0], std::vector<uint8_t>(bytes, bytes + 4));
  StandaloneTestProduct unplugged(nullptr);
  EXPECT_FALSE(unplugged.SendSysExToHost(&sysex));
}

}  // namespace
