/*
 * Opens, sizes and closes a plug-in's editor on behalf of a VST3 host. attached opens the editor
 * in a window made inside the host's X11 window or, for the headless type, in the host's own
 * window or one made here; removed undoes that, and the destructor calls it if the host did not.
 * Between them mOpen says that the editor has to be closed, and mParent is a window made here that
 * has to be destroyed. Resizes also start in the plug-in: they go through RequestResize to the
 * host's frame, and onSize ends the request.
 */
#include "framework/formats/vst3/IFxVST3View.h"

#include <cstring>

#include "framework/formats/vst3/IFxVST3.h"
#include "framework/formats/vst3/IFxVST3X11.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/RasterPng.h"
#include "platform/graphics/WindowSystem.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/x11/X11Backend.h"

namespace {
constexpr int kLiveHostId = 9;
}

IFxVST3View::IFxVST3View(IFxVST3* plugin) noexcept : mPlugin(plugin) { mPlugin->AddReference(); }

IFxVST3View::~IFxVST3View() {
  if (mOpen || mParent) removed();
  // The plug-in must still exist for ViewDestroyed, so the view's reference is dropped last: that
  // release may be the one that ends the plug-in.
  IFxVST3* plugin = mPlugin;
  plugin->ViewDestroyed(this);
  plugin->ReleaseReference();
}

vst3::Result IFxVST3View::queryInterface(const uint8_t* iid, void** obj) {
  if (obj && vst3::SameTuid(iid, vst3::IHeadlessView::iid)) {
    *obj = static_cast<vst3::IHeadlessView*>(this);
    AddReference();
    return vst3::kResultOk;
  }
  return CPluginView::queryInterface(iid, obj);
}

vst3::Result IFxVST3View::isPlatformTypeSupported(const char* type) {
  if (!mPlugin->editor) return vst3::kResultFalse;
  const bool x11 = vst3::SameName(type, vst3::kPlatformTypeX11EmbedWindowID) && platform::UseX11Backend();
  // The conditional binds looser than ||, so either type on its own gives kResultOk.
  return x11 || vst3::SameName(type, vst3::kPlatformTypeHeadless) ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::Result IFxVST3View::attached(void* parent, const char* type) {
  IGraphics* editor = mPlugin->editor;
  if (!editor) return vst3::kResultFalse;
  if (vst3::SameName(type, vst3::kPlatformTypeX11EmbedWindowID) && !mOpen) {
    // The parent is the host's X window id; the editor runs on the host's run loop.
    mParent = platform::OpenEmbeddedWindow(static_cast<platform::XWindowId>(reinterpret_cast<uintptr_t>(parent)),
                                           editor->width, editor->height, "QuenfieldVst3Host");
    mOpen = mParent && editor->OpenWindow(mParent);
    // Returning here, before the run loop and GuiOpened, leaves nothing for removed to undo.
    if (!mOpen) {
      if (mParent) platform::DestroyWindow(mParent);
      mParent = nullptr;
      return vst3::kResultFalse;
    }
    mX11Loop = IFxVST3X11Loop::Register(plugFrame);
  }
  if (vst3::SameName(type, vst3::kPlatformTypeHeadless) && !mOpen) {
    // The host's window belongs to the host's window system: the editor opens in it once this
    // file joined that system, and in a parent of ours when the host gave none or joining failed.
    auto* host = static_cast<const vst3::HeadlessParent*>(parent);
    auto* window =
        host && platform::JoinWindowSystem(host->windowSystem) ? static_cast<platform::Window*>(host->window) : nullptr;
    if (!platform::IsWindow(window)) {
      mParent = platform::CreateWindow(
          {nullptr, false, "QuenfieldVst3Host", {0, 0, editor->width, editor->height}, nullptr, nullptr});
      window = mParent;
    }
    // mParent stays null when the host's own window is used, so removed closes the editor but does
    // not destroy that window.
    mOpen = window && editor->OpenWindow(window);
  }
  CPluginView::attached(parent, type);
  mPlugin->AttachRunLoop(plugFrame, true);
  mPlugin->GuiOpened();
  mPlugin->sizeQueryAnswered = true;
  mPlugin->FlushPendingRestarts();
  return vst3::kResultOk;
}

// Teardown runs from the inside out: the editor, the run-loop registration, then our window. Each
// field is cleared after use, so a second call finds no editor, registration or window left.
vst3::Result IFxVST3View::removed() {
  IGraphics* editor = mPlugin->editor;
  if (editor && mOpen) {
    mPlugin->GuiClosing();
    editor->CloseWindow();
  }
  mOpen = false;
  if (mX11Loop) mX11Loop->Unregister();
  mX11Loop = nullptr;
  if (mParent) platform::DestroyWindow(mParent);
  mParent = nullptr;
  mPlugin->DetachRunLoop(true);
  return CPluginView::removed();
}

vst3::Result IFxVST3View::getSize(vst3::ViewRect* size) {
  // The flag sits in the plug-in, not in the view: the first query gets kResultFalse, the next one
  // the size, and attached also ends the refusal.
  if (mPlugin->HostId() == kLiveHostId && !mPlugin->sizeQueryAnswered) {
    mPlugin->sizeQueryAnswered = true;
    return vst3::kResultFalse;
  }
  IGraphics* editor = mPlugin->editor;
  if (!editor || !size) return vst3::kResultFalse;
  *size = {0, 0, editor->width, editor->height};
  return vst3::kResultOk;
}

vst3::Result IFxVST3View::onSize(vst3::ViewRect* newSize) {
  if (newSize) mResizeRequested = false;
  return CPluginView::onSize(newSize);
}

vst3::Result IFxVST3View::saveEditorPng(const char* path) {
  IGraphics* editor = mPlugin->editor;
  if (!editor || !mOpen || !path || !editor->DrawBitmap()) return vst3::kResultFalse;
  return platform::RasterSavePng(*editor->DrawBitmap(), path) ? vst3::kResultOk : vst3::kResultFalse;
}

bool IFxVST3View::RequestResize(int width, int height) {
  // Set before the call because a host may call onSize from inside resizeView; set afterwards, it
  // would mark a finished request as pending.
  mResizeRequested = true;
  vst3::ViewRect rect{0, 0, width, height};
  if (plugFrame) plugFrame->resizeView(this, &rect);
  return true;
}

// Without an editor or a view nothing is rebuilt. True does not mean that the host agreed:
// RequestResize drops the result of resizeView and skips the call when there is no frame.
bool IFxVST3::ResizeEditorWindow(int width, int height, int scaleIndex) {
  IFxVST3View* view = FirstView();
  if (!editor || !view) return false;
  RebuildGui(scaleIndex);
  view->RequestResize(width, height);
  return true;
}
