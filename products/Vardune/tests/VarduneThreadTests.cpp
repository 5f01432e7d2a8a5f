// The editor's side beside a running audio thread: while six dynamic bands process levels that
// move, the editor fetches meters and live curves, reads the curves as the display does and asks
// for meter resets. Run under ThreadSanitizer too (label threads): every value
// the editor reads was handed over, none is read from the records the audio thread writes.
#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "products/Vardune/tests/VarduneTesting.h"

namespace {

using namespace vardune;

class VarduneThreads : public VarduneTest {};

TEST_F(VarduneThreads, TheEditorReadsCurvesAndResetsMetersWhileSixBandsProcess) {
  VardunePtr plugin = Make();
  plugin->IFxWrapper::Setup(48000, 256);
  const double frequencies[kBands] = {60, 200, 700, 2000, 6000, 12000};
  for (int b = 0; b < kBands; ++b) {
    Set(*plugin, BandParam(b, kFreq), frequencies[b]);
    Set(*plugin, BandParam(b, kThreshold), -30);
    Set(*plugin, BandParam(b, kActive), kDynamic);
  }
  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0};
  std::thread audio([&] {
    constexpr int kFrames = 256;
    std::vector<double> left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames);
    double* in[2] = {left.data(), right.data()};
    double* out[2] = {outLeft.data(), outRight.data()};
    long n = 0;
    while (!stop.load()) {
      // A sweep whose level rises and falls, so that every band's gain keeps moving.
      for (int i = 0; i < kFrames; ++i, ++n) {
        const double t = double(n) / 48000;
        const double level = 0.5 * (1 + std::sin(2 * std::numbers::pi * 3 * t));
        left[size_t(i)] = right[size_t(i)] = level * std::sin(2 * std::numbers::pi * (60 + 6000 * std::fmod(t, 2.0)) * t);
      }
      plugin->ProcessDoubleBlock(in, 2, out, 2, kFrames);
      blocks.fetch_add(1);
    }
  });

  double sum = 0;
  int ticks = 0;
  // At least as many editor frames as needed for the audio to have published many times.
  while (ticks < 200 || blocks.load() < 400) {
    plugin->GuiRefreshTick(nullptr);
    const Vardune::MeterReadings& readings = plugin->meterHandover.Current();
    for (int b = 0; b < kBands; ++b)
      sum += Vardune::MakeBandMeterView(readings.band[b], -30, 1, 0).gain;
    Vardune::BeginCurveRead(plugin.get());
    for (double f = 20; f < 20000; f *= 1.5)
      for (int kind = 0; kind < 3; ++kind) sum += Vardune::BandResponseCallback(plugin.get(), f, 0, -1, kind);
    if (ticks % 2)
      plugin->ApplyParameterChange(Vardune::kCommandResetSpectra);
    else
      plugin->RequestBandMeterReset(1u << (ticks % kBands));
    ++ticks;
  }
  stop.store(true);
  audio.join();
  EXPECT_TRUE(std::isfinite(sum));
}

}  // namespace
