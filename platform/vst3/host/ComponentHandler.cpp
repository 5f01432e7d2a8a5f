/*
 * Answers a plug-in's edit controller and editor mostly by logging what they ask for. Requests are
 * packed into a HandlerCall, whose id and value fields change meaning with the kind, and Record
 * appends it under mLock; Calls and CallsOf hand back copies, so a reader never touches the live
 * vector. A context menu made here logs its popup in the same place. Resizing goes beyond logging:
 * it also drives the editor window and the view.
 */
#include "platform/vst3/host/ComponentHandler.h"

#include "platform/graphics/Window.h"
#include "platform/vst3/host/RunLoop.h"

namespace vst3host {

// A host's context menu: keeps the items the plug-in adds, records where it is shown.
class ContextMenu : public vst3::IContextMenu, public vst3::FObject {
 public:
  // The menu takes a reference on its handler because popup writes to it, so the handler must
  // outlive the menu. The raised count is what MenusHeld reports.
  explicit ContextMenu(ComponentHandler* handler) noexcept : mHandler(handler) {
    mHandler->addRef();
    ++mHandler->mMenusHeld;
  }
  ~ContextMenu() override {
    // The count goes down first: release may drop the handler's last reference and destroy it, and
    // mMenusHeld with it.
    --mHandler->mMenusHeld;
    mHandler->release();
  }
  vst3::Result QF_VST3_CALL queryInterface(const uint8_t* iid, void** obj) override {
    if (!obj) return vst3::kInvalidArgument;
    if (!vst3::SameTuid(iid, vst3::FUnknown::iid) && !vst3::SameTuid(iid, vst3::IContextMenu::iid)) {
      *obj = nullptr;
      return vst3::kNoInterface;
    }
    *obj = static_cast<vst3::IContextMenu*>(this);
    AddReference();
    return vst3::kResultOk;
  }
  uint32_t QF_VST3_CALL addRef() override { return AddReference(); }
  uint32_t QF_VST3_CALL release() override { return ReleaseReference(); }
  int32_t QF_VST3_CALL getItemCount() override { return static_cast<int32_t>(mItems.size()); }
  vst3::Result QF_VST3_CALL getItem(int32_t index, vst3::ContextMenuItem* item,
                                    vst3::IContextMenuTarget** target) override {
    if (index < 0 || index >= getItemCount() || !item) return vst3::kInvalidArgument;
    *item = mItems[static_cast<size_t>(index)].item;
    if (target) *target = mItems[static_cast<size_t>(index)].target;
    return vst3::kResultOk;
  }
  vst3::Result QF_VST3_CALL addItem(const vst3::ContextMenuItem* item, vst3::IContextMenuTarget* target) override {
    if (!item) return vst3::kInvalidArgument;
    mItems.push_back({*item, target});
    return vst3::kResultOk;
  }
  vst3::Result QF_VST3_CALL removeItem(const vst3::ContextMenuItem* item, vst3::IContextMenuTarget* target) override {
    // A null item fails the loop condition at once and ends in kResultFalse. Tag and target must
    // both match, and one call removes only the first match.
    for (auto at = mItems.begin(); item && at != mItems.end(); ++at)
      if (at->item.tag == item->tag && at->target == target) {
        mItems.erase(at);
        return vst3::kResultOk;
      }
    return vst3::kResultFalse;
  }
  vst3::Result QF_VST3_CALL popup(int32_t x, int32_t y) override {
    // The position travels in the general fields: popup(120, 40) is logged with id 120 and value
    // 40.0.
    mHandler->Record({HandlerCall::kMenuPopup, static_cast<vst3::ParamId>(x), static_cast<double>(y)});
    return vst3::kResultOk;
  }

 private:
  struct Entry {
    vst3::ContextMenuItem item;
    vst3::IContextMenuTarget* target;
  };
  ComponentHandler* mHandler;
  std::vector<Entry> mItems;
};

// Each cast selects a different base subobject, so the pointer stored must be the one for the
// interface asked for. FUnknown is answered through IComponentHandler, which keeps that pointer
// the same on every query. A run-loop request returns early because mLoop counts the reference on
// itself.
vst3::Result ComponentHandler::queryInterface(const uint8_t* iid, void** obj) {
  if (!obj) return vst3::kInvalidArgument;
  void* found = nullptr;
  if (vst3::SameTuid(iid, vst3::FUnknown::iid) || vst3::SameTuid(iid, vst3::IComponentHandler::iid))
    found = static_cast<vst3::IComponentHandler*>(this);
  else if (vst3::SameTuid(iid, vst3::IComponentHandler2::iid))
    found = static_cast<vst3::IComponentHandler2*>(this);
  else if (offersMenusAndUnits && vst3::SameTuid(iid, vst3::IComponentHandler3::iid))
    found = static_cast<vst3::IComponentHandler3*>(this);
  else if (offersMenusAndUnits && vst3::SameTuid(iid, vst3::IUnitHandler::iid))
    found = static_cast<vst3::IUnitHandler*>(this);
  else if (vst3::SameTuid(iid, vst3::IPlugFrame::iid))
    found = static_cast<vst3::IPlugFrame*>(this);
  else if (mLoop && vst3::SameTuid(iid, vst3::IRunLoop::iid))
    return mLoop->queryInterface(iid, obj);
  *obj = found;
  if (!found) return vst3::kNoInterface;
  AddReference();
  return vst3::kResultOk;
}

// Takes mLock itself, and std::mutex is not recursive, so callers must not hold it.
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
  {
    // This inner scope frees mLock before Record locks it again; holding it across the call would
    // deadlock.
    std::lock_guard<std::mutex> lock(mLock);
    mRestartThreads.push_back(std::this_thread::get_id());
  }
  Record({HandlerCall::kRestart, static_cast<vst3::ParamId>(flags)});
  return vst3::kResultOk;
}

std::vector<std::thread::id> ComponentHandler::RestartThreads() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mRestartThreads;
}

vst3::Result ComponentHandler::setDirty(vst3::Bool8 state) {
  Record({HandlerCall::kDirty, 0, state ? 1.0 : 0.0});
  return vst3::kResultOk;
}

vst3::IContextMenu* ComponentHandler::createContextMenu(vst3::IPlugView* view, const vst3::ParamId* id) {
  if (!view) return nullptr;
  // A null id is logged as 0, just as an id of 0 would be.
  Record({HandlerCall::kContextMenu, id ? *id : 0, 0.0, view});
  return new ContextMenu(this);
}

vst3::Result ComponentHandler::notifyUnitSelection(int32_t unitId) {
  Record({HandlerCall::kUnitSelection, static_cast<vst3::ParamId>(unitId)});
  return vst3::kResultOk;
}

vst3::Result ComponentHandler::notifyProgramListChange(int32_t listId, int32_t programIndex) {
  Record({HandlerCall::kProgramListChange, static_cast<vst3::ParamId>(listId), static_cast<double>(programIndex)});
  return vst3::kResultOk;
}

vst3::Result ComponentHandler::resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) {
  if (!view || !newSize) return vst3::kInvalidArgument;
  // A rectangle with left 10, top 20, right 410, bottom 320 gives 400 by 300. The request is
  // logged even when a side is zero or negative, but such a size does not reach the window.
  const int width = newSize->right - newSize->left, height = newSize->bottom - newSize->top;
  Record({HandlerCall::kResizeView, static_cast<vst3::ParamId>(width), static_cast<double>(height)});
  // The window is resized before the view is told, so onSize runs after its parent was given the
  // new size.
  if (editorWindow && width > 0 && height > 0) editorWindow->SetSize(width, height);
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
