#pragma once
// The VST2 files of the test product, loaded through our host side.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/vst2/Vst2Module.h"

inline constexpr const char* kTestFx = QF_VST2_TEST_FX;
inline constexpr const char* kTestFxMono = QF_VST2_TEST_FX_MONO;
// Every VST2 file of the tree, for the checks every host side is held to.
inline constexpr const char* kBatteryFiles[] = {QF_VST2_TEST_FX, QF_VST2_TEST_FX_MONO, QF_VST2_PRODUCT_FILES};

inline std::unique_ptr<vst2::Vst2Module> LoadTestModule(const char* path) {
  std::string error;
  auto module = vst2::Vst2Module::Load(path, &error);
  EXPECT_TRUE(module) << error;
  return module;
}

#include "framework/formats/vst2/IFxVST.h"

extern "C" vst2::EffectRecord* VSTPluginMain(vst2::HostCallback host);

// The test product linked into this program, for what only shows inside the object.
inline std::unique_ptr<vst2::Vst2Module> LinkedTestModule() { return vst2::Vst2Module::FromEntry(&VSTPluginMain); }

inline IFxVST* ObjectOf(vst2::Vst2Plugin& plugin) { return static_cast<IFxVST*>(plugin.Effect()->object); }

// Test product parameters.
enum { kGain, kSteps, kInvert, kColour };
