#pragma once
// The host's side of an edit controller and of its editor: records every edit gesture, restart
// request and dirty flag, program-list notice and context menu (the third component handler and
// the unit handler, which a host may also not offer), and every resize the editor asks of its
// frame. Safe to call from any thread; the record is read under the same lock. It also stands for
// the editor's plug frame.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/vst3/FObject.h"
#include "platform/vst3/Vst3Interfaces.h"

namespace platform {
class Window;
}

namespace vst3host {

struct HandlerCall {
  enum Kind {
    kBeginEdit,
    kPerformEdit,
    kEndEdit,
    kRestart,
    kDirty,
    kResizeView,
    kContextMenu,        // a menu made, for the parameter id (0: none) and view
    kMenuPopup,          // a menu shown at x (id), y (value)
    kProgramListChange,  // a program list (id) changed at an index (value)
    kUnitSelection,      // a unit (id) selected
  } kind;
  vst3::ParamId id = 0;  // the parameter; the flags of a restart; the width of a resize
  double value = 0.0;    // the value of a perform; the dirty state; the height of a resize
  const void* view = nullptr;  // the view a menu is for
  bool operator==(const HandlerCall&) const = default;
};

class RunLoop;

class ComponentHandler : public vst3::IComponentHandler,
                         public vst3::IComponentHandler2,
                         public vst3::IComponentHandler3,
                         public vst3::IUnitHandler,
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
  vst3::IContextMenu* QF_VST3_CALL createContextMenu(vst3::IPlugView* view, const vst3::ParamId* id) override;
  vst3::Result QF_VST3_CALL notifyUnitSelection(int32_t unitId) override;
  vst3::Result QF_VST3_CALL notifyProgramListChange(int32_t listId, int32_t programIndex) override;
  vst3::Result QF_VST3_CALL resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) override;

  std::vector<HandlerCall> Calls() const;
  std::vector<HandlerCall> CallsOf(HandlerCall::Kind kind) const;
  // Context menus not yet released by the plug-in.
  int MenusHeld() const noexcept { return mMenusHeld.load(); }

  // As a host without the third component handler and the unit handler: set before the plug-in
  // asks for them.
  bool offersMenusAndUnits = true;
  // The window an open editor is in: a resize the frame grants resizes it first, as a host's
  // does. Set and used on the GUI thread.
  platform::Window* editorWindow = nullptr;
  // The thread of each restart request, in order.
  std::vector<std::thread::id> RestartThreads() const;

 private:
  friend class ContextMenu;
  void Record(const HandlerCall& call);
  std::atomic<int> mMenusHeld{0};
  RunLoop* mLoop;
  mutable std::mutex mLock;
  std::vector<HandlerCall> mCalls;
  std::vector<std::thread::id> mRestartThreads;
};

}  // namespace vst3host
