#pragma once
// A small product on the AAX wrapper for its tests: one parameter of each kind, a side chain,
// MIDI input and an editor with a bar bound to the gain. It scales its main inputs by the gain
// and keeps what the wrapper did to it, for the tests that link it in.
#include <vector>

#include "framework/formats/aax/IFxAAX.h"

class AaxTestProduct : public IFxAAX {
 public:
  enum Param { kGain = 0, kMode, kActive, kSteps, kNumParams };
  static constexpr int kUniqueId = 0x51565431;  // QVT1

  AaxTestProduct();

  void ResetProcessing() override;
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void HandleMidiMessage(const IMidiEvent* message) override;
  void GuiOpened() override { ++guiOpened; }
  void GuiClosing() override { ++guiClosing; }
  void RebuildGui(int mode) override { rebuilds.push_back(mode); }
  bool WriteState(IStateBuffer* buffer) override;

  // What the wrapper did.
  int resets = 0;
  int guiOpened = 0, guiClosing = 0;
  std::vector<int> applied;
  std::vector<int> rebuilds;
  std::vector<IMidiEvent> midi;
  int processCalls = 0;
  int lastFrames = 0;
  double inputSums[3] = {};  // absolute sums of each input channel over the last block
  // The product asks the host on its audio thread, as real products do.
  double tempoSeen = 0.0;
  // As a product that records while the audio runs: each save one byte longer than the last.
  bool stateGrowsWithEachSave = false;
  int saves = 0;
};
