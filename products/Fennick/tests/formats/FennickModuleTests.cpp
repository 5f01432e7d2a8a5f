// Each loaded Fennick file has a link-channel table of its own: the VST3 and AAX builds loaded side
// by side number their pairs apart, a file loaded again starts afresh, and a VST2 host that names
// itself "Live" as the instance is made gets the storage of the gain difference off.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/aax/host/AaxHostModule.h"
#include "platform/vst2/Vst2Module.h"
#include "platform/vst3/host/Vst3Module.h"
#include "products/Fennick/tests/formats/FennickPairing.h"

namespace {

constexpr int kMode = 0, kLinkChannel = 1, kDisableStorage = 28;

struct Link {
  int role, channel;
  bool operator==(const Link&) const = default;
};

Link LinkOf(const hosting::HostedPlugin& plugin) {
  return {static_cast<int>(plugin.GetParameter(kMode) + 0.5), static_cast<int>(plugin.GetParameter(kLinkChannel) * 256 + 0.5)};
}

TEST(FennickFiles, EachLoadedFileHasATableOfItsOwn) {
  auto vst3 = vst3host::Vst3Module::Load(QF_FENNICK_VST3, "Cubase");
  auto aax = platform::AaxHostModule::Load(QF_FENNICK_AAX);
  ASSERT_NE(vst3, nullptr);
  ASSERT_NE(aax, nullptr);
  std::vector<std::unique_ptr<hosting::HostedPlugin>> made;
  hosting::HostedModule* v = vst3.get();
  hosting::HostedModule* a = aax.get();
  for (hosting::HostedModule* module : {v, v, a, v, a}) {
    made.push_back(module->CreateInstance());
    ASSERT_NE(made.back(), nullptr);
  }
  const Link expected[] = {{0, 1}, {1, 1}, {0, 1}, {0, 2}, {1, 1}};
  for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(LinkOf(*made[i]), expected[i]) << i;

  // The VST3 file unloaded and loaded again, while the AAX file's instances live on.
  made.erase(made.begin(), made.begin() + 2);
  made.erase(made.begin() + 1);
  vst3.reset();
  vst3 = vst3host::Vst3Module::Load(QF_FENNICK_VST3, "Cubase");
  ASSERT_NE(vst3, nullptr);
  made.push_back(vst3->CreateInstance());
  made.push_back(aax->CreateInstance());
  EXPECT_EQ(LinkOf(*made[2]), (Link{0, 1}));
  EXPECT_EQ(LinkOf(*made[3]), (Link{0, 2}));
  made.clear();
}

TEST(FennickFiles, AVst2HostNamedLiveStartsWithTheGainDifferenceNotStored) {
  auto module = vst2::Vst2Module::Load(QF_FENNICK_VST2);
  ASSERT_NE(module, nullptr);
  for (const char* host : {"Live", "REAPER"}) {
    vst2::HostSettings settings;
    settings.productString = host;
    auto plugin = module->CreateEffect(settings);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->GetParameter(kDisableStorage), std::string(host) == "Live" ? 1.0 : 0.0) << host;
  }
}

// Through each host side a sender and a receiver of one file pair up.
TEST(FennickFiles, ASenderAndAReceiverPairThroughEachHostSide) {
  auto vst3 = vst3host::Vst3Module::Load(QF_FENNICK_VST3, "Cubase");
  auto vst2 = vst2::Vst2Module::Load(QF_FENNICK_VST2);
  auto aax = platform::AaxHostModule::Load(QF_FENNICK_AAX);
  ASSERT_TRUE(vst3 && vst2 && aax);
  for (hosting::HostedModule* module : {static_cast<hosting::HostedModule*>(vst3.get()),
                                        static_cast<hosting::HostedModule*>(aax.get())}) {
    SCOPED_TRACE(module == vst3.get() ? "VST3" : "AAX");
    auto sender = module->CreateInstance();
    auto receiver = module->CreateInstance();
    ASSERT_TRUE(sender && receiver);
    fennick_files::ExpectPairing(*sender, *receiver);
  }
  auto sender = vst2->CreateEffect(vst2::HostSettings{});
  auto receiver = vst2->CreateEffect(vst2::HostSettings{});
  ASSERT_TRUE(sender && receiver);
  fennick_files::ExpectPairing(*sender, *receiver);
}

}  // namespace
