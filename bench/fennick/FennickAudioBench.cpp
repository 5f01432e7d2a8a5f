// Fennick's audio path at 48 kHz stereo in blocks of 512: a sender (goal: 1000x real time on one
// core) and a receiver matching in "EBU R128 SL" auto mode (goal: 300x), the receiver fed its
// sender's block through the link channel's slot as the sender leaves it. Beside them libebur128
// measuring momentary and short-term loudness of both the receiver's signals, read every 100 ms:
// the reference for the receiver's two meters. And how long a latency change holds the audio.
#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/Ebur128Reference.h"
#include "bench/ProductBench.h"
#include "products/Fennick/Fennick.h"

namespace {

constexpr double kRate = 48000;
constexpr int kBlock = 512, kBlocks = 94;  // about a second

void BM_FennickSender(benchmark::State& state) {
  auto sender = bench::MakeProduct<Fennick>("qf-fennick-bench-XXXXXX", kRate, kBlock);
  auto receiver = bench::MakeProduct<Fennick>("qf-fennick-bench-XXXXXX", kRate, kBlock);
  bench::TimeAudioPath(state, *sender, kRate, kBlock, kBlocks);
}

void BM_FennickReceiver(benchmark::State& state) {
  auto sender = bench::MakeProduct<Fennick>("qf-fennick-bench-XXXXXX", kRate, kBlock);
  auto receiver = bench::MakeProduct<Fennick>("qf-fennick-bench-XXXXXX", kRate, kBlock);
  for (int index : {fennick::kMeasureMode, fennick::kMatchMode}) {
    const double plain = index == fennick::kMeasureMode ? double(CMatchLevelMeter::kLoudnessShortTerm) : double(fennick::kAutoMatch);
    receiver->SetParameterFromHost(index, receiver->ParameterAt(index)->PlainToNormalized(plain));
  }
  fennick::CLinkChannel& slot = fennick::TheLinkChannelTable().LinkChannelAt(receiver->Channel());
  std::mt19937 random(3);
  std::uniform_real_distribution<double> uniform(-0.25, 0.25);
  std::vector<double> pre(kBlock), post(kBlock), out0(kBlock), out1(kBlock);
  for (double& v : pre) v = uniform(random);
  for (double& v : post) v = uniform(random);
  double* in[2] = {post.data(), post.data()};
  double* out[2] = {out0.data(), out1.data()};
  for (auto _ : state) {
    for (int b = 0; b < kBlocks; ++b) {
      // What the sender's block leaves in the slot: its samples and their count.
      if (slot.BeginSenderWrite()) {
        std::copy(pre.begin(), pre.end(), fennick::TheLinkChannelTable().SenderSamples(receiver->Channel(), 0));
        std::copy(pre.begin(), pre.end(), fennick::TheLinkChannelTable().SenderSamples(receiver->Channel(), 1));
        slot.EndSenderWrite(kBlock);
      }
      receiver->ProcessDoubleBlock(in, 2, out, 2, kBlock);
    }
    benchmark::DoNotOptimize(out0[0]);
  }
  const int64_t frames = int64_t(state.iterations()) * kBlock * kBlocks;
  state.counters["realtime"] = benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
}

void BM_Libebur128MomentaryAndShortTermOfTwo(benchmark::State& state) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> uniform(-0.25, 0.25);
  std::vector<double> x(size_t(kBlock) * 2);
  for (double& v : x) v = uniform(random);
  ebur128_state* meters[2] = {bench::OpenReferenceMeter(2, kRate, EBUR128_MODE_M | EBUR128_MODE_S),
                              bench::OpenReferenceMeter(2, kRate, EBUR128_MODE_M | EBUR128_MODE_S)};
  double sink = 0;
  int sinceRead = 0;
  for (auto _ : state) {
    for (int b = 0; b < kBlocks; ++b) {
      for (ebur128_state* st : meters) ebur128_add_frames_double(st, x.data(), kBlock);
      if ((sinceRead += kBlock) >= 4800) {
        sinceRead -= 4800;
        for (ebur128_state* st : meters) {
          double v = 0;
          ebur128_loudness_momentary(st, &v), sink += v;
          ebur128_loudness_shortterm(st, &v), sink += v;
        }
      }
    }
  }
  benchmark::DoNotOptimize(sink);
  for (ebur128_state*& st : meters) ebur128_destroy(&st);
  const int64_t frames = int64_t(state.iterations()) * kBlock * kBlocks;
  state.counters["realtime"] = benchmark::Counter(double(frames) / kRate, benchmark::Counter::kIsRate);
}

// A receiver's "Latency" swung between 0 and the longest compensated while its audio runs: the
// delay rings cleared in the change (goal: no block waits 1 ms).
void BM_FennickLatencyChangeWhileAudioRuns(benchmark::State& state) {
  auto sender = bench::MakeProduct<Fennick>("qf-fennick-bench-XXXXXX", kRate, kBlock);
  auto receiver = bench::MakeProduct<Fennick>("qf-fennick-bench-XXXXXX", kRate, kBlock);
  IParamValue& latency = *receiver->ParameterAt(fennick::kLatency);
  bench::TimeChangesWhileAudioRuns(state, *receiver, kBlock, 5, [&](int step) {
    receiver->SetParameterFromHost(fennick::kLatency, latency.PlainToNormalized(step % 2 ? Fennick::kDelayCapacity : 0));
  });
}

}  // namespace

BENCHMARK(BM_FennickLatencyChangeWhileAudioRuns)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FennickSender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FennickReceiver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libebur128MomentaryAndShortTermOfTwo)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
