// Reset, activation and the commands that act on the measurement.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/graphics/core/IGraphics.h"
#include "products/Halvora/tests/HalvoraRig.h"

using namespace halvora;

namespace {

TEST(HalvoraLifecycle, AResetAtTheSameRateKeepsTheMeasurementANewRateStartsAgain) {
  HalvoraRig rig;
  rig.Play({{1, {-23}}});
  rig.fx->ApplyParameterChange(kStoreMemory);
  const int count = rig.fx->LiveHistory().Count();
  rig.fx->RecordingWrapper::Setup(48000.0, HalvoraRig::kBlock);
  EXPECT_EQ(rig.fx->LiveHistory().Count(), count);
  rig.fx->RecordingWrapper::Setup(44100.0, HalvoraRig::kBlock);
  EXPECT_EQ(rig.fx->LiveHistory().Count(), 0);
  EXPECT_EQ(rig.fx->StoredHistory().Count(), count);
}

// "Store IL/SL to memory" copies a long history with the instance lock free: another thread
// takes the lock while the stored copy is part-way, and the copy is whole in the end.
TEST(HalvoraLifecycle, StoringALongHistoryLeavesTheInstanceLockFree) {
  constexpr int kEntries = 100000;
  HalvoraRig rig(2, 48000.0, kEntries);
  rig.Play({{0.2, {-23}}});
  const HistoryEntry e = *rig.fx->LiveHistory().At(0);
  while (rig.fx->LiveHistory().Count() < kEntries) rig.fx->LiveHistory().Add(e);
  std::atomic<bool> sawPartCopy{false};
  for (int attempt = 0; attempt < 20 && !sawPartCopy; ++attempt) {
    std::atomic<bool> done{false};
    std::thread probe([&] {
      while (!done.load() && !sawPartCopy) {
        if (!rig.fx->instanceLock.TryEnter()) continue;
        const int stored = rig.fx->StoredHistory().Count();
        if (stored > 0 && stored < kEntries) sawPartCopy.store(true);
        rig.fx->instanceLock.Leave();
      }
    });
    rig.fx->ApplyParameterChange(kStoreMemory);
    done.store(true);
    probe.join();
    ASSERT_EQ(rig.fx->StoredHistory().Count(), kEntries);
  }
  EXPECT_TRUE(sawPartCopy) << "the copy held the instance lock throughout";
}

TEST(HalvoraLifecycle, OnlyTheStandaloneHostRestartsOnActivationWithSync) {
  for (auto [host, restarts] : {std::pair{"standalone", true}, std::pair{"WaveLab", false}}) {
    HalvoraRig rig;
    rig.fx->SetHost(host, 0);
    rig.Set(kSync, 1);
    rig.Play({{1, {-23}}});
    rig.fx->ActivationChanged(true);
    EXPECT_EQ(rig.fx->LiveHistory().Count() == 0, restarts) << host;
  }
}

// A restart on the host's transport scrolls the graph again at once; the host hears of it from
// the next tick, unless it stored "Graph Scroll" itself meanwhile (its automation, a chunk): then
// its value stays and nothing is told.
TEST(HalvoraLifecycle, TheGraphScrollsAgainOnATransportRestartUnlessTheHostSetItSince) {
  for (bool hostSets : {false, true}) {
    HalvoraRig rig;
    rig.Set(kSync, 1);
    rig.fx->hostHasTransport = true;
    rig.fx->hostTransport = ITransportInfo{120.0, 0.0, 0.0, 0.0, 0.0, 0.0, 4, 4, true, false};
    rig.Play({{0.1, {-23}}});
    rig.Set(kGraphScroll, 0);
    rig.fx->hostTransport.playing = false;
    rig.Play({{0.1, {-23}}});
    rig.fx->hostTransport.playing = true;
    rig.Play({{0.01, {-23}}});
    EXPECT_EQ(rig.fx->ParameterAt(kGraphScroll)->value, 1.0) << hostSets;
    rig.fx->ClearCalls();
    if (hostSets) rig.Set(kGraphScroll, 0);
    rig.fx->HelperThreadTick();
    EXPECT_EQ(rig.fx->ParameterAt(kGraphScroll)->value, hostSets ? 0.0 : 1.0) << hostSets;
    EXPECT_EQ(rig.fx->SentValues(kGraphScroll), hostSets ? std::vector<double>{} : std::vector<double>{1.0})
        << hostSets;
  }
}

TEST(HalvoraLifecycle, PlayOffPassesTheAudioUndelayedAndReportsNoLatency) {
  HalvoraRig rig;
  rig.Set(kEnableLimiter, 1);
  rig.Set(kPlay, 0);
  rig.fx->ServiceHost();
  EXPECT_EQ(rig.fx->latency, 0);
  rig.Play({{0.01, {-6.0}}});
  for (int t = 0; t < HalvoraRig::kBlock; ++t) EXPECT_EQ(rig.out[0][t], rig.in[0][t]);
}

TEST(HalvoraCommands, LoudnessMatchBringsTheMeasuredLevelToTheTarget) {
  HalvoraRig rig;
  rig.Ebu();
  rig.Set(kLoudnessTarget, -23.0);
  rig.Set(kRefOffset, -23.0);  // a relative display must not shift the target
  rig.Set(kPreGain, 2.0);
  rig.Play({{5, {-23}}});  // reads -21 with the pre-gain
  rig.fx->ApplyParameterChange(kMatchIL);
  EXPECT_NEAR(rig.fx->preGainDb, 2.0, 1e-9);  // no mouse held: nothing
  rig.fx->editor->mouseDown = true;
  rig.fx->ApplyParameterChange(kMatchIL);
  rig.fx->editor->mouseDown = false;
  EXPECT_NEAR(rig.fx->preGainDb, 0.0, 0.11);
  EXPECT_EQ(rig.fx->LiveHistory().Count(), 0);
}

TEST(HalvoraCommands, ChannelPeakResetClearsThePeakAlertsOnly) {
  HalvoraRig rig;
  rig.Set(kFirstAlert + 3 * kPeakMax + 1, -30);
  rig.Set(kFirstAlert + 3 * kSLMax, 1);
  rig.Set(kFirstAlert + 3 * kSLMax + 1, -40);
  rig.Play({{4, {-20}}});
  rig.fx->editor->mouseDown = true;
  rig.fx->ApplyParameterChange(kResetChannelPeaks);
  rig.fx->editor->mouseDown = false;
  EXPECT_EQ(rig.fx->Alert(kPeakMax).count, 0);
  EXPECT_GT(rig.fx->Alert(kSLMax).count, 0);
  EXPECT_EQ(rig.fx->Meter().GetChannelMaxPeak(0), -144.0);
}

TEST(HalvoraCommands, MarkersGoOnTheNewestEntryAndComeOffEverywhere) {
  HalvoraRig rig;
  rig.Play({{0.5, {-23}}});
  rig.fx->ApplyParameterChange(kSetMarker);
  const LoudnessHistory& h = rig.fx->LiveHistory();
  EXPECT_EQ(h.At(h.Count() - 1)->marker, 1);
  rig.Play({{0.5, {-23}}});
  rig.fx->ApplyParameterChange(kSetMarker);
  rig.fx->ApplyParameterChange(kClearMarker);
  for (int i = 0; i < h.Count(); ++i) EXPECT_EQ(h.At(i)->marker, 0);
}

}  // namespace
