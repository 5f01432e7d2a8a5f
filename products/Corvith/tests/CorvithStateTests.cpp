// The plain state chunk (one double per parameter) and the preset files: round trips, damaged
// and foreign bytes refused with nothing changed, and the saved default preset heard as if a
// host had set its values.
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "products/Corvith/tests/CorvithTesting.h"

namespace {

using namespace corvith;
using namespace product_signals;

class CorvithState : public CorvithTest {
 public:
  // Every parameter away from its default, each as a host sets it.
  static void MoveAwayFromDefaults(Corvith& plugin, double fraction) {
    for (int i = 0; i < kNumParams; ++i)
      if (i != kos_mode) plugin.SetParameterFromHost(i, fraction);
  }
};

std::string SourceFile(const std::string& relative) {
  std::ifstream in(std::string(QF_TEST_SOURCE_DIR "/") + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(CorvithState, TheChunkIsOneDoublePerParameterAndRoundTrips) {
  CorvithPtr source = Make();
  MoveAwayFromDefaults(*source, 0.37);
  const std::string saved = Chunk(*source);
  ASSERT_EQ(saved.size(), size_t(8 * kNumParams));
  for (int i = 0; i < kNumParams; ++i) {
    double value;
    std::memcpy(&value, saved.data() + 8 * i, 8);
    EXPECT_EQ(value, source->ParameterAt(i)->value) << i;
  }
  CorvithPtr restored = Make();
  const Bytes chunk(saved);
  ASSERT_EQ(restored->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(Values(*restored), Values(*source));
  EXPECT_EQ(Chunk(*restored), saved);
  EXPECT_EQ(restored->settings.thresholdDb, source->settings.thresholdDb);
  EXPECT_EQ(restored->routing.monitor, source->routing.monitor);
}

// The fuzz target starts from it.
TEST_F(CorvithState, TheDefaultChunkIsTheFuzzSeed) {
  CorvithPtr plugin = Make();
  EXPECT_EQ(Chunk(*plugin), SourceFile("fuzz/seeds/default.chunk"));
}

TEST_F(CorvithState, CutOrForeignChunksAreRefusedAndChangeNothing) {
  CorvithPtr source = Make();
  MoveAwayFromDefaults(*source, 0.61);
  const std::string saved = Chunk(*source);
  auto withValue = [&](int index, double value) {
    std::string bytes = saved;
    std::memcpy(bytes.data() + 8 * index, &value, 8);
    return bytes;
  };
  std::vector<std::pair<std::string, std::string>> cases = {
      {"another product's chunk", SourceFile("../Stalvik/fuzz/seeds/default.chunk")},
      {"a switch between its values", withValue(kin_enable_filter, 0.5)},
      {"a monitor that does not exist", withValue(klisten_mode, 6)},
      {"a frequency outside its range", withValue(kMB_LP, 0)},
      {"not a number", withValue(kRatio, std::nan(""))},
  };
  ASSERT_GT(cases[0].second.size(), saved.size());
  for (size_t cut = 0; cut < saved.size(); ++cut) cases.push_back({"cut", saved.substr(0, cut)});
  CorvithPtr plugin = Make();
  MoveAwayFromDefaults(*plugin, 0.2);
  const std::vector<double> before = Values(*plugin);
  const double threshold = plugin->settings.thresholdDb;
  for (const auto& [what, bytes] : cases) {
    const Bytes chunk(bytes);
    EXPECT_EQ(plugin->LoadChunk(chunk), -1) << what << " " << bytes.size();
    EXPECT_EQ(Values(*plugin), before) << what;
    EXPECT_EQ(plugin->settings.thresholdDb, threshold) << what;
  }
}

// A default preset saved with every parameter away from its default (code 37) starts every new
// instance, which then plays what those values set by a host play; a damaged one leaves the
// defaults.
TEST_F(CorvithState, TheSavedDefaultPresetIsHeardAsTheHostsValuesAndADamagedOneIsIgnored) {
  const double fraction = 0.45;
  {
    CorvithPtr saver = Make();
    MoveAwayFromDefaults(*saver, fraction);
    saver->ApplyParameterChange(kCommandSaveDefaultPreset);
  }
  const Channels in{Noise(4800, 1, 0.8), Noise(4800, 2, 0.8)};
  CorvithPtr preset = MakeAt(48000, 512);
  CorvithPtr host = MakeAt(48000, 512);
  MoveAwayFromDefaults(*host, fraction);
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_NEAR(preset->ParameterAt(i)->value, host->ParameterAt(i)->value, 1e-6) << i;
  EXPECT_EQ(preset->settings.thresholdDb, host->settings.thresholdDb);
  const Channels a = RunBlocks(*preset, in, 2, 512), b = RunBlocks(*host, in, 2, 512);
  for (int c = 0; c < 2; ++c)
    for (size_t i = 0; i < a[0].size(); ++i) ASSERT_NEAR(a[size_t(c)][i], b[size_t(c)][i], 1e-9) << i;

  const std::string file = preset->FormatDataFolder().Get() + std::string("default.tps");
  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_FALSE(text.empty());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
  CorvithPtr fresh = Make();
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_EQ(fresh->ParameterAt(i)->value, fresh->ParameterAt(i)->defaultValue) << i;
}

}  // namespace
