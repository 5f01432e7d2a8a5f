// The vector-drawn controls' costs: one face painted (a cairo surface per element, made,
// drawn, composited and freed), a face with its text, and the history's append per entry.
#include <benchmark/benchmark.h>

#include "dsp/loudness/LoudnessHistory.h"
#include "framework/core/testing/RecordingWrapper.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/vector/VectorShapeTable.h"

namespace {

// Builds an editor without opening a window and times two prepared shapes painted into it, then
// times a loudness history on its own. The fixture is set up before each timed loop, so its
// construction stays out of the figures. Because plug is declared after table, it is destroyed
// first, and table outlives the graphics that plug holds.
struct Editor {
  Editor() : plug(1, "2-2") {
    graphics = new IGraphicsWin(&plug, 400, 200, 25);
    graphics->AddBackgroundPanel(IArgbColour(255, 20, 20, 30));
    plug.ConnectGraphics(graphics);
    // Set by hand to the full 400 by 200 area, which contains the bounds both benchmarks paint.
    graphics->drawArea = IBounds(0, 0, 400, 200);
    table.Preallocate();
    auto* face = new VectorShapeList;
    face->AddShape(IArgbColour(255, 60, 60, 70), 4, true, IArgbColour(255, 200, 200, 200), 2, true,
                   IArgbColour(128, 0, 0, 0), 1, 2);
    table.GetItem(0)->AddLayer(face);
    auto* label = new VectorShapeList;
    label->AddTextShape(HeapString("-23.0 LUFS"), IArgbColour(255, 255, 255, 255), 12, 0, 1);
    auto* plain = new VectorShapeList;
    // No outline or shadow here, unlike item 0, so the two paint timings differ by more than the
    // text.
    plain->AddShape(IArgbColour(255, 60, 60, 70), 4, false, IArgbColour(), 0, false, IArgbColour(), 0, 0);
    table.GetItem(1)->AddLayer(plain);
    table.GetItem(1)->AddLayer(label);
  }
  VectorShapeTable table;
  RecordingWrapper plug;
  IGraphicsWin* graphics;  // the plug-in's
};

void BM_PaintShadowedOutlinedFace(benchmark::State& state) {
  Editor editor;
  const VectorShape* shape = editor.table.GetItem(0);
  for (auto _ : state) benchmark::DoNotOptimize(shape->Paint(editor.graphics, IBounds(20, 20, 100, 44), 0));
}
BENCHMARK(BM_PaintShadowedOutlinedFace);

void BM_PaintFaceWithText(benchmark::State& state) {
  Editor editor;
  const VectorShape* shape = editor.table.GetItem(1);
  for (auto _ : state) benchmark::DoNotOptimize(shape->Paint(editor.graphics, IBounds(20, 20, 100, 44), 0));
}
BENCHMARK(BM_PaintFaceWithText);

void BM_HistoryAppend(benchmark::State& state) {
  constexpr int kCapacity = 1 << 16;
  LoudnessHistory history;
  history.Setup(kCapacity);
  HistoryEntry entry;
  entry.integrated = -23.0;
  for (auto _ : state) {
    // A refused entry is dropped, not retried: the clear lets later iterations append again, so
    // its cost is spread over the whole fill.
    if (!history.Add(entry)) history.Clear();
  }
}
BENCHMARK(BM_HistoryAppend);

}  // namespace

BENCHMARK_MAIN();
