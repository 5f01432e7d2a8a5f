// The preset bar as Orrisan configures it and the files its dialogs and the analyser menu's read:
// the menu's entries, stepping within the factory and user slots, "Save Preset..." listing the
// file at once, "Save as Default" only after a yes, and damaged or foreign files refused.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/graphics/menus/IAnalyzerMenu.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "platform/graphics/Dialogs.h"
#include "products/Orrisan/tests/OrrisanEditorFixture.h"

using namespace orrisan;

namespace {

namespace fs = std::filesystem;

// The tests drive the bar as a user would: an answer is queued with Backend(), a click sets the
// action off, and the result is read from the plugin, from disk or from what the backend recorded
// as shown.
class OrrisanEditorPresets : public OrrisanEditorTest {
 protected:
  // The clicks land on these fixed points, so a change of the bar's layout must be carried over
  // here.
  static constexpr int kPresetButtonX = 335, kPreviousX = 548, kNextX = 576, kBarY = 15;
  // Gives null if control 3 is of another type, so a new order of controls shows up in the first
  // test's null check.
  IExtPresetMenuNew* Bar() const { return dynamic_cast<IExtPresetMenuNew*>(Control(3)); }
  // If the item opens a dialog, the caller must queue that dialog's answer before this, because
  // the click comes at once.
  void Choose(const char* item) {
    Backend().AnswerMenu(item);
    Click(kPresetButtonX, kBarY);
  }
  // Reads the top level of the latest menu, so one must have been shown before; a separator
  // becomes "-".
  std::vector<std::string> MenuLabels() {
    std::vector<std::string> labels;
    for (const auto& item : Backend().MenusShown().back().menu.items)
      labels.push_back(item.separator ? "-" : item.label);
    return labels;
  }
  // File names are appended directly, so this folder, like the one in DefaultFile(), has to end in
  // a separator.
  std::string UserFolder() const { return plugin->ProductDataFolder().Get(); }
  std::string DefaultFile() const { return std::string(plugin->FormatFolder()) + "default.tps"; }
  // Every parameter's normalised value.
  std::vector<double> Values() const {
    std::vector<double> values;
    for (int i = 0; i < kNumParams; ++i) values.push_back(plugin->ParameterAt(i)->value);
    return values;
  }
};

}  // namespace

TEST_F(OrrisanEditorPresets, TheMenuHasNoRandomizeEntryAndUserOnlyWithUserPresets) {
  Open();
  ASSERT_NE(Bar(), nullptr);
  const int factory = plugin->FactoryPresetCount();
  ASSERT_GT(factory, 1);
  Backend().AnswerMenuCancel();
  Click(kPresetButtonX, kBarY);
  const std::vector<std::string> without = {"Load Preset...", "Reset to Default", "-", "Save Preset...",
                                            "Save as Default", "-", "Factory"};
  EXPECT_EQ(MenuLabels(), without);
  // "Save Preset..." in the user folder: listed under "User" at once, and shown as chosen.
  SetFromHost(BandParam(2, kFilterGain), 7.5);
  Backend().AnswerFileDialog(UserFolder() + "Bright.tps");
  Choose("Save Preset...");
  EXPECT_TRUE(fs::exists(UserFolder() + "Bright.tps"));
  const platform::FileDialogRequest& request = Backend().FileDialogsShown().back();
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.defaultExtension, "tps");
  // Slot 0, then the factory presets, then the one user preset just saved.
  EXPECT_EQ(plugin->NumPresets(), 1 + factory + 1);
  Backend().AnswerMenuCancel();
  Click(kPresetButtonX, kBarY);
  std::vector<std::string> with = without;
  with.push_back("User");
  EXPECT_EQ(MenuLabels(), with);
}

TEST_F(OrrisanEditorPresets, StepsStayWithinTheFirstAndTheLastSlot) {
  Open();
  Backend().AnswerFileDialog(UserFolder() + "Zed.tps");
  Choose("Save Preset...");
  const int last = plugin->NumPresets() - 1;
  ASSERT_EQ(last, plugin->FactoryPresetCount() + 1);
  IExtPresetMenuNew* bar = Bar();
  // The save may have left a slot chosen, so the state of having none is set by hand.
  bar->lastChosen = IExtPresetMenuNew::kNoPreset;
  Click(kPreviousX, kBarY);  // nothing chosen yet: previous stays
  EXPECT_EQ(bar->lastChosen, IExtPresetMenuNew::kNoPreset);
  Click(kNextX, kBarY);
  EXPECT_EQ(bar->lastChosen, 1);
  Click(kPreviousX, kBarY);
  EXPECT_EQ(bar->lastChosen, 1);  // never back to slot 0
  // From slot 1, last - 1 clicks reach the end, and the other three push against it.
  for (int i = 0; i < last + 2; ++i) Click(kNextX, kBarY);
  EXPECT_EQ(bar->lastChosen, last);  // no wrap-around
  EXPECT_STREQ(plugin->PresetName(0), "Zed");
}

