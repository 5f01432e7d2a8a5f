#pragma once
// Tesquel's editor in a headless window large enough for the largest GUI scale, the instance set
// up at 48 kHz in stereo: its controls as the layout builder attached them, the host's and the
// user's changes, audio played with the editor ticking after it, and pictures of the window.
#include <cstdio>
#include <string>

#include "framework/core/testing/ProductFixture.h"
#include "framework/graphics/testing/PicturePath.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "framework/graphics/vector/ITextControl_SVG1.h"
#include "platform/graphics/RasterPng.h"
#include "products/Tesquel/Tesquel.h"

using TesquelProductTest = ProductFixture<Tesquel>;

class TesquelEditorTest : public ProductEditorTest<TesquelProductTest> {
 public:
  TesquelEditorTest() : ProductEditorTest({0, 0, 1900, 1100}) {}

  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 512);
    Open();
    Ticks(1);
  }

  const char* Text(int index) const {
    auto* text = dynamic_cast<ITextControl_SVG1*>(Control(index));
    return text ? text->text.Get() : "<none>";
  }
  // A new scale from the host, and the tick that resizes the window for it.
  void Scale(double scale) {
    SetFromHost(tesquel::kGuiScale, scale);
    Ticks(2);
  }
  void PaintAll() { graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height)); }
  // The whole window painted and written into the test's folder (QF_KEEP_PNG keeps it).
  void Shot(const std::string& name) {
    PaintAll();
    const platform::RasterBitmap* bitmap = graphics->DrawBitmap();
    ASSERT_NE(bitmap, nullptr);
    const std::string path = PicturePath(dataFolder, "tesquel_" + name + ".png");
    EXPECT_TRUE(platform::RasterSavePng(*bitmap, path));
    std::printf("saved %s\n", path.c_str());
  }
};
