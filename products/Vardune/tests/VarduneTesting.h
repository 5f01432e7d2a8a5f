#pragma once
// For Vardune's tests: the product fixture, and plain values set as a host's automation sets them.
#include "framework/core/testing/ProductFixture.h"
#include "products/Vardune/Vardune.h"

using VardunePtr = ProductPtr<Vardune>;

class VarduneTest : public ProductFixture<Vardune> {
 public:
  // A plain value through the host, as automation sets it.
  static void Set(Vardune& plugin, int index, double plain) {
    plugin.SetParameterFromHost(index, plugin.ParameterAt(index)->PlainToNormalized(plain));
  }
};
