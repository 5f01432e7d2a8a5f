/*
 * Pairs senders with receivers through one shared table of channel slots and passes audio, gains,
 * requests and broadcasts between them by atomics. A mutex guards just the making and deleting of
 * instances. In each slot fillCount acts as the lock on the sample rows: the sender claims it,
 * writes and publishes a frame count; the receiver claims that count, reads and sets it to 0.
 * Gains and requests travel the other way, and broadcasts use a sequence number that is odd while
 * a record is being written.
 */
#include "products/Fennick/link/LinkChannelTable.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace fennick {

namespace {

// Constant-initialised: in place when the file is loaded, before any static constructor.
constinit LinkChannelTable gTable;
// The sender's samples, apart from the slots so that they stay untouched (zero) pages until used.
constinit double gSamples[kLinkChannels][kLinkBufferChannels][kLinkBufferFrames] = {};
// Making and deleting instances only: never taken on an audio path.
constinit std::mutex gLifecycle;

// Channel 0 is valid here: it is the unlinked slot, and also where out-of-range numbers land.
bool IsChannel(int channel) noexcept { return channel >= 0 && channel <= kHighestLinkChannel; }

// No gain (0, negative, not a number) is none at all; any other is held to the range.
double CheckedGain(double gain, double largest) noexcept {
  if (!std::isfinite(gain) || gain <= 0) return 1.0;
  // With largest 8, a gain of 100 becomes 8 and 0.01 becomes 0.125, so dividing by it stays
  // bounded.
  return std::clamp(gain, 1 / largest, largest);
}

void RaiseTo(std::atomic<int32_t>& highest, int32_t channel) noexcept {
  int32_t seen = highest.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so the loop ends as soon as another thread has raised the mark
  // as far.
  while (seen < channel && !highest.compare_exchange_weak(seen, channel, std::memory_order_acq_rel)) {
  }
}

}  // namespace

LinkChannelTable& TheLinkChannelTable() noexcept { return gTable; }

// ---- CLinkChannel.

void CLinkChannel::SetGains(const LinkGains& gains) noexcept {
  mDriveGain.store(gains.drive, std::memory_order_relaxed);
  mPreGain.store(gains.pre, std::memory_order_relaxed);
  mInverseGain.store(gains.inverse, std::memory_order_relaxed);
}

LinkGains CLinkChannel::Gains() const noexcept {
  return {CheckedGain(mDriveGain.load(std::memory_order_relaxed), kLargestDriveGain),
          CheckedGain(mPreGain.load(std::memory_order_relaxed), kLargestMatchGain),
          CheckedGain(mInverseGain.load(std::memory_order_relaxed), kLargestMatchGain)};
}

LinkRequest CLinkChannel::Request() const noexcept {
  const int32_t request = mRequest.load(std::memory_order_relaxed);
  return request >= kRequestNormal && request <= kRequestUnscaled ? static_cast<LinkRequest>(request)
                                                                  : kRequestNormal;
}

int32_t CLinkChannel::FilledFrames() const noexcept {
  const int32_t filled = fillCount.load(std::memory_order_acquire);
  return filled < 0 ? 0 : filled > capacity ? capacity : filled;
}

// Takes over an unread block as well as an empty slot; a slot being read is the one case refused.
bool CLinkChannel::BeginSenderWrite() noexcept {
  int32_t seen = fillCount.load(std::memory_order_relaxed);
  while (seen != kReceiverReading)
    if (fillCount.compare_exchange_weak(seen, kSenderWriting, std::memory_order_acquire)) return true;
  return false;
}

void CLinkChannel::EndSenderWrite(int32_t frames) noexcept {
  fillCount.store(std::clamp(frames, 0, capacity), std::memory_order_release);
}

int32_t CLinkChannel::BeginReceiverRead() noexcept {
  int32_t seen = fillCount.load(std::memory_order_acquire);
  // Only a positive count is claimed; a failed exchange reloads seen, so a slot that changed
  // meanwhile is judged anew.
  while (seen > 0)
    if (fillCount.compare_exchange_weak(seen, kReceiverReading, std::memory_order_acquire))
      return std::min(seen, capacity);
  return 0;
}

