// What oversampling costs each product against its own 1x: the product's VST2 file through our
// VST2 host side, 48 kHz stereo noise at half scale, 32-bit blocks of 512, at the working settings
// of its own benchmark, once without oversampling and at 2x and 4x (Stalvik has 2x only). Every
// row runs five times, the rows taking turns, so that the machine's load weighs on all alike; at
// the end each product's medians of the "realtime" counter and its cost ratios 1x / 2x and
// 1x / 4x (goals: within 2.3 and 4.5). --benchmark_filter=<Product> runs one product;
// QF_PRODUCT_FOLDER names a folder of another build's files (<Product>.so) to time instead, so
// that two builds can run in turns.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/LspStripPeers.h"
#include "bench/Vst2FileTiming.h"
#include "products/Brivant/BrivantModules.h"
#include "products/Brivant/BrivantParameters.h"
#include "products/Corvith/CorvithParameters.h"
#include "products/Drevik/DrevikParameters.h"
#include "products/Kestrow/KestrowParameters.h"
#include "products/Morvane/MorvaneParameters.h"
#include "products/Pellinor/PellinorParameters.h"
#include "products/Stalvik/StalvikParameters.h"
#include "products/Vardune/VarduneParameters.h"

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kFrames = 94 * kBlock;  // about one second
constexpr int kSettleFrames = 6 * 48000;  // gliding bands and envelopes arrive first
constexpr int kFactors[] = {1, 2, 4};
constexpr double kGoal[] = {1.0, 2.3, 4.5};

using Values = std::vector<std::pair<int, double>>;

struct Product {
  const char* name;
  const char* path;
  int osParameter;
  std::vector<double> osNormalised;  // for 1x, 2x and 4x (as many as the product has)
  Values plain;                      // working settings in plain units, mapped through the file
  Values normalised;                 // and those given normalised
};

Values MorvaneSettings() {
  using namespace morvane;
  // Peaks, shelves, cuts and both families, spread over the range, every band active.
  const int types[kBands] = {1, 3, 0, 0, 10, 0, 7, 0, 14, 0, 4, 2};
  Values v;
  for (int b = 0; b < kBands; ++b)
    v.insert(v.end(), {{BandParam(b, kFilterType), types[b]},
                       {BandParam(b, kFilterGain), b % 2 ? 6.0 : -4.0},
                       {BandParam(b, kFilterActive), 1}});
  return v;
}

Values BrivantSettings() {
  using namespace brivant;
  // All thirteen modules acting.
  Values v;
  for (int e = 0; e < 2; ++e) {
    const int o = e * kEqStride;
    v.insert(v.end(), {{kAllEQ0_offon + o, 1}, {kFilter0HP_offon + o, 1}, {kFilter0LP_offon + o, 1}});
    for (const EqBandParams& band : kEqBandParams) v.insert(v.end(), {{band.gain + o, e ? -3.0 : 4.0}, {band.offOn + o, 1}});
  }
  for (int on : {kComp0_offon, kComp1_offon, kGate0_offon, kGate1_offon, kDees0_offon, kDees1_offon, kLimit0_offon,
                 kLimit1_offon, kSat_offon, kAnalog_offon})
    v.push_back({on, 1});
  v.insert(v.end(), {{kComp0_thres, -20}, {kComp1_thres, -20}, {kSat_driveodd, 50}, {kLimit0_Ceiling, -6}});
  return v;
}

// Twelve bells at +6 dB in "Zero Latency", no analyser input, the main meter off (normalised).
Values PellinorSettings() {
  using namespace pellinor;
  Values v{{kFilterMode, 0.0}, {kHold, 1.0}, {kMainMeterChannelMode, 1.0}, {kPostFilterSpectrum, 0.0}};
  for (int b = 0; b < 12; ++b)
    v.insert(v.end(), {{BandParam(b, kFilterType), 0.0}, {BandParam(b, kFilterGain), (6.0 + 48.0) / 96.0},
                       {BandParam(b, kFilterActive), 1.0}});
  return v;
}

Values VarduneSettings() {
  using namespace vardune;
  // Six dynamic bands over the threshold.
  Values v;
  for (int b = 0; b < kBands; ++b)
    v.insert(v.end(), {{BandParam(b, kThreshold), -30}, {BandParam(b, kRatio), 2}, {BandParam(b, kActive), 2}});
  return v;
}

Values StalvikSettings() {
  using namespace stalvik;
  // Gate, seven filters, compressor and saturation acting.
  return {{kGate_offon, 1},      {kGate_thres, -40},    {kGate_attack, 5},     {kGate_release, 100},
          {kFilterHP_offon, 1},  {kFilterHP_freq, 80},  {kFilterHP_slope, 1},  {kFilterLP_offon, 1},
          {kFilterLP_freq, 9000}, {kFilterLP_slope, 1}, {kFilterHF_offon, 1},  {kFilterHF_gain, 4},
          {kFilterHMF_offon, 1}, {kFilterHMF_gain, -5}, {kFilterMF_offon, 1},  {kFilterMF_gain, 6},
          {kFilterLMF_offon, 1}, {kFilterLMF_gain, -3}, {kFilterLF_offon, 1},  {kFilterLF_gain, 5},
          {kComp_offon, 1},      {kComp_thres, -20},    {kComp_ratio, 4},      {kComp_attack, 10},
          {kComp_release, 0.1},  {kSat_val, 60}};
}

