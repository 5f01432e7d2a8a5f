#pragma once
// For a product's tests: its filters taken through every type and the ends of their settings, at
// each oversampling factor of each rate: only finite numbers come out. One instance runs through
// all the cases, so that a design that runs away shows in a later case at the latest; each case
// plays a block of noise (a quarter of it under a sanitizer).
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "framework/core/testing/ProductPtr.h"
#include "framework/core/testing/ProductSignals.h"
#include "platform/os/testing/RunLength.h"

namespace product_signals {

struct BandTypeTrial {
  int type;               // a type (or slope) parameter: every one of its values is tried
  std::vector<int> ends;  // settings taken to their minimum and maximum, in every combination
  std::vector<std::pair<int, double>> set;  // plain values set first (the filters switched on)
};

template <class Product>
void ExpectEveryBandTypeFinite(std::span<const BandTypeTrial> trials, int factorParameter, std::span<const double> rates) {
  ProductPtr<Product> plugin(static_cast<Product*>(CreatePlugin(nullptr)));
  const Channels in(size_t(plugin->NumInputs()), Noise(size_t(platform::RunLength(512, 128)), 5, 0.5));
  const int factors = int(plugin->ParameterAt(factorParameter)->maximum) + 1;
  for (double rate : rates) {
    plugin->RecordingWrapper::Setup(rate, 512);
    for (int factor = 0; factor < factors; ++factor) {
      Set(*plugin, factorParameter, factor);
      for (const BandTypeTrial& trial : trials) {
        for (const auto& [index, plain] : trial.set) Set(*plugin, index, plain);
        const IParamValue& type = *plugin->ParameterAt(trial.type);
        for (int t = int(type.minimum); t <= int(type.maximum); ++t) {
          Set(*plugin, trial.type, t);
          for (unsigned combination = 0; combination < 1u << trial.ends.size(); ++combination) {
            for (size_t e = 0; e < trial.ends.size(); ++e) {
              const IParamValue& p = *plugin->ParameterAt(trial.ends[e]);
              Set(*plugin, trial.ends[e], combination >> e & 1 ? p.maximum : p.minimum);
            }
            const Channels out = RunBlocks(*plugin, in, plugin->NumOutputs(), 512);
            size_t nonFinite = 0;
            for (const std::vector<double>& channel : out)
              for (double y : channel) nonFinite += !std::isfinite(y);
            ASSERT_EQ(nonFinite, 0u) << rate << " Hz, factor value " << factor << ", " << type.Name() << " " << t
                                     << ", ends " << combination;
          }
        }
      }
    }
  }
}

// The rates below those most hosts run at, where a filter's corner may lie above the Nyquist
// frequency at 1x, and the lowest of the usual ones.
inline constexpr double kLowHostRates[] = {8000.0, 11025.0, 16000.0, 22050.0};

}  // namespace product_signals
