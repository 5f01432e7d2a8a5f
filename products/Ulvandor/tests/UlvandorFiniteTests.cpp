// Every parameter at its extremes, at rates from 22.05 to 192 kHz and blocks of 1 to 8192, with a
// NaN and an infinity in the input: the output stays finite and the signal comes back.
#include <cmath>
#include <limits>
#include <vector>

#include "platform/os/testing/RunLength.h"
#include "products/Ulvandor/tests/UlvandorRig.h"

namespace {

using namespace ulvandor;
using product_signals::Channels;
using product_signals::Set;

class UlvandorFinite : public UlvandorTest {};

std::vector<double> PoisonedNoise(size_t n) {
  std::vector<double> x = product_signals::Noise(n, 11, 0.5);
  x[n / 4] = std::numeric_limits<double>::quiet_NaN();
  x[n / 2] = std::numeric_limits<double>::infinity();
  return x;
}

void ExpectFiniteAndBack(const Channels& out, size_t from) {
  for (const auto& side : out)
    for (size_t i = 0; i < side.size(); ++i) ASSERT_TRUE(std::isfinite(side[i])) << i;
  EXPECT_GT(product_signals::MaxAbs(out[0], from), 1e-4) << "the signal comes back";
}

TEST_F(UlvandorFinite, EveryParameterAtItsExtremesKeepsTheOutputFinite) {
  constexpr size_t kFrames = platform::RunLength(8192, 2048);
  const std::vector<double> x = PoisonedNoise(kFrames);
  Ulvandor* fx = plugin.get();
  Set(*fx, ChannelParameterIndex(0, kBypassOffset), 1);
  for (int index = 0; index < kParameterCount; ++index) {
    if (index == kPluginMode) continue;  // a sender passes its input as it is, NaN and all
    const double kept = fx->ParameterAt(index)->GetNormalized();
    for (double normalized : {0.0, 1.0}) {
      SCOPED_TRACE(fx->ParameterAt(index)->Name());
      fx->ClearProcessingHistory();
      fx->SetParameterFromHost(index, normalized);
      // What leaves channel 1's left side silent: its mute, its bypass off (it is the only channel
      // above the gate, but opens with the attack), a pan to the right, another channel's solo.
      const bool otherSolo = index > ChannelParameterIndex(0, kSoloOffset) && index < kDummy &&
                             (index - kFirstChannelParameter) % kParametersPerChannel == kSoloOffset;
      const bool silent = normalized == 1 && (index == ChannelParameterIndex(0, kMuteOffset) || otherSolo ||
                                              index == ChannelParameterIndex(0, kPanOffset));
      const Channels out = product_signals::RunBlocks(*fx, {x, x}, 2, 512);
      for (const auto& side : out) {
        for (double v : side) ASSERT_TRUE(std::isfinite(v));
      }
      if (!silent) {
        EXPECT_GT(product_signals::MaxAbs(out[0], kFrames * 3 / 4), 1e-4);
      }
    }
    fx->SetParameterFromHost(index, kept);
  }
}

TEST_F(UlvandorFinite, RatesAndBlockLengthsKeepTheOutputFinite) {
  struct Case {
    double rate;
    int block;
  } cases[] = {{22050, 1}, {44100, 7}, {48000, 8192}, {96000, 333}, {192000, 4096}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    UlvandorPtr fx = Make();
    fx->IFxWrapper::Setup(c.rate, c.block);
    Set(*fx, kPreDelayMode, 2);
    const size_t frames = size_t(platform::RunLength(c.rate / 2, c.rate / 8));
    const Channels out = product_signals::RunBlocks(*fx, {PoisonedNoise(frames), PoisonedNoise(frames)}, 2, c.block);
    ExpectFiniteAndBack(out, frames * 3 / 4);
  }
}

// A sender passes a NaN on as it came; the mixer that takes it hears silence for that sample.
TEST_F(UlvandorFinite, AMixerTakesNoNaNFromASender) {
  UlvandorMixRig rig(2);
  for (int k = 0; k < 2; ++k) Set(*rig.mixer, ChannelParameterIndex(k, kBypassOffset), 1);
  constexpr size_t kFrames = 16384;
  const Channels out = rig.Run({PoisonedNoise(kFrames), PoisonedNoise(kFrames)}, kFrames);
  ExpectFiniteAndBack(out, kFrames * 3 / 4);
}

}  // namespace