// Limiting 6 dB into a ceiling of -0.1 dB with 1 ms of look-ahead.
Values DrevikSettings() {
  using namespace drevik;
  return {{kGain, 6}, {kCeiling, -0.1}, {kLookAhead, 1}, {kChLink, 0}, {kAutoRelease, 0}};
}

Values KestrowSettings() {
  using namespace kestrow;
  return {{kThreshold, -6}, {kLoudnessMode, kLoudnessEbuIntegrated}};
}

Values CorvithSettings() {
  using namespace corvith;
  return {{kLDet_mode, 0}, {kThreshold_db, -20}, {kRatio, 4}, {kAttack_ms, 10}, {kRelease_ms, 100}};
}

const std::vector<Product>& Products() {
  // "Off", "2x", "4x" lie at 0, 1/2, 1 of a three-value mode; Drevik's five modes reach 16x and
  // Kestrow's and Corvith's four reach 8x.
  static const std::vector<Product> products = {
      {"Morvane", QF_MORVANE_VST2, morvane::kOsMode, {0, 0.5, 1}, MorvaneSettings(), {}},
      {"Brivant", QF_BRIVANT_VST2, brivant::kOsMode, {0, 0.5, 1}, BrivantSettings(), {}},
      {"Pellinor", QF_PELLINOR_VST2, pellinor::kOsMode, {0, 0.5, 1}, {}, PellinorSettings()},
      {"Vardune", QF_VARDUNE_VST2, vardune::kOsMode, {0, 0.5, 1}, VarduneSettings(), {}},
      {"Stalvik", QF_STALVIK_VST2, stalvik::kos_mode, {0, 1}, StalvikSettings(), {}},
      {"Drevik", QF_DREVIK_VST2, drevik::kOsMode, {0, 0.25, 0.5}, DrevikSettings(), {}},
      {"Kestrow", QF_KESTROW_VST2, kestrow::kOsMode, {0, 1 / 3.0, 2 / 3.0}, KestrowSettings(), {}},
      {"Corvith", QF_CORVITH_VST2, corvith::kos_mode, {0, 1 / 3.0, 2 / 3.0}, CorvithSettings(), {}},
  };
  return products;
}

std::string RowName(const Product& p, int factorIndex) {
  return std::string("BM_Oversampling/") + p.name + "/" + std::to_string(kFactors[factorIndex]) + "x";
}

void BM_Oversampling(benchmark::State& state, const Product* product, int factorIndex) {
  std::vector<float> in[2];
  bench::HalfScaleNoise(in, kFrames);
  Values settings = product->normalised;
  const char* folder = std::getenv("QF_PRODUCT_FOLDER");
  const std::string path = folder ? std::string(folder) + "/" + product->name + ".so" : product->path;
  std::string error;
  if (!bench::NormalisedByText(path, product->plain, settings, error)) {
    state.SkipWithError(("cannot load " + std::string(product->name) + ": " + error).c_str());
    return;
  }
  settings.push_back({product->osParameter, product->osNormalised[size_t(factorIndex)]});
  bench::TimeVst2File(state, path, kRate, kBlock, in, settings, {}, kSettleFrames);
  bench::CountRealtime(state, kFrames, kRate);
}

}  // namespace

int main(int argc, char** argv) {
  for (const Product& p : Products())
    for (int f = 0; f < int(p.osNormalised.size()); ++f)
      benchmark::RegisterBenchmark(RowName(p, f).c_str(), BM_Oversampling, &p, f)->Unit(benchmark::kMillisecond);
  bench::CounterKeepingReporter reporter("realtime");
  if (!bench::RunInTurns(argc, argv, reporter)) return 1;
  std::printf("\ncost of oversampling against the product's 1x (medians of five, in turns):\n");
  for (const Product& p : Products()) {
    const auto base = reporter.kept.find(RowName(p, 0));
    if (base == reporter.kept.end() || base->second <= 0) continue;
    std::printf("%-9s 1x %6.0fx real time", p.name, base->second);
    for (int f = 1; f < int(p.osNormalised.size()); ++f) {
      const auto row = reporter.kept.find(RowName(p, f));
      if (row == reporter.kept.end() || row->second <= 0) continue;
      const double ratio = base->second / row->second;
      std::printf(" | %dx %6.0fx, cost %.2f (goal %.1f%s)", kFactors[f], row->second, ratio, kGoal[f],
                  ratio <= kGoal[f] ? ", met" : ", over");
    }
    std::printf("\n");
  }
  return 0;
}
