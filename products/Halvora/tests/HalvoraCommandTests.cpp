// The editor's command codes driven through its buttons in a headless window, their dialogs
// answered by script (or cancelled), and the files they write.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dsp/loudness/display/IGraphControl.h"
#include "framework/graphics/controls/IColorPicker1.h"
#include "products/Halvora/tests/HalvoraEditorRig.h"

using namespace halvora;

namespace {

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HalvoraCommandTest : public HalvoraEditorTest {
protected:
  void SetUp() override {
    HalvoraEditorTest::SetUp();
    Open();
    rig->Ebu();
  }
  void ShowPage(int page) {
    SetFromHost(kSetup, 1);
    SetFromHost(kSetupPage, page);
    Ticks(1);
  }
  double Plain(int index) { return fx().ParameterAt(index)->value; }
  // Half a second measured with "Sync" and "AutoExportLogCSV" on, the host's transport stopped
  // and started again, and the automatic export it starts written.
  void ExportOnTransportRestart() {
  SetFromHost(kSync, 1);
  SetFromHost(kAutoExportLogCsv, 1);
  fx().hostHasTransport = true;
  fx().hostTransport = ITransportInfo{120.0, 0.0, 0.0, 0.0, 0.0, 0.0, 4, 4, true, false};
  rig->Play({{0.5, {-23}}});
  fx().hostTransport.playing = false;
  rig->Play({{0.1, {-23}}});
  fx().hostTransport.playing = true;
  rig->Play({{0.1, {-23}}});
  fx().WaitForExports();
  }
};

TEST_F(HalvoraCommandTest, CsvAndLogExportsOfferAStampedNameAndWriteTheChosenFile) {
  rig->Play({{3.0, {-20.0}}});
  const struct {
    int x, y;
    const char* prefix;
    const char* filter;
    const char* file;
    const char* content;
  } buttons[] = {{499, 25, "Halvora-LMData-", "*.csv", "table.csv", "IL"},
                 {533, 25, "Halvora-Log-", "*.log", "summary.log", "Halvora"}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.file);
    const std::filesystem::path path = root / b.file;
    Backend().AnswerFileDialog(path.string());
    Click(b.x, b.y);
    const platform::FileDialogRequest& request = Backend().FileDialogsShown().back();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.filter, b.filter);
    EXPECT_EQ(request.fileName.rfind(b.prefix, 0), 0u) << request.fileName;
    EXPECT_EQ(request.fileName.size(), std::string(b.prefix).size() + 15) << "YYYYmmdd-HHMMSS";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_NE(Slurp(path).find(b.content), std::string::npos);
    // Cancelled: nothing written, the path forgotten.
    std::filesystem::remove(path);
    Backend().AnswerFileDialog(std::nullopt);
    Click(b.x, b.y);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_EQ(fx().filePaths[0].GetLength(), 0);
  EXPECT_EQ(fx().filePaths[1].GetLength(), 0);
  EXPECT_TRUE(Backend().MessageBoxesShown().empty());
}

TEST_F(HalvoraCommandTest, AnExportThatCannotBeWrittenIsReported) {
  rig->Play({{1.0, {-20.0}}});
  Backend().AnswerFileDialog((root / "missing-folder" / "table.csv").string());
  Click(499, 25);
  ASSERT_EQ(Backend().MessageBoxesShown().size(), 1u);
  EXPECT_NE(Backend().MessageBoxesShown()[0].text.find("table.csv"), std::string::npos);
}

// An automatic export (the file thread's, at a transport restart) that cannot be written is told
// at the editor's next refresh tick, once, with the folder it was meant for.
TEST_F(HalvoraCommandTest, AnAutomaticExportThatCannotBeWrittenIsReported) {
  const std::string folder = (root / "missing-folder").string();
  fx().SetAutoExportFolder(folder.c_str());
  ExportOnTransportRestart();
  ASSERT_EQ(fx().AutoExportFailures(), 1);
  Ticks(1);
  Ticks(1);
  ASSERT_EQ(Backend().MessageBoxesShown().size(), 1u);
  EXPECT_NE(Backend().MessageBoxesShown()[0].text.find("missing-folder"), std::string::npos);
}

// The set-up page's folder button chooses where the automatic exports go: the folder dialog starts
// in the current folder, the chosen one is shown and written to at the next transport restart,
// and a cancelled dialog keeps it.
TEST_F(HalvoraCommandTest, TheChosenFolderTakesTheAutomaticExports) {
  const std::filesystem::path chosen = root / "exports";
  std::filesystem::create_directories(chosen);
  const std::string before = fx().LastExportFolder();
  ShowPage(6);
  Backend().AnswerFileDialog(chosen.string());
  Click(380, 292);
  ASSERT_EQ(Backend().FileDialogsShown().size(), 1u);
  EXPECT_TRUE(Backend().FileDialogsShown()[0].chooseFolder);
  EXPECT_EQ(Backend().FileDialogsShown()[0].folder, before);
  const std::string folder = chosen.string() + "/";
  EXPECT_EQ(fx().LastExportFolder(), folder);
  EXPECT_EQ(Text(fx().Controls().exportFolderTextIndex), folder);
  Click(380, 292);  // cancelled
  EXPECT_EQ(Backend().FileDialogsShown()[1].folder, folder);
  EXPECT_EQ(fx().LastExportFolder(), folder);

  ExportOnTransportRestart();
  EXPECT_EQ(fx().AutoExportFailures(), 0);
  int logs = 0, tables = 0;
  for (const auto& f : std::filesystem::directory_iterator(chosen)) {
    const std::string name = f.path().filename().string();
    logs += name.rfind("Halvora-Log-", 0) == 0;
    tables += name.rfind("Halvora-LMData-", 0) == 0;
  }
  EXPECT_EQ(logs, 1);
  EXPECT_EQ(tables, 1);
}

