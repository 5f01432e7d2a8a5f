// Heskel at 48 kHz stereo in blocks of 512, a tilt of +3.6 dB an octave around 1 kHz
// (bench::MakeProduct and bench::TimeAudioPath: noise at half scale), at "Low" and "Max"; its
// VST2 file at the same settings, and beside it LSP's parametric equaliser x16 in its FFT mode
// with one high shelf, through the same VST2 host side. Real-time factor = the "realtime" counter.
//
// BM_KernelDesign: one design of the kernels (tilt, rotation and partitions, or the whole
// convolver), what the background tick does for a change.
// BM_LockWaitDuringAChange: "Slope" and "Quality" changed at "Max" while audio runs
// (bench::TimeChangesWhileAudioRuns): how long a change holds the instance lock.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/LspEqualiser.h"
#include "bench/ProductBench.h"
#include "bench/Vst2FileTiming.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Heskel/Heskel.h"

namespace {

using namespace heskel;
using product_signals::Set;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // about one second
constexpr const char* kLspDefault = "/usr/lib/vst/lsp-plugins/para-equalizer-x16-stereo.so";

const char* QualityName(int quality) { return quality == kMax ? "Max" : "Low"; }

void BM_Heskel(benchmark::State& state) {
  const int quality = int(state.range(0));
  auto plugin = bench::MakeProduct<Heskel>("qf-heskel-bench-XXXXXX", kRate, kBlock);
  Set(*plugin, kQuality, quality);
  Set(*plugin, kSlope, 80);
  plugin->SetActive(true);  // finishes the design the changes asked for
  bench::TimeAudioPath(state, *plugin, kRate, kBlock, kBlocks);
  state.SetLabel(QualityName(quality));
}

void BM_HeskelFile(benchmark::State& state) {
#if defined(QF_HESKEL_VST2)
  const int quality = int(state.range(0));
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kBlocks * kBlock);
  bench::TimeVst2File(state, QF_HESKEL_VST2, kRate, kBlock, in, {},
                      {{"Quality", QualityName(quality)}, {"Slope", "80"}});
  bench::CountRealtime(state, kBlocks * kBlock, kRate);
  state.SetLabel(QualityName(quality));
#else
  state.SkipWithError("no VST2 file in this build");
#endif
}

// Its FFT mode ("mode" 0.67), band 0 a high shelf (0.375) of +6 dB at 1 kHz, the analyser off.
void BM_LspEqualiserX16Fft(benchmark::State& state, const std::string& path) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kBlocks * kBlock);
  bench::TimeVst2File(state, path, kRate, kBlock, in,
                      {{3, 0.67}, {4, 0.0}, {13, 0.375}, {bench::LspEqualiserGainIndex(0), bench::LspEqualiserGain(6.0)}},
                      {{"f_0", "1000"}});
  bench::CountRealtime(state, kBlocks * kBlock, kRate);
  state.SetLabel("FFT, one high shelf");
}

void BM_KernelDesign(benchmark::State& state) {
  TiltDesign design;
  design.rate = kRate;
  design.length = KernelLength(int(state.range(0)));
  design.tiltDb = 3.6;
  design.wholeConvolver = state.range(1) == 1;
  TiltKernels kernels;
  for (auto _ : state) benchmark::DoNotOptimize(DesignTiltKernels(design, kernels));
  state.SetLabel(design.wholeConvolver ? "whole convolver" : "partitions");
}

void BM_LockWaitDuringAChange(benchmark::State& state) {
  auto plugin = bench::MakeProduct<Heskel>("qf-heskel-bench-XXXXXX", kRate, kBlock);
  Set(*plugin, kQuality, kMax);
  // Audio already heard: a change before the first block is a set-up, made in the call.
  std::vector<double> silence[2] = {std::vector<double>(kBlock), std::vector<double>(kBlock)};
  double* io[2] = {silence[0].data(), silence[1].data()};
  plugin->ProcessDoubleBlock(io, 2, io, 2, kBlock);
  const bool quality = state.range(0) == 1;
  bench::TimeChangesWhileAudioRuns(state, *plugin, kBlock, 20, [&](int step) {
    if (quality)
      Set(*plugin, kQuality, step % 2 ? kHigh : kMax);
    else
      Set(*plugin, kSlope, 20 + step % 60);
  });
  state.SetLabel(quality ? "Quality High / Max" : "Slope at Max");
}

}  // namespace

BENCHMARK(BM_Heskel)->ArgName("quality")->Arg(kLow)->Arg(kMax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeskelFile)->ArgName("quality")->Arg(kLow)->Arg(kMax)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelDesign)->ArgNames({"quality", "whole"})->Args({kLow, 0})->Args({kMax, 0})->Args({kMax, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LockWaitDuringAChange)->ArgName("quality")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
  return bench::RunBesidePeerFile(argc, argv, "QF_LSP_EQUALISER", kLspDefault, "BM_LspEqualiserX16Fft",
                                  BM_LspEqualiserX16Fft);
}
