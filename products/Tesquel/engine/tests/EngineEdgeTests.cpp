// What every meter of the engine survives: rates from 1 Hz to 768 kHz, decaying tails (no state
// turns subnormal), and processing without a single allocation.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "framework/core/testing/AllocationCounter.h"
#include "products/Tesquel/engine/DialogLoudnessMeter.h"
#include "products/Tesquel/engine/EbuLoudnessMeter.h"
#include "products/Tesquel/engine/RmsLevelMeter.h"

namespace {
struct Meters {
  EbuLoudnessMeter ebu;
  DialogLoudnessMeter dialog;
  RmsLevelMeter rms;

  bool SetUp(double fs) {
    bool ok = ebu.SetSampleRate(fs);
    ok &= dialog.SetSampleRate(fs, 3000.0);
    ok &= rms.Init(10.0, 10000.0, fs);
    rms.SetWindow(400.0);
    return ok;
  }
  void Block(const double* const* x, int n, bool truePeak) {
    ebu.ProcessBlock(x, n, kLoudnessFiveOne, truePeak, true);
    dialog.ProcessBlock(x, n, kLoudnessFiveOne, truePeak, true);
    rms.ProcessBlock(x, nullptr, n, RmsLevelMeter::kSix, truePeak, RmsLevelMeter::kBs1770, true);
  }
  // Every read-out the products take.
  double Sum() const {
    return ebu.Momentary().GetLoudness() + ebu.Momentary().GetMaxLoudness() + ebu.ShortTerm().GetLoudness() +
           ebu.Integrated().GetLoudness() + ebu.Range().GetRange() + ebu.GetMaxTruePeak() +
           dialog.ShortWindow().GetLoudness() + dialog.Dialogue().GetLoudness(1) + dialog.DialogueShare() +
           dialog.DialogueRange().GetRange() + dialog.ProgrammeRange().GetRange() + rms.GetLevel() +
           rms.GetMaxLevel() + rms.GetIntegratedLevel(true) + rms.GetMaxPeak(true) + rms.GetMaxTruePeak() +
           rms.GetCrest();
  }
};

bool NormalOrZero(double v) { return v == 0.0 || std::fabs(v) >= DBL_MIN; }
}  // namespace

// No window of length 0 and no division by zero at any rate; the read-outs stay numbers.
TEST(LoudnessEngine, RatesFromOneHertzTo768Kilohertz) {
  for (double fs : {1.0, 7.0, 8000.0, 22050.0, 192000.0, 768000.0}) {
    Meters m;
    ASSERT_TRUE(m.SetUp(fs)) << fs;
    for (const LoudnessWindow* w : {&m.ebu.Momentary(), &m.ebu.ShortTerm(), &m.dialog.ShortWindow()}) {
      EXPECT_GE(w->Length(), 1) << fs;
      EXPECT_EQ(w->HopLength(), std::max(1L, std::lround(0.1 * fs))) << fs;
    }
    EXPECT_GE(m.rms.WindowLength(), 1) << fs;
    const int frames = std::max(64, static_cast<int>(0.5 * fs));
    std::vector<double> x(frames);
    for (int i = 0; i < frames; ++i) x[i] = 0.5 * std::sin(0.7 * i);
    const double* in[6] = {x.data(), x.data(), x.data(), x.data(), x.data(), x.data()};
    m.Block(in, frames, true);
    EXPECT_TRUE(std::isfinite(m.Sum())) << fs;
  }
  Meters bad;
  EXPECT_FALSE(bad.ebu.SetSampleRate(0.0));
  EXPECT_FALSE(bad.dialog.SetSampleRate(-48000.0, 3000.0));
  EXPECT_FALSE(bad.ebu.SetSampleRate(std::nan("")));
}

