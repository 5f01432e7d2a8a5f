#pragma once
// A realtime test's run of a product under automation as a host drives it: before each of 1500
// blocks of 32 frames of noise (300 under a sanitizer; four inputs, two outputs) every parameter
// takes a random value, but those skip(index, block) keeps (what sets up again, or only resizes a
// window, a user does not change every block). The output stays finite, and after the first ten
// blocks the processing allocates nothing on this thread, nor grows the bypass delay line (which
// the counter does not see). Needs the program's allocation counter.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <span>
#include <vector>

#include "framework/core/testing/AllocationCounter.h"
#include "platform/os/testing/RunLength.h"

template <class Product, class Skip>
void ExpectRandomAutomationFiniteAndAllocationFree(Product& plugin, unsigned seed, Skip skip) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0), noise(-1.0, 1.0);
  constexpr int kBlock = 32, kBlocks = platform::RunLength(1500, 300);
  std::vector<double> in[4], out[2];
  for (auto& channel : in) channel.resize(kBlock);
  for (auto& channel : out) channel.resize(kBlock);
  double* ip[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
  double* op[2] = {out[0].data(), out[1].data()};
  long processingNews = 0;
  int bypassStorage = -1;
  for (int b = 0; b < kBlocks; ++b) {
    if (b == 10 && plugin.bypassDelay) bypassStorage = plugin.bypassDelay->buffer.Allocated();
    for (int index = 0; index < plugin.NumParameters(); ++index)
      if (!skip(index, b)) plugin.SetParameterFromHost(index, unit(random));
    for (auto& channel : in)
      for (double& v : channel) v = noise(random);
    // The recording wrapper notes the host calls; emptied, its record keeps its room, so
    // after the first blocks only the plug-in could allocate.
    plugin.ClearCalls();
    const long before = ThreadAllocationCount();
    plugin.ProcessDoubleBlock(ip, 4, op, 2, kBlock);
    if (b >= 10) processingNews += ThreadAllocationCount() - before;
    for (auto& channel : out)
      for (double v : channel) ASSERT_TRUE(std::isfinite(v)) << "block " << b;
  }
  EXPECT_EQ(processingNews, 0);
  if (bypassStorage >= 0) {
    EXPECT_EQ(plugin.bypassDelay->buffer.Allocated(), bypassStorage);
  }
}

// A host's audio thread making set-up changes between blocks of 64 frames of noise (a factor, a
// look-ahead: what changes the latency): neither a change nor the block after it allocates on
// this thread, and the bypass delay line (grown by HeapBuffer, which the counter does not see)
// keeps the storage it had. Each change is a parameter and its plain value. A product that builds
// what a change asks for on its background tick gets settle(plugin) after each change, uncounted:
// the tick's work, which then leaves the block a latency to take up.
struct PlainChange {
  int index;
  double value;
};

struct NothingToSettle {
  template <class Product>
  void operator()(Product&) const noexcept {}
};

template <class Product, class Settle = NothingToSettle>
void ExpectChangesBetweenBlocksAllocationFree(Product& plugin, std::span<const PlainChange> changes,
                                              Settle settle = {}) {
  constexpr int kBlock = 64;
  std::vector<double> in[4], out[2];
  std::mt19937 random(5);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  for (auto& channel : in)
    for (int k = 0; k < kBlock; ++k) channel.push_back(noise(random));
  for (auto& channel : out) channel.resize(kBlock);
  double* ip[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
  double* op[2] = {out[0].data(), out[1].data()};
  // The recording wrapper's record gets room for the calls a latency change notes, and the
  // plug-in runs its first block, before anything is counted.
  for (int i = 0; i < 8; ++i) plugin.RequestHostRefresh();
  plugin.ProcessDoubleBlock(ip, 4, op, 2, kBlock);
  ASSERT_NE(plugin.bypassDelay, nullptr);
  const int storage = plugin.bypassDelay->buffer.Allocated();
  for (const PlainChange& c : changes) {
    SCOPED_TRACE(testing::Message() << "parameter " << c.index << " to " << c.value);
    plugin.ClearCalls();
    const long before = ThreadAllocationCount();
    plugin.SetParameterFromHost(c.index, plugin.ParameterAt(c.index)->PlainToNormalized(c.value));
    const long afterChange = ThreadAllocationCount();
    settle(plugin);
    const long beforeBlock = ThreadAllocationCount();
    plugin.ProcessDoubleBlock(ip, 4, op, 2, kBlock);
    EXPECT_EQ(afterChange - before + ThreadAllocationCount() - beforeBlock, 0);
    EXPECT_EQ(plugin.bypassDelay->buffer.Allocated(), storage);
  }
}
