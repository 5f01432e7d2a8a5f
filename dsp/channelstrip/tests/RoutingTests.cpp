// What the channel strips' module chain uses to place a module on part of a channel pair and to
// link the settings of a module pair.
#include <gtest/gtest.h>

#include <vector>

#include "dsp/channelstrip/LinkedParameterPair.h"
#include "dsp/channelstrip/StereoPlacement.h"
#include "framework/core/testing/RecordingWrapper.h"

namespace {

using strip::PlacedPair;

// Placing a pair and recombining it unprocessed gives it back; each placement offers the part of
// the pair it names as A'.
TEST(StereoPlacement, PlacedPairsRecombineToTheirInputs) {
  const double l = 0.75, r = -0.25;
  const struct {
    int32_t placement;
    double a;
    bool stereo;
  } cases[] = {{strip::kStereo, l, true}, {strip::kLeft, l, false}, {strip::kRight, r, false},
               {strip::kMid, (l + r) / 2, false}, {strip::kSide, (l - r) / 2, false}, {9, l, true}};
  for (const auto& c : cases) {
    const PlacedPair p = strip::Place(c.placement, l, r);
    EXPECT_EQ(p.a, c.a) << c.placement;
    EXPECT_EQ(p.stereo, c.stereo) << c.placement;
    double left = 0, right = 0;
    strip::Recombine(c.placement, p, left, right);
    EXPECT_DOUBLE_EQ(left, l) << c.placement;
    EXPECT_DOUBLE_EQ(right, r) << c.placement;
    // The placement as a constant for a loop places and recombines alike.
    int calls = 0;
    strip::WithPlacement(c.placement, [&](auto placed) {
      ++calls;
      const PlacedPair q = strip::Place(placed, l, r);
      EXPECT_EQ(q.a, p.a) << c.placement;
      EXPECT_EQ(q.b, p.b) << c.placement;
      EXPECT_EQ(q.stereo, p.stereo) << c.placement;
      double leftAgain = 0, rightAgain = 0;
      strip::Recombine(placed, q, leftAgain, rightAgain);
      EXPECT_EQ(leftAgain, left) << c.placement;
      EXPECT_EQ(rightAgain, right) << c.placement;
    });
    EXPECT_EQ(calls, 1) << c.placement;
  }
}

// The monitor's placement: the output pair and the dry pair the same way, then the mix.
TEST(StereoPlacement, MonitorPlacementOfOutputAndDry) {
  const struct {
    int32_t placement;
    bool inPlace;
    double left, right;
  } cases[] = {{strip::kStereo, false, 0.5, 0.25}, {strip::kLeft, false, 0.5, 0.0},  {strip::kLeft, true, 0.5, 0.5},
               {strip::kRight, false, 0.0, 0.25},  {strip::kRight, true, 0.25, 0.25}, {strip::kMid, false, 0.375, 0.375},
               {strip::kSide, false, 0.125, -0.125}, {strip::kSide, true, 0.125, 0.125}};
  for (const auto& c : cases) {
    double out[2];
    EXPECT_EQ(strip::ApplyStereoPlacement(out, c.placement, 0.5, 0.25, 0, 0, 1.0, c.inPlace), c.left);
    EXPECT_EQ(out[1], c.right) << c.placement << c.inPlace;
    // Half mixed with a dry pair that is placed the same way.
    strip::ApplyStereoPlacement(out, c.placement, 0.5, 0.25, 1.0, 0.5, 0.5, c.inPlace);
    double dry[2];
    strip::ApplyStereoPlacement(dry, c.placement, 1.0, 0.5, 0, 0, 1.0, c.inPlace);
    EXPECT_DOUBLE_EQ(out[0], 0.5 * dry[0] + 0.5 * c.left);
    EXPECT_DOUBLE_EQ(out[1], 0.5 * dry[1] + 0.5 * c.right);
  }
}

// Two parameters of a module pair with the plug-in's caches of them; entered values are recorded
// and stored as an editor's edit would store them.
struct LinkRig {
  RecordingWrapper fx{4, "2-2"};
  double cache[4] = {};
  std::vector<std::pair<int, double>> entered;

  LinkRig() {
    fx.ParameterAt(0)->DefineDouble("Threshold A", -10, -60, 0, 0.1);
    fx.ParameterAt(1)->DefineDouble("Threshold B", -20, -60, 0, 0.1);
    fx.ParameterAt(2)->DefineEnum("Type A", 0, 3);
    fx.ParameterAt(3)->DefineEnum("Type B", 0, 3);
    for (int i = 0; i < 4; ++i) cache[i] = fx.ParameterAt(i)->value;
  }
  static LinkRig* rig;
  static void Enter(IFxBase& plugin, int index, double value) {
    plugin.ParameterAt(index)->value = value;
    rig->entered.emplace_back(index, value);
  }
  LinkedParameterPair Pair(bool doubles) {
    rig = this;
    const int a = doubles ? 0 : 2;
    return LinkedParameterPair::Make(fx, &Enter, doubles, a, &cache[a], a + 1, &cache[a + 1]);
  }
};
LinkRig* LinkRig::rig = nullptr;

// Relative: the partner moves by the same difference while it stays in range; a move it cannot
// follow is refused and the edited side set back.
TEST(LinkedParameterPair, RelativeModeMovesThePartnerOrRefuses) {
  LinkRig rig;
  LinkedParameterPair pair = rig.Pair(true);
  rig.fx.ParameterAt(0)->value = -15;
  ASSERT_TRUE(pair.Take(0));
  pair.Follow(0);
  EXPECT_EQ(rig.cache[1], -25);
  EXPECT_EQ(rig.fx.ParameterAt(1)->value, -25);
  // -45 needs -55 of the partner: accepted.
  rig.fx.ParameterAt(0)->value = -45;
  ASSERT_TRUE(pair.Take(0));
  pair.Follow(0);
  EXPECT_DOUBLE_EQ(rig.cache[1], -55);
  // -55 would need -65: refused, the edited side back at -45, the partner where it was.
  rig.fx.ParameterAt(0)->value = -55;
  ASSERT_TRUE(pair.Take(0));
  pair.Follow(0);
  EXPECT_DOUBLE_EQ(rig.cache[0], -45);
  EXPECT_DOUBLE_EQ(rig.fx.ParameterAt(0)->value, -45);
  EXPECT_DOUBLE_EQ(rig.cache[1], -55);
  // The refusal's own entry changes nothing when it comes back.
  EXPECT_FALSE(pair.Take(0));
  // Side B leads as well.
  rig.fx.ParameterAt(1)->value = -50;
  ASSERT_TRUE(pair.Take(1));
  pair.Follow(1);
  EXPECT_DOUBLE_EQ(rig.cache[0], -40);
}

// Equal: the partner takes the same value, whether or not it changed in this call; an index of
// neither side does nothing.
TEST(LinkedParameterPair, EqualModeCopiesTheValue) {
  LinkRig rig;
  LinkedParameterPair pair = rig.Pair(false);
  rig.fx.ParameterAt(3)->value = 2;
  EXPECT_FALSE(pair.Take(2));
  ASSERT_TRUE(pair.Take(3));
  pair.Follow(3);
  EXPECT_EQ(rig.cache[2], 2);
  EXPECT_EQ(rig.fx.ParameterAt(2)->value, 2);
  rig.entered.clear();
  pair.Follow(2);
  EXPECT_EQ(rig.entered, (std::vector<std::pair<int, double>>{{3, 2.0}}));
  EXPECT_FALSE(pair.Take(0));
  pair.Follow(1);
  EXPECT_EQ(rig.entered.size(), 1u);
}

}  // namespace
