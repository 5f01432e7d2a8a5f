// The VST3 and AAX files loaded side by side: each file has send slots of its own, so a sender
// of one is heard by a mixer of the same file only.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/aax/host/AaxHostModule.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/testing/LoadBundle.h"

namespace {

constexpr int kFrames = 512;

// A parameter's normalised value for an enumeration's index: 18 plug-in modes.
double Mode(int index) { return index / 17.0; }

struct Track {
  std::unique_ptr<hosting::HostedPlugin> plugin;
  std::vector<double> in[2], out[2];
  explicit Track(std::unique_ptr<hosting::HostedPlugin> p) : plugin(std::move(p)) {
    for (auto& c : in) c.assign(kFrames, 0.0);
    for (auto& c : out) c.assign(kFrames, 0.0);
  }
  double Block() {
    const double* i[2] = {in[0].data(), in[1].data()};
    double* o[2] = {out[0].data(), out[1].data()};
    EXPECT_TRUE(plugin->Process(i, o, kFrames));
    double peak = 0;
    for (double v : out[0]) peak = std::max(peak, std::fabs(v));
    return peak;
  }
};

TEST(UlvandorSideBySide, EachFileKeepsItsOwnSendSlots) {
  auto vst3 = vst3host::testing::LoadBundle(QF_ULVANDOR_VST3);
  std::string error;
  auto aax = platform::AaxHostModule::Load(QF_ULVANDOR_AAX, &error);
  ASSERT_NE(vst3, nullptr);
  ASSERT_NE(aax, nullptr) << error;
  Track sender(vst3->CreateInstance()), sameFile(vst3->CreateInstance()), otherFile(aax->CreateInstance());
  for (Track* t : {&sender, &sameFile, &otherFile}) {
    ASSERT_NE(t->plugin, nullptr);
    ASSERT_TRUE(t->plugin->Setup(48000, kFrames, true));
    t->plugin->SetActive(true);
  }
  ASSERT_TRUE(sender.plugin->SetParameter(0, Mode(2)));  // "Send CH 1"
  for (Track* mixer : {&sameFile, &otherFile}) {
    ASSERT_TRUE(mixer->plugin->SetParameter(0, Mode(1)));  // "Ext. Mixer"
    // Channel 1 bypassed: it passes at unity once its mute fade is open.
    ASSERT_TRUE(mixer->plugin->SetParameter(15 + 6, 1.0));
  }
  for (int i = 0; i < kFrames; ++i) sender.in[0][i] = sender.in[1][i] = 0.25 * std::sin(0.05 * i);
  double heard = 0, notHeard = 0;
  for (int b = 0; b < 40; ++b) {
    sender.Block();
    heard = sameFile.Block();
    notHeard = otherFile.Block();
  }
  EXPECT_GT(heard, 0.2);
  EXPECT_EQ(notHeard, 0.0);
}

}  // namespace
