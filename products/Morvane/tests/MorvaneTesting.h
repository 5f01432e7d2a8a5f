#pragma once
// For Morvane's tests: the product fixture, and the A/B store's values and files read back.
#include <fstream>
#include <mutex>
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
  // A processing-mode change made while blocks run is built on the background tick: until it is
  // swapped in, turning the tick here too. The request is taken under the instance lock, so
  // taking that lock once it is gone waits for the swap.
  static void WaitForEngine(Morvane& plugin) {
    ASSERT_TRUE(platform::WaitFor([&] {
      plugin.HelperThreadTick();
      std::lock_guard<std::mutex> request(plugin.engineRequestLock);
      return !plugin.engineRequest;
    }));
    IScopedLock lock(&plugin.instanceLock);
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};
