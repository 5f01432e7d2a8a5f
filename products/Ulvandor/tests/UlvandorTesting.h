#pragma once
// Ulvandor on the recording wrapper, made as a host makes it, with the signal helpers.
#include <gtest/gtest.h>

#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Ulvandor/Ulvandor.h"

using UlvandorPtr = ProductPtr<Ulvandor>;

// Each test's data folder, and the file's slots empty: they outlive the instances.
class UlvandorFixture : public ProductFixture<Ulvandor> {
 public:
  void SetUp() override {
    ProductFixture::SetUp();
    for (int k = 0; k < ulvandor::SendSlotTable::kSlots; ++k) {
      ulvandor::SendSlotTable::Taken t = ulvandor::SendSlotTable::Shared().Take(k);
      ulvandor::SendSlotTable::Shared().Release(t);
    }
  }
};

class UlvandorTest : public UlvandorFixture {
 public:
  void SetUp() override {
    UlvandorFixture::SetUp();
    plugin = Make();
    ASSERT_TRUE(plugin);
    plugin->IFxWrapper::Setup(48000, 512);
  }
  UlvandorPtr plugin;
};