void CLinkChannel::EndReceiverRead() noexcept { fillCount.store(0, std::memory_order_release); }

// The sequence is even at rest and odd during a write: from 6 a publisher moves it to 7, stores
// the record and sets 8. An unread record is replaced, not queued.
void CLinkChannel::PublishBroadcast(int32_t index, double value) noexcept {
  uint32_t sequence = mBroadcastSequence.load(std::memory_order_relaxed);
  for (;;) {
    // Another publisher holds the record for two stores: wait for it to let go.
    if ((sequence & 1) == 0 &&
        mBroadcastSequence.compare_exchange_weak(sequence, sequence + 1, std::memory_order_acquire))
      break;
    sequence = mBroadcastSequence.load(std::memory_order_relaxed);
  }
  mBroadcastIndex.store(index, std::memory_order_relaxed);
  mBroadcastValue.store(value, std::memory_order_relaxed);
  mBroadcastSequence.store(sequence + 2, std::memory_order_release);
}

// Never waits: a record being written, or changed during the read, comes back as empty and is left
// for the next call.
LinkBroadcast CLinkChannel::PendingBroadcast() const noexcept {
  const uint32_t before = mBroadcastSequence.load(std::memory_order_acquire);
  if (before & 1) return {};
  LinkBroadcast read{mBroadcastIndex.load(std::memory_order_relaxed), mBroadcastValue.load(std::memory_order_relaxed),
                     before};
  // Keeps the two loads above from moving past the second look at the sequence.
  std::atomic_thread_fence(std::memory_order_acquire);
  if (mBroadcastSequence.load(std::memory_order_relaxed) != before) return {};
  return read.index < 0 ? LinkBroadcast{} : read;
}

void CLinkChannel::ClearBroadcast(const LinkBroadcast& read) noexcept {
  uint32_t sequence = read.sequence;
  // A newer record (or one being written) stays for the next read.
  if ((sequence & 1) || !mBroadcastSequence.compare_exchange_strong(sequence, sequence + 1, std::memory_order_acquire))
    return;
  mBroadcastIndex.store(-1, std::memory_order_relaxed);
  mBroadcastValue.store(0, std::memory_order_relaxed);
  mBroadcastSequence.store(sequence + 2, std::memory_order_release);
}

void CLinkChannel::Reset() noexcept {
  senderCount.store(0);
  receiverCount.store(0);
  redirectChannel.store(0);
  fillCount.store(0);
  SetRequest(kRequestNormal);
  SetGains({});
  // Cleared through the sequence, which goes on counting instead of restarting, so an older read
  // does not match a later record.
  ClearBroadcast(PendingBroadcast());
}

// ---- LinkChannelTable.

CLinkChannel& LinkChannelTable::LinkChannelAt(int channel) noexcept { return slots[IsChannel(channel) ? channel : 0]; }

const CLinkChannel& LinkChannelTable::LinkChannelAt(int channel) const noexcept {
  return slots[IsChannel(channel) ? channel : 0];
}

// A row other than 1 reads as row 0, and a bad channel as channel 0, so the pointer is always
// inside gSamples.
double* LinkChannelTable::SenderSamples(int channel, int row) noexcept {
  return gSamples[IsChannel(channel) ? channel : 0][row == 1 ? 1 : 0];
}

LinkRegistration LinkChannelTable::RegisterNewInstance() noexcept {
  std::lock_guard<std::mutex> lock(gLifecycle);
  // No instance exists while this lock is held and the count is 0, so nothing else can be
  // writing the slots.
  if (mLiveInstances.load() == 0) {
    mInstanceSerial.store(0);
    mHighestSender.store(0);
    mHighestReceiver.store(0);
    for (CLinkChannel& slot : slots) slot.Reset();
  }
  const int32_t live = mLiveInstances.fetch_add(1) + 1;
  LinkRegistration made;
  made.serial = mInstanceSerial.fetch_add(1) + 1;
  // Roles follow the live count: in a fresh table the first instance becomes a sender on channel 1
  // and the second a receiver on channel 1, a pair linked at once.
  made.role = (live & 1) ? kSender : kReceiver;
  // Must be looked up before Join, or the instance would count as its own occupant.
  made.channel = LowestFreeChannel(made.role);
  RaiseHighest(made.role, made.channel);
  Join(made.role, made.channel);
  LinkChannelAt(made.channel).redirectChannel.store(0);
  return made;
}

