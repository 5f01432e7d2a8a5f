// The painted editor as PNG files, for a look: the compact and the large view with twelve active
// bands and both spectra of two seconds of audio.
#include <cstdio>
#include <string>

#include "framework/graphics/scope/IScope.h"
#include "framework/graphics/testing/PicturePath.h"
#include "platform/graphics/RasterPng.h"
#include "products/Orrisan/tests/OrrisanEditorFixture.h"

using namespace orrisan;

TEST_F(OrrisanEditorTest, PaintsBothViews) {
  Open();
  TwelveBands();
  SetFromHost(kShowMax, 1);
  RunAudio();
  for (int large : {0, 1}) {
    SCOPED_TRACE(large);
    SetFromHost(kLargeScope, large);
    Ticks(2);
    graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
    const platform::RasterBitmap* bitmap = graphics->DrawBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 872);
    EXPECT_EQ(bitmap->Height(), 632);
    EXPECT_GT(plugin->scope->sourceA.pointCount, 0);
    EXPECT_GT(plugin->scope->sourceB.pointCount, 0);
    // The title row of the background, not the black panel under it.
    EXPECT_NE(bitmap->Pixel(graphics->width / 2, 2) & 0xffffff, 0u);
    const std::string path = PicturePath(dataFolder, std::string("orrisan_editor") + (large ? "_large" : "") + ".png");
    EXPECT_TRUE(platform::RasterSavePng(*bitmap, path));
    std::printf("saved %s\n", path.c_str());
  }
}
