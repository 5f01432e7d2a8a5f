// The link-channel table: how instances take, change and leave channels, also many at once on
// several threads; the broadcast record; and what a slot's reader makes of another instance's
// values.
#include <cmath>
#include <limits>
#include <thread>

#include "products/Fennick/tests/FennickTesting.h"

namespace {

using namespace fennick;
using Link = FennickTest::Link;

class FennickLink : public FennickTest {};

TEST_F(FennickLink, InstancesAlternateRolesAndPairUpOnTheLowestChannels) {
  std::vector<FennickPtr> made;
  for (int i = 0; i < 5; ++i) made.push_back(Make());
  const Link expected[] = {{kSender, 1}, {kReceiver, 1}, {kSender, 2}, {kReceiver, 2}, {kSender, 3}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(LinkOf(*made[i]), expected[i]) << i;
  // The construction's role and channel are the parameters' defaults.
  EXPECT_EQ(made[3]->ParameterAt(kMode)->defaultValue, kReceiver);
  EXPECT_EQ(made[3]->ParameterAt(kLinkChannel)->defaultValue, 2);
  EXPECT_TRUE(made[4]->hasSender[3] && !made[4]->hasReceiver[3] && made[4]->hasReceiver[2]);

  // A gap is filled: the next sender takes the lowest channel without one.
  made[2].reset();
  made.push_back(Make());  // five live: a sender
  EXPECT_EQ(LinkOf(*made.back()), (Link{kSender, 2}));
  EXPECT_EQ(Table().HighestChannel(kSender), 3);

  // Once all are gone the numbering starts again.
  made.clear();
  FennickPtr fresh = Make();
  EXPECT_EQ(LinkOf(*fresh), (Link{kSender, 1}));
  EXPECT_EQ(Table().HighestChannel(kSender), 1);
}

TEST_F(FennickLink, RestoredChannelsAreMovedAsTheTableSays) {
  struct Case {
    const char* what;
    bool dropMiddlePair;  // delete the pair on channel 2 before the load
    bool loadSender;      // also load the sender's state into the third instance
    Link sender, receiver;  // where the third and fourth instances end
  };
  const Case cases[] = {
      // The copy of a pair: the sender moves to a free channel, the receiver follows it there.
      {"copied pair", true, true, {kSender, 2}, {kReceiver, 2}},
      {"copied pair, no gap", false, true, {kSender, 3}, {kReceiver, 3}},
      // A second receiver on a channel without a redirect is switched off.
      {"receiver alone", false, false, {kSender, 3}, {kReceiver, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FennickPtr a = Make(), b = Make(), x = Make(), y = Make(), s = Make(), r = Make();
    const IStateBuffer senderState = ChunkOf(*a), receiverState = ChunkOf(*b);
    if (c.dropMiddlePair) x.reset(), y.reset();
    if (c.loadSender) {
      EXPECT_EQ(s->LoadChunk(senderState), senderState.Size());
    }
    EXPECT_EQ(r->LoadChunk(receiverState), receiverState.Size());
    EXPECT_EQ(LinkOf(*s), c.sender);
    EXPECT_EQ(LinkOf(*r), c.receiver);
    EXPECT_EQ(LinkOf(*a), (Link{kSender, 1}));
    EXPECT_EQ(LinkOf(*b), (Link{kReceiver, 1}));
    // The redirect is taken back by the receiver that followed it.
    EXPECT_EQ(Table().LinkChannelAt(1).redirectChannel.load(), 0);
  }
}

TEST_F(FennickLink, HostChangesMoveTheRegistration) {
  FennickPtr a = Make(), b = Make();
  // A receiver turned sender takes the lowest channel free of senders.
  SetFromHost(*b, kMode, kSender);
  EXPECT_EQ(LinkOf(*b), (Link{kSender, 2}));
  EXPECT_EQ(Table().LinkChannelAt(1).receiverCount.load(), 0);
  // Automation onto a taken channel moves the sender on, leaving the way as a redirect.
  SetFromHost(*b, kLinkChannel, 1);
  EXPECT_EQ(LinkOf(*b), (Link{kSender, 2}));
  EXPECT_EQ(Table().LinkChannelAt(1).redirectChannel.load(), 2);
  SetFromHost(*b, kLinkChannel, 256);
  EXPECT_EQ(LinkOf(*b), (Link{kSender, 256}));
  EXPECT_EQ(Table().HighestChannel(kSender), 256);
  // Leaving a channel clears its redirect.
  SetFromHost(*b, kLinkChannel, 0);
  SetFromHost(*a, kLinkChannel, 5);
  EXPECT_EQ(Table().LinkChannelAt(1).redirectChannel.load(), 0);
  EXPECT_EQ(LinkOf(*a), (Link{kSender, 5}));
  EXPECT_EQ(LinkOf(*b), (Link{kSender, 0}));
}

// Each of eight threads makes and deletes 25 instances, changing their roles and channels as a
// host would meanwhile; the counts stay those of the registrations and end at 0.
TEST_F(FennickLink, CountsStayRightWhileInstancesComeAndGoOnEightThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t] {
      uint32_t seed = 77u + t;
      std::vector<FennickPtr> live;
      for (int n = 0; n < 25; ++n) {
        live.push_back(Make());
        seed = seed * 1664525u + 1013904223u;
        Fennick& plugin = *live.back();
        SetFromHost(plugin, kMode, (seed >> 8) & 1);
        SetFromHost(plugin, kLinkChannel, (seed >> 12) % 8);
        if (live.size() > 2) live.erase(live.begin() + static_cast<long>((seed >> 20) % live.size()));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(Table().LiveInstances(), 0);
  EXPECT_EQ(Table().TotalRegistrations(), 0);
  FennickPtr fresh = Make();
  EXPECT_EQ(LinkOf(*fresh), (Link{kSender, 1}));
}

// The record a broadcast publishes is read whole or not at all while others publish and clear.
TEST_F(FennickLink, ABroadcastIsReadAsTheRecordItWasPublishedAs) {
  CLinkChannel& slot = Table().LinkChannelAt(7);
  std::atomic<bool> done{false};
  std::vector<std::thread> publishers;
  for (int t = 0; t < 2; ++t)
    publishers.emplace_back([&, t] {
      for (int i = 1; i <= 20000; ++i) slot.PublishBroadcast(i % 47, (i % 47) * 0.5 + t * 1000);
    });
  std::thread reader([&] {
    while (!done.load()) {
      const LinkBroadcast read = slot.PendingBroadcast();
      if (read.index < 0) continue;
      const double own = std::fmod(read.value, 1000.0);
      ASSERT_EQ(own, read.index * 0.5) << read.value;
      slot.ClearBroadcast(read);
    }
  });
  for (std::thread& thread : publishers) thread.join();
  done = true;
  reader.join();
  // The last record stays until it is taken back; taking back an older one leaves a newer.
  const LinkBroadcast last = slot.PendingBroadcast();
  slot.PublishBroadcast(5, 1.0);
  slot.ClearBroadcast(last);
  EXPECT_EQ(slot.PendingBroadcast().index, 5);
  slot.ClearBroadcast(slot.PendingBroadcast());
  EXPECT_EQ(slot.PendingBroadcast().index, -1);
}

// Whatever another instance left in a slot reaches the reader within what its parameters allow.
TEST_F(FennickLink, ASlotsValuesAreCheckedBeforeUse) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  CLinkChannel& slot = Table().LinkChannelAt(3);
  struct GainCase {
    LinkGains written, read;
  };
  const GainCase gains[] = {
      {{2.0, 0.5, 4.0}, {2.0, 0.5, 4.0}},
      {{kNaN, kInf, -1.0}, {1, 1, 1}},
      {{0.0, -2.0, kNaN}, {1, 1, 1}},
      // Beyond +24 dB, below -144 dB, beyond +144 dB: held to the range.
      {{100.0, 1e-9, 1e8}, {CLinkChannel::kLargestDriveGain, 1 / CLinkChannel::kLargestMatchGain,
                            CLinkChannel::kLargestMatchGain}},
      {{0.0631, 1e-7, 1.5e7}, {0.0631, 1e-7, 1.5e7}},
  };
  for (const GainCase& c : gains) {
    slot.SetGains(c.written);
    const LinkGains read = slot.Gains();
    EXPECT_EQ(read.drive, c.read.drive);
    EXPECT_EQ(read.pre, c.read.pre);
    EXPECT_EQ(read.inverse, c.read.inverse);
  }
  for (int request : {-1, 4, 1 << 30}) {
    slot.SetRequest(static_cast<LinkRequest>(request));
    EXPECT_EQ(slot.Request(), kRequestNormal);
  }
  slot.SetRequest(kRequestImpulse);
  EXPECT_EQ(slot.Request(), kRequestImpulse);
  for (int filled : {-5, 9000}) {
    slot.fillCount = filled;
    EXPECT_EQ(slot.FilledFrames(), filled < 0 ? 0 : kLinkBufferFrames);
  }
  slot.Reset();
  // Channels outside the table address slot 0.
  for (int channel : {-1, 257, 1 << 30}) EXPECT_EQ(&Table().LinkChannelAt(channel), &Table().LinkChannelAt(0));
  EXPECT_EQ(Table().SenderSamples(300, 1), Table().SenderSamples(0, 1));

  // A broadcast is taken only for a parameter a broadcast may carry, finite and within range.
  FennickPtr sender = Make(), receiver = Make(), other = Make();  // the other on channel 2
  struct BroadcastCase {
    int index;
    double value;
    bool taken;
  };
  const BroadcastCase broadcasts[] = {
      {kDriveFX, -3.5, true}, {kActive, 0, true},       {kDriveFX, 30, false}, {kDriveFX, kNaN, false},
      {kMode, 1, false},      {kLinkChannel, 9, false}, {99, 1, false},        {kMatchMode, 2, true},
  };
  for (const BroadcastCase& c : broadcasts) {
    Table().Broadcast(c.index, c.value, 1);
    const LinkBroadcast read = other->PendingBroadcast();
    EXPECT_EQ(read.index, c.taken ? c.index : -1) << c.index << " " << c.value;
    if (c.taken) {
      EXPECT_EQ(read.value, c.value);
    }
    EXPECT_EQ(receiver->PendingBroadcast().index, -1);  // its own channel is left out
    Table().LinkChannelAt(2).ClearBroadcast(read);      // also a refused one
    EXPECT_EQ(Table().LinkChannelAt(2).PendingBroadcast().index, -1);
  }
}

}  // namespace
