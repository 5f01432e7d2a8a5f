// A small product built as a real RTAS module for the wrapper's tests: a gain with a side chain
// that can replace the main input, parameters of every type, MIDI input that it marks in the
// first output (100 + the first data byte at the event's offset), a settable latency, five preset
// slots of which three are filled, and an editor. Tests see it only as a host does.
#include <new>

#include "framework/core/FourCharCode.h"
#include "framework/core/IMidiEvent.h"
#include "framework/core/IParamValue.h"
#include "framework/core/ProductFactory.h"
#include "framework/formats/rtas/IFxRTAS.h"
#include "framework/formats/rtas/RtasConfiguration.h"
#include "framework/graphics/core/IGraphicsWin.h"

namespace {

enum Parameter { kGain, kSteps, kMode, kMute, kLatency, kParameters };

class RtasTestProduct : public IFxRTAS {
 public:
  explicit RtasTestProduct(void* hostContext)
      : IFxRTAS(hostContext, kParameters, "2-1 3-2", 5, "RtasTest", "RtasTest", "Quenfield", 0x10301,
                FourCharCode("QVt1"), FourCharCode("QVXL"), 0, true, true, false) {
    ParameterAt(kGain)->DefineDouble("Gain", 1.0, 0.0, 2.0, 0.01);
    ParameterAt(kSteps)->DefineInt("Steps", 3, -5, 10);
    ParameterAt(kMode)->DefineEnum("Mode", 1, 3);
    ParameterAt(kMode)->AddValueText(0, "Main");
    ParameterAt(kMode)->AddValueText(1, "Mix");
    ParameterAt(kMode)->AddValueText(2, "Side");
    ParameterAt(kMute)->DefineBool("Mute", false);
    ParameterAt(kLatency)->DefineInt("Latency", 0, 0, 64);
    ParameterAt(kLatency)->automatable = false;
    for (int i = 0; i < 3; ++i) MakePresetFromDefaults(i == 0 ? "First" : i == 1 ? "Second" : "Third");
    ConnectGraphics(new (std::nothrow) IGraphicsWin(this, 300, 200, 25));
  }

  void ApplyParameterChange(int index) override {
    if (index == kLatency) requestedLatency = int(ParameterAt(kLatency)->value);
  }

  void HandleMidiMessage(const IMidiEvent* message) override {
    if (mPending < kMaxPending) mMidi[mPending++] = *message;
  }

  void ProcessAudioBlock(double** in, double** out, int frames) override {
    const double gain = ParameterAt(kMute)->value > 0.5 ? 0.0 : ParameterAt(kGain)->value;
    const int mode = int(ParameterAt(kMode)->value);
    for (int c = 0; c < NumOutputs(); ++c)
      for (int i = 0; i < frames; ++i) {
        const double main = in[c][i], side = in[2][i];
        const double x = mode == 0 ? main : mode == 2 ? side : 0.5 * (main + side);
        out[c][i] = gain * x;
      }
    for (int e = 0; e < mPending; ++e)
      if (mMidi[e].offset >= 0 && mMidi[e].offset < frames) out[0][mMidi[e].offset] += 100 + mMidi[e].data1;
    mPending = 0;
  }

 private:
  static constexpr int kMaxPending = 16;
  IMidiEvent mMidi[kMaxPending] = {};
  int mPending = 0;
};

const RtasConfiguration kConfiguration{"RtasTest", FourCharCode("QVt1"), "2-1 3-2", "EQ", true, true};

}  // namespace

const RtasConfiguration& RtasProductConfiguration() { return kConfiguration; }

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) RtasTestProduct(hostContext); }
