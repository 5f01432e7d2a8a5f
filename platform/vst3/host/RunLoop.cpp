#include "platform/vst3/host/RunLoop.h"

#include <algorithm>

namespace vst3host {

RunLoop::~RunLoop() {
  for (vst3::ITimerHandler* timer : mTimers) timer->release();
}

vst3::Result RunLoop::queryInterface(const uint8_t* iid, void** obj) {
  if (!obj) return vst3::kInvalidArgument;
  if (vst3::SameTuid(iid, vst3::FUnknown::iid) || vst3::SameTuid(iid, vst3::IRunLoop::iid)) {
    *obj = static_cast<vst3::IRunLoop*>(this);
    AddReference();
    return vst3::kResultOk;
  }
  *obj = nullptr;
  return vst3::kNoInterface;
}

vst3::Result RunLoop::registerTimer(vst3::ITimerHandler* handler, uint64_t) {
  if (!handler) return vst3::kInvalidArgument;
  handler->addRef();
  mTimers.push_back(handler);
  return vst3::kResultOk;
}

vst3::Result RunLoop::unregisterTimer(vst3::ITimerHandler* handler) {
  const auto found = std::find(mTimers.begin(), mTimers.end(), handler);
  if (found == mTimers.end()) return vst3::kInvalidArgument;
  mTimers.erase(found);
  handler->release();
  return vst3::kResultOk;
}

void RunLoop::Tick() {
  // A timer may unregister itself (or another) while it runs.
  const std::vector<vst3::ITimerHandler*> timers = mTimers;
  for (vst3::ITimerHandler* timer : timers)
    if (std::find(mTimers.begin(), mTimers.end(), timer) != mTimers.end()) timer->onTimer();
}

}  // namespace vst3host
