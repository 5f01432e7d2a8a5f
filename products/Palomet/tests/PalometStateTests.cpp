#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "products/Palomet/tests/PalometTesting.h"

namespace {

using namespace palomet;

class PalometState : public PalometTest {
 public:
  static void MoveAwayFromDefaults(Palomet& plugin, double fraction) {
    for (int i = 0; i < kNumDeclared; ++i) plugin.SetParameterFromHost(i, fraction);
  }
};

std::string SourceFile(const std::string& relative) {
  std::ifstream in(std::string(QF_TEST_SOURCE_DIR "/") + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// All 38 values, the read-out, the scope's settings and the A/B switch among them, and nothing of
// the product's own; the settings the ride reads come back with them.
TEST_F(PalometState, TheChunkIsOneDoublePerSlotAndRoundTrips) {
  PalometPtr source = Made();
  MoveAwayFromDefaults(*source, 0.37);
  const std::string saved = Chunk(*source);
  ASSERT_EQ(saved.size(), size_t(8 * kNumParams));
  PalometPtr restored = Made();
  const Bytes chunk(saved);
  ASSERT_EQ(restored->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(Values(*restored), Values(*source));
  EXPECT_EQ(Chunk(*restored), saved);
  EXPECT_EQ(SettingsOf(restored->engine.settings), SettingsOf(source->engine.settings));
  EXPECT_EQ(restored->latencySamples, source->latencySamples);
  EXPECT_EQ(restored->scope.window.end, source->scope.window.end);
}

// A state whose pairs are out of order (a host's controller echo of its automation, which sets a
// value without the change, can save one so) loads as saved and saves back the same; the ride
// takes each pair in order.
TEST_F(PalometState, AStateWithAPairOutOfOrderLoadsAsSavedAndTheRideTakesItInOrder) {
  PalometPtr source = Made();
  source->ParameterAt(kLowCut)->value = 5000;
  source->ParameterAt(kRangeMin)->value = 12;
  const std::string saved = Chunk(*source);
  PalometPtr restored = Made();
  const Bytes chunk(saved);
  ASSERT_EQ(restored->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(Chunk(*restored), saved);
  const RideSettings& s = restored->engine.settings;
  EXPECT_EQ(s.lowCut, 3400);
  EXPECT_EQ(s.highCut, 5000);
  EXPECT_EQ(s.rangeMin, 9);
  EXPECT_EQ(s.rangeMax, 12);
  // The user's next change of one holds it at the other again.
  Set(*restored, kRangeMax, 10);
  EXPECT_EQ(restored->ParameterAt(kRangeMax)->value, 12);
}

// The fuzz target starts from it.
TEST_F(PalometState, TheDefaultChunkIsTheFuzzSeed) {
  PalometPtr plugin = Make();
  EXPECT_EQ(Chunk(*plugin), SourceFile("fuzz/seeds/default.chunk"));
}

TEST_F(PalometState, CutOrForeignChunksAreRefusedAndChangeNothing) {
  PalometPtr source = Made();
  MoveAwayFromDefaults(*source, 0.61);
  const std::string saved = Chunk(*source);
  auto withValue = [&](int index, double value) {
    std::string bytes = saved;
    std::memcpy(bytes.data() + 8 * index, &value, 8);
    return bytes;
  };
  std::vector<std::pair<std::string, std::string>> cases = {
      {"another product's chunk", SourceFile("../Drevik/fuzz/seeds/default.chunk")},
      {"a mode between two", withValue(kMode, 1.5)},
      {"a pre-delay over 3 s", withValue(kPreDelay, 4000)},
      {"not a number", withValue(kTargetLevel, std::nan(""))},
  };
  for (size_t cut = 0; cut < saved.size(); cut += 7) cases.push_back({"cut", saved.substr(0, cut)});
  PalometPtr plugin = Made();
  MoveAwayFromDefaults(*plugin, 0.2);
  const std::vector<double> before = Values(*plugin);
  const double target = plugin->engine.settings.targetLevel;
  for (const auto& [what, bytes] : cases) {
    const Bytes chunk(bytes);
    EXPECT_EQ(plugin->LoadChunk(chunk), -1) << what << " " << bytes.size();
    EXPECT_EQ(Values(*plugin), before) << what;
    EXPECT_EQ(plugin->engine.settings.targetLevel, target) << what;
  }
}

}  // namespace
