// Cost of the channel-strip modules on 48 kHz stereo, as time per stereo frame (the "per_frame"
// counter), each module alone and a chain of EQ, compressor, de-esser, gate and limiter.
//
// The same run times LSP's stereo compressor at its defaults (Debian lsp-plugins-vst) through
// our VST2 host side and prints how many times the chain fits into its cost. Without the file
// (QF_LSP_COMPRESSOR overrides its path) that case is left out.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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
#include "platform/vst2/Vst2Module.h"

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

// ---- The strip's modules, set up as a channel strip would run them at 1x.

struct Eq {
  CStripBandFilter bands[2][4];
  Eq() {
    for (auto& channel : bands) {
      channel[0].Setup(1, 80, 0, 0.7071, 0, kFs, true, false);  // low cut 12 dB/oct
      channel[1].Setup(0, 250, -3, 1.0, 0, kFs, false, false);
      channel[2].Setup(0, 2500, 4, 1.4, 0, kFs, false, false);
      channel[3].Setup(3, 9000, 2, 0.7071, 0, kFs, true, false);
    }
  }
  void Process(double& l, double& r) {
    for (int i = 0; i < 4; ++i) CStripBandFilter::ProcessPair(bands[0][i], bands[1][i], l, r);
  }
};

struct Compressor {
  CStripCompressor comp;
  explicit Compressor(int type = CStripCompressor::kVca) { comp.Setup(type, -18, 4, 5, 150, 0, 3, kFs); }
  void Process(double& l, double& r) {
    comp.Process(l, r, l, r, 100);
    l = *comp.outA;
    r = *comp.outB;
  }
};

struct Deesser {
  CStripDeesser dees;
  Deesser() {
    dees.Init(kFs);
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
  Gate() {
    gate.sampleRate = kFs;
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
  Limiter() {
    lim.SetSampleRate(kFs);
    lim.SetParameters(3, -0.3, 100, CStripLimiter::kPeak);
  }
  void Process(double& l, double& r) {
    lim.ProcessSample(l, r, 1.0, false, false, true);
    l = lim.OutA();
    r = lim.OutB();
  }
};

template <class Module>
void BM_Module(benchmark::State& state) {
  Module m;
  RunFrames(state, [&](double l, double r) {
    m.Process(l, r);
    return l + r;
  });
}

// By type: 0 VCA, 1 FET, 2 OPTO.
void BM_Compressor(benchmark::State& state) {
  Compressor m(int(state.range(0)));
  RunFrames(state, [&](double l, double r) {
    m.Process(l, r);
    return l + r;
  });
}

void BM_StripChain(benchmark::State& state) {
  Eq eq;
  Compressor comp(CStripCompressor::kVca);
  Deesser dees;
  Gate gate;
  Limiter lim;
  RunFrames(state, [&](double l, double r) {
    eq.Process(l, r);
    comp.Process(l, r);
    dees.Process(l, r);
    gate.Process(l, r);
    lim.Process(l, r);
    return l + r;
  });
}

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
  RunFrames(state, [&](double l, double r) {
    return bank.filters[0].ProcessSquared(l) + bank.filters[1].ProcessSquared(l) +
           right.filters[0].ProcessSquared(r) + right.filters[1].ProcessSquared(r);
  });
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
BENCHMARK_TEMPLATE(BM_Module, Eq);
BENCHMARK(BM_Compressor)->Arg(CStripCompressor::kVca)->Arg(CStripCompressor::kFet)->Arg(CStripCompressor::kOpto);
BENCHMARK_TEMPLATE(BM_Module, Deesser);
BENCHMARK_TEMPLATE(BM_Module, Gate);
BENCHMARK_TEMPLATE(BM_Module, Limiter);
BENCHMARK(BM_CutFilter48);
BENCHMARK(BM_KitBandShelfOrder8);
BENCHMARK(BM_SideChainFilter);
BENCHMARK(BM_CrossoverPair)->Arg(0)->Arg(3);
BENCHMARK(BM_Saturator)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_SoftClip);
BENCHMARK(BM_ChannelCompressor)->Arg(CChannelCompressor::kPeak)->Arg(CChannelCompressor::kWeighted);
BENCHMARK(BM_LoudnessDetector);
BENCHMARK(BM_MainMeters)->Arg(0)->Arg(2);

// ---- LSP's stereo compressor through our VST2 host side, 32-bit blocks of kHostBlock frames.

void BM_LspStereoCompressor(benchmark::State& state, const std::string& path) {
  std::string error;
  auto module = vst2::Vst2Module::Load(path, &error);
  if (!module) {
    state.SkipWithError(("cannot load " + path + ": " + error).c_str());
    return;
  }
  auto plugin = module->CreateEffect();
  if (!plugin || !plugin->Setup(kFs, kHostBlock, false) || !plugin->SetActive(true)) {
    state.SkipWithError("the plug-in did not start");
    return;
  }
  const StereoBlock block;
  std::vector<float> in[2], out[2];
  for (int c = 0; c < 2; ++c) {
    in[c].resize(kFrames);
    out[c].resize(kHostBlock);
  }
  for (int n = 0; n < kFrames; ++n) {
    in[0][n] = float(block.left[n]);
    in[1][n] = float(block.right[n]);
  }
  vst2::EffectRecord* effect = plugin->Effect();
  float* outputs[2] = {out[0].data(), out[1].data()};
  for (auto _ : state) {
    for (int start = 0; start < kFrames; start += kHostBlock) {
      const int frames = std::min(kHostBlock, kFrames - start);
      float* inputs[2] = {in[0].data() + start, in[1].data() + start};
      effect->processReplacing(effect, inputs, outputs, frames);
    }
    benchmark::DoNotOptimize(out[0][0]);
  }
  PerFrame(state);
  plugin.reset();
}

// Console output as usual, keeping the per-frame times for the comparison at the end (the
// median where repetitions are aggregated).
class KeepingReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const auto it = run.counters.find(kCounter);
      if (!run.error_occurred && it != run.counters.end()) perFrame[run.run_name.str()] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> perFrame;
};

}  // namespace

int main(int argc, char** argv) {
  const char* overridePath = std::getenv("QF_LSP_COMPRESSOR");
  const std::string lsp = overridePath ? overridePath : kLspDefault;
  const bool haveLsp = std::filesystem::exists(lsp);
  if (haveLsp)
    benchmark::RegisterBenchmark("BM_LspStereoCompressor", BM_LspStereoCompressor, lsp);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (!haveLsp) {
    std::printf("LSP stereo compressor not found at %s: comparison left out\n", lsp.c_str());
    return 0;
  }
  const auto chain = reporter.perFrame.find("BM_StripChain");
  const auto peer = reporter.perFrame.find("BM_LspStereoCompressor");
  if (chain != reporter.perFrame.end() && peer != reporter.perFrame.end() && chain->second > 0)
    std::printf("strip chain %.1f ns per frame, LSP stereo compressor %.1f ns per frame: LSP / chain = %.2f\n",
                chain->second * 1e9, peer->second * 1e9, peer->second / chain->second);
  return 0;
}
