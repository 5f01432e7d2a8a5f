// Pellinor's VST2 file beside LSP's stereo parametric equaliser x16 (Debian lsp-plugins-vst;
// QF_LSP_FOLDER overrides its folder), both through our VST2 host side in one run: 48 kHz stereo
// noise, 32-bit blocks of 512, twelve bell bands at +6 dB, analysers and meters off in both.
// Rows: "Zero Latency" settled against LSP's IIR mode; the half second after every band's gain
// turns from +6 to -6 dB (and back, in turns), the bands gliding there, against LSP's IIR mode
// over the same window (goal: 200x real time); "LinearPhase Eco" against LSP's FIR mode,
// "LinearPhase Max" against its FFT mode, "LinearPhase High" against FIR. Five runs of each in
// turns; each row's ratio of the medians of the "realtime" counter (ours / LSP's; above 1 is
// faster) is printed at the end. The peer is left out with a message when its file is missing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/LspEqualiser.h"
#include "bench/Vst2FileTiming.h"
#include "products/Pellinor/PellinorParameters.h"

namespace {

using namespace pellinor;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kFrames = 94 * kBlock;       // about one second
constexpr int kGlideFrames = 47 * kBlock;  // about half a second
constexpr int kBandsTimed = 12;
constexpr double kSettleS = 6.0;
constexpr char kCounter[] = "realtime";

double PellinorGain(double db) { return (db + 48.0) / 96.0; }

// Normalised values: "A - Peak" bands at +6 dB, "Hold" on (no analyser input), "Main Meter
// Channel Mode" "Off". With gliding, each timed pass starts with every gain turned to -6 dB or
// back.
void TimePellinor(benchmark::State& state, int filterMode, bool gliding) {
  const int frames = gliding ? kGlideFrames : kFrames;
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, frames);
  std::vector<std::pair<int, double>> settings{
      {kFilterMode, filterMode / 6.0}, {kHold, 1.0}, {kMainMeterChannelMode, 1.0}, {kPostFilterSpectrum, 0.0}};
  std::vector<std::vector<std::pair<int, double>>> turns(gliding ? 2 : 0);
  for (int b = 0; b < kBandsTimed; ++b) {
    settings.push_back({BandParam(b, kFilterType), 0.0});
    settings.push_back({BandParam(b, kFilterGain), PellinorGain(6.0)});
    settings.push_back({BandParam(b, kFilterActive), 1.0});
    for (size_t t = 0; t < turns.size(); ++t) turns[t].push_back({BandParam(b, kFilterGain), PellinorGain(t ? 6.0 : -6.0)});
  }
  // The bands glide to their new values over seconds: the settled rows are timed once they are there.
  bench::TimeVst2File(state, QF_PELLINOR_VST2, kRate, kBlock, in, settings, {}, int(kSettleS * kRate), turns);
  bench::CountRealtime(state, frames, kRate);
}

struct Row {
  const char* ours;
  const char* peer;
  const char* what;
};

const Row kRows[] = {
    {"BM_Pellinor/ZeroLatency", "BM_LspEqualiserX16/IIR", "12 bells settled, Zero Latency / IIR (goal 2)"},
    {"BM_Pellinor/ZeroLatencyGliding", "BM_LspEqualiserX16/IIRGliding",
     "the 0.5 s after a change, 12 bands gliding (goal 200x real time)"},
    {"BM_Pellinor/LinearPhaseEco", "BM_LspEqualiserX16/FIR", "LinearPhase Eco / FIR (goal 1)"},
    {"BM_Pellinor/LinearPhaseMax", "BM_LspEqualiserX16/FFT", "LinearPhase Max / FFT (goal 1)"},
    {"BM_Pellinor/LinearPhaseHigh", "BM_LspEqualiserX16/FIR", "LinearPhase High / FIR"},
};

}  // namespace

int main(int argc, char** argv) {
  auto ours = [](int mode, bool gliding) {
    return [=](benchmark::State& state) { TimePellinor(state, mode, gliding); };
  };
  benchmark::RegisterBenchmark("BM_Pellinor/ZeroLatency", ours(0, false))->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Pellinor/ZeroLatencyGliding", ours(0, true))->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Pellinor/LinearPhaseEco", ours(4, false))->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Pellinor/LinearPhaseHigh", ours(5, false))->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Pellinor/LinearPhaseMax", ours(6, false))->Unit(benchmark::kMillisecond);
  const char* overrideFolder = std::getenv("QF_LSP_FOLDER");
  const std::filesystem::path folder = overrideFolder ? overrideFolder : "/usr/lib/vst/lsp-plugins";
  const std::string peer = (folder / "para-equalizer-x16-stereo.so").string();
  if (std::filesystem::exists(peer)) {
    auto lsp = [=](double mode, bool gliding) {
      return [=](benchmark::State& state) {
        bench::TimeLspEqualiser(state, peer, mode, kBandsTimed, gliding ? kGlideFrames : kFrames, kRate, kBlock,
                                gliding);
      };
    };
    benchmark::RegisterBenchmark("BM_LspEqualiserX16/IIR", lsp(0.0, false))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LspEqualiserX16/IIRGliding", lsp(0.0, true))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LspEqualiserX16/FIR", lsp(0.35, false))->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LspEqualiserX16/FFT", lsp(0.67, false))->Unit(benchmark::kMillisecond);
  } else {
    std::printf("LSP's equaliser not found in %s: left out\n", folder.c_str());
  }
  bench::CounterKeepingReporter reporter(kCounter);
  if (!bench::RunInTurns(argc, argv, reporter)) return 1;
  for (const Row& row : kRows) {
    const auto a = reporter.kept.find(row.ours), b = reporter.kept.find(row.peer);
    if (a == reporter.kept.end()) continue;
    if (b == reporter.kept.end() || b->second <= 0)
      std::printf("%s: Pellinor %.0fx real time\n", row.what, a->second);
    else
      std::printf("%s: Pellinor %.0fx real time, LSP %.0fx: Pellinor / LSP speed = %.2f\n", row.what, a->second,
                  b->second, a->second / b->second);
  }
  return 0;
}
