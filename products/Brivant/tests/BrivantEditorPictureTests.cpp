// The painted editor as PNG files, every module page, and at 100 % and 200 % in each theme, after
// audio through busy modules, for a look.
#include <cstdio>
#include <string>

#include "framework/graphics/testing/PicturePath.h"
#include "platform/graphics/RasterPng.h"
#include "products/Brivant/tests/BrivantEditorFixture.h"

namespace {

using namespace brivant;
using namespace product_signals;

using BrivantEditorPicture = BrivantEditorTest;

TEST_F(BrivantEditorPicture, PaintsEveryThemeAtTwoScales) {
  // The modules and display modes are set before the audio runs, so the signal passes through them
  // and the meters have something to show.
  for (const auto& [index, plain] : {std::pair{kComp0_offon, 1.0}, {kComp0_thres, -30.0}, {kFilter0MF_gain, 6.0},
                                     {kFilter0HF_offon, 1.0}, {kModuleDisplayMode, 4.0}, {kMeterDisplayMode, 2.0}})
    HostSets(index, plain);
  const std::vector<double> x = Tone(24000, 440, 0.4);
  RunBlocks(*plugin, {x, x}, 2, 512);
  // Reads the window size on each call, so it follows the GUI scale. The assertion inside leaves
  // only the lambda, and the test goes on to the next picture.
  auto save = [this](const std::string& name) {
    graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
    const platform::RasterBitmap* bitmap = graphics->DrawBitmap();
    ASSERT_NE(bitmap, nullptr);
    const std::string path = PicturePath(dataFolder, "brivant_editor_" + name + ".png");
    EXPECT_TRUE(platform::RasterSavePng(*bitmap, path));
    std::printf("saved %s\n", path.c_str());
  };
  // Every module page, and the second EQ.
  const char* const pages[] = {"gate1", "gate2", "deesser1", "deesser2", "comp1", "comp2", "sat", "limit1", "limit2"};
  HostSets(kEqDisplayMode, 1);
  for (int page = 0; page < 9; ++page) {
    HostSets(kModuleDisplayMode, page);
    save(std::string("page_") + pages[page]);
  }
  // Returns to the first filter and to page 4, comp1, so all theme pictures show the same page.
  HostSets(kEqDisplayMode, 0);
  HostSets(kModuleDisplayMode, 4);
  const char* const themes[] = {"default", "amber", "black", "red"};
  // Scale 2 is the 836 wide window and 6 the 1672 wide one, which the file names call 100 and 200.
  for (int scale : {2, 6}) {
    HostSets(kGuiScale, scale);
    for (int theme = 0; theme < 4; ++theme) {
      HostSets(kTheme, theme);
      EXPECT_EQ(graphics->width, scale == 2 ? 836 : 1672);
      save(std::string(themes[theme]) + (scale == 2 ? "_100" : "_200"));
    }
  }
}

}  // namespace
