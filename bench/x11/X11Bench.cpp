// The X11 back end on an Xvfb of its own: putting a whole 1744 x 900 editor on the screen (composed
// from its windows' bitmaps, through MIT-SHM when the server has it, up to the server having
// drawn it), and what an idle editor costs its host's loop per tick.
#include <benchmark/benchmark.h>

#include <ctime>

#include "platform/graphics/WindowSystem.h"
#include "platform/x11/testing/X11TestSession.h"

namespace {

using platform::testing::X11TestSession;

struct ShownEditor {
  X11TestSession session;
  platform::Window* frame = nullptr;
  platform::Window* view = nullptr;
  std::unique_ptr<platform::RasterMemBitmap> drawing;

  ShownEditor() {
    if (!session.Ready()) return;
    const platform::XWindowId host = session.MakeHostWindow(0, 0, 1744, 900);
    frame = platform::CreateWindow({nullptr, false, "BenchFrame", {0, 0, 1744, 900}, nullptr, nullptr});
    view = platform::CreateWindow({frame, true, "BenchEditor", {0, 0, 1744, 900}, nullptr, nullptr});
    drawing = platform::RasterMemBitmap::Create(1744, 900);
    for (int y = 0; y < 900; ++y)
      for (int x = 0; x < 1744; ++x) drawing->Row(y)[x] = 0xff000000u | uint32_t(x * 7 + y * 3);
    drawing->MarkDirty();
    session.Backend().Show(*frame, host);
    session.Backend().Sync();
  }
  ~ShownEditor() {
    if (frame) platform::DestroyWindow(frame);
  }
};

void BM_PresentWholeEditor(benchmark::State& state) {
  ShownEditor e;
  if (!e.frame) {
    state.SkipWithError("no Xvfb");
    return;
  }
  state.SetLabel(e.session.Backend().HasShm() ? "MIT-SHM" : "no MIT-SHM");
  for (auto _ : state) {
    e.view->Present(*e.drawing, e.view->ClientRect());
    e.session.Backend().Sync();
  }
}
BENCHMARK(BM_PresentWholeEditor)->Unit(benchmark::kMillisecond);

// One host run-loop tick of an open editor with nothing to draw: CPU time per tick; at the 10 ms
// tick the VST3 view registers, the share of a core is this over 10 ms.
void BM_IdleTick(benchmark::State& state) {
  ShownEditor e;
  if (!e.frame) {
    state.SkipWithError("no Xvfb");
    return;
  }
  for (auto _ : state) e.session.Backend().Tick();
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
