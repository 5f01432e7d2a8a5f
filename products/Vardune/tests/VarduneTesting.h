#pragma once
// For Vardune's tests: each test gets its own application-data folder (the constructor reads the
// default preset and the user presets from there), and instances are made as a host makes them.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/ProductFactory.h"
#include "products/Vardune/Vardune.h"

struct VarduneDeleter {
  void operator()(Vardune* vardune) const { DestroyPlugin(vardune); }
};
using VardunePtr = std::unique_ptr<Vardune, VarduneDeleter>;

class VarduneTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qf-vardune-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataFolder = pattern + "/";
    setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder, ignored);
  }

  static VardunePtr Make() { return VardunePtr(static_cast<Vardune*>(CreatePlugin(nullptr))); }

  // A plain value through the host, as automation sets it.
  static void Set(Vardune& plugin, int index, double plain) {
    plugin.SetParameterFromHost(index, plugin.ParameterAt(index)->PlainToNormalized(plain));
  }

  std::string dataFolder;
};
