// A small product on the VST2 wrapper, built as real VST2 files (Vst2TestFx.so and, with
// QF_MONO, Vst2TestFxMono.so) for the format tests: each output is the gain times its main input
// plus the side-chain input of the same channel, so routing shows in the samples. Its latency
// follows "Steps" as the products' does their settings: the parameter change asks for it, the end
// of the next block (processed or bypassed) or the framework's background tick makes it the
// latency.
#include <cmath>
#include <cstdio>
#include <new>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/ProductFactory.h"
#include "framework/formats/vst2/IFxVST.h"
#include "framework/graphics/core/IGraphicsWin.h"

namespace {

#if defined(QF_MONO)
constexpr const char* kLayouts = "1-1 2-1";
constexpr bool kTakesMidi = true;  // so the MIDI answers are checked both ways
#else
constexpr const char* kLayouts = "2-2 4-2";
constexpr bool kTakesMidi = false;
#endif

}  // namespace

class Vst2TestProduct : public IFxVST {
 public:
  enum { kGain, kSteps, kInvert, kColour, kNumParameters };
  static constexpr int kLatencyPerStep = 32;

  explicit Vst2TestProduct(void* hostContext)
      : IFxVST(hostContext, kNumParameters, kLayouts, 2, "Vst2 Test Effect", "Vst2 Test Product", "Quenfield",
               0x010301, FourCharCode("QVts"), FourCharCode("Qnfd"), 0, kTakesMidi, true, false) {
    ParameterAt(kGain)->DefineDouble("Gain", 0.0, -24.0, 24.0, 0.1, "dB");
    ParameterAt(kGain)->displayPrecision = 1;
    ParameterAt(kSteps)->DefineInt("Steps", 0, 0, 4);
    ParameterAt(kInvert)->DefineBool("Invert", false);
    ParameterAt(kColour)->DefineEnum("Colour", 0, 3);
    ParameterAt(kColour)->AddValueText(0, "Clean");
    ParameterAt(kColour)->AddValueText(1, "Warm");
    ParameterAt(kColour)->AddValueText(2, "Hot");
    ConnectGraphics(new (std::nothrow) IGraphicsWin(this, 200, 100, 25));
  }

  void ApplyParameterChange(int) override {
    IScopedLock lock(&instanceLock);
    requestedLatency = kLatencyPerStep * static_cast<int>(ParameterAt(kSteps)->value);
    const double sign = ParameterAt(kInvert)->value >= 0.5 ? -1.0 : 1.0;
    gain = sign * std::pow(10.0, ParameterAt(kGain)->value / 20.0);
  }

  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override {
    const int outs = NumOutputs();
    for (int c = 0; c < outs; ++c) {
      const double* side = c + outs < NumInputs() ? inputs[c + outs] : nullptr;
      for (int k = 0; k < frames; ++k) outputs[c][k] = gain * (inputs[c][k] + (side ? side[k] : 0.0));
    }
  }

  double GainReductionDb() override { return 3.5; }

  bool MidiNoteName(int note, char* out) override {
    std::snprintf(out, 100, "Note %d with a name longer than the sixty-four bytes a host hands for it", note);
    return true;
  }

 private:
  double gain = 1.0;
};

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) Vst2TestProduct(hostContext); }
