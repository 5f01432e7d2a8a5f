#pragma once
// For Morvane's tests: each test gets its own application-data folder (the constructor reads the
// default preset and the user presets from there), and instances are made as a host makes them.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/ProductFactory.h"
#include "products/Morvane/Morvane.h"

struct MorvaneDeleter {
  void operator()(Morvane* morvane) const { DestroyPlugin(morvane); }
};
using MorvanePtr = std::unique_ptr<Morvane, MorvaneDeleter>;

inline std::string BytesOf(const IStateBuffer& buffer) {
  return buffer.Size() ? std::string(static_cast<const char*>(buffer.Data()), static_cast<size_t>(buffer.Size())) : "";
}

struct BytesBuffer : IStateBuffer {
  explicit BytesBuffer(const std::string& bytes) { AppendBytes(bytes.data(), static_cast<int>(bytes.size())); }
};

class MorvaneTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qf-morvane-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataFolder = pattern + "/";
    setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder, ignored);
  }

  static MorvanePtr Make() { return MorvanePtr(static_cast<Morvane*>(CreatePlugin(nullptr))); }

  static std::vector<double> Values(const IFxBase& plugin) {
    std::vector<double> values;
    for (int i = 0; i < plugin.NumParameters(); ++i) values.push_back(plugin.ParameterAt(i)->value);
    return values;
  }
  static std::vector<double> AbValues(const Morvane& plugin) {
    std::vector<double> values;
    for (int i = 0; i < plugin.EntryCount(); ++i) values.push_back(plugin.EntryValue(i));
    return values;
  }
  static std::string Chunk(Morvane& plugin) {
    IStateBuffer chunk;
    EXPECT_TRUE(plugin.SaveChunk(&chunk));
    return BytesOf(chunk);
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dataFolder;
};
