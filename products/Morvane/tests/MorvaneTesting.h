#pragma once
// For Morvane's tests: the product fixture, and the A/B store's values and files read back.
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/IScopedLock.h"
#include "framework/core/testing/ProductFixture.h"
#include "platform/os/testing/WaitFor.h"
#include "products/Morvane/Morvane.h"

using MorvanePtr = ProductPtr<Morvane>;

class MorvaneTest : public ProductFixture<Morvane> {
 public:
  static std::vector<double> AbValues(const Morvane& plugin) {
    std::vector<double> values;
    for (int i = 0; i < plugin.EntryCount(); ++i) values.push_back(plugin.EntryValue(i));
    return values;
  }
  // A processing-mode change made while blocks run is built on the background tick and taken up
  // by the next block, or by the tick while no block runs: until it is in force, turning the tick
  // here too.
  static void WaitForEngine(Morvane& plugin) {
    ASSERT_TRUE(platform::WaitFor([&] {
      plugin.HelperThreadTick();
      IScopedLock lock(&plugin.instanceLock);
      return !plugin.engineHandover.Pending();
    }));
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};
