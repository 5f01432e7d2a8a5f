// The graph's two spectra against a host that resets at another rate on its own thread: the
// arrays the graph was linked to stay where they are, and painting (the spectra and the EQ
// curve) goes on while resets run.
#include <algorithm>
#include <cmath>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "products/Morvane/tests/MorvaneEditorFixture.h"
#include "products/Morvane/tests/MorvaneSignals.h"

using namespace morvane;
using namespace morvane_signals;

namespace {

class MorvaneAnalyserDisplay : public MorvaneEditorTest {
 public:
  void SetUp() override {
    MorvaneEditorTest::SetUp();
    plugin->IFxWrapper::Setup(48000, 512);
    plugin->SetActive(true);
  }
  // Half a second of a tone, painted now and then as the editor's timer does.
  void PlayAndPaint(double rate) {
    const Channels tone(2, Tone(size_t(rate / 2), 1000, 0.25, rate));
    for (size_t from = 0; from < tone[0].size(); from += 4096) {
      const Channels part{{tone[0].begin() + long(from), tone[0].begin() + long(std::min(from + 4096, tone[0].size()))},
                          {tone[1].begin() + long(from), tone[1].begin() + long(std::min(from + 4096, tone[1].size()))}};
      RunBlocks(*plugin, part, 2, 512);
      Paint();
    }
  }
  void Paint() {
    plugin->scope->needsRedraw = true;
    Ticks(1);
  }
  // Every array of both sources as the graph holds it, with its length.
  std::vector<std::pair<const double*, int>> Linked() const {
    std::vector<std::pair<const double*, int>> arrays;
    for (const ScopeSource* source : {&plugin->scope->sourceA, &plugin->scope->sourceB}) {
      arrays.emplace_back(source->pointFrequencies, source->pointCount);
      for (const double* levels : source->pointLevels) arrays.emplace_back(levels, source->pointCount);
      for (const double* levels : source->binLevels) arrays.emplace_back(levels, source->binCount);
    }
    return arrays;
  }
  static double Sum(const std::vector<std::pair<const double*, int>>& arrays) {
    double sum = 0;
    for (auto [array, count] : arrays)
      for (int i = 0; i < count; ++i) sum += array[i];
    return sum;
  }
};

TEST_F(MorvaneAnalyserDisplay, AResetAtAnotherRateLeavesTheGraphsArraysWhereThePaintReadsThem) {
  PlayAndPaint(48000);
  const auto before = Linked();
  ASSERT_GT(before[1].second, 0);
  ASSERT_GT(Sum(before), 0.0);
  std::vector<std::vector<double>> contents;
  for (auto [array, count] : before) contents.emplace_back(array, array + count);

  std::thread([this] { plugin->IFxWrapper::Setup(44100, 512); }).join();
  ASSERT_EQ(plugin->inputAnalyser.sampleRate, 44100.0);
  // What the graph holds from its last paint is still the analysers' own, as it was.
  plugin->LinkScopeToAnalysers();
  const auto after = Linked();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    ASSERT_EQ(after[i], before[i]) << "array " << i;
    EXPECT_EQ(std::vector<double>(after[i].first, after[i].first + after[i].second), contents[i]) << "array " << i;
  }
  // The next paints show the new rate's spectra.
  PlayAndPaint(44100);
  EXPECT_GT(plugin->scope->sourceB.pointLevels[0][40], 0.0);
}

// A host that resets at alternating rates on its own thread, playing between the resets, while
// the editor paints the spectra. Run under ThreadSanitizer too.
TEST_F(MorvaneAnalyserDisplay, TheGraphPaintsItsSpectraWhileTheHostResetsAtOtherRates) {
  std::atomic<bool> hosting{true};
  std::atomic<int> resets{0};
  std::thread host([&] {
    const Channels tone(2, Tone(2048, 1000, 0.25));
    for (int cycle = 0; cycle < 24; ++cycle) {
      plugin->IFxWrapper::Setup(cycle % 2 ? 44100 : 48000, 512);
      RunBlocks(*plugin, tone, 2, 512);
      ++resets;
    }
    hosting = false;
  });
  int paints = 0;
  double sum = 0;
  while (hosting || paints == 0) {
    // What the graph's paint does with the spectra: the owner's pre-paint, then the arrays.
    Morvane::ScopePrePaint(plugin.get(), graphics);
    sum += Sum(Linked());
    ++paints;
  }
  host.join();
  EXPECT_EQ(resets.load(), 24);
  EXPECT_GT(paints, 0);
  EXPECT_GE(sum, 0.0);
}

// The EQ curve as the graph's paint asks for it (its pre-paint, then the responses) while a host
// resets at alternating rates on its own thread, each reset redesigning the curve banks: every
// answer is the band's gain at its centre, whichever rate it was designed for. Run under
// ThreadSanitizer too.
TEST_F(MorvaneAnalyserDisplay, TheEqCurveIsAskedForWhileTheHostResetsAtOtherRates) {
  Set(*plugin, BandParam(6, kFilterType), 0);  // "A-Peak"
  Set(*plugin, BandParam(6, kFilterFreq), 1000);
  Set(*plugin, BandParam(6, kFilterGain), 6);
  Set(*plugin, BandParam(6, kFilterActive), 1);
  std::atomic<bool> hosting{true};
  std::thread host([&] {
    for (int cycle = 0; cycle < 24; ++cycle) plugin->IFxWrapper::Setup(cycle % 2 ? 44100 : 48000, 512);
    hosting = false;
  });
  int asked = 0, wrong = 0;
  while (hosting || asked == 0) {
    Morvane::ScopePrePaint(plugin.get(), graphics);
    for (int i = 0; i < 16; ++i)
      wrong += std::fabs(Morvane::PaintedResponseCallback(plugin.get(), 1000, 0, 6) - 6.0) > 0.05;
    ++asked;
  }
  host.join();
  EXPECT_EQ(wrong, 0) << "of " << asked;
}

}  // namespace
