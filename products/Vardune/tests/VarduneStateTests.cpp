// Vardune's state: the XML document of its parameters as the host's chunk, read back to the same
// values, mirrors and bytes; chunks and preset files that are cut, damaged or another product's
// refused with nothing changed; the saved default preset and a damaged one.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "framework/core/testing/ProductSignals.h"
#include "framework/core/testing/DefaultPresetTrial.h"
#include "products/Vardune/tests/VarduneTesting.h"

namespace {

using namespace vardune;

class VarduneState : public VarduneTest {
 public:
  // Every parameter at a value of its range and step other than its default.
  static void Randomise(Vardune& plugin, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < plugin.NumParameters(); ++i) {
      if (i == kGuiScale) continue;
      plugin.SetParameterFromHost(i, unit(random));
    }
  }
  // The values alike to the six decimals the document keeps.
  static void ExpectSameValues(const Vardune& a, const Vardune& b) {
    for (int i = 0; i < a.NumParameters(); ++i)
      EXPECT_NEAR(a.ParameterAt(i)->value, b.ParameterAt(i)->value, 1e-6 * (1 + std::fabs(b.ParameterAt(i)->value)))
          << a.ParameterAt(i)->Name();
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
};

TEST_F(VarduneState, RoundTripGivesTheSameValuesMirrorsAndBytes) {
  VardunePtr source = Make();
  Randomise(*source, 3);
  const std::string saved = Chunk(*source);
  EXPECT_NE(saved.find("<PluginName>Vardune</PluginName>"), std::string::npos);
  EXPECT_NE(saved.find("name=\"ExtSC 6\""), std::string::npos);

  VardunePtr restored = Make();
  Bytes chunk(saved);
  ASSERT_EQ(restored->LoadChunk(chunk), static_cast<int>(saved.size()));
  ExpectSameValues(*restored, *source);
  for (int b = 0; b < kBands; ++b) {
    EXPECT_EQ(restored->bands.active[b], source->bands.active[b]) << b;
    EXPECT_NEAR(restored->bands.threshold[b], source->bands.threshold[b], 0.1) << b;
    EXPECT_EQ(restored->bands.sideChain[b], source->bands.sideChain[b]) << b;
  }
  EXPECT_EQ(restored->mirror.oversampling, source->mirror.oversampling);
  EXPECT_EQ(restored->latencySamples, source->latencySamples);
  EXPECT_EQ(Chunk(*restored), saved);
}

TEST_F(VarduneState, CutDamagedAndForeignChunksAreRefusedAndChangeNothing) {
  VardunePtr source = Make();
  Randomise(*source, 4);
  const std::string saved = Chunk(*source);
  std::string foreign = saved;
  foreign.replace(foreign.find("<PluginName>Vardune"), 19, "<PluginName>Morvane");
  std::string damaged = saved;
  damaged.replace(damaged.find("<Preset"), 7, "<Pre$et");

  VardunePtr plugin = Make();
  Randomise(*plugin, 5);
  const std::vector<double> values = Values(*plugin);
  const VarduneBands bands = plugin->bands;
  std::vector<std::string> refused = {foreign, damaged, std::string(64, '\xFF'), ""};
  for (size_t length = 0; length < saved.size(); length += 97) refused.push_back(saved.substr(0, length));
  for (const std::string& bytes : refused) {
    Bytes chunk(bytes);
    EXPECT_EQ(plugin->LoadChunk(chunk), -1) << bytes.size();
  }
  EXPECT_EQ(Values(*plugin), values);
  EXPECT_EQ(std::memcmp(&plugin->bands, &bands, sizeof bands), 0);
}

TEST_F(VarduneState, PresetFilesOfAnotherProductOrDamagedAreRefused) {
  VardunePtr source = Make();
  Randomise(*source, 6);
  const std::string folder = source->ProductDataFolder().Get();
  ASSERT_TRUE(source->SavePresetXmlFile("Quenfield", "Vardune", "3.1.3", folder.c_str(), "mine", ".tps", "Mine", false));
  std::ifstream in(folder + "mine.tps", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), {});
  std::string foreign = file;
  foreign.replace(foreign.find("<PluginName>Vardune"), 19, "<PluginName>Morvane");
  WriteFile(folder + "foreign.tps", foreign);
  WriteFile(folder + "cut.tps", file.substr(0, file.size() / 2));

  VardunePtr plugin = Make();
  const std::vector<double> values = Values(*plugin);
  HeapString name;
  for (const char* bad : {"foreign", "cut", "missing"})
    EXPECT_FALSE(plugin->LoadPresetXmlFile("Quenfield", "Vardune", "3.1.3", folder.c_str(), bad, ".tps", &name, false))
        << bad;
  EXPECT_EQ(Values(*plugin), values);
  ASSERT_TRUE(plugin->LoadPresetXmlFile("Quenfield", "Vardune", "3.1.3", folder.c_str(), "mine", ".tps", &name, false));
  ExpectSameValues(*plugin, *source);
}

TEST_F(VarduneState, TheSavedDefaultPresetStartsEveryInstanceAndADamagedOneIsIgnored) {
  const std::string folder = [] {
    VardunePtr plugin = Make();
    return std::string(plugin->FormatDataFolder().Get());
  }();
  {
    VardunePtr plugin = Make();
    product_signals::Set(*plugin, BandParam(2, kActive), kDynamic);
    product_signals::Set(*plugin, BandParam(2, kThreshold), -24);
    product_signals::Set(*plugin, kOsMode, 1);
    ASSERT_TRUE(plugin->SaveDefaultPreset(folder.c_str()));
  }
  {
    VardunePtr plugin = Make();
    // The values and what the processing runs with.
    EXPECT_EQ(plugin->ParameterAt(BandParam(2, kThreshold))->value, -24);
    EXPECT_EQ(plugin->bands.active[2], kDynamic);
    EXPECT_EQ(plugin->bands.threshold[2], -24);
    EXPECT_EQ(plugin->mirror.oversampling, 2);
    EXPECT_GT(plugin->latencySamples, 0);
  }
  WriteFile(folder + "default.tps", "<?xml version=\"1.0\" ?><PresetXMLTree version=\"1\"><Plugin");
  VardunePtr plugin = Make();
  EXPECT_STREQ(plugin->PresetName(0), "Init");
  EXPECT_EQ(plugin->bands.active[2], kOff);
  EXPECT_EQ(plugin->mirror.oversampling, 1);
  for (int i = 0; i < plugin->NumParameters(); ++i)
    EXPECT_EQ(plugin->ParameterAt(i)->value, plugin->ParameterAt(i)->defaultValue) << i;
}

// A default preset with every value away from its default plays as those values set by a host.
// Left at their defaults: what replaces the output (the band chain left out, the solos, the
// monitor).
TEST_F(VarduneState, TheSavedDefaultPresetPlaysAsTheSameValuesSetByAHost) {
  std::vector<int> kept = {kAb, kMonitor};
  for (int b = 0; b < kBands; ++b) kept.push_back(BandParam(b, kSolo));
  product_signals::ExpectTheDefaultPresetPlaysAsAHostsValues<Vardune>(kept, {}, 48000);
}

}  // namespace
