/*
 * Checks that a saved state chunk restores a plugin exactly and that a damaged or foreign one is
 * refused whole. The chunk tests make instances through the fixture, set the parameters, take the
 * state with Chunk and load it, or an altered copy, into another instance. What that instance then
 * holds is compared value by value. The last two tests pass program and preset files to the shared
 * preset file trials.
 */
#include <fstream>
#include <string>

#include "framework/core/testing/PresetFileTrials.h"
#include "products/Stalvik/tests/StalvikTesting.h"

namespace {

using namespace stalvik;

class StalvikState : public StalvikTest {
 public:
  // Every parameter away from its default, each as a host or the editor would set it.
  static void MoveAwayFromDefaults(Stalvik& plugin, double fraction) {
    // The tests compare against the values the plugin holds after this, not against the fraction.
    for (int i = 0; i < kNumParams; ++i) plugin.SetParameterFromHost(i, fraction);
  }
};

TEST_F(StalvikState, TheChunkIsOneDoublePerParameterAndRoundTrips) {
  StalvikPtr source = Make();
  MoveAwayFromDefaults(*source, 0.37);
  const std::string saved = Chunk(*source);
  ASSERT_EQ(saved.size(), size_t(8 * kNumParams));
  for (int i = 0; i < kNumParams; ++i) {
    double value;
    // Value i lies at byte 8 * i, so parameter 3 fills bytes 24 to 31; copying avoids reading the
    // char buffer through a double pointer.
    std::memcpy(&value, saved.data() + 8 * i, 8);
    EXPECT_EQ(value, source->ParameterAt(i)->value) << i;
  }
  StalvikPtr restored = Make();
  const Bytes chunk(saved);
  // Success returns the chunk's full size, so no byte is left over; a refusal returns -1.
  ASSERT_EQ(restored->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(Values(*restored), Values(*source));
  EXPECT_EQ(Chunk(*restored), saved);
  for (int i = 0; i < kNumParams; ++i) {
    // The mirror keeps doubles in real and other types in whole, and a load has to refresh it
    // along with the parameters.
    const bool whole = restored->ParameterAt(i)->type != kParamDouble;
    if (whole)
      EXPECT_EQ(restored->mirror.whole[i], int(source->ParameterAt(i)->value)) << i;
    else
      EXPECT_EQ(restored->mirror.real[i], source->ParameterAt(i)->value) << i;
  }
}

// Binary mode keeps the bytes untranslated. A file that cannot be opened gives an empty string.
std::string SourceFile(const std::string& relative) {
  std::ifstream in(std::string(QF_TEST_SOURCE_DIR "/") + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fuzz target starts from it.
TEST_F(StalvikState, TheDefaultChunkIsTheFuzzSeed) {
  StalvikPtr plugin = Make();
  EXPECT_EQ(Chunk(*plugin), SourceFile("fuzz/seeds/default.chunk"));
}

std::string MorvaneChunk() { return SourceFile("../Morvane/tests/data/Morvane-default.chunk"); }

TEST_F(StalvikState, CutOrForeignChunksAreRefusedAndChangeNothing) {
  StalvikPtr source = Make();
  MoveAwayFromDefaults(*source, 0.61);
  const std::string saved = Chunk(*source);
  auto withValue = [&](int index, double value) {
    std::string bytes = saved;
    std::memcpy(bytes.data() + 8 * index, &value, 8);
    return bytes;
  };
  // Each altered chunk keeps the right length and differs in one value, so only that value can
  // cause the refusal.
  std::vector<std::pair<std::string, std::string>> cases = {
      {"another product's chunk", MorvaneChunk()},
      {"a switch between its values", withValue(kos_mode, 0.5)},
      {"a frequency outside its range", withValue(kFilterHP_freq, 5000)},
      {"not a number", withValue(kComp_ratio, std::nan(""))},
      {"a slot module that does not exist", withValue(kRoutingPos0 + 2, 6)},
  };
  // Fails if the Morvane file was not read, and rules out shortness as the reason for its refusal.
  ASSERT_GT(cases[0].second.size(), saved.size());
  // Steps of 7 cut mostly inside a value: 49 bytes leave six doubles and one byte, while 0 is the
  // empty chunk and 56 ends on a boundary.
  for (size_t cut = 0; cut < saved.size(); cut += 7) cases.push_back({"cut", saved.substr(0, cut)});
  StalvikPtr plugin = Make();
  // A different fraction from the source's, so that a partly applied chunk would show.
  MoveAwayFromDefaults(*plugin, 0.2);
  const std::vector<double> before = Values(*plugin);
  const std::vector<int> order(std::begin(plugin->slotOrder), std::end(plugin->slotOrder));
  for (const auto& [what, bytes] : cases) {
    plugin->ClearCalls();
    const Bytes chunk(bytes);
    EXPECT_EQ(plugin->LoadChunk(chunk), -1) << what << " " << bytes.size();
    EXPECT_EQ(Values(*plugin), before) << what;
    EXPECT_EQ(std::vector<int>(std::begin(plugin->slotOrder), std::end(plugin->slotOrder)), order) << what;
  }
}

TEST_F(StalvikState, ProgramFilesOfAnotherPluginOrCutAreRefused) {
  StalvikPtr plugin = Make();
  preset_file_trials::ExpectForeignOrCutProgramFilesRefused(
      *plugin, Stalvik::kUniqueId, [&] { EXPECT_EQ(plugin->ParameterAt(kComp_mix)->value, 50); });
}

TEST_F(StalvikState, PresetFilesCutOrOfAnotherProductAreRefused) {
  StalvikPtr plugin = Make();
  Set(*plugin, kComp_thres, -12);
  preset_file_trials::ExpectForeignOrCutPresetFilesRefused(*plugin, "Quenfield", "Stalvik", "1.6.3",
                                                           plugin->ProductDataFolder().Get(), "Brivant", kComp_thres,
                                                           -3);
}

}  // namespace
