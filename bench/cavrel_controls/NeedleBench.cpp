// Cavrel's needle: one paint of IRotateBitmapControl with a 472 x 544-unit needle drawn at four
// image pixels a unit, in the editor of one instrument (472 x 308 units), the needle at (0, 36),
// at 100 %, 200 % and 400 % GUI scale. The editor repaints two needles every frame; the goal is
// 1 ms or less a paint at 100 %.
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/core/testing/RecordingWrapper.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "platform/graphics/RasterDraw.h"
#include "products/Cavrel/controls/IRotateBitmapControl.h"

namespace {

constexpr int kDensity = 4;
constexpr int kNeedleW = 472 * kDensity, kNeedleH = 544 * kDensity;
constexpr int kEditorW = 472, kEditorH = 308;

// A dark shaft from a fifth below the top to the pivot at the bottom centre, a red tip and a
// cap over the pivot, on transparency.
std::unique_ptr<platform::RasterMemBitmap> NeedleBitmap() {
  auto needle = platform::RasterMemBitmap::Create(kNeedleW, kNeedleH);
  const int centre = kNeedleW / 2, top = kNeedleH / 5;
  platform::RasterFillRect(needle.get(), centre - 6, top, 12, kNeedleH - top, 0xff181818, 1.0f, platform::kRasterCopy);
  platform::RasterFillRect(needle.get(), centre - 6, top, 12, 120, 0xffd02020, 1.0f, platform::kRasterCopy);
  platform::RasterFillRect(needle.get(), centre - 60, kNeedleH - 120, 120, 120, 0xff303030, 1.0f,
                           platform::kRasterCopy);
  return needle;
}

void BM_NeedlePaint(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const std::unique_ptr<platform::RasterMemBitmap> bitmap = NeedleBitmap();
  ISkinImage image;
  image.width = kNeedleW;
  image.height = kNeedleH;
  image.bitmap = bitmap.get();
  image.scaleX = image.scaleY = kDensity;
  RecordingWrapper plug(1, "2-2");
  auto* editor = new IGraphicsWin(&plug, kEditorW * scale, kEditorH * scale, 25);
  editor->imageScaleX = editor->imageScaleY = kDensity;
  editor->guiScaleX = editor->guiScaleY = scale;
  editor->AddBackgroundPanel(IArgbColour(255, 230, 225, 210));
  auto* needle = new IRotateBitmapControl(&plug, 0, 36, image);
  editor->AddControl(needle);
  plug.ConnectGraphics(editor);
  editor->ApplyScale(kEditorW, kEditorH, scale, scale);
  editor->drawArea = IBounds(0, 0, kEditorW * scale, kEditorH * scale);
  editor->DrawBitmap()->SetClip(editor->drawArea.ToRect());
  double value = 0.0;
  for (auto _ : state) {
    needle->ReceiveValue(value);
    needle->Paint(editor);
    value = value >= 1.0 ? 0.0 : value + 0.01;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NeedlePaint)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
