// The plain state chunk (one double per parameter), program and preset files, and the default
// preset: round trips, damaged and foreign bytes refused with nothing changed.
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "framework/core/testing/DefaultPresetTrial.h"
#include "framework/core/testing/PresetFileTrials.h"
#include "products/Ambrell/tests/AmbrellTesting.h"

namespace {

using namespace ambrell;
using namespace product_signals;

class AmbrellState : public AmbrellTest {
 public:
  // Every parameter away from its default, each as a host sets it.
  static void MoveAwayFromDefaults(Ambrell& plugin, double fraction) {
    for (int i = 0; i < kNumParams; ++i) plugin.SetParameterFromHost(i, fraction);
  }
};

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string SourceFile(const std::string& relative) { return FileText(std::string(QF_TEST_SOURCE_DIR "/") + relative); }

TEST_F(AmbrellState, TheChunkIsOneDoublePerParameterAndRoundTrips) {
  AmbrellPtr source = Make();
  MoveAwayFromDefaults(*source, 0.37);
  const std::string saved = Chunk(*source);
  ASSERT_EQ(saved.size(), size_t(8 * kNumParams));
  for (int i = 0; i < kNumParams; ++i) {
    double value;
    std::memcpy(&value, saved.data() + 8 * i, 8);
    EXPECT_EQ(value, source->ParameterAt(i)->value) << i;
  }
  AmbrellPtr restored = Make();
  const Bytes chunk(saved);
  ASSERT_EQ(restored->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(Values(*restored), Values(*source));
  EXPECT_EQ(Chunk(*restored), saved);
  EXPECT_EQ(restored->settings.targetDb, source->settings.targetDb);
  EXPECT_EQ(restored->settings.preFilter, source->settings.preFilter);
  EXPECT_EQ(restored->latencySamples, source->latencySamples);
}

// A state goes in as it was saved, over any values: links switched on after their values were
// set (attack 100 and release 2000, a range of -3 to +9) leave them, and no link or order of the
// range moves a value the load sets.
TEST_F(AmbrellState, AChunkWithTheLinksOnComesBackExactlyOverAnyValues) {
  AmbrellPtr source = Make();
  Set(*source, kLinkMinMax, 0);
  Set(*source, kMinGain_db, -3);
  Set(*source, kMaxGain_db, 9);
  Set(*source, kLinkMinMax, 1);
  Set(*source, kLinkAR, 1);
  const std::string saved = Chunk(*source);
  for (unsigned seed = 1; seed <= 20; ++seed) {
    AmbrellPtr plugin = Make();
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < kNumParams; ++i) plugin->SetParameterFromHost(i, unit(random));
    const Bytes chunk(saved);
    ASSERT_EQ(plugin->LoadChunk(chunk), chunk.Size());
    EXPECT_EQ(Chunk(*plugin), saved) << seed;
    EXPECT_EQ(plugin->settings.releaseMs, 2000) << seed;
    EXPECT_EQ(plugin->settings.maxGainDb, 9) << seed;
  }
}

// The fuzz target starts from it.
TEST_F(AmbrellState, TheDefaultChunkIsTheFuzzSeed) {
  AmbrellPtr plugin = Make();
  EXPECT_EQ(Chunk(*plugin), SourceFile("fuzz/seeds/default.chunk"));
}

TEST_F(AmbrellState, CutOrForeignChunksAreRefusedAndChangeNothing) {
  AmbrellPtr source = Make();
  MoveAwayFromDefaults(*source, 0.61);
  const std::string saved = Chunk(*source);
  auto withValue = [&](int index, double value) {
    std::string bytes = saved;
    std::memcpy(bytes.data() + 8 * index, &value, 8);
    return bytes;
  };
  std::vector<std::pair<std::string, std::string>> cases = {
      {"another product's chunk", SourceFile("../Nyssar/fuzz/seeds/default.chunk")},
      {"a switch between its values", withValue(kPower, 0.5)},
      {"a pre-filter that does not exist", withValue(kPreFilter, 10)},
      {"a gain outside its range", withValue(kMinGain_db, -30)},
      {"not a number", withValue(kTargetLevel_db, std::nan(""))},
      {"an infinity", withValue(kAttack_ms, INFINITY)},
  };
  for (size_t cut = 0; cut < saved.size(); ++cut) cases.push_back({"cut", saved.substr(0, cut)});
  AmbrellPtr plugin = Make();
  MoveAwayFromDefaults(*plugin, 0.2);
  const std::vector<double> before = Values(*plugin);
  const double target = plugin->settings.targetDb;
  for (const auto& [what, bytes] : cases) {
    const Bytes chunk(bytes);
    EXPECT_EQ(plugin->LoadChunk(chunk), -1) << what << " " << bytes.size();
    EXPECT_EQ(Values(*plugin), before) << what;
    EXPECT_EQ(plugin->settings.targetDb, target) << what;
  }
}

TEST_F(AmbrellState, ProgramFilesOfAnotherPluginOrCutAreRefused) {
  AmbrellPtr plugin = Make();
  preset_file_trials::ExpectForeignOrCutProgramFilesRefused(*plugin, Ambrell::kUniqueId, [&] {
    EXPECT_NEAR(plugin->settings.attackMs, plugin->ParameterAt(kAttack_ms)->value, 1e-12);
  });
}

TEST_F(AmbrellState, PresetFilesCutOrOfAnotherProductAreRefused) {
  AmbrellPtr plugin = Make();
  Set(*plugin, kNoiseLevel_db, -50);
  preset_file_trials::ExpectForeignOrCutPresetFilesRefused(*plugin, "Quenfield", "Ambrell", "1.2.3",
                                                           plugin->ProductDataFolder().Get(), "Nyssar_", kNoiseLevel_db,
                                                           -20);
}

// A saved default preset ("Save as Default") starts every new instance as the same values set by
// a host would; a damaged one leaves the declared defaults.
TEST_F(AmbrellState, TheSavedDefaultPresetPlaysAsAHostsValuesAndADamagedOneIsIgnored) {
  // "Out:Gain" follows the ride in the write mode; the power off would leave nothing to hear.
  const int kept[] = {kOutGain, kPower, kGainAutomationMode};
  ExpectTheDefaultPresetPlaysAsAHostsValues<Ambrell>(kept, {}, 48000);

  AmbrellPtr saver = Make();
  Set(*saver, kNoiseLevel_db, -50);
  saver->ApplyParameterChange(kCommandSaveDefaultPreset);
  const std::string path = saver->FormatDataFolder().Get() + std::string("default.tps");
  const std::string text = FileText(path);
  ASSERT_FALSE(text.empty());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
  AmbrellPtr fresh = Make();
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(fresh->ParameterAt(i)->value, fresh->ParameterAt(i)->defaultValue) << i;
  EXPECT_STREQ(fresh->PresetName(0), "Init");
}

}  // namespace
