#pragma once
// For a product's tests: each test gets its own application-data folder (the product's
// constructor reads the default preset and the user presets from there), instances are made as a
// host makes them, through the product file's factory, and their values and chunks are read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "framework/core/IFxBase.h"
#include "framework/core/ProductFactory.h"
#include "framework/core/testing/ProductPtr.h"
#include "framework/core/tests/StateBytes.h"

template <class Product>
class ProductFixture : public ::testing::Test {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qf-product-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataFolder = pattern + "/";
    setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    // A test may have taken the folder's permissions away to make writing fail.
    std::filesystem::permissions(dataFolder, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(dataFolder, ignored);
  }

  static ProductPtr<Product> Make() { return ProductPtr<Product>(static_cast<Product*>(CreatePlugin(nullptr))); }

  static std::vector<double> Values(const IFxBase& plugin) {
    std::vector<double> values;
    for (int i = 0; i < plugin.NumParameters(); ++i) values.push_back(plugin.ParameterAt(i)->value);
    return values;
  }
  static std::string Chunk(Product& plugin) {
    IStateBuffer chunk;
    EXPECT_TRUE(plugin.SaveChunk(&chunk));
    return BytesOf(chunk);
  }

  std::string dataFolder;
};
