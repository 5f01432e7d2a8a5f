#include "app/render/UnfinishedFile.h"

#include <unistd.h>
#include <climits>
#include <csignal>
#include <cstring>

#include <atomic>
#include <iterator>

namespace render {

namespace {

enum SlotState : int { kFree, kChanging, kListed };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

// A render writes one output; the rest is room for callers that write more.
Slot gSlots[4];

void RemoveListedAndEnd(int signal) {
  for (Slot& slot : gSlots)
    if (slot.state.load(std::memory_order_acquire) == kListed) unlink(slot.path);
  // The handler was reset to the default action on entry: raised again, the signal ends the
  // program, here or as the handler returns.
  raise(signal);
}

}  // namespace

void RemoveUnfinishedFilesOnSignals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveListedAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal, &action, nullptr);
  }
}

bool UnfinishedFile::Hold(const std::string& path) {
  Release();
  if (path.size() >= sizeof(Slot::path)) return false;
  for (int i = 0; i < static_cast<int>(std::size(gSlots)); ++i) {
    int expected = kFree;
    if (!gSlots[i].state.compare_exchange_strong(expected, kChanging, std::memory_order_acquire)) continue;
    std::memcpy(gSlots[i].path, path.c_str(), path.size() + 1);
    gSlots[i].state.store(kListed, std::memory_order_release);
    mSlot = i;
    return true;
  }
  return false;
}

void UnfinishedFile::Release() {
  if (mSlot < 0) return;
  gSlots[mSlot].state.store(kFree, std::memory_order_release);
  mSlot = -1;
}

}  // namespace render
