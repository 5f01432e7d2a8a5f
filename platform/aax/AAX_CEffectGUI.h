#pragma once
// The kit's base of an editor: it keeps the instance and the current view container, and after
// every attach reports each parameter once through ParameterUpdated, so the editor shows the
// current values. A plug-in derives from it.
#include "platform/aax/AAX_IEffectGUI.h"

namespace platform {

class AAX_CEffectGUI : public AAX_IEffectGUI {
 public:
  AAX_CEffectGUI() = default;
  AAX_CEffectGUI(const AAX_CEffectGUI&) = delete;
  AAX_CEffectGUI& operator=(const AAX_CEffectGUI&) = delete;
  virtual ~AAX_CEffectGUI() = default;

  AAX_Result Initialize(AAX_IEffectParameters* effect) override;  // then CreateViewContents
  void Release() override { delete this; }
  AAX_Result SetViewContainer(AAX_IViewContainer* container) override;

  AAX_IEffectParameters* GetEffectParameters() const { return mEffect; }
  AAX_IViewContainer* GetViewContainer() const { return mContainer; }
  void* GetViewContainerNativeWindow() const;  // null without a container

 protected:
  virtual void CreateViewContents() = 0;
  virtual void AttachToHostView() = 0;
  virtual void DetachFromHostView() = 0;

 private:
  AAX_IEffectParameters* mEffect = nullptr;
  AAX_IViewContainer* mContainer = nullptr;
};

}  // namespace platform
