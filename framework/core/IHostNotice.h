#pragma once
// Something the host must be told (a latency change, a restart request), raised on any thread,
// the audio thread included, without a lock or a wait, and told from a thread the format allows.
// The wrapper takes it from the host's own calls on its UI thread (idle, run loop, any UI call);
// the editor's background tick takes what has waited kLateMs, for hosts that send no such calls,
// so a host hears of it within 100 ms either way. Whoever takes it tells the host once, without
// holding the instance lock: a host may wait for its own audio thread, which may wait for ours.
#include <atomic>
#include <cstdint>

class IHostNotice {
 public:
  // Longer than a UI-thread call takes to come by in hosts that make them (idle calls about 30
  // times a second, the VST3 run-loop timer every 50 ms).
  static constexpr uint64_t kLateMs = 60;

  void Raise(int32_t flags = 1) noexcept;
  // The flags raised since the last take, cleared; 0 when there are none.
  int32_t Take() noexcept { return mFlags.exchange(0); }
  // The same once the first of them has waited kLateMs; 0 before.
  int32_t TakeIfLate() noexcept;
  bool Pending() const noexcept { return mFlags.load() != 0; }

 private:
  std::atomic<int32_t> mFlags{0};
  std::atomic<uint64_t> mRaisedAt{0};  // milliseconds, when the flags went from none to some
};
