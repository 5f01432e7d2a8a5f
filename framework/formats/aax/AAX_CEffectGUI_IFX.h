#pragma once
// The AAX editor object: it borrows the editor (IGraphics) the product built, opens its window
// in the host's view, reports its size, closes it when the host takes the view away, and
// forwards the host's parameter values to the controls.
#include "platform/aax/AAX_CEffectGUI.h"

class IGraphics;

class AAX_CEffectGUI_IFX : public platform::AAX_CEffectGUI {
 public:
  platform::AAX_Result GetViewSize(platform::AAX_Point* size) const override;
  platform::AAX_Result ParameterUpdated(platform::AAX_CParamID id) override;

 protected:
  void CreateViewContents() override;
  void AttachToHostView() override;
  void DetachFromHostView() override;

 private:
  IGraphics* mGraphics = nullptr;  // the instance's; none for a product without an editor
  bool mOpen = false;              // the window opened and the product was told
};
