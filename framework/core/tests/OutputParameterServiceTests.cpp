// Read-outs published as parameters reach the host by either road (after the block, or from a
// UI-thread tick) clamped to their ranges, each set once and the newest winning, never over a
// value stored after the set was published; with the audio thread publishing while two ticks
// send, every set the host hears is whole (also run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "framework/core/OutputParameterService.h"
#include "framework/core/testing/RecordingWrapper.h"

namespace {

// Three read-outs: a level from -144 to 24 dB, a share from 0 to 100 and a range from 0 to 144.
class Meter : public RecordingWrapper {
 public:
  explicit Meter(bool inProcess) : RecordingWrapper(3, "2-2"), mInProcess(inProcess) {
    ParameterAt(0)->DefineDouble("OUT:Level", -144, -144, 24, 0.1, "dB");
    ParameterAt(1)->DefineDouble("OUT:Share", 0, 0, 100, 0.1, "%");
    ParameterAt(2)->DefineDouble("OUT:Range", 0, 0, 144, 0.1, "LU");
  }
  bool ReportsOutputParametersInProcess() const noexcept override { return mInProcess; }
  OutputParameterService outputs;

 private:
  bool mInProcess;
};

struct Reported {
  int index;
  double normalized;
  bool operator==(const Reported&) const = default;
};

// What the host hears of the sets published so far, by the plug-in's road.
std::vector<Reported> Deliver(Meter& meter) {
  std::vector<Reported> heard;
  if (meter.ReportsOutputParametersInProcess()) {
    struct Sink final : IFxBase::OutputParameterSink {
      std::vector<Reported>* heard;
      void Report(int index, double normalized) noexcept override { heard->push_back({index, normalized}); }
    } sink;
    sink.heard = &heard;
    meter.outputs.Report(meter, sink);
  } else {
    meter.ClearCalls();
    meter.outputs.Send(meter);
    for (const HostCall& call : meter.Calls()) {
      EXPECT_EQ(call.kind, HostCallKind::SendValue) << "a read-out is no edit gesture";
      heard.push_back({call.index, call.value});
    }
  }
  return heard;
}

class OutputParameterRoads : public ::testing::TestWithParam<bool> {};

TEST_P(OutputParameterRoads, ValuesArriveClampedOnceAndTheNewestWins) {
  Meter meter(GetParam());
  OutputParameterService::ValueSet set;
  set.Add(0, -23.0);
  set.Add(1, 250.0);        // above its range
  set.Add(2, std::nan(""));  // nothing measured: the floor
  set.Add(7, 1.0);          // no such parameter: not reported
  meter.outputs.Publish(meter, set);
  const double level = (-23.0 + 144.0) / 168.0;
  EXPECT_EQ(Deliver(meter), (std::vector<Reported>{{0, level}, {1, 1.0}, {2, 0.0}}));
  EXPECT_DOUBLE_EQ(meter.ParameterAt(0)->value, -23.0);
  EXPECT_DOUBLE_EQ(meter.ParameterAt(1)->value, 100.0);
  EXPECT_DOUBLE_EQ(meter.ParameterAt(2)->value, 0.0);
  EXPECT_TRUE(Deliver(meter).empty()) << "a set is reported once";

  // Two sets before the host hears: the later one, also where it names fewer values.
  OutputParameterService::ValueSet first, second;
  first.Add(0, -10.0);
  first.Add(2, 5.0);
  second.Add(2, 7.2);
  meter.outputs.Publish(meter, first);
  meter.outputs.Publish(meter, second);
  EXPECT_EQ(Deliver(meter), (std::vector<Reported>{{2, 7.2 / 144.0}}));
  EXPECT_DOUBLE_EQ(meter.ParameterAt(0)->value, -23.0) << "a value the newest set leaves out stays";
}

INSTANTIATE_TEST_SUITE_P(Roads, OutputParameterRoads, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AfterTheBlock" : "FromATick"; });

// A value stored between a set's publishing and the tick that sends it is newer than what the set
// measured: the host's own set, or a chunk set back as it was read (every value, each the same
// as before). The tick leaves it and tells nothing of it; the set's other values arrive, and a
// set published after the store is stored and told whole.
TEST(OutputParameterService, AValueStoredAfterTheSetWasPublishedStaysAndIsNotTold) {
  struct Case {
    const char* what;
    void (*store)(Meter&);
    double level, share;  // the values kept
    std::vector<Reported> heard;
  };
  const Case cases[] = {
      {"the host's value", [](Meter& m) { m.SetParameterFromHost(0, 0.75); }, -144.0 + 0.75 * 168.0, 50.0, {{1, 0.5}}},
      {"a chunk set back as it was read",
       [](Meter& m) {
         IStateBuffer chunk;
         ASSERT_TRUE(m.SaveChunk(&chunk));
         ASSERT_GE(m.LoadChunk(chunk), 0);
       },
       -144.0, 0.0, {}},
  };
  for (const Case& c : cases) {
    Meter meter(false);
    OutputParameterService::ValueSet set;
    set.Add(0, -23.0);
    set.Add(1, 50.0);
    meter.outputs.Publish(meter, set);
    c.store(meter);
    EXPECT_EQ(Deliver(meter), c.heard) << c.what;
    EXPECT_DOUBLE_EQ(meter.ParameterAt(0)->value, c.level) << c.what;
    EXPECT_DOUBLE_EQ(meter.ParameterAt(1)->value, c.share) << c.what;

    meter.outputs.Publish(meter, set);
    EXPECT_EQ(Deliver(meter), (std::vector<Reported>{{0, (-23.0 + 144.0) / 168.0}, {1, 0.5}})) << c.what;
    EXPECT_DOUBLE_EQ(meter.ParameterAt(0)->value, -23.0) << c.what;
  }
}

TEST(OutputParameterService, TwoTicksSendingWhileTheAudioThreadPublishesHearEachSetWhole) {
  Meter meter(false);
  constexpr int kSets = 3000;
  std::atomic<bool> done{false};
  std::thread audio([&] {
    for (int n = 1; n <= kSets; ++n) {
      OutputParameterService::ValueSet set;
      // Every value of set n says n: a mixed set shows.
      set.Add(0, -144.0 + n * 0.05);
      set.Add(1, n * 0.03);
      set.Add(2, n * 0.04);
      meter.outputs.Publish(meter, set);
    }
    done.store(true);
  });
  auto tick = [&] {
    while (!done.load()) meter.outputs.Send(meter);
    meter.outputs.Send(meter);
  };
  std::thread editor(tick), background(tick);
  audio.join();
  editor.join();
  background.join();

  const std::vector<HostCall> calls = meter.Calls();
  ASSERT_EQ(calls.size() % 3, 0u);
  ASSERT_FALSE(calls.empty());
  double lastSet = 0;
  for (size_t i = 0; i < calls.size(); i += 3) {
    const double n = (meter.ParameterAt(0)->NormalizedToPlain(calls[i].value) + 144.0) / 0.05;
    EXPECT_NEAR(meter.ParameterAt(1)->NormalizedToPlain(calls[i + 1].value), n * 0.03, 1e-6) << i;
    EXPECT_NEAR(meter.ParameterAt(2)->NormalizedToPlain(calls[i + 2].value), n * 0.04, 1e-6) << i;
    EXPECT_GT(n, lastSet + 0.5) << "each set once, newer ones after older ones";
    lastSet = n;
  }
  EXPECT_NEAR(lastSet, kSets, 1e-6) << "the last set reaches the host";
}

}  // namespace
