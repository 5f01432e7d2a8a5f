#pragma once
// The link channels that pair Fennick instances of one loaded plug-in file: a sender in front of
// an effect chain and a receiver behind it take the same channel (1 to 256; 0 is "OFF") and
// exchange the sender's input and the receiver's gains and requests through that channel's slot.
//
// One table per loaded file: it is constant-initialised with the file (no constructor runs, so it
// exists before any instance and lasts until the file is unloaded), and hidden symbols keep
// another loaded file's table apart.
//
// Threads. Instances are made and deleted on host threads; roles and channels change under each
// instance's own lock on any thread a parameter change comes on, the audio thread among them; the
// exchange runs on the audio threads. Counts and counters are atomics, so they stay right whatever
// runs at once; only making and deleting an instance takes a process-wide lock, which no audio
// path takes. A broadcast is one record behind a sequence number: a reader sees a whole record or
// none. Whatever a slot holds was written by another instance: readers take it through the checked
// accessors, which never hand out a value outside its range.
#include <array>
#include <atomic>
#include <cstdint>

namespace fennick {

inline constexpr int kLinkChannels = 257;  // channel 0 ("OFF") and 1 to 256
inline constexpr int kHighestLinkChannel = kLinkChannels - 1;
inline constexpr int kLinkBufferFrames = 8192;
inline constexpr int kLinkBufferChannels = 2;

enum LinkRole : int32_t { kSender = 0, kReceiver = 1 };
// What the receiver asks of its sender's output.
enum LinkRequest : int32_t { kRequestNormal = 0, kRequestSilence = 1, kRequestImpulse = 2, kRequestUnscaled = 3 };

// A parameter change one instance hands to the receivers of every other channel.
struct LinkBroadcast {
  int32_t index = -1;  // -1: nothing pending
  double value = 0;
  uint32_t sequence = 0;  // the record's sequence number, for ClearBroadcast
};

// The gains a receiver hands its sender, each linear and within what the receiver's parameters
// can make of it.
struct LinkGains {
  double drive = 1, pre = 1, inverse = 1;
};

class CLinkChannel {
 public:
  static constexpr double kLargestDriveGain = 15.848931924611133;  // +24 dB
  static constexpr double kLargestMatchGain = 1.5848931924611134e7;  // +144 dB

  std::atomic<int32_t> senderCount{0};
  std::atomic<int32_t> receiverCount{0};
  std::atomic<int32_t> redirectChannel{0};  // where a sender moved because this channel was taken
  std::atomic<int32_t> fillCount{0};        // samples of the sender's latest block; 0 once consumed
  static constexpr int32_t capacity = kLinkBufferFrames;
  static constexpr int32_t channels = kLinkBufferChannels;

  int Count(LinkRole role) const noexcept {
    return (role == kSender ? senderCount : receiverCount).load(std::memory_order_acquire);
  }

  // ---- The receiver's side of the exchange.
  void SetGains(const LinkGains& gains) noexcept;
  void SetRequest(LinkRequest request) noexcept { mRequest.store(request, std::memory_order_relaxed); }
  // ---- The sender's side: what the receiver wrote, checked (a gain that is not finite or not
  // above 0 counts as unity, one out of range is held to it; an unknown request is the normal
  // one).
  LinkGains Gains() const noexcept;
  LinkRequest Request() const noexcept;
  // fillCount as the receiver may use it: 0 to capacity.
  int32_t FilledFrames() const noexcept;

  // ---- The hand-over of the sender's samples: whoever holds the block claims it in fillCount,
  // so that a sender and a receiver on different threads never meet in it. The sender claims it
  // unless the receiver is reading it (then this block is not handed over), writes and publishes
  // its count; the receiver claims a published block, reads it and gives it back empty.
  static constexpr int32_t kSenderWriting = -1, kReceiverReading = -2;
  // The sender's block is still there (or being read): the receiver did not take it in time.
  bool Unconsumed() const noexcept { return fillCount.load(std::memory_order_acquire) != 0; }
  bool BeginSenderWrite() noexcept;
  void EndSenderWrite(int32_t frames) noexcept;
  // The frames of the published block, now held for reading; 0 when there is none to read.
  int32_t BeginReceiverRead() noexcept;
  void EndReceiverRead() noexcept;

