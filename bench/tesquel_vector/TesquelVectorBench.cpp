// Tesquel's editor art: a frame of all 63 graphics at their controls' sizes (at 100 % and
// 300 %), and one element drawn with a new surface each time or with the surface it kept.
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/core/testing/RecordingWrapper.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "products/Tesquel/vector/TesquelGraphics.h"
#include "products/Tesquel/vector/testing/TesquelGraphicsSheet.h"

namespace {

struct Sheet {
  explicit Sheet(double scale) : plug(0, "2-2") {
    tesquel::BuildGraphics(table);
    table.SetScale(scale, scale);
    int height = 0;
    places = tesquel::LayOutSheet(scale, static_cast<int>(640 * scale), &height);
    editor = new IGraphicsWin(&plug, static_cast<int>(640 * scale), height, 25);
    plug.ConnectGraphics(editor);
    editor->drawArea = IBounds(0, 0, editor->width, height);
  }
  VectorGraphicTable table;
  RecordingWrapper plug;
  IGraphicsWin* editor;  // the plug-in's
  std::vector<IBounds> places;
};

void BM_AllGraphicsFrame(benchmark::State& state) {
  Sheet sheet(state.range(0) / 100.0);
  sheet.table.SetSurfaceCaching(state.range(1) != 0);
  for (auto _ : state) tesquel::DrawSheet(sheet.editor, sheet.table, sheet.places);
  state.SetLabel(state.range(1) ? "surfaces kept" : "a surface per draw");
}
BENCHMARK(BM_AllGraphicsFrame)->Args({100, 0})->Args({100, 1})->Args({300, 0})->Args({300, 1})
    ->Unit(benchmark::kMillisecond);

// One read-out box (130 x 106 with its hard shadow) and one value text drawn as paths.
void BM_OneElement(benchmark::State& state) {
  Sheet sheet(1.0);
  VectorGraphic* g = sheet.table.GetItem(state.range(0));
  g->SetText("-23.0");
  g->SetSurfaceCaching(state.range(1) != 0);
  VectorElement* e = g->Layer(g->LayerCount() - 1)->At(0);
  const IBounds box = state.range(0) == 30 ? IBounds(10, 10, 140, 116) : IBounds(10, 10, 134, 60);
  for (auto _ : state) benchmark::DoNotOptimize(e->Draw(sheet.editor, box, nullptr));
  state.SetLabel(state.range(1) ? "surface kept" : "a surface per draw");
}
BENCHMARK(BM_OneElement)->Args({30, 0})->Args({30, 1})->Args({32, 0})->Args({32, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
