// Cost of the biquad designs and the meters on 48 kHz stereo, as nanoseconds per sample
// (one sample of one channel): the "per_sample" counter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "framework/dsp/CBiquad.h"
#include "framework/dsp/CLevelMeter.h"
#include "framework/dsp/CPeakHoldDetector.h"
#include "framework/dsp/CSincKernel.h"
#include "framework/dsp/FirKernelDesigner.h"
#include "framework/dsp/ScaleToSum.h"

namespace {

constexpr double kFs = 48000;
constexpr int kFrames = 4800;  // 100 ms

// A 997 Hz sine with noise on top, the same in every run. The right channel is the left inverted
// at 0.7 of its level, so the channels differ but are fully correlated.
struct StereoBlock {
  std::vector<double> left, right;
  StereoBlock() : left(kFrames), right(kFrames) {
    uint32_t seed = 1;
    for (int n = 0; n < kFrames; ++n) {
      seed = seed * 1664525u + 1013904223u;
      // seed >> 9 leaves 23 bits, 0 to 8388607; less 2^22 and over 2^24 that is noise from -0.25
      // to just under 0.25, so the left stays within 0.75. The cast to int comes before the
      // subtraction, which would wrap around in unsigned arithmetic.
      left[n] = 0.5 * std::sin(2 * 3.141592653589793 * 997 * n / kFs) + (int(seed >> 9) - (1 << 22)) / double(1 << 24);
      right[n] = -0.7 * left[n];
    }
  }
};

// The rate flag multiplies by the iterations and divides by the time; kInvert turns samples per
// second into seconds per sample. 9600 samples in 96 us come out as 10 ns.
void PerSample(benchmark::State& state, int samplesPerIteration) {
  state.counters["per_sample"] = benchmark::Counter(samplesPerIteration,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_Biquad(benchmark::State& state) {
  const int type = int(state.range(0));
  const StereoBlock block;
  StereoBlock out;
  CBiquad left, right;
  left.Design(type, 1000, 6, 0.9, kFs);
  // Copied after Design, so that both channels run the same filter; each object then follows its
  // own channel.
  right.CopyFrom(left);
  for (auto _ : state) {
    for (int n = 0; n < kFrames; ++n) {
      out.left[n] = left.ProcessSample(block.left[n]);
      out.right[n] = right.ProcessSample(block.right[n]);
    }
    benchmark::DoNotOptimize(out.left.data());
    benchmark::DoNotOptimize(out.right.data());
  }
  PerSample(state, 2 * kFrames);
}
BENCHMARK(BM_Biquad)->DenseRange(0, 21)->ArgName("type");

// A series of sections over blocks of 512 of a channel pair, as an equaliser's band chain runs
// them: matched peaks at spread frequencies, each followed by its high-shelf correction.
void BM_BiquadSeriesPair(benchmark::State& state) {
  const int count = int(state.range(0));
  constexpr int kBlock = 512;
  StereoBlock block;
  // Sized once and never grown, because l and r hold pointers to the elements.
  std::vector<CBiquad> left(static_cast<size_t>(count)), right(static_cast<size_t>(count));
  std::vector<CBiquad*> l, r;
  for (int i = 0; i < count; ++i) {
    // i / 2 is an integer division, so a peak and its shelf share a frequency: sections 0 and 1
    // get 40 Hz, 2 and 3 about 65 Hz, 22 and 23 about 8.3 kHz. Beyond 28 sections f would pass
    // half the sample rate.
    const double f = 40.0 * std::pow(2.0, 0.7 * (i / 2));
    left[size_t(i)].Design(i % 2 ? CBiquad::kHighShelf : CBiquad::kMatchedPeak, f, i % 4 < 2 ? 6 : -0.3, 0.9, kFs);
    right[size_t(i)].CopyFrom(left[size_t(i)]);
    l.push_back(&left[size_t(i)]);
    r.push_back(&right[size_t(i)]);
  }
  for (auto _ : state) {
    for (int n = 0; n + kBlock <= kFrames; n += kBlock)
      CBiquad::ProcessSeriesPair(l.data(), r.data(), count, block.left.data() + n, block.right.data() + n, kBlock);
    benchmark::DoNotOptimize(block.left.data());
    benchmark::DoNotOptimize(block.right.data());
  }
  // Counts what the loop really covers, 9 blocks or 4608 frames, times the sections: the figure is
  // per sample and section, comparable between chain lengths.
  PerSample(state, 2 * (kFrames / kBlock) * kBlock * count);
}
BENCHMARK(BM_BiquadSeriesPair)->Arg(2)->Arg(8)->Arg(24);

void BM_LevelMeter(benchmark::State& state) {
  const int mode = int(state.range(0));
  // Indexed by mode, so the table needs an entry for each value in the DenseRange below.
  const double windows[] = {0.3, 0.6, 0.4, 3.0, 0.27, 0.3, 0, 0};
  const StereoBlock block;
  CLevelMeter meter;
  meter.Setup(windows[mode], 0.01, 0.1, 0.3, 0, kFs, mode, 0);
  for (auto _ : state) {
    for (int n = 0; n < kFrames; ++n) meter.Process(block.left[n], block.right[n], CLevelMeter::kBoth);
    benchmark::DoNotOptimize(meter.envelopeReadout);
  }
  PerSample(state, 2 * kFrames);
}
BENCHMARK(BM_LevelMeter)->DenseRange(0, 7)->ArgName("mode");

void BM_LevelMeterDelayed(benchmark::State& state) {
  const StereoBlock block;
  CLevelMeter meter;
  // Besides the 100 in the last place, the first two arguments are 0 here, where BM_LevelMeter
  // passes 0.01 as the second.
  meter.Setup(0, 0, 0.1, 0.3, 0, kFs, CLevelMeter::kPeak, 100);
  for (auto _ : state) {
    for (int n = 0; n < kFrames; ++n) meter.Process(block.left[n], block.right[n], CLevelMeter::kBoth);
    benchmark::DoNotOptimize(meter.envelopeReadout);
  }
  PerSample(state, 2 * kFrames);
}
BENCHMARK(BM_LevelMeterDelayed);

void BM_PeakHoldDetector(benchmark::State& state) {
  const StereoBlock block;
  CPeakHoldDetector left{}, right{};
  // One detector per channel with equal settings, where the level meter takes both channels in one
  // call.
  left.Setup(0, 3, 0.1, kFs, 10);
  right.Setup(0, 3, 0.1, kFs, 10);
  StereoBlock out;
  for (auto _ : state) {
    for (int n = 0; n < kFrames; ++n) {
      out.left[n] = left.Process(block.left[n]);
      out.right[n] = right.Process(block.right[n]);
    }
    benchmark::DoNotOptimize(out.left.data());
    benchmark::DoNotOptimize(out.right.data());
  }
  PerSample(state, 2 * kFrames);
}
BENCHMARK(BM_PeakHoldDetector);

// Set-up cost: one Kaiser low-pass kernel of 2 h + 1 taps.
void BM_KaiserKernel(benchmark::State& state) {
  // BuildSymmetricKernel gets no size, so this must agree with halfLength: 64 gives 129 taps.
  std::vector<double> taps(2 * state.range(0) + 1);
  for (auto _ : state) {
    // Made anew in each iteration, so that the whole design is timed.
    FirKernelDesigner designer;
    designer.halfLength = double(state.range(0));
    designer.w2 = 0.45 * 3.141592653589793;
    // The parameter array is a temporary that lasts only for this call.
    CSincKernel::Build(designer, FirKernelDesigner::kKaiser, (const double[]){12.0, 1.0}, true);
    designer.BuildSymmetricKernel(taps.data(), KaiserWindow::Next);
    // Works on the finished taps, so it comes last; a sum of 1.0 means unity gain at 0 Hz.
    ScaleToSum(taps.data(), designer.tapCount, 1.0, 1);
    benchmark::DoNotOptimize(taps.data());
  }
  // Items are taps here, so the rate reads as taps designed per second.
  state.SetItemsProcessed(state.iterations() * int64_t(taps.size()));
}
BENCHMARK(BM_KaiserKernel)->Arg(64)->Arg(1024)->Arg(16384);

}  // namespace

BENCHMARK_MAIN();
