/*
 * Keeps plug-in timers and descriptor handlers and calls them from Tick, on whichever thread calls
 * it. Each registration holds one reference, given back by the matching unregister or by the
 * destructor. Nothing here locks, so registering, unregistering and ticking belong on one thread.
 */
#include "platform/vst3/host/RunLoop.h"

#include <poll.h>

#include <algorithm>

namespace vst3host {

RunLoop::~RunLoop() {
  for (vst3::ITimerHandler* timer : mTimers) timer->release();
  for (const Handler& h : mHandlers) h.handler->release();
}

vst3::Result RunLoop::registerEventHandler(vst3::IEventHandler* handler, int fd) {
  if (!handler || fd < 0) return vst3::kInvalidArgument;
  handler->addRef();
  mHandlers.push_back({handler, fd});
  return vst3::kResultOk;
}

vst3::Result RunLoop::unregisterEventHandler(vst3::IEventHandler* handler) {
  const auto found =
      std::find_if(mHandlers.begin(), mHandlers.end(), [&](const Handler& h) { return h.handler == handler; });
  if (found == mHandlers.end()) return vst3::kInvalidArgument;
  // The entry leaves the list before the release, which may destroy the handler, so no dead
  // pointer stays listed.
  mHandlers.erase(found);
  handler->release();
  return vst3::kResultOk;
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

// The period is ignored: a timer fires once per Tick.
vst3::Result RunLoop::registerTimer(vst3::ITimerHandler* handler, uint64_t) {
  if (!handler) return vst3::kInvalidArgument;
  handler->addRef();
  mTimers.push_back(handler);
  return vst3::kResultOk;
}

vst3::Result RunLoop::unregisterTimer(vst3::ITimerHandler* handler) {
  // Finds the first match only, so a timer registered twice needs two calls to go.
  const auto found = std::find(mTimers.begin(), mTimers.end(), handler);
  if (found == mTimers.end()) return vst3::kInvalidArgument;
  mTimers.erase(found);
  handler->release();
  return vst3::kResultOk;
}

void RunLoop::Tick() {
  // A handler or timer may unregister itself (or another) while it runs.
  const std::vector<Handler> handlers = mHandlers;
  for (const Handler& h : handlers) {
    pollfd p{h.fd, POLLIN, 0};
    // The loop walks a copy, so each entry is looked up again in the live list: one unregistered
    // by an earlier callback is skipped.
    const bool registered = std::any_of(mHandlers.begin(), mHandlers.end(),
                                        [&](const Handler& r) { return r.handler == h.handler; });
    // A zero timeout makes poll return at once, so an idle descriptor cannot stall the tick.
    if (registered && poll(&p, 1, 0) > 0) h.handler->onFDIsSet(h.fd);
  }
  const std::vector<vst3::ITimerHandler*> timers = mTimers;
  for (vst3::ITimerHandler* timer : timers)
    if (std::find(mTimers.begin(), mTimers.end(), timer) != mTimers.end()) timer->onTimer();
}

}  // namespace vst3host
