/*
 * Lets the host's run loop drive the X11 back end. Register takes the loop from the host's frame
 * and gives it one object as both event and timer handler; the loop's calls then arrive in
 * onFDIsSet and onTimer, which pass them on. After Unregister the holder must not use the pointer
 * again.
 */
#include "framework/formats/vst3/IFxVST3X11.h"

#include <new>

#include "platform/vst3/ComponentBase.h"
#include "platform/x11/X11Backend.h"

namespace {
// Often enough for the editor's own redraw timers, which the window-system clock serves.
constexpr uint64_t kTickMs = 10;
}  // namespace

IFxVST3X11Loop* IFxVST3X11Loop::Register(vst3::FUnknown* frame) {
  platform::X11Backend* backend = platform::X11();
  vst3::IRunLoop* loop = frame && backend ? vst3::QueryInterface<vst3::IRunLoop>(frame) : nullptr;
  if (!loop) return nullptr;
  auto* self = new (std::nothrow) IFxVST3X11Loop;
  if (!self) {
    loop->release();
    return nullptr;
  }
  self->mLoop = loop;
  self->mHandler = loop->registerEventHandler(self, backend->ConnectionFd()) == vst3::kResultOk;
  self->mTimer = loop->registerTimer(self, kTickMs) == vst3::kResultOk;
  // One accepted registration is enough to go on; the object is given up only when both are
  // refused.
  if (!self->mTimer && !self->mHandler) {
    self->Unregister();
    return nullptr;
  }
  return self;
}

// The flags limit this to what was really registered, so Register can also use it after a refusal.
// Our own release comes last because it may destroy the object.
void IFxVST3X11Loop::Unregister() {
  if (mHandler) mLoop->unregisterEventHandler(this);
  if (mTimer) mLoop->unregisterTimer(this);
  mLoop->release();
  mLoop = nullptr;
  release();
}

vst3::Result IFxVST3X11Loop::queryInterface(const uint8_t* iid, void** obj) {
  if (!obj) return vst3::kInvalidArgument;
  // Both interfaces lead to FUnknown, so a request for it is answered through IEventHandler each
  // time and gives one stable identity.
  if (vst3::SameTuid(iid, vst3::FUnknown::iid) || vst3::SameTuid(iid, vst3::IEventHandler::iid)) {
    *obj = static_cast<vst3::IEventHandler*>(this);
  } else if (vst3::SameTuid(iid, vst3::ITimerHandler::iid)) {
    *obj = static_cast<vst3::ITimerHandler*>(this);
  } else {
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  AddReference();
  return vst3::kResultOk;
}

void IFxVST3X11Loop::onFDIsSet(int) {
  if (platform::X11Backend* backend = platform::X11()) backend->DispatchEvents();
}

void IFxVST3X11Loop::onTimer() {
  if (platform::X11Backend* backend = platform::X11()) backend->Tick();
}
