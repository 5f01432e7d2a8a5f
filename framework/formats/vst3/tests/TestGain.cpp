/*
 * Implements a gain effect with results simple enough for tests to predict. The constructor
 * defines the parameters, presets and editor; ApplyParameterChange turns values into the gain
 * factor and the requested latency, and ProcessAudioBlock applies the factor. MidiNoteName turns
 * the stored MIDI message into text.
 */
#include "framework/formats/vst3/tests/TestGain.h"

#include <cmath>
#include <cstdio>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphicsWin.h"

IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) TestGain(hostContext); }

TestGain::TestGain(void* hostContext)
    : IFxVST3(hostContext, kNumTestGainParams, "4-2", 3, "TestGain", "TestGain", "Quenfield", 0x010203,
              FourCharCode("QVtg"), FourCharCode("Qnfd"), 0, true, true, false, {0, 2}) {
  ParameterAt(kGainDb)->DefineDouble("Gain", 0.0, -24.0, 24.0, 0.01, "dB", "Main");
  ParameterAt(kGainDb)->displayPrecision = 2;
  ParameterAt(kShape)->DefineEnum("Shape", 0, 3, "", "Main");
  ParameterAt(kShape)->AddValueText(0, "soft");
  ParameterAt(kShape)->AddValueText(1, "hard");
  ParameterAt(kShape)->AddValueText(2, "fold");
  ParameterAt(kHold)->DefineBool("Hold", false, "", "Extra");
  ParameterAt(kHold)->storeFlag = false;  // presets leave it alone, hosts still automate it
  ParameterAt(kLatency)->DefineInt("Latency", 0, 0, 512, "smp");
  // Values go by parameter index: gain, shape, hold, latency. A shape of 1.0 is "hard" and 2.0 is
  // "fold".
  const double loud[kNumTestGainParams] = {6.0, 1.0, 0.0, 0.0};
  const double quiet[kNumTestGainParams] = {-6.0, 2.0, 0.0, 0.0};
  MakePresetFromDefaults("Init");
  MakePresetFromValues("Loud", loud);
  MakePresetFromValues("Quiet", quiet);
  // Made in a state other than its first slot's, as a product whose user default is not its first
  // preset: initialize selects the slot, and with it another latency.
  ParameterAt(kLatency)->value = 64;
  requestedLatency = 64;
  auto* graphics = new IGraphicsWin(this, 120, 80, IGraphics::kDefaultFrameRate);
  graphics->AddBackgroundPanel(IArgbColour(255, 40, 60, 90));
  ConnectGraphics(graphics);
}

void TestGain::ApplyParameterChange(int index) {
  IScopedLock lock(&instanceLock);
  // Decibels to a factor: 0 gives 1, and 6 gives 10 to the power 0.3, about 1.995.
  if (index == kGainDb) mGain = std::pow(10.0, ParameterAt(kGainDb)->value / 20.0);
  if (index == kLatency) requestedLatency = static_cast<int>(ParameterAt(kLatency)->value);
  // The last argument tells an editor gesture from a host's change, for which the host must not
  // receive an edit.
  if (index == kShape && ParameterAt(kShape)->value == 2) SetParameterByRule(kHold, 1, IsEditorGesture(kShape));
}

void TestGain::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  // Inputs 2 and 3 are the side chain, mixed in at a thousandth so that a test can see it: 0.5 on
  // every input at gain 1 gives 0.5005.
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < frames; ++i) outputs[c][i] = inputs[c][i] * mGain + 1e-3 * inputs[c + 2][i];
}

bool TestGain::MidiNoteName(int, char* out) {
  // The caller's buffer must hold at least 32 characters.
  std::snprintf(out, 32, "%d %d %d %d", mLastMidi.status, mLastMidi.data1, mLastMidi.data2, mLastMidi.offset);
  return true;
}
