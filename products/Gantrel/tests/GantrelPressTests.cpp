// "Match" and "Reset Meter" as the user presses them in the editor: the press matches, and the
// host hears the new match gain as one edit of the user's (begin, value, end); the press of
// "Reset Meter" starts the measurement again. Automation of either does nothing (GantrelMatch).
#include <algorithm>
#include <vector>

#include "products/Gantrel/tests/GantrelEditorTest.h"

namespace {

using namespace gantrel;
using namespace product_signals;

class GantrelPress : public GantrelEditorTest {
 public:
  // A 997 Hz tone in both channels whose RMS integrated level (SUM mode) reads levelDb.
  void PlayTone(double levelDb) {
    const std::vector<double> tone = Tone(4 * 48000, 997, Linear(levelDb));
    RunBlocks(*plugin, {tone, tone}, 2, 512);
  }
  // A free place of the window for the press.
  static IBounds Free() { return IBounds(20, 20, 60, 60); }
};

TEST_F(GantrelPress, TheUsersMatchIsOneEditOfTheMatchGain) {
  Set(*plugin, kMeasureMode, kRmsIl);
  Set(*plugin, kTargetLevel, -18);
  PlayTone(-24);
  plugin->ClearCalls();
  UserSets(kMatch, 1, Free());
  EXPECT_NEAR(plugin->settings.matchGainDb, 6, 0.1);
  EXPECT_EQ(plugin->ParameterAt(kMatchGain)->value, plugin->settings.matchGainDb);
  auto of = [&](HostCallKind kind) {
    std::vector<HostCall> calls = plugin->CallsOf(kind);
    std::erase_if(calls, [](const HostCall& c) { return c.index != kMatchGain; });
    return calls;
  };
  ASSERT_EQ(of(HostCallKind::BeginEdit).size(), 1u);
  ASSERT_EQ(of(HostCallKind::EndEdit).size(), 1u);
  ASSERT_FALSE(of(HostCallKind::SendValue).empty());
  EXPECT_NEAR(of(HostCallKind::SendValue).back().value, plugin->ParameterAt(kMatchGain)->GetNormalized(), 1e-12);
  // The match started the measurement again: nothing to match until the audio comes.
  EXPECT_FALSE(plugin->ModeReading().Valid());
}

TEST_F(GantrelPress, TheUsersResetStartsTheMeasurementAgain) {
  PlayTone(-24);
  ASSERT_TRUE(plugin->ModeReading().Valid());
  UserSets(kResetMeter, 1, Free());
  EXPECT_FALSE(plugin->ModeReading().measured);
  EXPECT_STREQ(Readouts(*plugin).loudnessText, "--- ");
}

}  // namespace
