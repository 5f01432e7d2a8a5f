#pragma once
// Drives a Tesquel instance through the recording wrapper as a host would: parameters set from
// the host, blocks of 64-bit audio of up to six channels, and the output parameters read where a
// host reads them. The instance is made without the factory, so no background thread sends the
// output values beside the test: the rig's HostTick does, when the test asks.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dsp/loudness/tests/StandardSignals.h"
#include "framework/core/testing/ProductFixture.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Tesquel/Tesquel.h"
#include "products/Tesquel/engine/tests/EngineRig.h"

class TesquelRig {
public:
  static constexpr int kBlock = 512;

  explicit TesquelRig(int channels = 2, double rate = 48000.0)
      : fx(std::make_unique<Tesquel>(nullptr)), channels(channels), rate(rate) {
    fx->RecordingWrapper::Setup(rate, kBlock);
    in.assign(channels, std::vector<double>(kBlock));
    out.assign(channels, std::vector<double>(kBlock));
  }

  void Set(int index, double plain) {
    fx->SetParameterFromHost(index, fx->ParameterAt(index)->PlainToNormalized(plain));
  }
  double Value(int index) const { return fx->ParameterAt(index)->value; }

  // The output values published so far reach the host (a UI-thread tick); the plain value of
  // index as the host was told it.
  double Out(int index) {
    fx->HelperThreadTick();
    const std::vector<double> sent = fx->SentValues(index);
    if (sent.empty()) return std::nan("");
    EXPECT_DOUBLE_EQ(sent.back(), fx->ParameterAt(index)->GetNormalized()) << index;
    return fx->ParameterAt(index)->NormalizedToPlain(sent.back());
  }

  // The segments' sine on the signal's named channels, each on its slot of the loudness
  // configuration's layout (kConfigLayouts), the other inputs silent.
  void Play(const std::vector<Segment>& segments, const std::vector<const char*>& names, int config) {
    std::vector<int> slot;
    for (const char* name : names) {
      const auto& layout = kConfigLayouts[config];
      const auto at = std::find(layout.begin(), layout.end(), name);
      slot.push_back(config == kLoudnessMono ? (slot.empty() ? 0 : -1)
                     : at != layout.end()    ? static_cast<int>(at - layout.begin())
                                             : -1);
    }
    SinePlayer player(rate, static_cast<int>(names.size()));
    player.Play(segments, [&](const double* x) {
      for (int k = 0; k < channels; ++k) in[k][fill] = 0.0;
      for (size_t k = 0; k < slot.size(); ++k)
        if (slot[k] >= 0 && slot[k] < channels) in[slot[k]][fill] = x[k];
      if (++fill == kBlock) Flush();
    });
    Flush();
  }
  // The same level on every channel.
  void PlaySine(double seconds, double db) {
    Play({{seconds, std::vector<double>(channels, db)}}, std::vector<const char*>(kEvery.begin(), kEvery.begin() + channels),
         kLoudnessFiveOne);
  }
  // Frames of a generator of one sample per channel and frame: value(channel, frame).
  template <class Value>
  void Run(double seconds, Value&& value) {
    for (long frames = std::lround(seconds * rate); frames > 0; frames -= kBlock) {
      const int n = static_cast<int>(std::min<long>(frames, kBlock));
      for (int t = 0; t < n; ++t)
        for (int k = 0; k < channels; ++k) in[k][t] = value(k, position + t);
      fill = n;
      Flush();
    }
  }
  void Flush() {
    if (fill == 0) return;
    std::vector<double*> ip(channels), op(channels);
    for (int k = 0; k < channels; ++k) ip[k] = in[k].data(), op[k] = out[k].data();
    fx->ProcessDoubleBlock(ip.data(), channels, op.data(), channels, fill);
    position += fill;
    fill = 0;
  }

  std::unique_ptr<Tesquel> fx;
  int channels;
  double rate;
  long position = 0;
  int fill = 0;
  std::vector<std::vector<double>> in, out;

private:
  // Names that take the 5.1 layout's six slots in order.
  inline static const std::vector<const char*> kEvery = {"L", "R", "C", "LFE", "Ls", "Rs"};
};

// Each test in a data folder of its own.
class TesquelTest : public ProductFixture<Tesquel> {};
