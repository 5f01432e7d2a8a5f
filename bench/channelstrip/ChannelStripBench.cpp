// Cost of the channel-strip modules on 48 kHz stereo, as time per stereo frame (the "per_frame"
// counter), each module alone and a chain of EQ, compressor, de-esser, gate and limiter.
//
// The same run times LSP's stereo compressor at its defaults (Debian lsp-plugins-vst) through
// our VST2 host side and prints, for the chain at its modules' defaults and at working settings,
// the ratio LSP / chain (above 1: the chain costs less). Without the file (QF_LSP_COMPRESSOR
// overrides its path), or when it does not load, that case is left out with a message.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Vst2FileTiming.h"
#include "dsp/channelstrip/CButterworthFilter.h"
#include "dsp/channelstrip/CChannelCompressor.h"
#include "dsp/channelstrip/CLoudnessDetectorFilter.h"
#include "dsp/channelstrip/CSideChainFilter.h"
#include "dsp/channelstrip/CSoftClipCurve.h"
#include "dsp/channelstrip/CStripBandFilter.h"
#include "dsp/channelstrip/CStripCompressor.h"
#include "dsp/channelstrip/CStripCutFilter.h"
#include "dsp/channelstrip/CStripDeesser.h"
#include "dsp/channelstrip/CStripGate.h"
#include "dsp/channelstrip/CStripLimiter.h"
#include "dsp/channelstrip/CStripSaturator.h"
#include "dsp/channelstrip/ModuleMeter.h"

