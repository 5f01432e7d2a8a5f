#pragma once
// For Stalvik's tests: each test gets its own application-data folder (the constructor reads the
// default preset and the user presets from there), instances are made as a host makes them and
// driven through the recording wrapper.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/ProductFactory.h"
#include "framework/core/tests/StateBytes.h"
#include "products/Stalvik/Stalvik.h"

struct StalvikDeleter {
  void operator()(Stalvik* stalvik) const { DestroyPlugin(stalvik); }
};
using StalvikPtr = std::unique_ptr<Stalvik, StalvikDeleter>;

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

  // A host's change, in plain units.
  static void Set(Stalvik& plugin, int index, double plain) {
    plugin.SetParameterFromHost(index, plugin.ParameterAt(index)->PlainToNormalized(plain));
  }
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
  // Stereo blocks of `block` frames (the last one shorter) through the plug-in: the output of
  // both channels.
  static std::vector<std::vector<double>> Run(Stalvik& plugin, const std::vector<std::vector<double>>& in, int block,
                                              int outputs = 2) {
    const int frames = static_cast<int>(in[0].size());
    std::vector<std::vector<double>> out(static_cast<size_t>(outputs), std::vector<double>(static_cast<size_t>(frames)));
    for (int start = 0; start < frames; start += block) {
      const int n = std::min(block, frames - start);
      std::vector<double*> ins, outs;
      for (const auto& channel : in) ins.push_back(const_cast<double*>(channel.data()) + start);
      for (auto& channel : out) outs.push_back(channel.data() + start);
      plugin.ProcessDoubleBlock(ins.data(), static_cast<int>(ins.size()), outs.data(), outputs, n);
    }
    return out;
  }

  std::string dataFolder;
};
