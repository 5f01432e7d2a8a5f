/*
 * Stores two addresses and a caption at construction and passes them to the editor's OpenUrl on a
 * press. The fallback is tried only when the first address is empty or OpenUrl reports failure.
 */
#include "framework/graphics/controls/IURLControl.h"

#include <cstdio>

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"

namespace {

// A null or empty text leaves the zeroed field alone, so a press can tell a missing address by its
// first character.
template <size_t N>
void CopyText(char (&field)[N], const char* text) {
  if (text && *text) std::snprintf(field, N, "%s", text);
}

}  // namespace

IURLControl::IURLControl(IFxBase* plug, const IBounds& bounds, const char* address, const char* fallbackAddress,
                         const char* caption)
    : IControl(plug, bounds, -1, IBlendSpec(0, 1.0f)) {
  CopyText(this->address, address);
  CopyText(this->fallbackAddress, fallbackAddress);
  CopyText(this->caption, caption);
}

void IURLControl::HandlePress(int, int, const IMouseKeys&) {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  if (!graphics) return;
  if (address[0] && graphics->OpenUrl(address, caption, nullptr, nullptr)) return;
  if (fallbackAddress[0]) graphics->OpenUrl(fallbackAddress, caption, nullptr, nullptr);
}

bool IURLControl::Paint(IGraphics*) { return true; }
