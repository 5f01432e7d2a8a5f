/*
 * Answers a plug-in's queries on the host context: its name, its own interface and, while offered,
 * the run loop it owns, which is a separate object.
 */
#include "platform/vst3/host/HostApplication.h"

namespace vst3host {

vst3::Result HostApplication::queryInterface(const uint8_t* iid, void** obj) {
  if (!obj) return vst3::kInvalidArgument;
  if (vst3::SameTuid(iid, vst3::FUnknown::iid) || vst3::SameTuid(iid, vst3::IHostApplication::iid)) {
    *obj = static_cast<vst3::IHostApplication*>(this);
    AddReference();
    return vst3::kResultOk;
  }
  // The loop adds the reference to itself, so the caller releases the loop, not this object.
  if (mOffersRunLoop && vst3::SameTuid(iid, vst3::IRunLoop::iid)) return mLoop->queryInterface(iid, obj);
  *obj = nullptr;
  return vst3::kNoInterface;
}

vst3::Result HostApplication::getName(vst3::Char16* name) {
  if (!name) return vst3::kInvalidArgument;
  // 128 is the length of a VST3 String128.
  vst3::CopyField16(name, 128, mName.c_str());
  return vst3::kResultOk;
}

// No host-side objects (messages, attribute lists) are offered.
vst3::Result HostApplication::createInstance(const uint8_t*, const uint8_t*, void** obj) {
  if (obj) *obj = nullptr;
  return vst3::kNoInterface;
}

}  // namespace vst3host
