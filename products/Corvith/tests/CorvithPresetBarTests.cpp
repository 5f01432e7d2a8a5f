// The editor's preset bar with Corvith's files: a saved preset appears in the list and loads, the
// default preset saved from the bar is the next instance's, and preset and program files that
// are damaged, cut short or another product's are refused without changing anything.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/core/FourCharCode.h"
#include "framework/core/tests/StateBytes.h"
#include "products/Corvith/tests/CorvithEditorFixture.h"

namespace {

using namespace corvith;

class CorvithPresetBar : public CorvithEditorTest {
 public:
  std::string Folder() const { return plugin->ProductDataFolder().Get(); }
  // The preset button's menu, its entry chosen, a file dialog answered with path when one opens.
  void Choose(const char* item, const std::string& path = "") {
    if (!path.empty()) Backend().AnswerFileDialog(path);
    Backend().AnswerMenu(item);
    Click(213, 70);
  }
  std::vector<double> Values() const {
    std::vector<double> v;
    for (int i = 0; i < kNumParams; ++i) v.push_back(Value(i));
    return v;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(CorvithPresetBar, SavedPresetsListAndLoadAndTheDefaultIsTheNextInstances) {
  SetFromHost(kThreshold_db, -31);
  Choose("Save Preset...", Folder() + "Mine.tps");
  ASSERT_TRUE(std::filesystem::exists(Folder() + "Mine.tps"));
  ASSERT_EQ(plugin->NumPresets(), 21);  // listed after the factory presets
  EXPECT_STREQ(plugin->PresetName(20), "Mine");
  SetFromHost(kThreshold_db, -5);
  Choose("Load Preset...", Folder() + "Mine.tps");
  EXPECT_EQ(Value(kThreshold_db), -31);
  EXPECT_EQ(plugin->settings.thresholdDb, -31);

  SetFromHost(kRatio, 7);
  Choose("Save as Default");
  CorvithPtr next = Make();
  EXPECT_EQ(next->ParameterAt(kRatio)->value, 7);
  EXPECT_EQ(next->ParameterAt(kThreshold_db)->value, -31);
}

TEST_F(CorvithPresetBar, DamagedShortAndForeignFilesAreRefusedAndChangeNothing) {
  SetFromHost(kThreshold_db, -31);
  Choose("Save Preset...", Folder() + "Good.tps");
  const std::string good = Read(Folder() + "Good.tps");
  ASSERT_GT(good.size(), 200u);
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
  };
  std::string values;
  for (int i = 0; i < kNumParams; ++i) values += BigEndianFloats({0.5f});
  const std::string program = Fxp("FxCk", FourCharCode("QVP2"), kNumParams, values);
  std::vector<std::pair<std::string, std::string>> files = {
      // extension, bytes
      {".tps", "<not a preset"},
      {".tps", std::string("\0\x01\xff<", 4)},
      {".tps", "<?xml version=\"1.0\" ?><Other/>"},
      {".tps", replaced("Quenfield", "Someone")},
      {".tps", replaced(">Corvith<", ">CorvithMono<")},  // the mono build's
      {".fxp", Fxp("FxCk", FourCharCode("QVP3"), kNumParams, values)},
      {".fxp", Fxp("FxCk", FourCharCode("QVP2"), kNumParams + 1, values + BigEndianFloats({0.0f}))},
      {".fxp", "CcnK"},
  };
  ASSERT_FALSE(files[3].second.empty());
  ASSERT_FALSE(files[4].second.empty());
  for (size_t n : {size_t(0), size_t(1), size_t(40), good.size() / 3, good.size() / 2, good.size() - 20})
    files.emplace_back(".tps", good.substr(0, n));
  for (size_t n : {size_t(8), size_t(30), size_t(59), program.size() - 1})
    files.emplace_back(".fxp", program.substr(0, n));

  SetFromHost(kThreshold_db, -12);
  SetFromHost(kAttack_ms, 3);
  const std::vector<double> before = Values();
  plugin->ClearCalls();
  for (const auto& [extension, bytes] : files) {
    std::ofstream(Folder() + "bad" + extension, std::ios::binary) << bytes;
    Choose("Load Preset...", Folder() + "bad" + extension);
    ASSERT_EQ(Values(), before) << extension << " of " << bytes.size() << " bytes: " << bytes.substr(0, 40);
    ASSERT_EQ(plugin->settings.thresholdDb, -12);
    ASSERT_TRUE(plugin->CallsOf(HostCallKind::SendValue).empty());
  }
  // What does load: the whole file, and a program of Corvith's own.
  Choose("Load Preset...", Folder() + "Good.tps");
  EXPECT_EQ(Value(kThreshold_db), -31);
  std::ofstream(Folder() + "ok.fxp", std::ios::binary) << program;
  Choose("Load Preset...", Folder() + "ok.fxp");
  EXPECT_NEAR(Value(kThreshold_db), plugin->ParameterAt(kThreshold_db)->NormalizedToPlain(0.5), 1e-4);
}

}  // namespace