// A burst over full scale, then a tail that decays through the subnormal numbers into silence:
// the held values, over indicators, filter histories and window means end as 0 or as normal
// numbers, never in between.
TEST(LoudnessEngine, DecayingTailsLeaveNoSubnormalState) {
  const double fs = 8000.0;
  Meters m;
  ASSERT_TRUE(m.SetUp(fs));
  std::vector<double> x(512);
  const double* in[6] = {x.data(), x.data(), x.data(), x.data(), x.data(), x.data()};
  double level = 1.5;
  for (int b = 0; b < 800; ++b) {  // 51 s
    for (int i = 0; i < 512; ++i) {
      x[i] = level * (i % 2 ? 1.0 : -1.0);
      // -0.9 dB a sample after the first half second, through the subnormal numbers to 0 (a
      // product 0.9 of the smallest ones would round back up to them).
      if (b >= 8) level = level < 1e-320 ? 0.0 : level * 0.9;
    }
    m.Block(in, 512, b % 2 == 0);
    if (b < 100) continue;
    for (const ChannelPeakMeters* p : {&m.ebu.Peaks(), &m.dialog.Peaks(), &m.rms.Peaks()})
      for (int k = 0; k < 6; ++k) {
        ASSERT_TRUE(NormalOrZero(p->Tracker(k).held)) << b << " " << k;
        ASSERT_TRUE(NormalOrZero(p->Tracker(k).held2)) << b << " " << k;
        ASSERT_TRUE(NormalOrZero(p->Over(k).envelope)) << b << " " << k;
      }
    for (const KWeighting* w : {&m.ebu.Input().Weighting(), &m.dialog.Input().Weighting()})
      for (int k = 0; k < 6; ++k)
        for (int s = 0; s < 2; ++s) {
          const SectionState<double>& h = w->History(k, s);
          ASSERT_TRUE(NormalOrZero(h.x1) && NormalOrZero(h.x2) && NormalOrZero(h.y1) && NormalOrZero(h.y2)) << b;
        }
    for (double v : {m.ebu.Momentary().Mean(), m.ebu.ShortTerm().Mean(), m.dialog.ShortWindow().Mean()})
      ASSERT_TRUE(NormalOrZero(v)) << b;
  }
  EXPECT_EQ(m.ebu.Peaks().Tracker(0).held, 0.0);
  EXPECT_EQ(m.ebu.Peaks().Over(0).envelope, 0.0);
  EXPECT_EQ(m.rms.GetLevel(), -144.0);
}

// Processing, the read-outs, resets and the changes made without a new rate take no memory.
TEST(LoudnessEngine, NoAllocationWhileProcessing) {
  Meters m;
  ASSERT_TRUE(m.SetUp(48000.0));
  std::vector<double> x(4096);
  for (size_t i = 0; i < x.size(); ++i) x[i] = 0.3 * std::sin(0.01 * i) * (i % 7 ? 1.0 : -0.5);
  const double* in[6] = {x.data(), x.data(), x.data(), x.data(), x.data(), x.data()};
  const long before = AllocationCount();
  double sum = 0.0;
  for (int b = 0; b < 60; ++b) {  // 5 s
    m.Block(in, static_cast<int>(x.size()), b % 2 == 0);
    double frame[6] = {x[b], x[b], 0.0, 0.0, x[b], x[b]};
    m.ebu.ProcessPeaks(frame, kLoudnessFiveOne, true);
    m.ebu.ProcessFrame(frame, kLoudnessFiveOne, true);
    m.dialog.ProcessPeaks(frame, kLoudnessStereo, true);
    m.dialog.ProcessFrame(frame, kLoudnessStereo, true);
    m.rms.ProcessPeakHold(frame, RmsLevelMeter::kStereo);
    m.rms.ProcessPeaks(frame, true, RmsLevelMeter::kStereo);
    m.rms.ProcessFrame(frame, RmsLevelMeter::kStereo, RmsLevelMeter::kEqual);
    sum += m.Sum();
  }
  m.dialog.SetShortWindow(1000.0);
  m.rms.SetWindow(3000.0);
  m.rms.SetMode(RmsLevelMeter::kAes17);
  m.ebu.Reset();
  m.dialog.Reset();
  m.rms.Reset();
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_TRUE(std::isfinite(sum));
}
