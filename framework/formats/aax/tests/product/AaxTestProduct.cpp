/*
 * Runs a small gain effect that doubles as a recorder for tests. The constructor defines the
 * parameters and, memory permitting, attaches an editor holding one bar. The wrapper's calls then
 * land in the overrides, which count them or append their arguments to public fields that a test
 * reads afterwards. Audio passes through ProcessAudioBlock, which notes the block before scaling
 * it.
 */
#include "framework/formats/aax/tests/product/AaxTestProduct.h"

#include <cmath>
#include <new>

#include "framework/core/FourCharCode.h"
#include "framework/formats/aax/AaxProductDescription.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphicsWin.h"

namespace {

// A bar as long as the value of its parameter.
class BarControl : public IControl {
 public:
  BarControl(IFxBase* plug, const IBounds& bounds, int param) : IControl(plug, bounds, param) {}
  bool Paint(IGraphics* graphics) override {
    IBounds bar = drawBounds;
    // With bounds from 10 to 290 the width is 280, so a value of 0.5 gives a bar of 140 that ends
    // at 150.
    bar.right = bar.left + static_cast<int>((drawBounds.right - drawBounds.left) * GetValue());
    return graphics->FillBounds(IArgbColour(255, 200, 120, 40), bar);
  }
};

}  // namespace

AaxTestProduct::AaxTestProduct()
    : IFxAAX(nullptr, kNumParams, "2-1 3-2", 1, "AaxTest", "AaxTest", "Quenfield", 0x00010203, kUniqueId,
             FourCharCode("QVXL"), 0, true, true, false, IFxWrapperExtras{0, 1}) {
  // A squared taper, so that the host's mapping must go through the parameter itself.
  ParameterAt(kGain)->DefineDouble("Gain", 0.0, -24.0, 24.0, 0.1, "dB", "", 2.0);
  ParameterAt(kMode)->DefineEnum("Mode", 1, 3);
  ParameterAt(kMode)->AddValueText(0, "Soft");
  ParameterAt(kMode)->AddValueText(1, "Medium");
  ParameterAt(kMode)->AddValueText(2, "Hard");
  ParameterAt(kMode)->AddValueText(2, "Harder");  // a second text of one value: the first counts
  ParameterAt(kActive)->DefineBool("Active", true);
  ParameterAt(kSteps)->DefineInt("Steps", 3, 0, 10, "st");

  IGraphicsWin* graphics = new (std::nothrow) IGraphicsWin(this, 300, 200, 25);
  if (graphics) {
    graphics->AddBackgroundPanel(IArgbColour(255, 20, 20, 30));
    graphics->AddControl(new BarControl(this, IBounds(10, 10, 290, 40), kGain));
    ConnectGraphics(graphics);
  }
}

void AaxTestProduct::ResetProcessing() { ++resets; }

bool AaxTestProduct::WriteState(IStateBuffer* buffer) {
  // A save the base class refuses is not counted and gets no extra bytes.
  if (!IFxAAX::WriteState(buffer)) return false;
  ++saves;
  if (stateGrowsWithEachSave)
    for (int i = 0; i < saves; ++i) buffer->AppendBytes("x", 1);
  return true;
}

void AaxTestProduct::ApplyParameterChange(int index) { applied.push_back(index); }

void AaxTestProduct::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  ++processCalls;
  lastFrames = frames;
  tempoSeen = HostTempo();
  for (int c = 0; c < 3; ++c) {
    inputSums[c] = 0.0;
    // The channel test comes first, so inputs is not read past the channels the product has; sums
    // beyond them stay zero. Absolute values keep positive and negative samples from cancelling.
    for (int i = 0; c < NumInputs() && i < frames; ++i) inputSums[c] += std::fabs(inputs[c][i]);
  }
  // Decibels to a linear factor: 0 dB gives 1, 20 dB gives 10.
  const double gain = std::pow(10.0, ParameterAt(kGain)->value / 20.0);
  for (int c = 0; c < NumOutputs(); ++c)
    for (int i = 0; i < frames; ++i) outputs[c][i] = gain * inputs[c][i];
}

void AaxTestProduct::HandleMidiMessage(const IMidiEvent* message) {
  if (message) midi.push_back(*message);
}

IFxBase* MakeProductObject(void*) { return new (std::nothrow) AaxTestProduct(); }

const AaxProductDescription& AaxProduct() {
  static const AaxProductDescription kDescription{
      "AaxTest\nAaxT", "Quenfield", "AaxTest", "EQ", "2-1 3-2", true, true, AaxTestProduct::kUniqueId, 0x00010203};
  return kDescription;
}