TEST_F(OrrisanEditorPresets, SaveAsDefaultWritesOnlyAfterAYes) {
  Open();
  ASSERT_FALSE(fs::exists(DefaultFile()));
  SetFromHost(kOutputGain, -4.5);
  // The no has to come first: after a yes the file exists, and the check for its absence could not
  // hold.
  for (int answer : {platform::kAnswerNo, platform::kAnswerYes}) {
    SCOPED_TRACE(answer);
    // Comparing with the count before proves that back() is the box of this choice and not an
    // older one.
    const size_t boxes = Backend().MessageBoxesShown().size();
    Backend().AnswerMessageBox(answer);
    Choose("Save as Default");
    ASSERT_EQ(Backend().MessageBoxesShown().size(), boxes + 1);
    EXPECT_EQ(Backend().MessageBoxesShown().back().text, "Overwrite?");
    EXPECT_EQ(Backend().MessageBoxesShown().back().caption, "Save Default Preset");
    EXPECT_EQ(fs::exists(DefaultFile()), answer == platform::kAnswerYes);
  }
  // The next instance starts from it.
  Close();
  OrrisanPtr next = Make();
  EXPECT_DOUBLE_EQ(next->ParameterAt(kOutputGain)->value, -4.5);
  EXPECT_STREQ(next->PresetName(0), plugin->PresetName(0));
}

TEST_F(OrrisanEditorPresets, DamagedOrForeignPresetAndReferenceFilesChangeNothing) {
  Open();
  SetFromHost(BandParam(5, kFilterGain), 3.5);
  // A good preset to cut and to mangle.
  Backend().AnswerFileDialog(UserFolder() + "Good.tps");
  Choose("Save Preset...");
  std::string good;
  {
    std::ifstream in(UserFolder() + "Good.tps", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Ensures that the half kept for the truncated file still has 20 bytes or more.
  ASSERT_GT(good.size(), 40u);
  std::string foreign = good;
  // The name must occur in the file, since replace throws on npos; the new one is a byte longer,
  // so all that follows it moves by one.
  foreign.replace(foreign.find("Orrisan"), 7, "Pellinor");
  // The explicit length 8 keeps the zero bytes, at which a plain literal would end. "FPCh" is a
  // literal of its own because its F would otherwise be read as a further digit of \x10.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"truncated.tps", good.substr(0, good.size() / 2)},
      {"foreign.tps", foreign},
      {"empty.tps", ""},
      {"garbage.fxp", std::string("CcnK\0\0\0\x10", 8) + "FPCh"},
      {"short.fxp", "CcnK"},
  };
  // Differs from the 3.5 in the saved file, so even a partly applied load would show in Values().
  SetFromHost(BandParam(5, kFilterGain), -2.0);
  const std::vector<double> before = Values();
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the dialog's answer names the file.
    std::ofstream(UserFolder() + name, std::ios::binary) << bytes;
    Backend().AnswerFileDialog(UserFolder() + name);
    Choose("Load Preset...");
    EXPECT_EQ(Values(), before);
  }

  // Reference curves through the analyser menu: a file that is not one is refused with a message,
  // and the reference stays as it was.
  const std::vector<double> reference(plugin->reference.levels.get(),
                                      plugin->reference.levels.get() + plugin->reference.count);
  const IBounds menu = plugin->analyserMenu->drawBounds;
  // Here too the length is given, so that cut.ref has six bytes and not just the first.
  for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"text.ref", "hello"}, {"empty.ref", ""}, {"cut.ref", std::string("\x10\0\0\0\0\0", 6)}}) {
    SCOPED_TRACE(name);
    std::ofstream(UserFolder() + name, std::ios::binary) << bytes;
    const size_t boxes = Backend().MessageBoxesShown().size();
    // Both answers are queued before the click, as the menu entry leads on to the file dialog.
    Backend().AnswerFileDialog(UserFolder() + name);
    Backend().AnswerMenu("Load Reference");
    Click(menu.left + 4, menu.top + 4);
    ASSERT_EQ(Backend().MessageBoxesShown().size(), boxes + 1);
    EXPECT_EQ(Backend().MessageBoxesShown().back().caption, "Error Load");
    // The vector is built from the current count, so a changed length fails as well as a changed
    // level.
    EXPECT_EQ(std::vector<double>(plugin->reference.levels.get(),
                                  plugin->reference.levels.get() + plugin->reference.count),
              reference);
  }
  // Refused reference files must leave the parameters alone too.
  EXPECT_EQ(Values(), before);
}
