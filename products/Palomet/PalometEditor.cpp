// The scope in the editor: placed on its plane image and repainted whenever the ride published a
// new frame. The rest of the editor's layout is built around it.
#include "framework/graphics/core/IGraphics.h"
#include "products/Palomet/Palomet.h"
#include "products/Palomet/controls/ILoudnessScope.h"

namespace {

constexpr int kScopePlaneId = 117;
constexpr int kScopeX = 142, kScopeY = 217;

}  // namespace

void Palomet::BuildScope(IGraphics* graphics) {
  const ISkinImage plane = graphics->LoadSkinImage(kScopePlaneId, "ScopePlane.png");
  scopeControl = graphics->AddControl(new ILoudnessScope(this, kScopeX, kScopeY, plane, kScopePeriodMs, scopeHandover));
}

ILoudnessScope* Palomet::Scope() const noexcept {
  return editor && scopeControl >= 0 ? static_cast<ILoudnessScope*>(editor->GetControl(scopeControl)) : nullptr;
}

void Palomet::GuiRefreshTick(IBounds*) {
  ILoudnessScope* scope = Scope();
  if (scope && scope->Fetch()) scope->needsRedraw = true;
}
