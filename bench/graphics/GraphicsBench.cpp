// The editor's common drawing work: presenting a whole double-resolution editor, painting one
// frame of a knob strip, rescaling the background, and drawing and measuring value texts.
#include <benchmark/benchmark.h>

#include "platform/graphics/RasterBitmap.h"
#include "platform/graphics/RasterCachedFont.h"
#include "platform/graphics/RasterDraw.h"

namespace {

using namespace platform;

constexpr int kEditorW = 1744, kEditorH = 900;

std::unique_ptr<RasterMemBitmap> Noise(int w, int h, bool opaque) {
  auto b = RasterMemBitmap::Create(w, h);
  uint32_t state = 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      state = state * 1664525u + 1013904223u;
      b->Row(y)[x] = Premultiply(opaque ? (state | 0xff000000u) : state);
    }
  b->MarkDirty();
  return b;
}

void FullEditorBlit(benchmark::State& state) {
  auto drawing = RasterSysBitmap::Create(kEditorW, kEditorH);
  auto window = RasterMemBitmap::Create(kEditorW, kEditorH);
  auto background = Noise(kEditorW, kEditorH, true);
  RasterBlit(drawing.get(), background.get(), 0, 0, 0, 0, kEditorW, kEditorH, 1.0f, kRasterCopy);
  const int mode = int(state.range(0));
  for (auto _ : state) {
    RasterBlit(window.get(), drawing.get(), 0, 0, 0, 0, kEditorW, kEditorH, 1.0f, mode);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kEditorW * kEditorH * 4);
}
BENCHMARK(FullEditorBlit)->Arg(kRasterCopy)->Arg(kRasterCopy | kRasterUseAlpha)->Unit(benchmark::kMicrosecond);

// A 101-frame strip of 120 x 120 frames (a double-resolution 60 x 60 knob), stacked; each
// iteration looks up the frame of a value as the painting code does and blends it in.
void KnobStripFrame(benchmark::State& state) {
  constexpr int kFrames = 101, kSide = 120;
  auto strip = Noise(kSide, kSide * kFrames, false);
  auto drawing = Noise(kEditorW, kEditorH, true);
  int n = 0;
  for (auto _ : state) {
    const int frame = n++ % kFrames + 1;
    const int sy = frame >= 2 ? int(double(strip->Height()) * (frame - 1) / kFrames + 0.5) : 0;
    RasterBlit(drawing.get(), strip.get(), 400, 300, 0, sy, kSide, kSide, 1.0f, kRasterCopy | kRasterUseAlpha);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(KnobStripFrame)->Unit(benchmark::kMicrosecond);

void BackgroundRescale(benchmark::State& state) {
  auto background = Noise(kEditorW, kEditorH, true);
  auto scaled = RasterMemBitmap::Create(1308, 675);  // a GUI scale of 0.75
  for (auto _ : state) {
    RasterScaledBlit(scaled.get(), background.get(), 0, 0, 1308, 675, 0, 0, kEditorW, kEditorH, 1.0f,
                     kRasterCopy | kRasterBilinear);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BackgroundRescale)->Unit(benchmark::kMicrosecond);

void ValueText(benchmark::State& state) {
  FontSpec spec;
  spec.height = 24;
  auto font = RasterCachedFont::Create(spec);
  font->SetTextColour(0xffe0e0e0);
  auto drawing = Noise(kEditorW, kEditorH, true);
  const bool measure = state.range(0) != 0;
  for (auto _ : state) {
    Rect r{400, 300, 520, 330};
    font->DrawText(measure ? nullptr : drawing.get(), "-12.5 dB", -1, r,
                   kTextCentre | kTextSingleLine | kTextVCentre | (measure ? kTextCalcRect : 0));
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(ValueText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
