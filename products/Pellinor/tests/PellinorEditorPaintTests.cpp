// The painted editor as PNG files, for a look: the normal and the large-scope view at 100 % and
// 200 %, with twelve active bands, both spectra of a second of audio and a reference.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/graphics/scope/IScope.h"
#include "framework/graphics/testing/PicturePath.h"
#include "platform/graphics/RasterPng.h"
#include "products/Pellinor/tests/PellinorEditorFixture.h"

using namespace pellinor;

namespace {

class PellinorEditorPaint : public PellinorEditorTest {
 protected:
  // Pink noise with a tone, one second at 48 kHz, the editor ticking as a host's timer does.
  void RunAudio() {
    plugin->IFxWrapper::Setup(48000, 512);
    plugin->SetActive(true);
    PlayNoiseAndTone(1.0);
  }
  // Every band on, each of another kind.
  void TwelveBands() {
    const int types[kBands] = {10, 3, 0, 0, 7, 0, 8, 0, 0, 4, 0, 11};
    const double gains[kBands] = {0, 4, -6, 3, 0, -4, 0, 5, -3, -5, 2, 0};
    for (int b = 0; b < kBands; ++b) {
      SetFromHost(BandParam(b, kFilterActive), 1);
      SetFromHost(BandParam(b, kFilterType), types[b]);
      SetFromHost(BandParam(b, kFilterGain), gains[b]);
      SetFromHost(BandParam(b, kFilterQ), 1.2);
    }
  }
};

}  // namespace

TEST_F(PellinorEditorPaint, PaintsBothViewsAtBothSizes) {
  Open();
  TwelveBands();
  RunAudio();
  for (int large : {0, 1}) {
    SetFromHost(kLargeScope, large);
    for (int index : {2, 6}) {
      SCOPED_TRACE(std::to_string(large) + " " + std::to_string(index));
      SetFromHost(kGuiScale, index);
      Ticks(2);
      graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
      const platform::RasterBitmap* bitmap = graphics->DrawBitmap();
      ASSERT_NE(bitmap, nullptr);
      EXPECT_EQ(bitmap->Width(), index == 2 ? 872 : 1744);
      EXPECT_EQ(bitmap->Height(), index == 2 ? 632 : 1264);
      EXPECT_GT(plugin->scope->sourceA.pointCount, 0);
      // The title row of the background, not the black panel under it.
      EXPECT_NE(bitmap->Pixel(graphics->width / 2, 2) & 0xffffff, 0u);
      const std::string path = PicturePath(dataFolder, std::string("pellinor_editor") + (large ? "_large_" : "_") +
                                                         (index == 2 ? "100" : "200") + ".png");
      EXPECT_TRUE(platform::RasterSavePng(*bitmap, path));
      std::printf("saved %s\n", path.c_str());
    }
  }
}
