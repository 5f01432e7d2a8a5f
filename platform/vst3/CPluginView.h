#pragma once
// The base of an editor view: its rectangle, the host's parent window and plug frame (held with
// one reference while set), and the answers of a view that does nothing more.
#include "platform/vst3/FObject.h"
#include "platform/vst3/Vst3Interfaces.h"

namespace vst3 {

class CPluginView : public IPlugView, public FObject {
 public:
  CPluginView() noexcept { rect = {0, 0, 0, 0}; }
  ~CPluginView() override;
  const char* ClassName() const noexcept override { return "CPluginView"; }
  bool IsA(const char* n) const noexcept override { return SameName(n, "CPluginView") || FObject::IsA(n); }

  Result QF_VST3_CALL queryInterface(const uint8_t* iid, void** obj) override;
  uint32_t QF_VST3_CALL addRef() override { return AddReference(); }
  uint32_t QF_VST3_CALL release() override { return ReleaseReference(); }
  Result QF_VST3_CALL isPlatformTypeSupported(const char* type) override;
  Result QF_VST3_CALL attached(void* parent, const char* type) override;
  Result QF_VST3_CALL removed() override;
  Result QF_VST3_CALL onWheel(float) override { return kResultFalse; }
  Result QF_VST3_CALL onKeyDown(Char16, int16_t, int16_t) override { return kResultFalse; }
  Result QF_VST3_CALL onKeyUp(Char16, int16_t, int16_t) override { return kResultFalse; }
  Result QF_VST3_CALL getSize(ViewRect* size) override;
  Result QF_VST3_CALL onSize(ViewRect* newSize) override;
  Result QF_VST3_CALL onFocus(Bool8) override { return kResultFalse; }
  Result QF_VST3_CALL setFrame(IPlugFrame* frame) override;
  Result QF_VST3_CALL canResize() override { return kResultFalse; }
  Result QF_VST3_CALL checkSizeConstraint(ViewRect*) override { return kResultFalse; }

  IPlugFrame* Frame() const noexcept { return plugFrame; }

 protected:
  ViewRect rect;
  void* systemWindow = nullptr;
  IPlugFrame* plugFrame = nullptr;
};

}  // namespace vst3
