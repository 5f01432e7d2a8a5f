#include "framework/core/IHostNotice.h"

#include "platform/os/Clock.h"

void IHostNotice::Raise(int32_t flags) noexcept {
  // The clock is read only when nothing was pending: one call of the monotonic clock, no wait.
  if (mFlags.load() == 0) mRaisedAt.store(platform::MillisecondClock());
  mFlags.fetch_or(flags);
}

int32_t IHostNotice::TakeIfLate() noexcept {
  if (mFlags.load() == 0 || platform::MillisecondClock() - mRaisedAt.load() < kLateMs) return 0;
  return Take();
}
