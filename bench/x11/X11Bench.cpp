// The X11 back end on an Xvfb of its own: putting a whole 1744 x 900 editor on the screen (composed
// from its windows' bitmaps, through MIT-SHM when the server has it, up to the server having
// drawn it), and what an idle editor costs: one loop tick, and the share of a core an open editor
// takes over a few seconds of a host's loop (process CPU time from getrusage over wall time).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <functional>

#include "platform/graphics/WindowSystem.h"
#include "platform/os/Clock.h"
#include "platform/os/Thread.h"
#include "platform/x11/testing/X11TestSession.h"
#if defined(QF_MORVANE_VST3)
#include "platform/vst2/Vst2Module.h"
#include "platform/vst2/Vst2Plugin.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/vst3/host/HostApplication.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#endif

namespace {

using platform::testing::X11TestSession;

constexpr int kWidth = 1744, kHeight = 900;
// A host's GUI loop: the VST3 view's timer and the VST2 idle calls come about this often.
constexpr int kLoopMs = 10;
constexpr uint64_t kIdleSpanMs = 3000;

struct ShownEditor {
  X11TestSession session;
  platform::XWindowId host = 0;
  platform::Window* frame = nullptr;
  platform::Window* view = nullptr;
  std::unique_ptr<platform::RasterMemBitmap> drawing;

  ShownEditor() {
    if (!session.Ready()) return;
    host = session.MakeHostWindow(0, 0, kWidth, kHeight);
    frame = platform::CreateWindow({nullptr, false, "BenchFrame", {0, 0, kWidth, kHeight}, nullptr, nullptr});
    view = platform::CreateWindow({frame, true, "BenchEditor", {0, 0, kWidth, kHeight}, nullptr, nullptr});
    drawing = platform::RasterMemBitmap::Create(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) drawing->Row(y)[x] = 0xff000000u | uint32_t(x * 7 + y * 3);
    drawing->MarkDirty();
    session.Backend().Show(*frame, host);
    session.Backend().Sync();
  }
  ~ShownEditor() {
    if (frame) platform::DestroyWindow(frame);
  }
};

double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Runs one turn of a host's loop every kLoopMs for a few seconds and reports the process's CPU
// time over the wall time, in per cent of one core.
void MeasureIdleShare(benchmark::State& state, const std::function<void()>& turn) {
  double share = 0;
  for (auto _ : state) {
    const double cpu = ProcessCpuMs();
    const uint64_t start = platform::MillisecondClock();
    while (platform::MillisecondClock() - start < kIdleSpanMs) {
      turn();
      platform::SleepMs(kLoopMs);
    }
    share = 100.0 * (ProcessCpuMs() - cpu) / double(platform::MillisecondClock() - start);
  }
  state.counters["core_percent"] = share;
}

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

// One loop tick of an open editor with nothing to draw.
void BM_IdleTick(benchmark::State& state) {
  ShownEditor e;
  if (!e.frame) {
    state.SkipWithError("no Xvfb");
    return;
  }
  for (auto _ : state) e.session.Backend().Tick();
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);

// The loop itself with no editor, waking as often: what the host pays anyway, to subtract.
void BM_IdleLoopAloneShareOfACore(benchmark::State& state) {
  MeasureIdleShare(state, [] {});
}
BENCHMARK(BM_IdleLoopAloneShareOfACore)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IdleEditorShareOfACore(benchmark::State& state) {
  ShownEditor e;
  if (!e.frame) {
    state.SkipWithError("no Xvfb");
    return;
  }
  MeasureIdleShare(state, [&] { e.session.Backend().Wait(0); });
}
BENCHMARK(BM_IdleEditorShareOfACore)->Iterations(1)->Unit(benchmark::kMillisecond);

#if defined(QF_MORVANE_VST3)
// Morvane's own editors in a host window, as Linux hosts run them: the VST3 view on the host's run
// loop, the VST2 editor on idle calls.
struct MorvaneHost {
  X11TestSession session;
  platform::XWindowId host = 0;
  MorvaneHost() {
    if (!session.Ready()) return;
    setenv("DISPLAY", session.Server().Display().c_str(), 1);
    host = session.MakeHostWindow(0, 0, kWidth + 56, kHeight + 100);
  }
  ~MorvaneHost() { unsetenv("DISPLAY"); }
};

void BM_IdleMorvaneVst3EditorShareOfACore(benchmark::State& state) {
  MorvaneHost x;
  std::string error;
  auto module = x.host ? vst3host::Vst3Module::Load(QF_MORVANE_VST3, "Quenfield Bench", &error) : nullptr;
  auto instance = module ? module->CreateInstance() : nullptr;
  auto* plugin = static_cast<vst3host::Vst3Plugin*>(instance.get());
  vst3::IPlugView* view = plugin ? plugin->Controller()->createView("editor") : nullptr;
  if (!view) {
    state.SkipWithError("no Xvfb or no editor");
    return;
  }
  view->setFrame(&plugin->Handler());
  if (view->attached(reinterpret_cast<void*>(uintptr_t(x.host)), vst3::kPlatformTypeX11EmbedWindowID) !=
      vst3::kResultOk) {
    state.SkipWithError("the view does not attach");
  } else {
    vst3host::RunLoop& loop = module->Host()->Loop();
    for (int i = 0; i < 50; ++i) {  // opened and drawn before the measure starts
      loop.Tick();
      platform::SleepMs(kLoopMs);
    }
    MeasureIdleShare(state, [&] { loop.Tick(); });
    view->removed();
  }
  view->setFrame(nullptr);
  view->release();
}
BENCHMARK(BM_IdleMorvaneVst3EditorShareOfACore)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IdleMorvaneVst2EditorShareOfACore(benchmark::State& state) {
  MorvaneHost x;
  std::string error;
  auto module = x.host ? vst2::Vst2Module::Load(QF_MORVANE_VST2, &error) : nullptr;
  auto effect = module ? module->CreateEffect() : nullptr;
  if (!effect || effect->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(x.host))) != 1) {
    state.SkipWithError("no Xvfb or no editor");
    return;
  }
  for (int i = 0; i < 50; ++i) {
    effect->Dispatch(vst2::kEffEditIdle);
    platform::SleepMs(kLoopMs);
  }
  MeasureIdleShare(state, [&] { effect->Dispatch(vst2::kEffEditIdle); });
  effect->Dispatch(vst2::kEffEditClose);
}
BENCHMARK(BM_IdleMorvaneVst2EditorShareOfACore)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
