#include "platform/vst3/host/ComponentHandler.h"

#include "platform/vst3/host/RunLoop.h"

namespace vst3host {

vst3::Result ComponentHandler::queryInterface(const uint8_t* iid, void** obj) {
  if (!obj) return vst3::kInvalidArgument;
  void* found = nullptr;
  if (vst3::SameTuid(iid, vst3::FUnknown::iid) || vst3::SameTuid(iid, vst3::IComponentHandler::iid))
    found = static_cast<vst3::IComponentHandler*>(this);
  else if (vst3::SameTuid(iid, vst3::IComponentHandler2::iid))
    found = static_cast<vst3::IComponentHandler2*>(this);
  else if (vst3::SameTuid(iid, vst3::IPlugFrame::iid))
    found = static_cast<vst3::IPlugFrame*>(this);
  else if (mLoop && vst3::SameTuid(iid, vst3::IRunLoop::iid))
    return mLoop->queryInterface(iid, obj);
  *obj = found;
  if (!found) return vst3::kNoInterface;
  AddReference();
  return vst3::kResultOk;
}

void ComponentHandler::Record(const HandlerCall& call) {
  std::lock_guard<std::mutex> lock(mLock);
  mCalls.push_back(call);
}

vst3::Result ComponentHandler::beginEdit(vst3::ParamId id) {
  Record({HandlerCall::kBeginEdit, id});
  return vst3::kResultOk;
}

vst3::Result ComponentHandler::performEdit(vst3::ParamId id, double normalized) {
  Record({HandlerCall::kPerformEdit, id, normalized});
  return vst3::kResultOk;
}

vst3::Result ComponentHandler::endEdit(vst3::ParamId id) {
  Record({HandlerCall::kEndEdit, id});
  return vst3::kResultOk;
}

vst3::Result ComponentHandler::restartComponent(int32_t flags) {
  Record({HandlerCall::kRestart, static_cast<vst3::ParamId>(flags)});
  return vst3::kResultOk;
}

vst3::Result ComponentHandler::setDirty(vst3::Bool8 state) {
  Record({HandlerCall::kDirty, 0, state ? 1.0 : 0.0});
  return vst3::kResultOk;
}

vst3::Result ComponentHandler::resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) {
  if (!view || !newSize) return vst3::kInvalidArgument;
  Record({HandlerCall::kResizeView, static_cast<vst3::ParamId>(newSize->right - newSize->left),
          static_cast<double>(newSize->bottom - newSize->top)});
  view->onSize(newSize);
  return vst3::kResultOk;
}

std::vector<HandlerCall> ComponentHandler::Calls() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mCalls;
}

std::vector<HandlerCall> ComponentHandler::CallsOf(HandlerCall::Kind kind) const {
  std::vector<HandlerCall> found;
  for (const HandlerCall& call : Calls())
    if (call.kind == kind) found.push_back(call);
  return found;
}

}  // namespace vst3host