namespace {

constexpr double kFs = 48000;
constexpr int kFrames = 4800;  // 100 ms
constexpr int kHostBlock = 512;
constexpr char kCounter[] = "per_frame";
constexpr char kLspDefault[] = "/usr/lib/vst/lsp-plugins/compressor-stereo.so";

// Programme-like stereo: a tone with noise and an envelope that crosses the dynamics' thresholds.
struct StereoBlock {
  std::vector<double> left, right;
  StereoBlock() : left(kFrames), right(kFrames) {
    uint32_t seed = 1;
    for (int n = 0; n < kFrames; ++n) {
      seed = seed * 1664525u + 1013904223u;
      const double noise = (int(seed >> 9) - (1 << 22)) / double(1 << 22);
      const double envelope = 0.5 + 0.45 * std::sin(2 * 3.141592653589793 * 3 * n / kFs);
      left[n] = envelope * (0.6 * std::sin(2 * 3.141592653589793 * 997 * n / kFs) + 0.2 * noise);
      right[n] = 0.8 * left[n] + 0.1 * noise;
    }
  }
};

void PerFrame(benchmark::State& state) {
  state.counters[kCounter] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

// Runs step(left, right) over the block each iteration.
template <class Step>
void RunFrames(benchmark::State& state, Step&& step) {
  const StereoBlock block;
  double sink = 0;
  for (auto _ : state) {
    for (int n = 0; n < kFrames; ++n) sink += step(block.left[n], block.right[n]);
    benchmark::DoNotOptimize(sink);
  }
  PerFrame(state);
}

// ---- The strip's modules as a channel strip runs them at 1x, in two settings: each module
// switched on with its parameters at their defaults (the EQ with its five bands on), as a user
// who switches the modules on has them; and working settings under which every module acts on
// the programme (cuts and boosts, compression, de-essing, gating and limiting).

enum Settings { kDefaults = 0, kWorking = 1 };

struct Eq {
  static constexpr int kBands = 5;
  CStripBandFilter bands[2][kBands];
  int count = kBands;
  explicit Eq(int settings) {
    for (auto& channel : bands) {
      if (settings == kDefaults) {
        // HF, HMF, MF, LMF, LF in the module's order, at 0 dB; normal bands have slope 1.
        channel[0].Setup(3, 12000, 0, 0.7, 1, kFs, false, false);
        channel[1].Setup(0, 6000, 0, 0.7, 1, kFs, false, false);
        channel[2].Setup(0, 1500, 0, 0.7, 1, kFs, false, false);
        channel[3].Setup(0, 250, 0, 0.7, 1, kFs, false, false);
        channel[4].Setup(4, 150, 0, 0.7, 1, kFs, false, false);
      } else {
        count = 4;
        channel[0].Setup(1, 80, 0, 0.7071, 0, kFs, true, false);  // low cut 12 dB/oct
        channel[1].Setup(0, 250, -3, 1.0, 0, kFs, false, false);
        channel[2].Setup(0, 2500, 4, 1.4, 0, kFs, false, false);
        channel[3].Setup(3, 9000, 2, 0.7071, 0, kFs, true, false);
      }
    }
  }
  void Process(double& l, double& r) {
    cvec::V x{l, r};
    for (int i = 0; i < count; ++i) x = CStripBandFilter::ProcessPair(bands[0][i], bands[1][i], x);
    l = x[0];
    r = x[1];
  }
};

struct Compressor {
  CStripCompressor comp;
  explicit Compressor(int settings, int type = CStripCompressor::kVca) {
    if (settings == kDefaults)
      comp.Setup(type, 0, 2, 10, 100, 0, 0, kFs);
    else
      comp.Setup(type, -18, 4, 5, 150, 0, 3, kFs);
  }
  void Process(double& l, double& r) {
    comp.Process(l, r, l, r, 100);
    l = *comp.outA;
    r = *comp.outB;
  }
};

struct Deesser {
  CStripDeesser dees;
  explicit Deesser(int settings) {
    dees.Init(kFs);
    if (settings == kDefaults)
      dees.Setup(0, 2, 2, 50, -6, CStripDeesser::kBell, 8000, 0.7, 0, 0);
    else
      dees.Setup(-30, 4, 0.5, 50, -9, CStripDeesser::kHighShelf, 6000, 0.7071, 0, 0);
  }
  void Process(double& l, double& r) {
    dees.Process(l, r, l, r, CStripDeesser::kNormal, true);
    l = dees.outA;
    r = dees.outB;
  }
};

struct Gate {
  CStripGate gate;
  explicit Gate(int settings) {
    gate.sampleRate = kFs;
    if (settings == kDefaults)
      gate.Setup(-60, 5, 50, 100, -72, 0);
    else
      gate.Setup(-40, 0.5, 20, 100, -30, 0);
  }
  void Process(double& l, double& r) {
    gate.Process(l, r, l, r);
    l = gate.outA;
    r = gate.outB;
  }
};

struct Limiter {
  CStripLimiter lim;
  explicit Limiter(int settings) {
    // As the strip sets it up at 1x: a window of 128 samples, auto release at the defaults.
    lim.SetSampleRate(kFs, 128, 1, 1);
    if (settings == kDefaults)
      lim.SetParameters(0, -0.1, -0.1, 0.0, 50, 1, 0, 4, 64, 0.0, CStripLimiter::kPeak, 1);
    else
      lim.SetParameters(3, -0.3, -0.3, 0.0, 100, 1, 0, 4, 64, 0.0, CStripLimiter::kPeak, 1);
  }
  void Process(double& l, double& r) {
    lim.ProcessSample(l, r, 0.0, nullptr, 1.0, false, false, true);
    l = lim.OutA();
    r = lim.OutB();
  }
};

// By settings: 0 defaults, 1 working.
template <class Module>
void BM_Module(benchmark::State& state) {
  Module m(int(state.range(0)));
  RunFrames(state, [&](double l, double r) {
    m.Process(l, r);
    return l + r;
  });
}

// By type: 0 VCA, 1 FET, 2 OPTO; working settings.
void BM_Compressor(benchmark::State& state) {
  Compressor m(kWorking, int(state.range(0)));
  RunFrames(state, [&](double l, double r) {
    m.Process(l, r);
    return l + r;
  });
}

// EQ, compressor, de-esser, gate and limiter on each stereo frame.
void StripChain(benchmark::State& state, int settings) {
  Eq eq(settings);
  Compressor comp(settings);
  Deesser dees(settings);
  Gate gate(settings);
  Limiter lim(settings);
  RunFrames(state, [&](double l, double r) {
    eq.Process(l, r);
    comp.Process(l, r);
    dees.Process(l, r);
    gate.Process(l, r);
    lim.Process(l, r);
    return l + r;
  });
}

void BM_StripChain(benchmark::State& state) { StripChain(state, kDefaults); }
void BM_StripChainWorking(benchmark::State& state) { StripChain(state, kWorking); }

void BM_CutFilter48(benchmark::State& state) {
  CStripCutFilter cut[2];
  for (auto& c : cut) c.Setup(CStripCutFilter::kHighPass, 100, 0, 0.7071, 5, kFs, true, false);
  RunFrames(state, [&](double l, double r) { return cut[0].ProcessSample(l) + cut[1].ProcessSample(r); });
}

void BM_KitBandShelfOrder8(benchmark::State& state) {
  CStripBandFilter band[2];
  for (auto& b : band) b.Setup(9, 1000, 6, 2, 3, kFs, true, false);
  RunFrames(state, [&](double l, double r) { return band[0].ProcessSample(l) + band[1].ProcessSample(r); });
}

void BM_SideChainFilter(benchmark::State& state) {
  CSideChainFilter sc;
  sc.lowCutOn = sc.highCutOn = 1;
  sc.lowCutSlope = 1;
  sc.highCutSlope = 1;
  sc.lowCutFrequency = 100;
  sc.highCutFrequency = 8000;
  sc.Setup(kFs);
  RunFrames(state, [&](double l, double r) {
    sc.Process(l, r, true);
    return l + r;
  });
}

void BM_CrossoverPair(benchmark::State& state) {
  CCrossoverBank bank;
  bank.Setup(200, 1000, 4000, 10000, int(state.range(0)), kFs);
  CCrossoverBank right = bank;
  const int32_t n = int32_t(state.range(0));
  RunFrames(state, [&](double l, double r) {
    return bank.filters[0].Process(l, n) + bank.filters[1].Process(l, n) + right.filters[0].Process(r, n) +
           right.filters[1].Process(r, n);
  });
}

// One channel split into five bands at order index range(0); "x_realtime" is seconds of audio
// split per second.
void BM_CrossoverFiveBands(benchmark::State& state) {
  CCrossoverBank bank;
  const int32_t n = int32_t(state.range(0));
  bank.Setup(120, 800, 3000, 9000, n, kFs);
  RunFrames(state, [&](double l, double) {
    bank.ProcessSample(l, n, 5);
    return bank.outputs[0] + bank.outputs[4];
  });
  state.counters["x_realtime"] = benchmark::Counter(kFrames / kFs, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Saturator(benchmark::State& state) {
  CStripSaturator sat[2];
  for (auto& s : sat) {
    s.Setup(kFs);
    s.mode = int32_t(state.range(0));
    s.stages = 3;
    s.evenPercent = 20;
    s.oddPercent = 10;
    s.fluctuation = 50;
  }
  RunFrames(state, [&](double l, double r) { return sat[0].Process(l) + sat[1].Process(r); });
}

void BM_SoftClip(benchmark::State& state) {
  CSoftClipCurve clip;
  clip.Setup(6, -0.5, 0);
  RunFrames(state, [&](double l, double r) {
    double g;
    return clip.Process(l, g) + clip.Process(r, g);
  });
}

void BM_ChannelCompressor(benchmark::State& state) {
  CChannelCompressor comp;
  comp.Init(kFs);
  const int detector = int(state.range(0));
  comp.SetParameters(1, detector, 10, 0, -18, 4, 16, 0, 3, 5, 150, 0, 3, 0, -96, 0, true, true);
  RunFrames(state, [&](double l, double r) {
    comp.ProcessFrame(l, r, l, r, 100, false);
    return comp.OutA() + comp.OutB();
  });
}

void BM_LoudnessDetector(benchmark::State& state) {
  CLoudnessDetectorFilter f;
  f.Setup(0.4, kFs, 4);
  RunFrames(state, [&](double l, double r) {
    f.ProcessPair(l, r);
    return f.meanSquare;
  });
}

void BM_MainMeters(benchmark::State& state) {
  ModuleMeter meters[2];
  for (auto& m : meters) m.Setup(int32_t(state.range(0)), kFs);
  RunFrames(state, [&](double l, double r) {
    meters[0].Feed(l, 1);
    meters[1].Feed(r, 2);
    return meters[0].readout.envelope;
  });
}

BENCHMARK(BM_StripChain);
BENCHMARK(BM_StripChainWorking);
BENCHMARK_TEMPLATE(BM_Module, Eq)->Arg(kDefaults)->Arg(kWorking);
BENCHMARK(BM_Compressor)->Arg(CStripCompressor::kVca)->Arg(CStripCompressor::kFet)->Arg(CStripCompressor::kOpto);
BENCHMARK_TEMPLATE(BM_Module, Deesser)->Arg(kDefaults)->Arg(kWorking);
BENCHMARK_TEMPLATE(BM_Module, Gate)->Arg(kDefaults)->Arg(kWorking);
BENCHMARK_TEMPLATE(BM_Module, Limiter)->Arg(kDefaults)->Arg(kWorking);
BENCHMARK(BM_CutFilter48);
BENCHMARK(BM_KitBandShelfOrder8);
BENCHMARK(BM_SideChainFilter);
BENCHMARK(BM_CrossoverPair)->Arg(0)->Arg(3);
BENCHMARK(BM_CrossoverFiveBands)->Arg(0)->Arg(3)->Arg(7);
BENCHMARK(BM_Saturator)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_SoftClip);
BENCHMARK(BM_ChannelCompressor)->Arg(CChannelCompressor::kPeak)->Arg(CChannelCompressor::kWeighted);
BENCHMARK(BM_LoudnessDetector);
BENCHMARK(BM_MainMeters)->Arg(0)->Arg(2);

// ---- LSP's stereo compressor through our VST2 host side, 32-bit blocks of kHostBlock frames.

void BM_LspStereoCompressor(benchmark::State& state, const std::string& path) {
  const StereoBlock block;
  std::vector<float> in[2] = {std::vector<float>(block.left.begin(), block.left.end()),
                              std::vector<float>(block.right.begin(), block.right.end())};
  bench::TimeVst2File(state, path, kFs, kHostBlock, in, {});
  PerFrame(state);
}

}  // namespace

int main(int argc, char** argv) {
  const char* overridePath = std::getenv("QF_LSP_COMPRESSOR");
  const std::string lsp = overridePath ? overridePath : kLspDefault;
  const bool haveLsp = std::filesystem::exists(lsp);
  if (haveLsp)
    benchmark::RegisterBenchmark("BM_LspStereoCompressor", BM_LspStereoCompressor, lsp);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::CounterKeepingReporter reporter(kCounter);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (!haveLsp) {
    std::printf("LSP stereo compressor not found at %s: comparison left out\n", lsp.c_str());
    return 0;
  }
  const auto peer = reporter.kept.find("BM_LspStereoCompressor");
  if (peer == reporter.kept.end() || peer->second <= 0) {
    std::printf("LSP stereo compressor at %s was not timed (filtered out, or it did not load or start): "
                "comparison left out\n",
                lsp.c_str());
    return 0;
  }
  for (const char* name : {"BM_StripChain", "BM_StripChainWorking"}) {
    const auto chain = reporter.kept.find(name);
    if (chain == reporter.kept.end() || chain->second <= 0) continue;
    std::printf("%s %.1f ns per frame, LSP stereo compressor %.1f ns per frame: LSP / chain = %.2f (%s)\n", name,
                chain->second * 1e9, peer->second * 1e9, peer->second / chain->second,
                chain->second < peer->second ? "the chain costs less" : "the chain costs more");
  }
  return 0;
}