  // ---- Broadcasts. Publish replaces what is pending with one whole record; Pending gives the
  // whole record or none (none also while a publisher writes); ClearBroadcast takes back the
  // record that was read, unless a newer one replaced it meanwhile. None of them waits for the
  // others, except Publish for another Publish of the same slot.
  void PublishBroadcast(int32_t index, double value) noexcept;
  LinkBroadcast PendingBroadcast() const noexcept;
  void ClearBroadcast(const LinkBroadcast& read) noexcept;

  // Back to the state of a fresh table's slot (counts, redirect, exchange and broadcast).
  void Reset() noexcept;

 private:
  std::atomic<int32_t> mRequest{kRequestNormal};
  std::atomic<double> mDriveGain{1.0}, mPreGain{1.0}, mInverseGain{1.0};
  std::atomic<uint32_t> mBroadcastSequence{0};  // odd while a writer holds the record
  std::atomic<int32_t> mBroadcastIndex{-1};
  std::atomic<double> mBroadcastValue{0};
};

// Where an instance is registered: its role on its channel.
struct LinkRegistration {
  int32_t serial = 0;
  LinkRole role = kSender;
  int32_t channel = 0;
};

class LinkChannelTable {
 public:
  // The slot of a channel; a channel outside 0 to 256 (from a chunk, another instance or a host)
  // addresses slot 0, which exchanges nothing.
  CLinkChannel& LinkChannelAt(int channel) noexcept;
  const CLinkChannel& LinkChannelAt(int channel) const noexcept;

  // ---- The registrations. Making an instance: when no other one exists everything starts
  // afresh; a serial; the role by the count of live instances (odd a sender, even a receiver);
  // the lowest channel its role has free.
  LinkRegistration RegisterNewInstance() noexcept;
  // Deleting one: its registration removed.
  void UnregisterInstance(const LinkRegistration& registration) noexcept;

  // The lowest channel from 1 to 256 where the role's count is 0; 0 when all are taken.
  int LowestFreeChannel(LinkRole role) const noexcept;
  // Leaves the channel: the role's count there one less and its redirect cleared.
  void Leave(LinkRole role, int channel) noexcept;
  // Leaves the channel, keeping its redirect (the autolink button).
  void LeaveKeepingRedirect(LinkRole role, int channel) noexcept;
  // The channel a change to requested from outside the editor (automation, a state or preset
  // load) takes, after leaving the old one: a sender on a channel that has a sender moves to the
  // lowest free one and leaves the way there as the channel's redirect; a receiver on a channel
  // that has a receiver follows (and takes back) that redirect, 0 when there is none.
  int ChannelForRestore(LinkRole role, int requested) noexcept;
  // The role's count on the channel one more, and the highest channel of the role raised to it.
  void Join(LinkRole role, int channel) noexcept;
  // The channel above every channel the role took since the table started afresh (autolink).
  int ChannelAboveHighest(LinkRole role) const noexcept;
  void RaiseHighest(LinkRole role, int channel) noexcept;

  // The sender's samples in the slot of channel, row 0 or 1 of capacity frames: the sender writes
  // them, then publishes fillCount (release); the receiver reads fillCount (acquire), then them.
  double* SenderSamples(int channel, int row) noexcept;

  // A parameter change to the slots of every channel but ownChannel.
  void Broadcast(int32_t index, double value, int ownChannel) noexcept;

  int LiveInstances() const noexcept { return mLiveInstances.load(std::memory_order_acquire); }
  int HighestChannel(LinkRole role) const noexcept;
  // Every slot's sender and receiver counts added up (0 once every instance is deleted).
  int TotalRegistrations() const noexcept;

  std::array<CLinkChannel, kLinkChannels> slots;

 private:
  std::atomic<int32_t> mLiveInstances{0};
  std::atomic<int32_t> mInstanceSerial{0};
  std::atomic<int32_t> mHighestSender{0}, mHighestReceiver{0};
};

// The table of this loaded plug-in file.
LinkChannelTable& TheLinkChannelTable() noexcept;

}  // namespace fennick
