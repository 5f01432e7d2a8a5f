// Fennick's editor: the receiver's whole view repainted, a read-out tick (six texts handed over,
// written into their controls and what that dirtied repainted), and the channel menu built with
// every one of its 257 channels and twelve submenus.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/ProductEditorBench.h"
#include "framework/core/IParamValue.h"
#include "products/Fennick/Fennick.h"
#include "products/Fennick/controls/IMyPopupMenuChannel.h"

namespace {

struct Editor : bench::ProductEditor<Fennick> {
  Editor() : ProductEditor("qf-fennick-bench") {
    plug->SetParameterFromHost(fennick::kMode, 1.0);  // the receiver: the full view
    plug->GuiOpened();
    plug->GuiRefreshTick(nullptr);
    Paint();
  }
};

void BM_FennickEditorRepaint(benchmark::State& state) {
  Editor editor;
  for (auto _ : state) editor.Paint();
}
BENCHMARK(BM_FennickEditorRepaint)->Unit(benchmark::kMillisecond);

void BM_FennickReadoutTick(benchmark::State& state) {
  Editor editor;
  int n = 0;
  double pixels = 0, areas = 0;
  for (auto _ : state) {
    fennick::FennickReadouts r;
    for (int k = 0; k < fennick::kReadouts; ++k) std::snprintf(r.texts[k], sizeof r.texts[k], "%.1f", -(n % 50) * 0.7 - k);
    r.mismatch = n++ % 2 == 1;
    editor.plug->readoutHandover.Publish(r);
    editor.plug->GuiRefreshTick(nullptr);
    editor.PaintDirty(pixels, areas);
  }
  state.counters["repainted pixels"] = pixels;
  state.counters["repainted areas"] = areas;
}
BENCHMARK(BM_FennickReadoutTick)->Unit(benchmark::kMicrosecond);

// Every other channel taken by a sender or a receiver, so that each item has its marks.
void BM_FennickChannelMenuBuild(benchmark::State& state) {
  Editor editor;
  Fennick& plug = *editor.plug;
  for (int c = 1; c < fennick::kLinkChannels; ++c) {
    plug.hasSender[c] = c % 2 == 0;
    plug.hasReceiver[c] = c % 3 == 0;
  }
  IMyPopupMenuChannel* menu = nullptr;
  for (int i = 0; i < plug.editor->ControlCount() && !menu; ++i)
    menu = dynamic_cast<IMyPopupMenuChannel*>(plug.editor->GetControl(i));
  if (!menu) {
    state.SkipWithError("no channel menu");
    return;
  }
  int current = 0;
  for (auto _ : state) {
    menu->BuildChannelMenu(current);
    current = (current + 37) % fennick::kLinkChannels;
    benchmark::DoNotOptimize(menu->menu.ItemCount());
  }
}
BENCHMARK(BM_FennickChannelMenuBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
