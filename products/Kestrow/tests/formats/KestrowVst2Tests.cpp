// Kestrow's VST2 file through our VST2 host side (the validation battery runs on it with every
// product's in the format's own tests): the latency at every factor as a host hears of it, at
// once for a host that must hear of it from the change itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/vst2/Vst2Module.h"
#include "platform/vst2/Vst2Plugin.h"
#include "products/Kestrow/tests/formats/KestrowHostLatency.h"

namespace {

TEST(KestrowVst2, TheLatencyAtEveryFactorIsTheImpulsesDelay) {
  const struct {
    const char* host;
    bool atOnce;
  } hosts[] = {{"Quenfield Host", false}, {"Waveform", true}, {"FL Studio Fruity", true}};
  for (const auto& h : hosts) {
    SCOPED_TRACE(h.host);
    std::string error;
    auto module = vst2::Vst2Module::Load(QF_KESTROW_VST2, &error);
    ASSERT_NE(module, nullptr) << error;
    vst2::HostSettings settings;
    settings.productString = h.host;
    auto plugin = module->CreateEffect(settings);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->Name(), "Kestrow");
    kestrow_formats::ExpectLatencyAtEveryFactor(*plugin, h.atOnce);
  }
}

}  // namespace
