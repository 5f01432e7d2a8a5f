/*
 * Holds one written state between the size query and the data query, with both callbacks run
 * outside the lock.
 */
#include "framework/core/SizedStateSave.h"

int SizedStateSave::Prepare(const Writer& write) {
  IStateBuffer state;
  const bool written = write(&state);
  std::lock_guard<std::mutex> hold(mLock);
  mKept = written;
  mBytes.Swap(state);
  if (!written) mBytes.Resize(0, true);
  return written ? mBytes.Size() : -1;
}

bool SizedStateSave::Deliver(const Writer& write, const Reader& take) {
  IStateBuffer state;
  bool kept = false;
  {
    std::lock_guard<std::mutex> hold(mLock);
    kept = mKept;
    // Swapping empties the store without copying, so a second Deliver has to write the state
    // afresh.
    if (kept) state.Swap(mBytes);
    mKept = false;
  }
  if (!kept && !write(&state)) return false;
  return take(state);
}

void SizedStateSave::Forget() {
  std::lock_guard<std::mutex> hold(mLock);
  mKept = false;
  mBytes.Resize(0, true);
}
