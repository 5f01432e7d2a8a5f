#pragma once
// A test's run of a set-up RTAS instance as a session would: noise in blocks of 1 to 4096 frames
// gives finite output, a saved state comes back byte for byte after random control changes, and
// the editor opens and closes twenty times between blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/rtas/host/RtasHost.h"

namespace rtas::host::testing {

// `inputs` channels of noise into two outputs.
inline void ExpectRendersKeepsStateAndOpensEditor(RtasInstance& instance, int inputs) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<std::vector<double>> in(size_t(inputs), std::vector<double>(4096)), out(2, std::vector<double>(4096));
  for (auto& channel : in)
    for (double& x : channel) x = unit(random) - 0.5;
  std::vector<const double*> ins;
  for (const auto& channel : in) ins.push_back(channel.data());
  std::vector<double*> outs = {out[0].data(), out[1].data()};
  for (int frames : {1, 7, 64, 512, 1024, 4096}) {
    ASSERT_TRUE(instance.Process(ins.data(), outs.data(), frames));
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < frames; ++i) ASSERT_TRUE(std::isfinite(out[size_t(c)][size_t(i)])) << frames;
  }

  std::vector<uint8_t> saved, again;
  ASSERT_TRUE(instance.SaveState(&saved));
  const auto parameters = instance.Parameters();
  for (int i = 0; i < int(parameters.size()); ++i) instance.SetParameter(i, unit(random), 0);
  ASSERT_TRUE(instance.LoadState(saved));
  ASSERT_TRUE(instance.SaveState(&again));
  EXPECT_EQ(saved, again);

  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(instance.OpenEditor());
    ASSERT_TRUE(instance.Process(ins.data(), outs.data(), 256));
    instance.CloseEditor();
  }
}

}  // namespace rtas::host::testing
