#pragma once
// A small product for the shell's tests (on the wrapper of the build): two channels in, two out, copied through; it records the
// length of every sub-block, and whether the audio stream was closed when it was deleted.
#include <atomic>
#include <cmath>
#include <functional>
#include <new>
#include <vector>

#include "framework/formats/FxWrapper.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/IDenormalGuard.h"
#include "framework/graphics/core/IGraphicsWin.h"

class PassThroughProduct : public IFxWrapper {
 public:
  // editorWidth above 0: an editor of that width and half its height.
  explicit PassThroughProduct(void* hostContext, bool takesMidi = true, const char* layouts = "2-2",
                              int editorWidth = 0)
      : IFxWrapper(hostContext, 1, layouts, 1, "PassThrough", "PassThrough", "Quenfield", 0x10203,
                   FourCharCode("Pstr"), FourCharCode("Qnfd"), 0, takesMidi, true, false) {
    if (editorWidth > 0) ConnectGraphics(new (std::nothrow) IGraphicsWin(this, editorWidth, editorWidth / 2, 25));
  }
  ~PassThroughProduct() override {
    if (onDelete) onDelete();
  }

  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override {
    ++blocks;
    flushedInBlock = IDenormalGuard::Flushing();
    if (frames != lastFrames.exchange(frames) && blocks > 1) ++frameChanges;
    // Channels beyond the first pair: their inputs summed up, their outputs written over.
    for (int c = 0; c < NumOutputs(); ++c)
      for (int i = 0; i < frames; ++i) {
        if (c >= 2) spareInputSum += std::fabs(inputs[c][i]);
        outputs[c][i] = c < NumInputs() ? inputs[c][i] + (c >= 2 ? 1.0 : 0.0) : 0.0;
      }
    if (record) {
      recordedInputs.push_back({inputs[0], inputs[1]});
      recordedOutputs.push_back({outputs[0], outputs[1]});
    }
  }
  void HandleMidiMessage(const IMidiEvent* message) override {
    midiStatus.push_back(message->status);
    ++midiCount;
    IFxWrapper::HandleMidiMessage(message);
  }
  void ResetProcessing() override { ++resets; }
  void GuiOpened() override { ++guiOpened; }
  void GuiClosing() override { ++guiClosing; }

  int guiOpened = 0, guiClosing = 0;
  std::atomic<int> blocks{0}, lastFrames{0}, frameChanges{0}, resets{0};
  bool record = false;
  bool flushedInBlock = false;  // denormals flushed while the last block ran
  std::vector<std::vector<double*>> recordedInputs, recordedOutputs;
  std::atomic<int> midiCount{0};
  double spareInputSum = 0.0;
  std::vector<int> midiStatus;
  std::function<void()> onDelete;
};
