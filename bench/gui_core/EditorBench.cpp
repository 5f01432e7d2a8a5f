// The editor's steady costs: a quiet redraw tick over a full control list, a repaint of the
// whole editor, and a drag on a bound control through to the plug-in.
#include <benchmark/benchmark.h>

#include "framework/core/testing/RecordingWrapper.h"
#include "framework/graphics/controls/IPanelControl.h"
#include "framework/graphics/core/IGraphicsWin.h"

namespace {

constexpr int kWidth = 872;
constexpr int kHeight = 450;
constexpr int kControls = 200;

// A bound control that follows the pointer as a knob does.
class DragControl : public IPanelControl {
 public:
  DragControl(IFxBase* plug, const IBounds& bounds, int paramIndex)
      : IPanelControl(plug, bounds, IArgbColour(255, 90, 120, 160)) {
    this->paramIndex = paramIndex;
  }
  void HandleDrag(int, int, int, int dy, const IMouseKeys&) override {
    value -= dy * 0.001;
    if (value < 0.05) value = 0.95;
    RefreshValue(true);
  }
};

struct Editor {
  Editor() : plug(kControls, "2-2") {
    for (int i = 0; i < kControls; ++i) plug.ParameterAt(i)->DefineDouble("p", 0.5, 0.0, 1.0, 0.01);
    graphics = new IGraphicsWin(&plug, kWidth, kHeight, 25);
    graphics->AddBackgroundPanel(IArgbColour(255, 20, 20, 30));
    for (int i = 0; i < kControls; ++i) {
      const int x = (i % 20) * 43, y = (i / 20) * 45;
      graphics->AddControl(new DragControl(&plug, IBounds(x, y, x + 40, y + 40), i));
    }
    plug.ConnectGraphics(graphics);
  }
  RecordingWrapper plug;
  IGraphicsWin* graphics;  // the plug-in's
};

void BM_QuietTick(benchmark::State& state) {
  Editor editor;
  editor.graphics->PaintControls(IBounds(0, 0, kWidth, kHeight));
  editor.graphics->PaintControls(IBounds(0, 0, kWidth, kHeight));
  for (auto _ : state) benchmark::DoNotOptimize(editor.graphics->CollectDirtyRects());
}
BENCHMARK(BM_QuietTick);

void BM_RepaintWholeEditor(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) editor.graphics->PaintControls(IBounds(0, 0, kWidth, kHeight));
  state.SetItemsProcessed(state.iterations() * (kControls + 1));
}
BENCHMARK(BM_RepaintWholeEditor);

void BM_DragOnBoundControl(benchmark::State& state) {
  Editor editor;
  IMouseKeys keys(true, false, false, false, false);
  editor.graphics->HandlePress(20, 20, keys);
  int y = 20;
  int sent = 0;
  for (auto _ : state) {
    editor.graphics->HandleDrag(20, (y = 61 - y), keys);
    if (++sent == 4096) {  // the record of host calls would grow without end
      sent = 0;
      state.PauseTiming();
      editor.plug.ClearCalls();
      state.ResumeTiming();
    }
  }
  editor.graphics->HandleRelease(20, y, keys);
}
BENCHMARK(BM_DragOnBoundControl);

}  // namespace

BENCHMARK_MAIN();
