// The natural-order complex FFT pair at the kernel lengths of the equalisers, beside the
// library's permuted-order transform alone: the difference is the pair's work array, copy and
// permutation. Every run first reloads the same input (Reload alone is that copy's cost).
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/dsp/ComplexFft.h"
#include "framework/dsp/tests/DftReference.h"
#include "products/Lurasol/dsp/MinimumPhase.h"
#include "products/Lurasol/dsp/NaturalOrderFft.h"

namespace {

template <class Transform>
void Run(benchmark::State& state, Transform&& transform) {
  const int n = int(state.range(0));
  FftInitTables();
  const std::vector<double> source = dftref::RandomSignal(2 * size_t(n), 1);
  std::vector<double> data(source.size());
  for (auto _ : state) {
    std::copy(source.begin(), source.end(), data.begin());
    transform(data.data(), n);
    benchmark::DoNotOptimize(data[0]);
  }
}

void Reload(benchmark::State& state) {
  Run(state, [](double*, int) {});
}
void PermutedForward(benchmark::State& state) {
  Run(state, [](double* d, int n) { FftComplexTransform(d, n, 0); });
}
void PermutedInverse(benchmark::State& state) {
  Run(state, [](double* d, int n) { FftComplexTransform(d, n, 1); });
}
void NaturalForward(benchmark::State& state) {
  Run(state, [](double* d, int n) { ComplexFftForwardInPlace(d, n); });
}
void NaturalInverse(benchmark::State& state) {
  Run(state, [](double* d, int n) { ComplexFftInverseInPlace(d, n); });
}
// The minimum-phase step of a kernel rebuild: logarithm, fold (two transforms) and phase.
void MinimumPhase(benchmark::State& state) {
  Run(state, [](double* d, int n) { MakeMinimumPhaseInPlace(d, n); });
}

BENCHMARK(Reload)->Arg(32768)->Unit(benchmark::kMicrosecond);
BENCHMARK(PermutedForward)->Arg(512)->Arg(32768)->Unit(benchmark::kMicrosecond);
BENCHMARK(NaturalForward)->Arg(512)->Arg(32768)->Unit(benchmark::kMicrosecond);
BENCHMARK(PermutedInverse)->Arg(32768)->Unit(benchmark::kMicrosecond);
BENCHMARK(NaturalInverse)->Arg(32768)->Unit(benchmark::kMicrosecond);
BENCHMARK(MinimumPhase)->Arg(32768)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
