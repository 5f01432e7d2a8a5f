// The plain state chunk (one double per parameter) and the default preset: round trips, damaged
// and foreign bytes refused with nothing changed, the saved default preset starting every new
// instance under its name, and its replacement only after the user's yes.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/Dialogs.h"
#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/WindowSystem.h"
#include "products/Nyssar/tests/NyssarTesting.h"

namespace {

using namespace nyssar;
using namespace product_signals;

class NyssarState : public NyssarTest {
 public:
  void SetUp() override {
    NyssarTest::SetUp();
    platform::SetWindowBackend(nullptr);  // the headless one: its message boxes answer from a script
  }
  void TearDown() override {
    platform::SetWindowBackend(nullptr);
    NyssarTest::TearDown();
  }
  // Every parameter away from its default, each as a host sets it.
  static void MoveAwayFromDefaults(Nyssar& plugin, double fraction) {
    for (int i = 0; i < kNumParams; ++i) plugin.SetParameterFromHost(i, fraction);
  }
  std::string DefaultPresetPath(const Nyssar& plugin) const {
    return plugin.FormatDataFolder().Get() + std::string("default.tps");
  }
};

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string SourceFile(const std::string& relative) { return FileText(std::string(QF_TEST_SOURCE_DIR "/") + relative); }

TEST_F(NyssarState, TheChunkIsOneDoublePerParameterAndRoundTrips) {
  NyssarPtr source = Make();
  MoveAwayFromDefaults(*source, 0.37);
  const std::string saved = Chunk(*source);
  ASSERT_EQ(saved.size(), size_t(8 * kNumParams));
  for (int i = 0; i < kNumParams; ++i) {
    double value;
    std::memcpy(&value, saved.data() + 8 * i, 8);
    EXPECT_EQ(value, source->ParameterAt(i)->value) << i;
  }
  NyssarPtr restored = Make();
  const Bytes chunk(saved);
  ASSERT_EQ(restored->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(Values(*restored), Values(*source));
  EXPECT_EQ(Chunk(*restored), saved);
  EXPECT_EQ(restored->mirror.width, source->mirror.width);
  EXPECT_EQ(restored->mirror.panLaw, source->mirror.panLaw);
  // A state load never switches a section on: the values go in as they are.
  EXPECT_EQ(restored->mirror.mono2Stereo, int(source->ParameterAt(kMono2Stereo_offon)->value));
}

// The fuzz target starts from it.
TEST_F(NyssarState, TheDefaultChunkIsTheFuzzSeed) {
  NyssarPtr plugin = Make();
  EXPECT_EQ(Chunk(*plugin), SourceFile("fuzz/seeds/default.chunk"));
}

TEST_F(NyssarState, CutOrForeignChunksAreRefusedAndChangeNothing) {
  NyssarPtr source = Make();
  MoveAwayFromDefaults(*source, 0.61);
  const std::string saved = Chunk(*source);
  auto withValue = [&](int index, double value) {
    std::string bytes = saved;
    std::memcpy(bytes.data() + 8 * index, &value, 8);
    return bytes;
  };
  std::vector<std::pair<std::string, std::string>> cases = {
      {"another product's chunk", SourceFile("../Corvith/fuzz/seeds/default.chunk")},
      {"a switch between its values", withValue(kPan_offon, 0.5)},
      {"a law that does not exist", withValue(kPanLaw, 6)},
      {"a frequency outside its range", withValue(kBassFocusXOverFreq_hz, 5)},
      {"not a number", withValue(kStereoWidthStrength_pct, std::nan(""))},
      {"an infinity", withValue(kPanSpeed, INFINITY)},
  };
  ASSERT_GT(cases[0].second.size(), saved.size());
  for (size_t cut = 0; cut < saved.size(); ++cut) cases.push_back({"cut", saved.substr(0, cut)});
  NyssarPtr plugin = Make();
  MoveAwayFromDefaults(*plugin, 0.2);
  const std::vector<double> before = Values(*plugin);
  const double width = plugin->mirror.width;
  for (const auto& [what, bytes] : cases) {
    const Bytes chunk(bytes);
    EXPECT_EQ(plugin->LoadChunk(chunk), -1) << what << " " << bytes.size();
    EXPECT_EQ(Values(*plugin), before) << what;
    EXPECT_EQ(plugin->mirror.width, width) << what;
  }
}

// "Save as Default" writes the default preset; every new instance starts from it and names its
// working preset after it. A damaged or foreign file leaves the declared defaults and "Init".
TEST_F(NyssarState, TheSavedDefaultPresetStartsEveryNewInstanceAndADamagedOneIsIgnored) {
  {
    NyssarPtr saver = Make();
    MoveAwayFromDefaults(*saver, 0.45);
    saver->SetPresetName(0, "My Stereo");
    saver->ApplyParameterChange(kCommandSaveDefaultPreset);
    EXPECT_TRUE(platform::Headless()->MessageBoxesShown().empty());  // nothing to replace: no question
  }
  NyssarPtr host = Make();
  MoveAwayFromDefaults(*host, 0.45);
  NyssarPtr preset = Make();
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_NEAR(preset->ParameterAt(i)->value, host->ParameterAt(i)->value, 1e-6) << i;
  EXPECT_EQ(preset->mirror.width, host->mirror.width);
  EXPECT_STREQ(preset->PresetName(0), "My Stereo");
  EXPECT_STREQ(preset->DefaultPresetName().Get(), "My Stereo");

  const std::string path = DefaultPresetPath(*preset);
  const std::string text = FileText(path);
  ASSERT_FALSE(text.empty());
  std::string foreign = text;
  foreign.replace(foreign.find("Nyssar"), 6, "Corvith");
  for (const std::string& damaged : {text.substr(0, text.size() / 2), foreign}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    NyssarPtr fresh = Make();
    for (int i = 0; i < kNumParams; ++i)
      EXPECT_EQ(fresh->ParameterAt(i)->value, fresh->ParameterAt(i)->defaultValue) << i;
    EXPECT_STREQ(fresh->PresetName(0), "Init");
  }
}

// Over a saved default, "Save as Default" asks first; anything but yes keeps the file.
TEST_F(NyssarState, ASavedDefaultIsReplacedOnlyAfterAYes) {
  NyssarPtr plugin = Make();
  plugin->ApplyParameterChange(kCommandSaveDefaultPreset);
  const std::string path = DefaultPresetPath(*plugin);
  const std::string first = FileText(path);
  ASSERT_FALSE(first.empty());
  MoveAwayFromDefaults(*plugin, 0.8);
  platform::HeadlessBackend& backend = *platform::Headless();
  backend.AnswerMessageBox(platform::kAnswerNo);
  plugin->ApplyParameterChange(kCommandSaveDefaultPreset);
  plugin->ApplyParameterChange(kCommandSaveDefaultPreset);  // no answer scripted: the box is cancelled
  ASSERT_EQ(backend.MessageBoxesShown().size(), 2u);
  for (const auto& box : backend.MessageBoxesShown()) {
    EXPECT_EQ(box.text, "Overwrite?");
    EXPECT_EQ(box.caption, "Save Default Preset");
    EXPECT_EQ(box.type, platform::kMessageBoxYesNo);
  }
  EXPECT_EQ(FileText(path), first);
  backend.AnswerMessageBox(platform::kAnswerYes);
  plugin->ApplyParameterChange(kCommandSaveDefaultPreset);
  EXPECT_NE(FileText(path), first);
  NyssarPtr fresh = Make();
  for (int i = 0; i < kNumParams; ++i)
    EXPECT_NEAR(fresh->ParameterAt(i)->value, plugin->ParameterAt(i)->value, 1e-6) << i;
}

}  // namespace
