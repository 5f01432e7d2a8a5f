#pragma once
// For Stalvik's tests: each test gets its own application-data folder (the constructor reads the
// default preset and the user presets from there), instances are made as a host makes them and
// driven through the recording wrapper (the shared product signals: RunBlocks, Set).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/ProductFactory.h"
#include "framework/core/testing/ProductSignals.h"
#include "framework/core/tests/StateBytes.h"
#include "products/Stalvik/Stalvik.h"

struct StalvikDeleter {
  void operator()(Stalvik* stalvik) const { DestroyPlugin(stalvik); }
};
using StalvikPtr = std::unique_ptr<Stalvik, StalvikDeleter>;

using product_signals::RunBlocks;
using product_signals::Set;

class StalvikTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qf-stalvik-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataFolder = pattern + "/";
    setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder, ignored);
  }

  static StalvikPtr Make() { return StalvikPtr(static_cast<Stalvik*>(CreatePlugin(nullptr))); }

  static std::vector<double> Values(const IFxBase& plugin) {
    std::vector<double> values;
    for (int i = 0; i < plugin.NumParameters(); ++i) values.push_back(plugin.ParameterAt(i)->value);
    return values;
  }
  static std::string Chunk(Stalvik& plugin) {
    IStateBuffer chunk;
    EXPECT_TRUE(plugin.SaveChunk(&chunk));
    return BytesOf(chunk);
  }

  std::string dataFolder;
};
