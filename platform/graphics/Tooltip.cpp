/*
 * Keeps a window's tooltip text and tells the current back end when it changes; destroying a
 * tooltip that still has text empties it first, so the back end sees nothing to show.
 */
#include "platform/graphics/Tooltip.h"

#include "platform/graphics/WindowBackend.h"
#include "platform/graphics/WindowSystem.h"

namespace platform {

std::unique_ptr<Tooltip> Tooltip::Create(Window& owner) {
  if (!IsWindow(&owner)) return nullptr;
  return std::unique_ptr<Tooltip>(new Tooltip(owner));
}

Tooltip::~Tooltip() {
  if (mText.empty()) return;
  mText.clear();
  CurrentWindowBackend().TooltipChanged(*this);
}

void Tooltip::SetText(const std::string& text) {
  if (text == mText) return;
  mText = text;
  CurrentWindowBackend().TooltipChanged(*this);
}

}  // namespace platform
