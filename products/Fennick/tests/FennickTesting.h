#pragma once
// For Fennick's tests: the product fixture, instances made and deleted as a host does, and what
// the link-channel table of the test program holds. Every test ends with no instance left, so
// the next starts on a fresh table.
#include <string>
#include <vector>

#include "framework/core/testing/ProductFixture.h"
#include "products/Fennick/Fennick.h"

using FennickPtr = ProductPtr<Fennick>;

class FennickTest : public ProductFixture<Fennick> {
 public:
  void TearDown() override {
    EXPECT_EQ(Table().LiveInstances(), 0);
    EXPECT_EQ(Table().TotalRegistrations(), 0);
    ProductFixture<Fennick>::TearDown();
  }
  static fennick::LinkChannelTable& Table() { return fennick::TheLinkChannelTable(); }
  // A host's change, in plain units.
  static void SetFromHost(Fennick& plugin, int index, double plain) {
    plugin.SetParameterFromHost(index, plugin.ParameterAt(index)->PlainToNormalized(plain));
  }
  static IStateBuffer ChunkOf(Fennick& plugin) {
    IStateBuffer chunk;
    EXPECT_TRUE(plugin.SaveChunk(&chunk));
    return chunk;
  }
  // Role and channel as the instance, its parameters and the table's counts agree on them.
  struct Link {
    int role, channel;
    bool operator==(const Link&) const = default;
  };
  static Link LinkOf(const Fennick& plugin) {
    EXPECT_EQ(plugin.ParameterAt(fennick::kMode)->value, plugin.Role());
    EXPECT_EQ(plugin.ParameterAt(fennick::kLinkChannel)->value, plugin.Channel());
    EXPECT_GT(Table().LinkChannelAt(plugin.Channel()).Count(plugin.Role()), 0);
    return {plugin.Role(), plugin.Channel()};
  }
};
