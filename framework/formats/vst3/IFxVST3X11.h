#pragma once
// An editor in a VST3 host's X11 window runs on the host's UI-thread run loop: the X server
// connection's descriptor and a timer are registered with it, and each call handles the server's
// events and moves the editor's timers on.
#include "platform/vst3/FObject.h"
#include "platform/vst3/Vst3Interfaces.h"

class IFxVST3X11Loop : public vst3::IEventHandler, public vst3::ITimerHandler, public vst3::FObject {
 public:
  // Registered with the run loop the frame answers for; null when there is none, the X11 back end
  // is not installed or the host refuses.
  static IFxVST3X11Loop* Register(vst3::FUnknown* frame);
  // Unregisters and drops the creator's reference.
  void Unregister();

  vst3::Result QF_VST3_CALL queryInterface(const uint8_t* iid, void** obj) override;
  uint32_t QF_VST3_CALL addRef() override { return AddReference(); }
  uint32_t QF_VST3_CALL release() override { return ReleaseReference(); }
  void QF_VST3_CALL onFDIsSet(int fd) override;
  void QF_VST3_CALL onTimer() override;

 private:
  IFxVST3X11Loop() = default;
  vst3::IRunLoop* mLoop = nullptr;
  bool mTimer = false, mHandler = false;
};
