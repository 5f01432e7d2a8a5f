// Every product's VST3 bundle as a host sees it, for what the format itself adds to a product:
// the "Preset" and "Bypass" parameters beside the product's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vst3/Vst3Base.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"

namespace {

class Vst3ProductFile : public ::testing::TestWithParam<const char*> {};

// The C library reads each of these as a number that no parameter has; a host that passes on
// what a user typed must get no value back, unless the text is one of the parameter's own.
TEST_P(Vst3ProductFile, TextsThatAreNoFiniteNumberGiveNoValue) {
  std::string error;
  auto module = vst3host::Vst3Module::Load(GetParam(), "Quenfield Host", &error);
  ASSERT_NE(module, nullptr) << error;
  auto hosted = module->CreateInstance();
  auto* plugin = dynamic_cast<vst3host::Vst3Plugin*>(hosted.get());
  ASSERT_NE(plugin, nullptr);
  vst3::IEditController* controller = plugin->Controller();
  for (int32_t i = 0; i < controller->getParameterCount(); ++i) {
    vst3::ParameterInfo info{};
    ASSERT_EQ(controller->getParameterInfo(i, &info), vst3::kResultOk);
    char title[128];
    vst3::NarrowText(info.title, 128, title, sizeof title);
    for (const char* text : {"nan", "-nan", "inf", "-inf", "infinity", "1e999", "-1e999"}) {
      vst3::String128 typed;
      vst3::CopyField16(typed, 128, text);
      double normalised = 0.25;
      if (controller->getParamValueByString(info.id, typed, &normalised) != vst3::kResultOk) continue;
      ASSERT_TRUE(normalised >= 0.0 && normalised <= 1.0) << title << ": " << text;
      vst3::String128 shown;
      ASSERT_EQ(controller->getParamStringByValue(info.id, normalised, shown), vst3::kResultOk);
      char narrow[128];
      vst3::NarrowText(shown, 128, narrow, sizeof narrow);
      EXPECT_STRCASEEQ(narrow, text) << title << " took it as a number";
    }
  }
  hosted.reset();
}

const char* const kBundles[] = {QF_VST3_PRODUCT_BUNDLES};

INSTANTIATE_TEST_SUITE_P(Products, Vst3ProductFile, ::testing::ValuesIn(kBundles),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           name = name.substr(name.find_last_of('/') + 1);
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
