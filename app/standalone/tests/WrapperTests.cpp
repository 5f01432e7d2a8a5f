/*
 * Checks what the standalone wrapper answers in place of a host, and MIDI in both directions
 * without a real port. Outgoing events go from the product to the MidiOutput in its instance info,
 * here a recorder. Incoming bytes go through StandaloneMidi, which filters them and hands them to
 * the product under its instance lock.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/standalone/StandaloneMidi.h"
#include "app/standalone/tests/PassThroughProduct.h"
#include "framework/core/HostIdentification.h"
#include "platform/os/Thread.h"

namespace {

// Copies the bytes of each call into an entry of its own, so a test sees both the content and how
// many messages were sent.
struct RecordingOutput : MidiOutput {
  bool SendMidiBytes(const uint8_t* bytes, size_t size) override {
    sent.emplace_back(bytes, bytes + size);
    return true;
  }
  std::vector<std::vector<uint8_t>> sent;
};

TEST(IFxStandalone, AnswersTheHostQueriesItself) {
  PassThroughProduct product(nullptr);
  EXPECT_EQ(product.FormatId(), kFormatApp);
  EXPECT_EQ(product.HostId(), HostIdFromName("standalone"));  // the host table's standalone entry
  EXPECT_EQ(product.hostVersion, 0x10203);  // its own version
  EXPECT_EQ(product.blockSize, 1024);
  EXPECT_EQ(product.HostTempo(), 120.0);
  EXPECT_EQ(product.HostSamplePosition(), 0);
  // Deliberately not 4/4: the call has to leave the caller's values as they were, and a default
  // written over them would show.
  int numerator = 3, denominator = 8;
  product.HostTimeSignature(&numerator, &denominator);
  EXPECT_EQ(numerator, 3);
  EXPECT_EQ(denominator, 8);
  EXPECT_FALSE(product.ResizeEditorWindow(100, 100, 1));
  for (int c = 0; c < product.NumInputs(); ++c) EXPECT_TRUE(product.InputConnected(c));
  for (int c = 0; c < product.NumOutputs(); ++c) EXPECT_TRUE(product.OutputConnected(c));
}

TEST(IFxStandalone, MidiOutputTakesTheChosenChannel) {
  // The chosen channel counts from 1, while the low four bits of a status byte count from 0.
  // Channel 3 therefore turns 0x90 into 0x92, and 16 turns 0xB0 into 0xBF. The event's own channel
  // is replaced, so 0xC5 becomes 0xC2.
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
    // Holds only addresses, so port and channel are declared before the product and outlive it.
    StandaloneInstanceInfo info{&port, &channel};
    PassThroughProduct product(&info);
    EXPECT_TRUE(product.SendMidiToHost(&c.event));
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.sent[0], c.expected) << int(c.event.status) << " on " << c.channel;
  }
}

TEST(IFxStandalone, WithoutMidiOnlySysExGoesOut) {
  RecordingOutput port;
  std::atomic<uint16_t> channel{0};
  StandaloneInstanceInfo info{&port, &channel};
  PassThroughProduct product(&info, false);
  IMidiEvent note{0, 0x90, 60, 100};
  EXPECT_FALSE(product.SendMidiToHost(&note));
  const uint8_t bytes[] = {0xF0, 0x7E, 0x01, 0xF7};
  ISysExEvent sysex{0, 4, bytes};
  EXPECT_TRUE(product.SendSysExToHost(&sysex));
  // One entry, the SysEx message: the refused note has left nothing at the port.
  ASSERT_EQ(port.sent.size(), 1u);
  EXPECT_EQ(port.sent[0], std::vector<uint8_t>(bytes, bytes + 4));
  // Without an instance info there is no port to send to, and the call reports that.
  PassThroughProduct unplugged(nullptr);
  EXPECT_FALSE(unplugged.SendSysExToHost(&sysex));
}

TEST(StandaloneMidi, InputIsFilteredByChannelAndLength) {
  SettingsRecords settings;
  StandaloneMidi midi(settings);
  PassThroughProduct product(nullptr);
  midi.SetPlugin(&product);
  const uint8_t noteOn1[] = {0x90, 60, 100}, noteOn2[] = {0x91, 60, 100}, clock[] = {0xF8};
  // Its status is on channel 1, which the filter lets through, so only its length can be the
  // reason it is dropped. The same holds for noteOn1 with a length of 0 below.
  const uint8_t six[] = {0x90, 1, 2, 3, 4, 5};
  settings.current.inchan = 1;
  midi.FollowChannels(settings.current);
  midi.HandleInputBytes(noteOn1, 3);
  midi.HandleInputBytes(noteOn2, 3);
  midi.HandleInputBytes(clock, 1);  // the filter applies to system messages as well
  midi.HandleInputBytes(six, 6);
  midi.HandleInputBytes(noteOn1, 0);
  settings.current.inchan = 0;
  midi.FollowChannels(settings.current);
  midi.HandleInputBytes(noteOn2, 3);
  midi.HandleInputBytes(clock, 1);
  // The first entry came through with channel 1 chosen, the other two after 0 opened the filter to
  // all channels.
  EXPECT_EQ(product.midiStatus, (std::vector<int>{0x90, 0x91, 0xF8}));
}

TEST(StandaloneMidi, InputWaitsForTheInstanceLock) {
  SettingsRecords settings;
  StandaloneMidi midi(settings);
  PassThroughProduct product(nullptr);
  midi.SetPlugin(&product);
  product.instanceLock.Enter();  // as the audio thread holds it around a sub-block
  const uint8_t note[] = {0x90, 60, 100};
  std::thread midiThread([&] { midi.HandleInputBytes(note, 3); });
  // Gives the other thread time to reach the lock. Input that did not wait would have been counted
  // by now; a slow start of the thread cannot make the check below fail.
  platform::SleepMs(50);
  EXPECT_EQ(product.midiCount.load(), 0);
  // Has to come before the join, as the thread cannot end while the lock is held here.
  product.instanceLock.Leave();
  midiThread.join();
  EXPECT_EQ(product.midiCount.load(), 1);
}

TEST(StandaloneMidi, PortsWithoutObjectsAreRefused) {
  SettingsRecords settings;
  // No port objects are made for it, so opening and sending have to return false rather than fail
  // in some other way.
  StandaloneMidi midi(settings);
  EXPECT_FALSE(midi.OpenMidiInputPort());
  EXPECT_FALSE(midi.OpenMidiOutputPort());
  // "off" is found as entry 0 even without ports, and -1 stands for a name that is not there.
  EXPECT_EQ(midi.FindMidiInputPort("off"), 0);
  EXPECT_EQ(midi.FindMidiInputPort("Port"), -1);
  const uint8_t note[] = {0x90, 60, 100};
  EXPECT_FALSE(midi.SendMidiBytes(note, 3));
}

}  // namespace
