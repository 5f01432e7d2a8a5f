#pragma once
// The host context our host side gives plug-ins: a host application with a settable name
// (plug-ins tell hosts apart by it), which also answers for the UI-thread run loop.
#include <string>

#include "platform/vst3/FObject.h"
#include "platform/vst3/Vst3Interfaces.h"
#include "platform/vst3/host/RunLoop.h"

namespace vst3host {

class HostApplication : public vst3::IHostApplication, public vst3::FObject {
 public:
  explicit HostApplication(std::string name) : mName(std::move(name)), mLoop(new RunLoop()) {}
  ~HostApplication() override { mLoop->release(); }
  vst3::Result QF_VST3_CALL queryInterface(const uint8_t* iid, void** obj) override;
  uint32_t QF_VST3_CALL addRef() override { return AddReference(); }
  uint32_t QF_VST3_CALL release() override { return ReleaseReference(); }
  vst3::Result QF_VST3_CALL getName(vst3::Char16* name) override;
  vst3::Result QF_VST3_CALL createInstance(const uint8_t* cid, const uint8_t* iid, void** obj) override;

  RunLoop& Loop() const noexcept { return *mLoop; }
  // Whether plug-ins made from now on find the run loop on the host context (they do unless
  // told otherwise), as some hosts give none.
  void OfferRunLoop(bool offer) noexcept { mOffersRunLoop = offer; }

 private:
  std::string mName;
  RunLoop* mLoop;
  bool mOffersRunLoop = true;
};

}  // namespace vst3host
