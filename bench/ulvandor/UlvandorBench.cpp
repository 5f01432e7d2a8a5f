// Ulvandor's audio path (instances made as a host makes them) on 48 kHz noise at half scale in
// blocks of 512: an "Ext. Mixer" of sixteen channels in "Auto Bal." with the speech pre-filter on,
// fed by sixteen senders (only the mixer's blocks timed), and one sender alone. Beside them
// sixteen of LSP's stereo gates (Debian lsp-plugins-vst) in series through our VST2 host side,
// the side chain's speech band filter on, attack and release 300 ms: the nearest per-channel work
// a mix of sixteen gated microphones costs there. Real-time factor = the "realtime" counter; at
// the end the mixer's factor over the sixteen gates' (above 1: the mixer costs less), from the
// medians of five runs each, taken in turns. QF_LSP_GATE names another LSP file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/ProductBench.h"
#include "bench/Vst2FileTiming.h"
#include "products/Ulvandor/Ulvandor.h"

namespace {

using namespace ulvandor;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // about one second
constexpr char kLspDefault[] = "/usr/lib/vst/lsp-plugins/gate-stereo.so";
constexpr char kCounter[] = "realtime";

using Instance = decltype(bench::MakeProduct<Ulvandor>("", 0, 0));

Instance Make() { return bench::MakeProduct<Ulvandor>("qf-ulvandor-bench-XXXXXX", kRate, kBlock); }

void Set(Ulvandor& plugin, int index, double plain) {
  plugin.SetParameterFromHost(index, plugin.ParameterAt(index)->PlainToNormalized(plain));
}

void BM_UlvandorMixer(benchmark::State& state) {
  Instance mixer = Make();
  Set(*mixer, kPluginMode, kExtMixer);
  Set(*mixer, kChannelCount, 15);
  Set(*mixer, kMixMode, kMixAutoBalanced);
  Set(*mixer, kPreFilterActive, 1);
  std::vector<Instance> senders;
  for (int k = 0; k < kChannels; ++k) {
    senders.push_back(Make());
    Set(*senders.back(), kPluginMode, kFirstSendMode + k);
  }
  // Each sender's track noise of its own level, so that the shares move.
  std::mt19937 random(3);
  std::vector<std::vector<double>> tracks(kChannels, std::vector<double>(size_t(kBlock) * kBlocks));
  for (int k = 0; k < kChannels; ++k) {
    std::uniform_real_distribution<double> uniform(-0.5 / (1 + k % 4), 0.5 / (1 + k % 4));
    for (double& v : tracks[size_t(k)]) v = uniform(random);
  }
  std::vector<double> silence(kBlock), out0(kBlock), out1(kBlock);
  double* mixerIn[2] = {silence.data(), silence.data()};
  double* outs[2] = {out0.data(), out1.data()};
  for (auto _ : state) {
    std::chrono::duration<double> mixing{0};
    for (int b = 0; b < kBlocks; ++b) {
      for (int k = 0; k < kChannels; ++k) {
        double* track = tracks[size_t(k)].data() + size_t(b) * kBlock;
        double* in[2] = {track, track};
        senders[size_t(k)]->ProcessDoubleBlock(in, 2, outs, 2, kBlock);
      }
      const auto start = std::chrono::steady_clock::now();
      mixer->ProcessDoubleBlock(mixerIn, 2, outs, 2, kBlock);
      mixing += std::chrono::steady_clock::now() - start;
    }
    benchmark::DoNotOptimize(out0[0]);
    state.SetIterationTime(mixing.count());
  }
  bench::CountRealtime(state, kBlocks * kBlock, kRate);
}

void BM_UlvandorSender(benchmark::State& state) {
  Instance sender = Make();
  Set(*sender, kPluginMode, kFirstSendMode + 3);
  bench::TimeAudioPath(state, *sender, kRate, kBlock, kBlocks);
}

// LSP's gate by its displays: the side chain's band 300 Hz to 3.4 kHz (its high-pass and low-pass
// filters at 12 dB/oct), attack and release 300 ms.
void BM_LspGates(benchmark::State& state, const std::string& path) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kBlocks * kBlock);
  const std::vector<bench::DisplayedSetting> settings = {{"shpm", "12"}, {"shpf", "300"},  {"slpm", "12"},
                                                         {"slpf", "3400"}, {"at", "300"}, {"rt", "300"}};
  bench::TimeVst2Series(state, std::vector<bench::Vst2Stage>(kChannels, {path, {}, settings}), kRate, kBlock, in);
  bench::CountRealtime(state, kBlocks * kBlock, kRate);
}

}  // namespace

BENCHMARK(BM_UlvandorMixer)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UlvandorSender)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const char* overridePath = std::getenv("QF_LSP_GATE");
  const std::string lsp = overridePath ? overridePath : kLspDefault;
  if (std::filesystem::exists(lsp))
    benchmark::RegisterBenchmark("BM_LspGates", BM_LspGates, lsp)->Unit(benchmark::kMillisecond);
  else
    std::printf("LSP's stereo gate not found at %s: left out\n", lsp.c_str());
  bench::CounterKeepingReporter reporter(kCounter);
  if (!bench::RunInTurns(argc, argv, reporter)) return 1;
  const auto mixer = reporter.kept.find("BM_UlvandorMixer/manual_time"), gates = reporter.kept.find("BM_LspGates");
  if (mixer != reporter.kept.end() && gates != reporter.kept.end() && gates->second > 0)
    std::printf("mixer %.1fx real time, sixteen LSP gates %.1fx: Ulvandor / LSP speed = %.2f\n", mixer->second,
                gates->second, mixer->second / gates->second);
  return 0;
}