TEST_F(HalvoraCommandTest, ResetButtonRestartsTheMeasurement) {
  rig->Play({{2.0, {-20.0}}});
  ASSERT_GT(fx().LiveHistory().Count(), 0);
  Click(241, 25);
  EXPECT_EQ(fx().LiveHistory().Count(), 0);
  EXPECT_FALSE(fx().Meter().HasIntegratedLoudness());
  Ticks(1);
  EXPECT_EQ(Text(fx().Controls().timeValueControlIndex), " 00:00:00.0");
}

TEST_F(HalvoraCommandTest, LoudnessMatchSetsThePreGainFromAClickOnly) {
  rig->Play({{4.0, {-20.0}}});
  const double il = fx().Meter().GetIntegratedLoudness();
  fx().ApplyParameterChange(kMatchIL);  // not a click: nothing
  EXPECT_EQ(Plain(kPreGain), 0.0);
  Click(21, 409);  // "IL"
  EXPECT_NEAR(Plain(kPreGain), -18.0 - il, 0.051);
  EXPECT_EQ(fx().LiveHistory().Count(), 0) << "the match restarts the measurement";
  // Nothing measured: the maximum short-term loudness reads -144, the gain goes to its top.
  Click(54, 409);  // "SL"
  EXPECT_EQ(Plain(kPreGain), 60.0);
  SetFromHost(kGateMode, 3);
  SetFromHost(kPreGain, 0.0);
  Click(87, 409);  // "ML" does nothing in dialogue gating
  EXPECT_EQ(Plain(kPreGain), 0.0);
}

TEST_F(HalvoraCommandTest, ClicksOnTheReadoutsResetTheirAlerts) {
  SetFromHost(kFirstAlert + 3 * kILMax, 1);
  SetFromHost(kFirstAlert + 3 * kILMax + 1, -30.0);
  SetFromHost(kFirstAlert + 3 * kPeakMax + 1, -30.0);
  rig->Play({{2.0, {-20.0}}});
  ASSERT_GT(fx().Alert(kILMax).count, 0);
  ASSERT_GT(fx().Alert(kPeakMax).count, 0);
  Click(80, 108);  // IL value
  EXPECT_EQ(fx().Alert(kILMax).count, 0);
  EXPECT_GT(fx().Alert(kPeakMax).count, 0);
  EXPECT_GT(fx().Meter().GetChannelMaxPeak(0), -144.0);
  Click(552, 300);  // a channel meter: the peak alerts and every channel's maximum peak
  EXPECT_EQ(fx().Alert(kPeakMax).count, 0);
  EXPECT_LT(fx().Meter().GetChannelMaxPeak(0), -140.0);
}

TEST_F(HalvoraCommandTest, MeterColourSchemesSaveLoadAndDefault) {
  ShowPage(4);
  const std::filesystem::path scheme = root / "meter.mcls";
  const double lmc1 = Plain(kFirstLMColour);
  Backend().AnswerFileDialog(scheme.string());
  Click(477, 105);  // "Save" of the loudness meter
  ASSERT_TRUE(std::filesystem::exists(scheme));
  EXPECT_FALSE(Backend().FileDialogsShown().back().fileMustExist);
  EXPECT_EQ(Backend().FileDialogsShown().back().filter, "*.mcls");
  SetFromHost(kFirstLMColour, 0x102030);
  Ticks(1);
  EXPECT_EQ(Plain(kFirstLMColour), 0x102030);
  Backend().AnswerFileDialog(std::nullopt);
  Click(435, 105);  // "Load", cancelled
  EXPECT_EQ(Plain(kFirstLMColour), 0x102030);
  Backend().AnswerFileDialog(scheme.string());
  Click(435, 105);
  EXPECT_EQ(Plain(kFirstLMColour), lmc1);
  EXPECT_EQ(fx().filePaths[4].Get(), scheme.string());
  // The peak meter's half loads the same file into its own colours.
  Backend().AnswerFileDialog(scheme.string());
  Click(635, 105);
  EXPECT_EQ(Plain(kFirstPKColour + 2), Plain(kFirstLMColour + 2));
  // A damaged file changes nothing and is reported.
  const std::filesystem::path bad = root / "bad.mcls";
  std::ofstream(bad) << "not a colour file\n";
  SetFromHost(kFirstLMColour, 0x102030);
  Backend().AnswerFileDialog(bad.string());
  Click(435, 105);
  EXPECT_EQ(Plain(kFirstLMColour), 0x102030);
  ASSERT_EQ(Backend().MessageBoxesShown().size(), 1u);
  Click(519, 105);  // "Default"
  EXPECT_EQ(Plain(kFirstLMColour), 0xFF382D);
  Ticks(1);
  EXPECT_EQ(fx().colour[0].R, 0xFF);
}

