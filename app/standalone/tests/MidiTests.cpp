/*
 * Hands raw bytes straight to the MIDI input handler, with no port open, and reads from the
 * pass-through product what got through. The channel filter is set in the settings record and
 * passed on by FollowChannels after each change. The last test asks for ports and sending where
 * neither is to be had.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/standalone/StandaloneMidi.h"
#include "app/standalone/tests/PassThroughProduct.h"
#include "platform/os/Thread.h"

namespace {

TEST(StandaloneMidi, InputIsFilteredByChannelAndLength) {
  SettingsRecords settings;
  StandaloneMidi midi(settings);
  PassThroughProduct product(nullptr);
  midi.SetPlugin(&product);
  const uint8_t noteOn1[] = {0x90, 60, 100}, noteOn2[] = {0x91, 60, 100}, clock[] = {0xF8};
  const uint8_t six[] = {0x90, 1, 2, 3, 4, 5};
  settings.current.inchan = 1;
  midi.FollowChannels(settings.current);
  midi.HandleInputBytes(noteOn1, 3);
  midi.HandleInputBytes(noteOn2, 3);
  midi.HandleInputBytes(clock, 1);  // the filter applies to system messages as well
  // Status 0x90 is on the chosen channel 1, so only the length can turn this one away, as with the
  // empty message next.
  midi.HandleInputBytes(six, 6);
  midi.HandleInputBytes(noteOn1, 0);
  // With 0, the 0x91 note (channel 2) and the clock, both dropped above, come through.
  settings.current.inchan = 0;
  midi.FollowChannels(settings.current);
  midi.HandleInputBytes(noteOn2, 3);
  midi.HandleInputBytes(clock, 1);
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
  platform::SleepMs(50);
  EXPECT_EQ(product.midiCount.load(), 0);
  // Must precede the join: the thread is waiting for this lock, and joining first would hang.
  product.instanceLock.Leave();
  midiThread.join();
  EXPECT_EQ(product.midiCount.load(), 1);
}

TEST(StandaloneMidi, PortsWithoutObjectsAreRefused) {
  SettingsRecords settings;
  StandaloneMidi midi(settings);
  EXPECT_FALSE(midi.OpenMidiInputPort());
  EXPECT_FALSE(midi.OpenMidiOutputPort());
  // "off" is found at index 0 even without ports; an unknown name gives -1.
  EXPECT_EQ(midi.FindMidiInputPort("off"), 0);
  EXPECT_EQ(midi.FindMidiInputPort("Port"), -1);
  const uint8_t note[] = {0x90, 60, 100};
  EXPECT_FALSE(midi.SendMidiBytes(note, 3));
}

}  // namespace
