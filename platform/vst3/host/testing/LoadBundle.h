#pragma once
// A test's loading of a VST3 bundle through our host side: a failure to load fails the test with
// the loader's reason, and the caller gets null.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/vst3/host/Vst3Module.h"

namespace vst3host::testing {

inline std::unique_ptr<Vst3Module> LoadBundle(const char* bundle) {
  // The pixel library allocates at its load and never frees: a host keeps it loaded, as this
  // program does, so unloading a module does not take it along and lose its tables each time.
  static const bool pixmanResident = dlopen("libpixman-1.so.0", RTLD_NOW | RTLD_NODELETE) != nullptr;
  EXPECT_TRUE(pixmanResident);
  std::string error;
  auto module = Vst3Module::Load(bundle, "Quenfield Host", &error);
  EXPECT_NE(module, nullptr) << error;
  return module;
}

}  // namespace vst3host::testing
