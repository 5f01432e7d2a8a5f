// The library's transforms side by side with FFTW (planned with FFTW_MEASURE) on the same sizes.
// Every iteration copies fresh input into the work array and runs one transform (range 1: 0
// forward, 1 inverse), the same for every contender, so that the ratios compare transforms alone.
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include "framework/dsp/ComplexFft.h"
#include "framework/dsp/FloatRealDft.h"
#include "framework/dsp/PackedRealDft.h"
#include "framework/dsp/RadixTwoFft.h"

namespace {

std::vector<double> Noise(size_t n) {
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> x(n);
  for (auto& v : x) v = dist(rng);
  return x;
}

template <typename Transform>
void Run(benchmark::State& state, double* work, size_t doubles, Transform transform) {
  const std::vector<double> input = Noise(doubles);
  for (auto _ : state) {
    std::memcpy(work, input.data(), doubles * sizeof(double));
    transform();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FftComplexTransform(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int inverse = static_cast<int>(state.range(1));
  std::vector<double> data(2 * n);
  FftInitTables();
  Run(state, data.data(), data.size(), [&] { FftComplexTransform(data.data(), n, inverse); });
}

void BM_FftwComplex(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fftw_complex* data = fftw_alloc_complex(n);
  fftw_plan plan = fftw_plan_dft_1d(n, data, data, state.range(1) ? FFTW_BACKWARD : FFTW_FORWARD, FFTW_MEASURE);
  Run(state, &data[0][0], 2 * n, [&] { fftw_execute(plan); });
  fftw_destroy_plan(plan);
  fftw_free(data);
}

void BM_RadixTwoComplexFft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int sign = state.range(1) ? -1 : 1;
  std::vector<double> data(2 * n);
  Run(state, data.data(), data.size(), [&] { RadixTwoComplexFft(data.data(), n, sign); });
}

void BM_PackedRealDft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int sign = state.range(1) ? -1 : 1;
  std::vector<double> data(n);
  std::vector<int> ip(3 + static_cast<int>(std::sqrt(n / 2.0)), 0);
  std::vector<double> w(n / 2);
  PackedRealDft(n, 1, data.data(), ip.data(), w.data());  // builds the tables
  Run(state, data.data(), data.size(), [&] { PackedRealDft(n, sign, data.data(), ip.data(), w.data()); });
}

// The float transform runs from one array to another with a scratch array; the copy of fresh
// input is of floats, half the bytes of the others'.
void BM_FloatRealDft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const CFloatRealDft* dft = CFloatRealDft::OfSize(n);
  const std::vector<double> noise = Noise(n);
  const std::vector<float> input(noise.begin(), noise.end());
  std::vector<float> work(n), out(n), scratch(n);
  for (auto _ : state) {
    std::memcpy(work.data(), input.data(), n * sizeof(float));
    if (state.range(1))
      dft->Inverse(work.data(), out.data(), scratch.data());
    else
      dft->Forward(work.data(), out.data(), scratch.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// A block of n/2 samples zero-padded to n, as the convolvers transform their input.
void BM_FloatRealDftZeroPadded(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const CFloatRealDft* dft = CFloatRealDft::OfSize(n);
  const std::vector<double> noise = Noise(n / 2);
  const std::vector<float> input(noise.begin(), noise.end());
  std::vector<float> work(n / 2), out(n), scratch(n);
  for (auto _ : state) {
    std::memcpy(work.data(), input.data(), n / 2 * sizeof(float));
    dft->ForwardZeroPadded(work.data(), out.data(), scratch.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void BM_RealFftInPlace(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int sign = state.range(1) ? -1 : 1;
  std::vector<double> data(n + 2);
  Run(state, data.data(), data.size(), [&] { RealFftInPlace(data.data(), n, sign); });
}

// FFTW's real transforms run from one array to another: r2c forward, c2r inverse.
void BM_FftwReal(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double* time = fftw_alloc_real(n);
  fftw_complex* bins = fftw_alloc_complex(n / 2 + 1);
  if (state.range(1) == 0) {
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, time, bins, FFTW_MEASURE);
    Run(state, time, n, [&] { fftw_execute(plan); });
    fftw_destroy_plan(plan);
  } else {
    fftw_plan plan = fftw_plan_dft_c2r_1d(n, bins, time, FFTW_MEASURE);
    Run(state, &bins[0][0], n + 2, [&] { fftw_execute(plan); });
    fftw_destroy_plan(plan);
  }
  fftw_free(time);
  fftw_free(bins);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int inverse : {0, 1})
    for (int n = 64; n <= 65536; n *= 2) b->Args({n, inverse});
  b->ArgNames({"n", "inverse"});
}

}  // namespace

BENCHMARK(BM_FftComplexTransform)->Apply(Sizes);
BENCHMARK(BM_FftwComplex)->Apply(Sizes);
BENCHMARK(BM_RadixTwoComplexFft)->Apply(Sizes);
BENCHMARK(BM_PackedRealDft)->Apply(Sizes);
BENCHMARK(BM_FloatRealDft)->Apply(Sizes);
BENCHMARK(BM_FloatRealDftZeroPadded)->Apply([](benchmark::internal::Benchmark* b) {
  for (int n = 64; n <= 65536; n *= 2) b->Args({n});
  b->ArgNames({"n"});
});
BENCHMARK(BM_FftwReal)->Apply(Sizes);
BENCHMARK(BM_RealFftInPlace)->Apply(Sizes);

BENCHMARK_MAIN();
