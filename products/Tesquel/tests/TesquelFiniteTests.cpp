// Tesquel's output and measurement stay numbers whatever a host sends: every parameter at its
// ends at low and high rates in the shortest and longest blocks, samples that are no number, and
// finite samples too large to square (held within +120 dBFS).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "products/Tesquel/tests/TesquelRig.h"

using namespace tesquel;

namespace {

// What a meter shows, for comparing two runs.
std::vector<double> Shown(Tesquel& fx) {
  fx.GuiOpened();
  fx.GuiRefreshTick(nullptr);
  const DisplayReadings& r = fx.ShownReadings();
  std::vector<double> v(r.value, r.value + kReadoutCells);
  v.insert(v.end(), r.heldDb, r.heldDb + kMeterChannels);
  return v;
}

TEST_F(TesquelTest, EveryParameterAtItsEndsGivesNumbers) {
  for (double rate : {22050.0, 192000.0})
    for (double end : {0.0, 1.0})
      for (int type : {kTypeRms, kTypeEbu, kTypeDial}) {
        SCOPED_TRACE(::testing::Message() << rate << " Hz, every parameter at " << end << ", type " << type);
        TesquelRig rig(6, rate);
        for (int i = 0; i < rig.fx->NumParameters(); ++i) rig.fx->SetParameterFromHost(i, end);
        rig.Set(kType, type);
        rig.Set(kWriteAutomationData, 1);
        long frame = 0;
        for (int block : {1, 8192, 7}) {
          std::vector<std::vector<double>> in(6, std::vector<double>(block)), out(6, std::vector<double>(block, 7.0));
          std::vector<double*> ip, op;
          for (int k = 0; k < 6; ++k) ip.push_back(in[k].data()), op.push_back(out[k].data());
          for (int n = 0; n < 3; ++n, frame += block) {
            for (int k = 0; k < 6; ++k)
              for (int t = 0; t < block; ++t) in[k][t] = 0.9 * std::sin(0.01 * (frame + t) * (k + 1));
            rig.fx->ProcessDoubleBlock(ip.data(), 6, op.data(), 6, block);
            for (const auto& channel : out)
              for (double v : channel) ASSERT_TRUE(std::isfinite(v));
          }
        }
        for (double v : Shown(*rig.fx)) EXPECT_TRUE(std::isfinite(v));
        for (int index = kOutRmsIl; index <= kOutDialNlra; ++index) EXPECT_TRUE(std::isfinite(rig.Value(index)));
      }
}

// A sample that is no number is measured and passed as silence: the output stays finite, and
// every type reads exactly what a run with a silent sample there reads.
TEST_F(TesquelTest, SamplesThatAreNoNumberNeverStick) {
  const double kBad[] = {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (int type : {kTypeRms, kTypeEbu, kTypeDial})
    for (double bad : kBad) {
      SCOPED_TRACE(::testing::Message() << "type " << type << ", sample " << bad);
      auto run = [&](double at1000) {
        TesquelRig rig;
        rig.Set(kType, type);
        rig.Set(kRmsWindow, 300);
        rig.Run(4.0, [&](int k, long t) { return t == 1000 && k == 0 ? at1000 : 0.1 * std::sin(0.05 * t); });
        for (const auto& channel : rig.out)
          for (double v : channel) EXPECT_TRUE(std::isfinite(v));
        return Shown(*rig.fx);
      };
      EXPECT_EQ(run(bad), run(0.0));
    }
}

// An overflowing sample in the middle of a measurement: the integrated values stay numbers, and
// the short windows read the signal again once it has passed.
TEST_F(TesquelTest, AHugeSampleLeavesTheMeasurementFinite) {
  TesquelRig rig;
  rig.Set(kType, kTypeEbu);
  rig.Set(kWriteAutomationData, 1);
  rig.PlaySine(2.0, -23.0);
  rig.Run(0.01, [](int, long t) { return t % 7 == 0 ? 1e300 : 0.0; });
  rig.PlaySine(4.0, -23.0);
  EXPECT_NEAR(rig.Out(kOutEbuMl), -23.0, 0.1);
  EXPECT_NEAR(rig.Out(kOutEbuSl), -23.0, 0.1);
  const double il = rig.Out(kOutEbuIl);
  EXPECT_TRUE(std::isfinite(il));
  EXPECT_GT(il, -23.0);
  EXPECT_NEAR(rig.Out(kOutEbuTpMax), 24.0, 1e-9) << "the bound's peak, held to the parameter's range";
}

}  // namespace
