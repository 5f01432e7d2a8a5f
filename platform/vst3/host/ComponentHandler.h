#pragma once
// The host's side of an edit controller and of its editor: records every edit gesture, restart
// request and dirty flag, and every resize the editor asks of its frame. Safe to call from any
// thread; the record is read under the same lock. It also stands for the editor's plug frame.
#include <mutex>
#include <vector>

#include "platform/vst3/FObject.h"
#include "platform/vst3/Vst3Interfaces.h"

namespace vst3host {

struct HandlerCall {
  enum Kind { kBeginEdit, kPerformEdit, kEndEdit, kRestart, kDirty, kResizeView } kind;
  vst3::ParamId id = 0;  // the parameter; the flags of a restart; the width of a resize
  double value = 0.0;    // the value of a perform; the dirty state; the height of a resize
  bool operator==(const HandlerCall&) const = default;
};

class RunLoop;

class ComponentHandler : public vst3::IComponentHandler,
                         public vst3::IComponentHandler2,
                         public vst3::IPlugFrame,
                         public vst3::FObject {
 public:
  // The frame answers for the run loop, as a Linux host's does.
  explicit ComponentHandler(RunLoop* loop = nullptr) noexcept : mLoop(loop) {}
  vst3::Result QF_VST3_CALL queryInterface(const uint8_t* iid, void** obj) override;
  uint32_t QF_VST3_CALL addRef() override { return AddReference(); }
  uint32_t QF_VST3_CALL release() override { return ReleaseReference(); }
  vst3::Result QF_VST3_CALL beginEdit(vst3::ParamId id) override;
  vst3::Result QF_VST3_CALL performEdit(vst3::ParamId id, double normalized) override;
  vst3::Result QF_VST3_CALL endEdit(vst3::ParamId id) override;
  vst3::Result QF_VST3_CALL restartComponent(int32_t flags) override;
  vst3::Result QF_VST3_CALL setDirty(vst3::Bool8 state) override;
  vst3::Result QF_VST3_CALL requestOpenEditor(const char*) override { return vst3::kNotImplemented; }
  vst3::Result QF_VST3_CALL startGroupEdit() override { return vst3::kNotImplemented; }
  vst3::Result QF_VST3_CALL finishGroupEdit() override { return vst3::kNotImplemented; }
  vst3::Result QF_VST3_CALL resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) override;

  std::vector<HandlerCall> Calls() const;
  std::vector<HandlerCall> CallsOf(HandlerCall::Kind kind) const;

 private:
  void Record(const HandlerCall& call);
  RunLoop* mLoop;
  mutable std::mutex mLock;
  std::vector<HandlerCall> mCalls;
};

}  // namespace vst3host
