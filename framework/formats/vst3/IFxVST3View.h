#pragma once
// The editor view a VST3 host attaches to its window. It holds a reference on its plug-in, so the
// plug-in outlives its views. It accepts a host's X11 window ("X11EmbedWindowID") when an X server
// answers, and our host side's headless platform type (the editor joins the host's window system
// and opens in its window); a host asking for an X11 window without a server is told no and shows
// its generic editor.
#include "platform/vst3/CPluginView.h"

class IFxVST3;
class IFxVST3X11Loop;
namespace platform {
class Window;
}

class IFxVST3View : public vst3::CPluginView, public vst3::IHeadlessView {
 public:
  explicit IFxVST3View(IFxVST3* plugin) noexcept;
  ~IFxVST3View() override;

  vst3::Result QF_VST3_CALL queryInterface(const uint8_t* iid, void** obj) override;
  uint32_t QF_VST3_CALL addRef() override { return AddReference(); }
  uint32_t QF_VST3_CALL release() override { return ReleaseReference(); }
  vst3::Result QF_VST3_CALL isPlatformTypeSupported(const char* type) override;
  vst3::Result QF_VST3_CALL attached(void* parent, const char* type) override;
  vst3::Result QF_VST3_CALL removed() override;
  vst3::Result QF_VST3_CALL getSize(vst3::ViewRect* size) override;
  vst3::Result QF_VST3_CALL onSize(vst3::ViewRect* newSize) override;
  vst3::Result QF_VST3_CALL saveEditorPng(const char* path) override;

  // The plug-in asks its host for a new size.
  bool RequestResize(int width, int height);
  bool ResizeRequested() const noexcept { return mResizeRequested; }

 private:
  IFxVST3* mPlugin;
  bool mResizeRequested = false;
  platform::Window* mParent = nullptr;  // a parent of ours: headless when the host gave none, or in its X window
  bool mOpen = false;                    // the editor is open in the host's window or in mParent
  IFxVST3X11Loop* mX11Loop = nullptr;    // on the host's run loop while in an X window
};
