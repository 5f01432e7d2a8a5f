#pragma once
// The state a plug-in saves through its host side, cut at every length and offered back: each cut
// is refused, and the state saved afterwards is the one saved before, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/hosting/HostedPlugin.h"

namespace hosting::testing {

inline void ExpectEveryCutOfTheStateRefused(HostedPlugin& plugin) {
  std::vector<uint8_t> saved;
  ASSERT_TRUE(plugin.SaveState(&saved));
  for (size_t n = 0; n < saved.size(); ++n) {
    EXPECT_FALSE(plugin.LoadState(std::vector<uint8_t>(saved.begin(), saved.begin() + long(n)))) << n;
    std::vector<uint8_t> after;
    ASSERT_TRUE(plugin.SaveState(&after));
    ASSERT_EQ(after, saved) << "cut at " << n;
  }
}

}  // namespace hosting::testing
