// The equalisers' analysis: CMFFT per second of 48 kHz stereo beside the real transforms it makes
// (timed alone; the ratio of the two is the analyser's own overhead), and a reference capture of
// a one-minute stereo WAV, read and analysed at N 16384.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/dsp_eq/BenchNoise.h"
#include "dsp/eq/CMFFT.h"
#include "dsp/eq/ReferenceCapture.h"
#include "framework/core/AudioFileReader.h"
#include "framework/dsp/RadixTwoFft.h"

namespace {

constexpr int kRate = 48000;

// args: N, band resolution (0: AnalyseBlock without band values, else ProcessBlock with them)
void CMFFTPerSecondOfStereo(benchmark::State& state) {
  const int n = int(state.range(0)), resolution = int(state.range(1));
  CMFFT a;
  a.SetSampleRate(kRate);
  a.SetParam(CMFFT::kBins, n);
  a.SetParam(CMFFT::kResolution, resolution);
  const std::vector<double> left = Noise(kRate, 1), right = Noise(kRate, 2);
  std::vector<double> outLeft(kRate), outRight(kRate);
  const double* in[2] = {left.data(), right.data()};
  double* out[2] = {outLeft.data(), outRight.data()};
  for (auto _ : state) {
    if (resolution == 0)
      a.AnalyseBlock(in, nullptr, kRate);
    else
      a.ProcessBlock(in, out, kRate);
    benchmark::DoNotOptimize(a.GetDataPointer(CMFFT::kAverage)[1]);
  }
  state.SetItemsProcessed(state.iterations() * kRate);
}
BENCHMARK(CMFFTPerSecondOfStereo)->ArgNames({"N", "resolution"})->Args({4096, 0})->Args({4096, 3})->Args({4096, 5})
    ->Unit(benchmark::kMillisecond);

// The transforms of the same second: one real FFT of 2N points per N samples.
void RealFftsOfASecond(benchmark::State& state) {
  const int n = int(state.range(0));
  const int frames = kRate / n;
  std::vector<double> frame = Noise(2 * n + 2, 3), work(2 * n + 2);
  for (auto _ : state) {
    for (int f = 0; f < frames; ++f) {
      work = frame;
      RealFftInPlace(work.data(), 2 * n, 1);
      benchmark::DoNotOptimize(work[5]);
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(frames) * n);
}
BENCHMARK(RealFftsOfASecond)->ArgName("N")->Arg(4096)->Unit(benchmark::kMillisecond);

void CaptureOfAOneMinuteStereoWav(benchmark::State& state) {
  std::string path = "/tmp/qf-capture-bench-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) std::abort();
  close(fd);
  {
    AudioFileReader store;
    const uint32_t frames = 60 * kRate;
    store.Allocate(frames, 2, 16, kRate, 0);
    for (uint32_t c = 0; c < 2; ++c) {
      const std::vector<double> x = Noise(int(frames), 7 + c);
      float* s = store.GetChannelSamples(c, false);
      for (uint32_t i = 0; i < frames; ++i) s[i] = float(x[i]);
    }
    if (store.WriteWave(path.c_str()) != 0) std::abort();
  }
  for (auto _ : state) {
    const char* message = nullptr;
    const std::unique_ptr<CMFFT> capture = ConvertWav2Capture(path.c_str(), &message);
    if (!capture) state.SkipWithError(message);
    benchmark::DoNotOptimize(capture);
  }
  std::remove(path.c_str());
}
BENCHMARK(CaptureOfAOneMinuteStereoWav)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
