#pragma once
// For Pellinor's tests: each test gets its own application-data folder (the constructor reads the
// default preset and the user presets from there), and instances are made as a host makes them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ProductFactory.h"
#include "products/Pellinor/Pellinor.h"

struct PellinorDeleter {
  void operator()(Pellinor* pellinor) const { DestroyPlugin(pellinor); }
};
using PellinorPtr = std::unique_ptr<Pellinor, PellinorDeleter>;

inline std::string BytesOf(const IStateBuffer& buffer) {
  return buffer.Size() ? std::string(static_cast<const char*>(buffer.Data()), static_cast<size_t>(buffer.Size())) : "";
}

struct BytesBuffer : IStateBuffer {
  explicit BytesBuffer(const std::string& bytes) { AppendBytes(bytes.data(), static_cast<int>(bytes.size())); }
};

class PellinorTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qf-pellinor-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataFolder = pattern + "/";
    setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(dataFolder, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(dataFolder, ignored);
  }

  static PellinorPtr Make() { return PellinorPtr(static_cast<Pellinor*>(CreatePlugin(nullptr))); }

  static std::vector<double> Values(const IFxBase& plugin) {
    std::vector<double> values;
    for (int i = 0; i < plugin.NumParameters(); ++i) values.push_back(plugin.ParameterAt(i)->value);
    return values;
  }
  static std::string Chunk(Pellinor& plugin) {
    IStateBuffer chunk;
    EXPECT_TRUE(plugin.SaveChunk(&chunk));
    return BytesOf(chunk);
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  // The reference's points as a vector: frequencies, then levels.
  static std::vector<double> ReferencePoints(const Pellinor& plugin) {
    const ReferenceData& r = plugin.reference;
    std::vector<double> points(r.bandFrequencies.get(), r.bandFrequencies.get() + r.bandCount);
    points.insert(points.end(), r.bandLevels.get(), r.bandLevels.get() + r.bandCount);
    return points;
  }
  // A reference of the plug-in's point count: ascending frequencies from 10 Hz, levels that fall.
  static std::vector<double> SomeReference(const Pellinor& plugin, double levelScale = 1.0) {
    const int n = plugin.reference.bandCount;
    std::vector<double> points(2 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      points[i] = 10.0 * std::pow(2.0, i / 12.0);
      points[n + i] = levelScale / (1.0 + i);
    }
    return points;
  }

  std::string dataFolder;
};