TEST_F(HalvoraCommandTest, ReadoutColourSchemesSaveLoadAndDefault) {
  ShowPage(5);
  const std::filesystem::path scheme = root / "readout.gcls";
  const double rvc24 = Plain(kFirstReadoutColour + 6);
  Backend().AnswerFileDialog(scheme.string());
  Click(712, 158);  // "Save"
  ASSERT_TRUE(std::filesystem::exists(scheme));
  EXPECT_EQ(Slurp(scheme).rfind("gcls", 0), 0u) << Slurp(scheme).substr(0, 20);
  SetFromHost(kFirstReadoutColour + 6, 0x010203);
  SetFromHost(kFirstReadoutColour, 0x040506);  // "RVC11", which has no picker
  Backend().AnswerFileDialog(scheme.string());
  Click(712, 126);  // "Load"
  EXPECT_EQ(Plain(kFirstReadoutColour + 6), rvc24);
  SetFromHost(kFirstReadoutColour + 6, 0x010203);
  Click(712, 190);  // "Default"
  EXPECT_EQ(Plain(kFirstReadoutColour + 6), rvc24);
  EXPECT_EQ(Plain(kFirstReadoutColour), 0x141516);
  Ticks(1);
  const IArgbColour& value = fx().shapeItems.GetItem(9)->Layer(0)->At(0)->textStyle.colour;
  EXPECT_EQ(ColourToRgbInt(value), static_cast<uint32_t>(rvc24)) << "the IL value look follows RVC24";
}

TEST_F(HalvoraCommandTest, MarkersMemoryAndGraphGestures) {
  SetFromHost(kDisplayMode, 1);
  Ticks(1);
  rig->Play({{2.0, {-20.0}}});
  const int count = fx().LiveHistory().Count();
  ASSERT_GT(count, 10);
  Click(472, 66);  // "Set" marker
  EXPECT_EQ(fx().LiveHistory().At(count - 1)->marker, 1);
  Click(516, 66);  // "Clear"
  EXPECT_EQ(fx().LiveHistory().At(count - 1)->marker, 0);
  Click(628, 66);  // "Store"
  EXPECT_EQ(fx().StoredHistory().Count(), count);
  Click(672, 66);  // "Clear" memory
  EXPECT_EQ(fx().StoredHistory().Count(), 0);

  // The wheel over the graph steps the time scale; with Shift it widens the level scale.
  const int scale = static_cast<int>(Plain(kGraphTimescale));
  Wheel(576, 250, 1);
  EXPECT_NE(static_cast<int>(Plain(kGraphTimescale)), scale);
  const double top = Plain(kMaxValLM), bottom = Plain(kMinValLM);
  auto* graph = dynamic_cast<IGraphControl*>(editor()->GetControl(fx().Controls().graphControlIndex));
  graph->eventCode = IGraphControl::kEventWidenRange;
  fx().ApplyParameterChange(kGraphCommand);
  EXPECT_EQ(Plain(kMaxValLM), top + 1.0);
  EXPECT_EQ(Plain(kMinValLM), bottom - 1.0);
  graph->eventCode = IGraphControl::kEventNarrowRange;
  fx().ApplyParameterChange(kGraphCommand);
  EXPECT_EQ(Plain(kMaxValLM), top);
  // A span of 12 dB is not narrowed further.
  SetFromHost(kMaxValLM, 0.0);
  SetFromHost(kMinValLM, -12.0);
  fx().ApplyParameterChange(kGraphCommand);
  EXPECT_EQ(Plain(kMaxValLM), 0.0);
  EXPECT_EQ(Plain(kMinValLM), -12.0);
  graph->eventCode = IGraphControl::kEventLeaveFollow;
  fx().ApplyParameterChange(kGraphCommand);
  EXPECT_EQ(Plain(kGraphScroll), 0.0);
  Ticks(1);
  EXPECT_EQ(graph->follow, 0);
}

TEST_F(HalvoraCommandTest, PresetMenuSavesTheDefaultAndListsSavedPresets) {
  Backend().AnswerMenu("Save as Default");
  Click(620, 25);
  const std::filesystem::path folder = fx().FormatDataFolder().Get();
  EXPECT_TRUE(std::filesystem::exists(folder / "default.tps")) << folder;
  const int before = fx().NumPresets();
  Backend().AnswerMenu("Save Preset...");
  Backend().AnswerFileDialog((std::filesystem::path(fx().ProductDataFolder().Get()) / "Mine.tps").string());
  Click(620, 25);
  EXPECT_EQ(fx().NumPresets(), before + 1) << "the list is rebuilt with the saved preset";
}

}  // namespace
