// The loudness meter with true peak beside libebur128 measuring the same things (momentary,
// short-term, integrated, range, true peak) on the same samples at 48 kHz, read out every 100 ms
// as a live meter is. One iteration is one minute of programme from a fresh meter.
// Items per second are frames per second; bytes per second stand for samples per second;
// "per_frame" is the time per frame.
//
// The second engine's meters (products/Tesquel/engine) in blocks of 512 frames, as a host hands
// them over, beside libebur128 given the same blocks (block:512): BM_EbuLoudnessMeter and
// BM_Libebur128 with and without true peak, BM_RmsLevelMeter on six channels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/Ebur128Reference.h"
#include "dsp/loudness/ChannelWeight.h"
#include "dsp/loudness/LoudnessMeter.h"
#include "dsp/loudness/MultiChannelLimiter.h"
#include "dsp/loudness/WeightingBank.h"
#include "products/Tesquel/engine/EbuLoudnessMeter.h"
#include "products/Tesquel/engine/RmsLevelMeter.h"

namespace {
constexpr double kRate = 48000.0;
constexpr int kBlock = 4800;      // 100 ms
constexpr int kBlocks = 600;      // one minute
const char* const kLayout[] = {"L", "R", "C", "LFE", "Ls", "Rs"};

// One minute of noise whose level swings by 20 dB every few seconds, interleaved.
std::vector<double> Programme(int channels) {
  std::vector<double> x(static_cast<size_t>(kBlock) * kBlocks * channels);
  uint32_t s = 12345;
  for (size_t i = 0; i < x.size(); ++i) {
    s = s * 1664525u + 1013904223u;
    const double t = static_cast<double>(i / channels) / kRate;
    x[i] = 0.2 * (0.55 + 0.45 * std::sin(t * 1.3)) * static_cast<int32_t>(s) / 2147483648.0;
  }
  return x;
}

void Counters(benchmark::State& state, int channels) {
  const int64_t frames = static_cast<int64_t>(state.iterations()) * kBlock * kBlocks;
  state.SetItemsProcessed(frames);
  state.SetBytesProcessed(frames * channels);
  state.counters["per_frame"] = benchmark::Counter(static_cast<double>(kBlock) * kBlocks,
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

constexpr int kHostBlock = 512;
constexpr int kFrames = kBlock * kBlocks;

// The programme's channels apart, as a plug-in receives them.
std::vector<std::vector<double>> Planar(const std::vector<double>& x, int channels) {
  std::vector<std::vector<double>> c(channels, std::vector<double>(kFrames));
  for (int i = 0; i < kFrames; ++i)
    for (int k = 0; k < channels; ++k) c[k][i] = x[static_cast<size_t>(i) * channels + k];
  return c;
}

// Runs the minute in blocks: process(start, frames), then read() at each 100 ms passed.
template <class Process, class Read>
void HostBlocks(int block, Process&& process, Read&& read) {
  for (int start = 0, next = kBlock; start < kFrames; start += block) {
    const int n = std::min(block, kFrames - start);
    process(start, n);
    if (start + n >= next) {
      read();
      next += kBlock;
    }
  }
}

void BM_EbuLoudnessMeter(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const bool truePeak = state.range(1) != 0;
  const auto c = Planar(Programme(channels), channels);
  const int config = channels == 2 ? kLoudnessStereo : kLoudnessFiveOne;
  double sink = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto meter = std::make_unique<EbuLoudnessMeter>();
    meter->SetSampleRate(kRate);
    state.ResumeTiming();
    HostBlocks(
        kHostBlock,
        [&](int start, int n) {
          const double* in[EbuLoudnessMeter::kChannels] = {};
          for (int k = 0; k < channels; ++k) in[k] = c[k].data() + start;
          meter->ProcessBlock(in, n, config, truePeak, true);
        },
        [&] {
          sink += meter->Momentary().GetLoudness() + meter->ShortTerm().GetLoudness() +
                  meter->Integrated().GetLoudness() + meter->Range().GetRange() + meter->GetMaxTruePeak();
        });
    state.PauseTiming();
    meter->Destroy();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(sink);
  Counters(state, channels);
}

// libebur128 given the programme in blocks of range(3) frames (interleaved, as it takes them),
// read every 100 ms; range(1): its histogram mode, range(2): true peak too.
void BM_Libebur128(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const bool histogram = state.range(1) != 0, truePeak = state.range(2) != 0;
  const int block = static_cast<int>(state.range(3));
  const std::vector<double> x = Programme(channels);
  const int modes = EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA |
                    (truePeak ? EBUR128_MODE_TRUE_PEAK : 0) | (histogram ? EBUR128_MODE_HISTOGRAM : 0);
  double sink = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    ebur128_state* st = bench::OpenReferenceMeter(channels, kRate, modes);
    state.ResumeTiming();
    HostBlocks(
        block,
        [&](int start, int n) { ebur128_add_frames_double(st, x.data() + static_cast<size_t>(start) * channels, n); },
        [&] {
          double v = 0.0;
          ebur128_loudness_momentary(st, &v), sink += v;
          ebur128_loudness_shortterm(st, &v), sink += v;
          ebur128_loudness_global(st, &v), sink += v;
          ebur128_loudness_range(st, &v), sink += v;
          if (truePeak)
            for (int k = 0; k < channels; ++k) ebur128_true_peak(st, k, &v), sink += v;
        });
    state.PauseTiming();
    ebur128_destroy(&st);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(sink);
  Counters(state, channels);
}

// Six channels without true peak, the BS.1770 channel weights; x_realtime is seconds of audio
// measured per second.
void BM_RmsLevelMeter(benchmark::State& state) {
  constexpr int channels = 6;
  const auto c = Planar(Programme(channels), channels);
  RmsLevelMeter meter;
  meter.Init(10.0, 10000.0, kRate);
  meter.SetWindow(600.0);
  double sink = 0.0;
  for (auto _ : state) {
    meter.Reset();
    HostBlocks(
        kHostBlock,
        [&](int start, int n) {
          const double* in[RmsLevelMeter::kChannels];
          for (int k = 0; k < channels; ++k) in[k] = c[k].data() + start;
          meter.ProcessBlock(in, nullptr, n, RmsLevelMeter::kSix, false, RmsLevelMeter::kBs1770, true);
        },
        [&] {
          sink += meter.GetLevel() + meter.GetMaxLevel() + meter.GetIntegratedLevel(true) + meter.GetMaxPeak(true) +
                  meter.GetCrest();
        });
  }
  benchmark::DoNotOptimize(sink);
  Counters(state, channels);
  state.counters["x_realtime"] =
      benchmark::Counter(kFrames / kRate, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LoudnessMeter(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const std::vector<double> x = Programme(channels);
  ChannelActivity active;
  double weights[LoudnessMeter::kChannels] = {};
  for (int k = 0; k < channels; ++k) {
    active.active[k] = 1;
    weights[k] = ChannelWeightFromName(kLayout[k], 0.0, 1.189207);
  }
  // The frames of a 100 ms block, channel by channel, as a host hands them over.
  std::vector<std::vector<double>> raw(channels, std::vector<double>(kBlock)), w(channels, std::vector<double>(kBlock));
  const double* rawIn[LoudnessMeter::kChannels] = {};
  double* wOut[LoudnessMeter::kChannels] = {};
  for (int k = 0; k < channels; ++k) rawIn[k] = raw[k].data(), wOut[k] = w[k].data();
  double sink = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto meter = std::make_unique<LoudnessMeter>();
    meter->Setup(kRate, 3000.0, 400.0, LoudnessMeter::kGate10);
    WeightingBank weighting;
    weighting.Design(WeightingFilter::kK, kRate, 0.0, 0, 0.0, 0);
    state.ResumeTiming();
    const double* in = x.data();
    for (int b = 0; b < kBlocks; ++b) {
      for (int i = 0; i < kBlock; ++i, in += channels)
        for (int k = 0; k < channels; ++k) raw[k][i] = in[k];
      weighting.ProcessBlock(rawIn, wOut, channels, kBlock);
      for (int k = 0; k < channels; ++k)
        for (double& v : w[k]) v *= weights[k];
      meter->ProcessBlock(rawIn, wOut, nullptr, kBlock, active, 1, 1, 1);
      sink += meter->GetMomentaryLoudness() + meter->GetShortTermLoudness() + meter->GetIntegratedLoudness() +
              meter->GetLoudnessRange() + meter->GetMaxTruePeak();
    }
  }
  benchmark::DoNotOptimize(sink);
  Counters(state, channels);
}

void BM_LimiterTruePeak(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  const std::vector<double> x = Programme(channels);
  MultiChannelLimiter limiter;
  limiter.SetSampleRate(kRate);
  limiter.SetParameters(0.0, -20.0, -20.0, 0.0, 0.0, 0.0, MultiChannelLimiter::kTruePeak);
  double sink = 0.0;
  for (auto _ : state) {
    const double* in = x.data();
    for (int i = 0; i < kBlock * kBlocks; ++i, in += channels) {
      double frame[MultiChannelLimiter::kChannels] = {};
      for (int k = 0; k < channels; ++k) frame[k] = in[k];
      sink += limiter.ProcessFrame(frame, channels);
    }
  }
  benchmark::DoNotOptimize(sink);
  Counters(state, channels);
}
}  // namespace

BENCHMARK(BM_LoudnessMeter)->ArgName("channels")->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libebur128)->ArgNames({"channels", "histogram", "true_peak", "block"})
    ->ArgsProduct({{2, 6}, {0, 1}, {1}, {kBlock}})
    ->ArgsProduct({{2, 6}, {0}, {1, 0}, {kHostBlock}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LimiterTruePeak)->ArgName("channels")->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EbuLoudnessMeter)->ArgNames({"channels", "true_peak"})->ArgsProduct({{2, 6}, {1, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RmsLevelMeter)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
