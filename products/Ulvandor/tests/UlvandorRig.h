#pragma once
// Several Ulvandor instances of one loaded file, as a host runs them on its tracks: senders, each
// on its own track's signal, and an "Ext. Mixer" that takes their slots as its channels.
#include <vector>

#include "products/Ulvandor/tests/UlvandorTesting.h"

class UlvandorMixRig {
 public:
  // The mixer's times short, so that the tests' gains settle within a fraction of a second.
  static void QuickTimes(Ulvandor& plugin) {
    using product_signals::Set;
    Set(plugin, ulvandor::kAttack, 0.01);
    Set(plugin, ulvandor::kRelease, 0.01);
  }

  explicit UlvandorMixRig(int channels) {
    mixer = ProductFixture<Ulvandor>::Make();
    mixer->IFxWrapper::Setup(48000, kBlock);
    product_signals::Set(*mixer, ulvandor::kPluginMode, ulvandor::kExtMixer);
    product_signals::Set(*mixer, ulvandor::kChannelCount, channels - 1);
    QuickTimes(*mixer);
    for (int k = 0; k < channels; ++k) {
      senders.push_back(ProductFixture<Ulvandor>::Make());
      senders.back()->IFxWrapper::Setup(48000, kBlock);
      product_signals::Set(*senders.back(), ulvandor::kPluginMode, ulvandor::kFirstSendMode + k);
    }
  }

  // frames of each sender's signal (stereo: both sides the same) through the senders, then the
  // mixer (or the mixer first), block by block; the mixer's output.
  product_signals::Channels Run(const std::vector<std::vector<double>>& tracks, size_t frames,
                                bool mixerFirst = false) {
    product_signals::Channels out(2, std::vector<double>(frames));
    std::vector<double> scratch[2] = {std::vector<double>(kBlock), std::vector<double>(kBlock)};
    std::vector<double> silence(kBlock, 0.0);
    for (size_t t = 0; t < frames; t += kBlock) {
      const int n = int(std::min<size_t>(kBlock, frames - t));
      auto runMixer = [&] {
        double* in[2] = {silence.data(), silence.data()};
        double* o[2] = {out[0].data() + t, out[1].data() + t};
        mixer->ProcessDoubleBlock(in, 2, o, 2, n);
      };
      if (mixerFirst) runMixer();
      for (size_t k = 0; k < senders.size(); ++k) {
        double* track = const_cast<double*>(tracks[k].data()) + t;
        double* in[2] = {track, track};
        double* o[2] = {scratch[0].data(), scratch[1].data()};
        senders[k]->ProcessDoubleBlock(in, 2, o, 2, n);
      }
      if (!mixerFirst) runMixer();
    }
    return out;
  }

  double GainSum() const {
    double sum = 0;
    for (int k = 0; k < ulvandor::kChannels; ++k) sum += mixer->ChannelGain(k);
    return sum;
  }

  static constexpr int kBlock = 512;
  UlvandorPtr mixer;
  std::vector<UlvandorPtr> senders;
};