void LinkChannelTable::UnregisterInstance(const LinkRegistration& registration) noexcept {
  std::lock_guard<std::mutex> lock(gLifecycle);
  LeaveKeepingRedirect(registration.role, registration.channel);
  mLiveInstances.fetch_sub(1);
}

int LinkChannelTable::LowestFreeChannel(LinkRole role) const noexcept {
  for (int channel = 1; channel <= kHighestLinkChannel; ++channel)
    if (slots[channel].Count(role) <= 0) return channel;
  return 0;
}

void LinkChannelTable::LeaveKeepingRedirect(LinkRole role, int channel) noexcept {
  CLinkChannel& slot = LinkChannelAt(channel);
  (role == kSender ? slot.senderCount : slot.receiverCount).fetch_sub(1, std::memory_order_acq_rel);
}

void LinkChannelTable::Leave(LinkRole role, int channel) noexcept {
  LeaveKeepingRedirect(role, channel);
  LinkChannelAt(channel).redirectChannel.store(0, std::memory_order_release);
}

// Finds a channel without joining it. If a sender asks for 3, which is taken, and 5 is free, it
// gets 5 and slot 3 remembers 5; a receiver asking for a taken 3 then follows to 5.
int LinkChannelTable::ChannelForRestore(LinkRole role, int requested) noexcept {
  if (!IsChannel(requested)) return 0;
  CLinkChannel& slot = slots[requested];
  if (slot.Count(role) <= 0) return requested;
  if (role == kSender) {
    const int free = LowestFreeChannel(kSender);
    slot.redirectChannel.store(free, std::memory_order_release);
    return free;
  }
  // The exchange uses the redirect up, so a second receiver gets 0.
  const int redirect = slot.redirectChannel.exchange(0, std::memory_order_acq_rel);
  return IsChannel(redirect) ? redirect : 0;
}

void LinkChannelTable::Join(LinkRole role, int channel) noexcept {
  CLinkChannel& slot = LinkChannelAt(channel);
  // A sender's mark is not raised here; RegisterNewInstance calls RaiseHighest itself.
  if (role == kReceiver) RaiseHighest(kReceiver, channel);
  (role == kSender ? slot.senderCount : slot.receiverCount).fetch_add(1, std::memory_order_acq_rel);
}

int LinkChannelTable::HighestChannel(LinkRole role) const noexcept {
  return (role == kSender ? mHighestSender : mHighestReceiver).load(std::memory_order_acquire);
}

int LinkChannelTable::ChannelAboveHighest(LinkRole role) const noexcept {
  const int above = HighestChannel(role) + 1;
  return above > kHighestLinkChannel ? kHighestLinkChannel : above;
}

void LinkChannelTable::RaiseHighest(LinkRole role, int channel) noexcept {
  if (IsChannel(channel)) RaiseTo(role == kSender ? mHighestSender : mHighestReceiver, channel);
}

void LinkChannelTable::Broadcast(int32_t index, double value, int ownChannel) noexcept {
  // Starts at 0, so the unlinked slot receives the record too unless it is ownChannel.
  for (int channel = 0; channel < kLinkChannels; ++channel)
    if (channel != ownChannel) slots[channel].PublishBroadcast(index, value);
}

int LinkChannelTable::TotalRegistrations() const noexcept {
  int total = 0;
  for (const CLinkChannel& slot : slots) total += slot.Count(kSender) + slot.Count(kReceiver);
  return total;
}

}  // namespace fennick
