#pragma once
// For Brivant's tests: each test gets its own application-data folder (the constructor reads the
// default preset and the user presets from there), instances are made as a host makes them, and
// the shared signals drive them through the recording wrapper.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/core/ProductFactory.h"
#include "framework/core/testing/ProductSignals.h"
#include "dsp/channelstrip/GainReductionMeters.h"
#include "products/Brivant/Brivant.h"

struct BrivantDeleter {
  void operator()(Brivant* plugin) const { DestroyPlugin(plugin); }
};
using BrivantPtr = std::unique_ptr<Brivant, BrivantDeleter>;

inline std::string BytesOf(const IStateBuffer& buffer) {
  return buffer.Size() ? std::string(static_cast<const char*>(buffer.Data()), static_cast<size_t>(buffer.Size())) : "";
}

struct BytesBuffer : IStateBuffer {
  explicit BytesBuffer(const std::string& bytes) { AppendBytes(bytes.data(), static_cast<int>(bytes.size())); }
};

class BrivantTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qf-brivant-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataFolder = pattern + "/";
    setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder, ignored);
  }

  static BrivantPtr Make() { return BrivantPtr(static_cast<Brivant*>(CreatePlugin(nullptr))); }
  static BrivantPtr MakeAt(double rate, int block) {
    BrivantPtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, block);
    return plugin;
  }
  static std::string Chunk(Brivant& plugin) {
    IStateBuffer chunk;
    EXPECT_TRUE(plugin.SaveChunk(&chunk));
    return BytesOf(chunk);
  }

  std::string dataFolder;
};
