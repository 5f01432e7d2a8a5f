#pragma once
// The UI-thread loop our host side offers through its host context and plug frame: it keeps the
// plug-ins' timers and file-descriptor handlers and calls them when the test (standing for the
// host's UI thread) ticks it.
#include <vector>

#include "platform/vst3/FObject.h"
#include "platform/vst3/Vst3Interfaces.h"

namespace vst3host {

class RunLoop : public vst3::IRunLoop, public vst3::FObject {
 public:
  ~RunLoop() override;
  vst3::Result QF_VST3_CALL queryInterface(const uint8_t* iid, void** obj) override;
  uint32_t QF_VST3_CALL addRef() override { return AddReference(); }
  uint32_t QF_VST3_CALL release() override { return ReleaseReference(); }
  vst3::Result QF_VST3_CALL registerEventHandler(vst3::IEventHandler* handler, int fd) override;
  vst3::Result QF_VST3_CALL unregisterEventHandler(vst3::IEventHandler* handler) override;
  vst3::Result QF_VST3_CALL registerTimer(vst3::ITimerHandler* handler, uint64_t milliseconds) override;
  vst3::Result QF_VST3_CALL unregisterTimer(vst3::ITimerHandler* handler) override;

  // Calls the handler of each descriptor that is readable, then every registered timer once, on
  // the calling thread.
  void Tick();
  int TimerCount() const noexcept { return static_cast<int>(mTimers.size()); }
  int EventHandlerCount() const noexcept { return static_cast<int>(mHandlers.size()); }

 private:
  struct Handler {
    vst3::IEventHandler* handler;
    int fd;
  };
  std::vector<vst3::ITimerHandler*> mTimers;  // one reference each
  std::vector<Handler> mHandlers;             // one reference each
};

}  // namespace vst3host
