#pragma once
// A small product built as a real VST3 module for the wrapper's tests: a gain over a stereo main
// input with a stereo side chain, an enumeration with value texts, a switch kept out of presets,
// a latency and three presets, with a plain editor; it takes MIDI and keeps the last message.
// An editing rule: "Shape" set to "fold" switches "Hold" on.
#include "framework/formats/vst3/IFxVST3.h"

enum TestGainParam { kGainDb = 0, kShape = 1, kHold = 2, kLatency = 3, kNumTestGainParams };

class TestGain : public IFxVST3 {
 public:
  explicit TestGain(void* hostContext);
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  double GainReductionDb() override { return -3.0; }
  void HandleMidiMessage(const IMidiEvent* message) override { mLastMidi = *message; }
  // The name of any note reads the last message, "status data1 data2 offset", so a host-side
  // test sees what arrived.
  bool MidiNoteName(int note, char* out) override;

 private:
  double mGain = 1.0;
  IMidiEvent mLastMidi{};
};
