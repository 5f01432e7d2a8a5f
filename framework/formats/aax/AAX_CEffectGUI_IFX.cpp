#include "framework/formats/aax/AAX_CEffectGUI_IFX.h"

#include "framework/formats/aax/IFxAAX.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/aax/AAX_IViewContainer.h"
#include "platform/graphics/WindowSystem.h"

using namespace platform;

void AAX_CEffectGUI_IFX::CreateViewContents() {
  // Every instance of an AAX build is an IFxAAX, so its host-facing part leads back to it.
  auto* parameters = static_cast<AAX_CIFxParameters*>(static_cast<AAX_CEffectParameters*>(GetEffectParameters()));
  mGraphics = parameters ? static_cast<IFxAAX*>(parameters)->editor : nullptr;
}

void AAX_CEffectGUI_IFX::AttachToHostView() {
  auto* parent = static_cast<Window*>(GetViewContainerNativeWindow());
  if (!parent || !mGraphics) return;
  // The host's window lives in the host's window system: this file's editor joins it.
  if (void* system = GetViewContainer()->GetWindowSystem()) JoinWindowSystem(system);
  mGraphics->viewContainer = GetViewContainer();
  if (!mGraphics->OpenWindow(parent)) {
    mGraphics->viewContainer = nullptr;
    return;
  }
  mOpen = true;
  mGraphics->plug->GuiOpened();
}

void AAX_CEffectGUI_IFX::DetachFromHostView() {
  if (!mGraphics || !mOpen) return;
  mGraphics->plug->GuiClosing();
  mGraphics->CloseWindow();
  // A resize after this must not reach the view the host took away.
  mGraphics->viewContainer = nullptr;
  mOpen = false;
}

AAX_Result AAX_CEffectGUI_IFX::GetViewSize(AAX_Point* size) const {
  if (mGraphics && size) {
    size->horz = static_cast<float>(mGraphics->width);
    size->vert = static_cast<float>(mGraphics->height);
  }
  return kAAX_Success;
}

AAX_Result AAX_CEffectGUI_IFX::ParameterUpdated(AAX_CParamID id) {
  if (!mGraphics || !id || !GetEffectParameters()) return kAAX_Success;
  const int index = IFxAAX::ParameterIndexOfId(id);
  if (index < 0 || index >= mGraphics->plug->NumParameters()) return kAAX_Success;
  double value = 0.0;
  if (GetEffectParameters()->GetParameterNormalizedValue(id, &value) == kAAX_Success)
    mGraphics->ReceiveParameterValue(index, value, true);
  return kAAX_Success;
}
