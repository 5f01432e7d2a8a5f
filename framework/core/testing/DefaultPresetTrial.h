#pragma once
// For a product's tests: a default preset saved with values away from every default (the file the
// preset menu's "Save as Default" writes, which the constructor loads) is heard as the same values
// set by a host are. Instances come from the product's factory in the fixture's data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "framework/core/testing/ProductPtr.h"
#include "framework/core/testing/ProductSignals.h"

namespace product_signals {

// A parameter's plain value for a trial.
struct TrialValue {
  int index;
  double plain;
};

// A value away from the parameter's default: the next step (the one before at the top) of a
// stepped parameter, a third of the normalised range away for a continuous one, on its step.
inline double AwayFromDefault(const IParamValue& p) {
  if (p.type != kParamDouble) return p.defaultValue + 1 <= p.maximum ? p.defaultValue + 1 : p.defaultValue - 1;
  const double normalised = p.PlainToNormalized(p.defaultValue);
  const double plain = p.NormalizedToPlain(normalised < 0.5 ? normalised + 0.34 : normalised - 0.34);
  const double step = p.step > 0 ? p.step : 1e-3;
  return std::clamp(std::round(plain / step) * step, p.minimum, p.maximum);
}

// Every parameter away from its default but those in kept (left at their defaults: the ones
// whose effect is random or that replace the output), with the values in chosen instead of the
// rule's (the orders of a routing, which may name each module once only). The input is a tone
// and noise; `tolerance` is the largest difference of an output sample the two paths may have
// (the default, -240 dB, allows for the rounding of coefficients worked out in another order).
template <class Product>
void ExpectTheDefaultPresetPlaysAsAHostsValues(std::span<const int> kept, std::span<const TrialValue> chosen,
                                               double rate, double tolerance = 1e-12) {
  auto make = [] { return ProductPtr<Product>(static_cast<Product*>(CreatePlugin(nullptr))); };
  std::vector<double> values;
  std::string folder;
  {
    ProductPtr<Product> writer = make();
    for (int i = 0; i < writer->NumParameters(); ++i) {
      const IParamValue& p = *writer->ParameterAt(i);
      // A slot no parameter is declared in has no name a file could carry.
      const bool keep = p.type == kParamUntyped || std::find(kept.begin(), kept.end(), i) != kept.end();
      double plain = keep ? p.defaultValue : AwayFromDefault(p);
      for (const TrialValue& v : chosen)
        if (v.index == i) plain = v.plain;
      values.push_back(plain);
    }
    for (int i = 0; i < writer->NumParameters(); ++i) Set(*writer, i, values[size_t(i)]);
    folder = writer->FormatFolder();
    ASSERT_TRUE(writer->SaveDefaultPreset(folder.c_str()));
  }
  ProductPtr<Product> loaded = make();
  ASSERT_NE(std::remove((folder + "default.tps").c_str()), -1);
  ProductPtr<Product> hosted = make();
  for (int i = 0; i < hosted->NumParameters(); ++i) Set(*hosted, i, values[size_t(i)]);
  // The file holds the values as text: equal within its rounding.
  for (int i = 0; i < hosted->NumParameters(); ++i) {
    const double a = loaded->ParameterAt(i)->value, b = hosted->ParameterAt(i)->value;
    EXPECT_NEAR(a, b, 1e-12 * std::max(1.0, std::fabs(b))) << i << " " << hosted->ParameterAt(i)->Name();
  }

  const size_t n = size_t(rate / 4);
  const std::vector<double> x = Sum(Tone(n, 441, 0.3, rate), Noise(n, 3, 0.05));
  Channels inputs(size_t(std::max(loaded->NumInputs(), 1)), x);
  const int outputs = loaded->NumOutputs();
  // Rendered offline: what a product builds in the background (FIR kernels, engines) is heard
  // online from the block it arrives in, which no two runs share; offline from the first.
  for (Product* plugin : {loaded.get(), hosted.get()}) {
    plugin->hostOffline = true;
    plugin->RecordingWrapper::Setup(rate, 512);
  }
  const Channels fromPreset = RunBlocks(*loaded, inputs, outputs, 512);
  const Channels fromHost = RunBlocks(*hosted, inputs, outputs, 512);
  for (int c = 0; c < outputs; ++c) {
    double largest = 0, difference = 0;
    for (size_t i = 0; i < n; ++i) {
      largest = std::max(largest, std::fabs(fromHost[size_t(c)][i]));
      difference = std::max(difference, std::fabs(fromPreset[size_t(c)][i] - fromHost[size_t(c)][i]));
    }
    EXPECT_GT(largest, 0.0) << "output " << c << " is silent";
    EXPECT_LE(difference, tolerance) << "output " << c;
  }
}

}  // namespace product_signals
