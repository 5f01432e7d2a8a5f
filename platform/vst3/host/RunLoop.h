#pragma once
// The UI-thread loop our host side offers through its host context and plug frame: it keeps the
// plug-ins' timers and calls them when the test (standing for the host's UI thread) ticks it.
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
  vst3::Result QF_VST3_CALL registerEventHandler(vst3::IEventHandler*, int) override { return vst3::kNotImplemented; }
  vst3::Result QF_VST3_CALL unregisterEventHandler(vst3::IEventHandler*) override { return vst3::kNotImplemented; }
  vst3::Result QF_VST3_CALL registerTimer(vst3::ITimerHandler* handler, uint64_t milliseconds) override;
  vst3::Result QF_VST3_CALL unregisterTimer(vst3::ITimerHandler* handler) override;

  // Calls every registered timer once, on the calling thread.
  void Tick();
  int TimerCount() const noexcept { return static_cast<int>(mTimers.size()); }

 private:
  std::vector<vst3::ITimerHandler*> mTimers;  // one reference each
};

}  // namespace vst3host
