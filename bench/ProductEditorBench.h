#pragma once
// For the benchmarks that time a product's editor: the plug-in made as a host makes it, with an
// application-data folder of its own (its constructor reads the presets from there), noise run
// through it for the meters and analysers to show, its whole editor painted, what a tick left
// dirty painted as the editor's timer does, and the meter tick timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "framework/core/MeterHandover.h"
#include "framework/core/ProductFactory.h"
#include "framework/formats/FxWrapper.h"
#include "framework/graphics/core/IGraphics.h"

namespace bench {

template <class Product>
class ProductEditor {
 public:
  explicit ProductEditor(const char* folderName)
      : folder((std::filesystem::temp_directory_path() / folderName).string()) {
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    plug = static_cast<Product*>(CreatePlugin(nullptr));
  }
  ~ProductEditor() {
    plug->GuiClosing();
    DestroyPlugin(plug);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  ProductEditor(const ProductEditor&) = delete;
  ProductEditor& operator=(const ProductEditor&) = delete;

  void Paint() { plug->editor->PaintControls(IBounds(0, 0, plug->editor->width, plug->editor->height)); }
  // Paints what is dirty, area by area as the editor's timer does, and then sets the pixels and
  // the areas it painted; false (both left as they were) when nothing was.
  bool PaintDirty(double& pixels, double& areas) {
    IGraphics* g = plug->editor;
    if (!g->CollectDirtyRects()) return false;
    g->PaintDirtyRects();
    pixels = 0;
    for (const platform::Rect& r : g->DirtyRects()) pixels += double(r.Width()) * r.Height();
    areas = double(g->DirtyRects().size());
    return true;
  }
  // One meter tick a round: the readings of round n (makeReadings(n)) handed over, the refresh
  // tick writing them into the controls, then what that dirtied painted; afterTick runs between
  // the two. The counters hold what the last round painted.
  template <class MakeReadings, class AfterTick = void (*)()>
  void TimeMeterTicks(benchmark::State& state, MakeReadings makeReadings, AfterTick afterTick = [] {}) {
    TimeHandoverTicks(state, plug->meterHandover, makeReadings, afterTick);
  }
  // The same through a hand-over of the product's that goes by another name.
  template <class Readings, class MakeReadings, class AfterTick = void (*)()>
  void TimeHandoverTicks(benchmark::State& state, MeterHandover<Readings>& handover, MakeReadings makeReadings,
                         AfterTick afterTick = [] {}) {
    int n = 0;
    double pixels = 0, areas = 0;
    for (auto _ : state) {
      handover.Publish(makeReadings(n++));
      plug->GuiRefreshTick(nullptr);
      afterTick();
      PaintDirty(pixels, areas);
    }
    state.counters["repainted pixels"] = pixels;
    state.counters["repainted areas"] = areas;
  }
  // Activated at 48 kHz, the same noise in both channels for 100 blocks of 512 frames.
  void RunNoise() {
    plug->IFxWrapper::Setup(48000, 512);
    plug->SetActive(true);
    std::vector<double> in0(512), in1(512), out0(512), out1(512);
    double* inputs[] = {in0.data(), in1.data()};
    double* outputs[] = {out0.data(), out1.data()};
    uint32_t seed = 1;
    for (int block = 0; block < 100; ++block) {
      for (int i = 0; i < 512; ++i) {
        seed = seed * 1664525u + 1013904223u;
        in0[i] = in1[i] = 0.5 * (seed / 4294967296.0 - 0.5);
      }
      plug->ProcessDoubleBlock(inputs, 2, outputs, 2, 512);
    }
  }

  std::string folder;
  Product* plug = nullptr;
};

}  // namespace bench
