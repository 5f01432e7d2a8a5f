#pragma once
// LSP's stereo parametric equaliser x16 (Debian lsp-plugins-vst; QF_LSP_FOLDER overrides its
// folder), the equalisers' speed peer, timed through our VST2 host side: bell bands at +6 dB, its
// IIR mode (and its FIR mode when asked), its analyser off. Real-time factor = the "realtime"
// counter; left out with a message when its file is missing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/Vst2FileTiming.h"

namespace bench {

// LSP's bands: nine parameters each from index 13 (type, then gain at +6); "Bell" 0.125, gain in
// dB (g + 36) / 72; mode 3: IIR 0, FIR 0.35, FFT 0.67; its analyser ("fft", 4) off by default.
inline double LspEqualiserGain(double db) { return (db + 36.0) / 72.0; }
inline int LspEqualiserGainIndex(int band) { return 19 + 9 * band; }

// Bells at +6 dB; with gliding, each timed pass starts by turning every band's gain to -6 dB and
// back in turns, and settles first.
inline void TimeLspEqualiser(benchmark::State& state, const std::string& path, double mode, int bands, int frames,
                             double rate, int block, bool gliding = false) {
  std::vector<float> in[2];
  HalfScaleNoise(in, frames);
  std::vector<std::pair<int, double>> settings{{3, mode}, {4, 0.0}};
  std::vector<std::vector<std::pair<int, double>>> turns(gliding ? 2 : 0);
  for (int b = 0; b < bands; ++b) {
    settings.push_back({13 + 9 * b, 0.125});
    settings.push_back({LspEqualiserGainIndex(b), LspEqualiserGain(6.0)});
    for (size_t t = 0; t < turns.size(); ++t)
      turns[t].push_back({LspEqualiserGainIndex(b), LspEqualiserGain(t == 0 ? -6.0 : 6.0)});
  }
  TimeVst2File(state, path, rate, block, in, settings, {}, gliding ? int(rate) : 0, turns);
  CountRealtime(state, frames, rate);
}

// Registers its IIR mode (and FIR mode) with bands bell bands, on noise of frames samples.
inline void RegisterLspEqualiser(int bands, int frames, double rate, int block, bool firToo) {
  const char* overrideFolder = std::getenv("QF_LSP_FOLDER");
  const std::filesystem::path folder = overrideFolder ? overrideFolder : "/usr/lib/vst/lsp-plugins";
  const std::filesystem::path peer = folder / "para-equalizer-x16-stereo.so";
  if (!std::filesystem::exists(peer)) {
    std::printf("LSP's equaliser not found in %s: left out\n", folder.c_str());
    return;
  }
  auto time = [=](double mode) {
    return [=](benchmark::State& state) { TimeLspEqualiser(state, peer.string(), mode, bands, frames, rate, block); };
  };
  benchmark::RegisterBenchmark("BM_LspEqualiserX16/IIR", time(0.0))->Unit(benchmark::kMillisecond);
  if (firToo) benchmark::RegisterBenchmark("BM_LspEqualiserX16/FIR", time(0.35))->Unit(benchmark::kMillisecond);
}

}  // namespace bench
