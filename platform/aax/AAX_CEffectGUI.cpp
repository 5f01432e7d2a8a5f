/*
 * Ties an editor to its instance and moves it from one host container to the next, with the
 * drawing left to the derived class's hooks. Initialize stores the instance before
 * CreateViewContents, so that hook can already read parameters. SetViewContainer leaves the old
 * container, attaches to the new one and then replays the parameters into it.
 */
#include "platform/aax/AAX_CEffectGUI.h"

#include "platform/aax/AAX_IEffectParameters.h"
#include "platform/aax/AAX_IParameter.h"
#include "platform/aax/AAX_IViewContainer.h"

namespace platform {

AAX_Result AAX_CEffectGUI::Initialize(AAX_IEffectParameters* effect) {
  if (!effect) return kAAX_ErrorNullObject;
  mEffect = effect;
  CreateViewContents();
  return kAAX_Success;
}

AAX_Result AAX_CEffectGUI::SetViewContainer(AAX_IViewContainer* container) {
  // The detach hook runs while mContainer still names the old container, so it can still ask for
  // that native window. Passing the current container again also detaches and reattaches.
  if (mContainer) {
    DetachFromHostView();
    mContainer = nullptr;
  }
  if (!container) return kAAX_Success;
  mContainer = container;
  AttachToHostView();
  // An editor without an instance still attaches, but reports no parameters.
  if (mEffect) {
    for (int32_t i = 0, n = mEffect->NumberOfParameters(); i < n; ++i)
      if (const AAX_IParameter* parameter = mEffect->ParameterByIndex(i)) ParameterUpdated(parameter->Identifier());
  }
  return kAAX_Success;
}

void* AAX_CEffectGUI::GetViewContainerNativeWindow() const {
  return mContainer ? mContainer->GetNativeWindow() : nullptr;
}

}  // namespace platform
