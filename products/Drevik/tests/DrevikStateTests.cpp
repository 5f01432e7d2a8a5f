/*
 * Checks that a plug-in's state survives saving and loading, and that damaged or foreign state is
 * turned away whole. Instances are first moved off their defaults, so a load that does nothing
 * cannot pass for one that worked. Refusals compare parameter values before and after, and some
 * also compare the plug-in's own members, which are separate from the parameters.
 */
#include <cstring>
#include <fstream>
#include <string>

#include "framework/core/testing/PresetFileTrials.h"
#include "products/Drevik/tests/DrevikTesting.h"

namespace {

using namespace drevik;

class DrevikState : public DrevikTest {
 public:
  static void MoveAwayFromDefaults(Drevik& plugin, double fraction) {
    for (int i = 0; i < kNumParams; ++i) plugin.SetParameterFromHost(i, fraction);
  }
};

// Reads in binary, so bytes compare exactly; a file that cannot be opened gives an empty string.
std::string SourceFile(const std::string& relative) {
  std::ifstream in(std::string(QF_TEST_SOURCE_DIR "/") + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(DrevikState, TheChunkIsOneDoublePerParameterAndRoundTrips) {
  DrevikPtr source = Made();
  MoveAwayFromDefaults(*source, 0.37);
  const std::string saved = Chunk(*source);
  ASSERT_EQ(saved.size(), size_t(8 * kNumParams));
  DrevikPtr restored = Made();
  const Bytes chunk(saved);
  // A successful load returns the position after the last byte read, a refused one -1.
  ASSERT_EQ(restored->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(Values(*restored), Values(*source));
  EXPECT_EQ(Chunk(*restored), saved);
  EXPECT_EQ(restored->osMode, source->osMode);
  EXPECT_EQ(restored->ceiling, source->ceiling);
  EXPECT_EQ(restored->latencySamples, source->latencySamples);
}

// The fuzz target starts from it.
TEST_F(DrevikState, TheDefaultChunkIsTheFuzzSeed) {
  DrevikPtr plugin = Make();
  // The comparison is byte for byte, so a changed default or parameter order needs a new seed
  // file.
  EXPECT_EQ(Chunk(*plugin), SourceFile("fuzz/seeds/default.chunk"));
}

TEST_F(DrevikState, CutOrForeignChunksAreRefusedAndChangeNothing) {
  DrevikPtr source = Made();
  MoveAwayFromDefaults(*source, 0.61);
  const std::string saved = Chunk(*source);
  // Patches one double in a copy of the valid chunk, at byte 8 * index, so only that value can
  // cause the refusal.
  auto withValue = [&](int index, double value) {
    std::string bytes = saved;
    std::memcpy(bytes.data() + 8 * index, &value, 8);
    return bytes;
  };
  std::vector<std::pair<std::string, std::string>> cases = {
      {"another product's chunk", SourceFile("../Morvane/tests/data/Morvane-default.chunk")},
      {"an oversampling mode between two", withValue(kOsMode, 1.5)},
      {"a ceiling above 0 dBFS", withValue(kCeiling, 3)},
      {"not a number", withValue(kGain, std::nan(""))},
  };
  // Steps of 7 against 8-byte values cut mostly inside a double, but also between two, as at 56.
  for (size_t cut = 0; cut < saved.size(); cut += 7) cases.push_back({"cut", saved.substr(0, cut)});
  DrevikPtr plugin = Made();
  // 0.2 differs from the chunk's 0.61, so a partly applied load shows.
  MoveAwayFromDefaults(*plugin, 0.2);
  const std::vector<double> before = Values(*plugin);
  const double gain = plugin->gain;
  for (const auto& [what, bytes] : cases) {
    const Bytes chunk(bytes);
    EXPECT_EQ(plugin->LoadChunk(chunk), -1) << what << " " << bytes.size();
    EXPECT_EQ(Values(*plugin), before) << what;
    EXPECT_EQ(plugin->gain, gain) << what;
  }
}

TEST_F(DrevikState, ProgramFilesOfAnotherPluginOrCutAreRefused) {
  DrevikPtr plugin = Made();
  preset_file_trials::ExpectForeignOrCutProgramFilesRefused(*plugin, Drevik::kUniqueId, [&] {
    EXPECT_EQ(plugin->ParameterAt(kChLink)->value, 50);
    EXPECT_EQ(plugin->channelLink, 50);
  });
}

TEST_F(DrevikState, PresetFilesCutOrOfAnotherProductAreRefused) {
  DrevikPtr plugin = Made();
  // The plug-in holds -12 while the trial is given -3, so the two can be told apart.
  Set(*plugin, kCeiling, -12);
  preset_file_trials::ExpectForeignOrCutPresetFilesRefused(*plugin, "Quenfield", "Drevik", "1.3.9",
                                                           plugin->ProductDataFolder().Get(), "Kestro", kCeiling, -3);
}

}  // namespace
