#pragma once
// Ulvandor on the recording wrapper, made as a host makes it, with the signal helpers.
#include <gtest/gtest.h>

#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Ulvandor/Ulvandor.h"

using UlvandorPtr = ProductPtr<Ulvandor>;

class UlvandorTest : public ProductFixture<Ulvandor> {
 public:
  void SetUp() override {
    ProductFixture::SetUp();
    plugin = Make();
    ASSERT_TRUE(plugin);
    plugin->IFxWrapper::Setup(48000, 512);
  }
  UlvandorPtr plugin;
};
