// Tesquel's audio path at 48 kHz in blocks of 512, as a host drives it, with its output
// parameters written: the EBU type with true peak on stereo and 5.1, the dialogue type on stereo
// and the RMS type (BS.1770 weighting) on six channels; beside it libebur128 measuring the same
// noise in the same blocks (momentary, short-term, integrated, range and true peak, read every
// 100 ms as a meter shows them). "realtime" is seconds of audio per second.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/Ebur128Reference.h"
#include "bench/ProductBench.h"
#include "products/Tesquel/Tesquel.h"

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 940;  // about ten seconds

void Set(Tesquel& fx, int index, double plain) {
  fx.SetParameterFromHost(index, fx.ParameterAt(index)->PlainToNormalized(plain));
}

// range(0): the type; range(1): channels.
void BM_TesquelAudioPath(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0)), channels = static_cast<int>(state.range(1));
  auto fx = bench::MakeProduct<Tesquel>("qf-tesquel-bench-XXXXXX", kRate, kBlock);
  Set(*fx, tesquel::kType, type);
  Set(*fx, tesquel::kEbuChannelConfig, channels == 2 ? kLoudnessStereo : kLoudnessFiveOne);
  Set(*fx, tesquel::kDialChannelConfig, channels == 2 ? kLoudnessStereo : kLoudnessFiveOne);
  Set(*fx, tesquel::kRmsChannelConfig, channels == 2 ? 0 : 4);
  Set(*fx, tesquel::kRmsWeighting, 1);
  Set(*fx, tesquel::kEnableTruePeak, 1);
  Set(*fx, tesquel::kWriteAutomationData, 1);
  bench::TimeAudioPath(state, *fx, kRate, kBlock, kBlocks, channels);
}

void BM_Libebur128SameNoise(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  std::mt19937 random(7);
  std::uniform_real_distribution<double> uniform(-0.5, 0.5);
  std::vector<double> x(static_cast<size_t>(kBlock) * kBlocks * channels);
  for (double& v : x) v = uniform(random);
  const int modes = EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK;
  double sink = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    ebur128_state* st = bench::OpenReferenceMeter(channels, kRate, modes);
    state.ResumeTiming();
    for (int b = 0, next = 4800; b < kBlocks; ++b) {
      ebur128_add_frames_double(st, x.data() + static_cast<size_t>(b) * kBlock * channels, kBlock);
      if ((b + 1) * kBlock >= next) {
        next += 4800;
        double v = 0.0;
        ebur128_loudness_momentary(st, &v), sink += v;
        ebur128_loudness_shortterm(st, &v), sink += v;
        ebur128_loudness_global(st, &v), sink += v;
        ebur128_loudness_range(st, &v), sink += v;
        for (int k = 0; k < channels; ++k) ebur128_true_peak(st, k, &v), sink += v;
      }
    }
    state.PauseTiming();
    ebur128_destroy(&st);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(sink);
  const int64_t frames = int64_t(state.iterations()) * kBlock * kBlocks;
  state.SetItemsProcessed(frames);
  state.counters["realtime"] = benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_TesquelAudioPath)
    ->ArgNames({"type", "channels"})
    ->Args({tesquel::kTypeEbu, 2})
    ->Args({tesquel::kTypeEbu, 6})
    ->Args({tesquel::kTypeDial, 2})
    ->Args({tesquel::kTypeRms, 6})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libebur128SameNoise)->ArgName("channels")->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
