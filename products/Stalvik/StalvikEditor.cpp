// The editor: one fixed skin of 692 x 684 pixels, built once at construction, and what its
// refresh tick shows of the audio thread's meter read-outs and the routing switch.
#include "framework/graphics/core/IGraphics.h"
#include "products/Stalvik/Stalvik.h"

using namespace stalvik;

void Stalvik::BuildEditorLayout(IGraphics* graphics) {
  if (!graphics) return;
  graphics->AddBackgroundPanel(IArgbColour(255, 36, 36, 36));
}

void Stalvik::GuiRefreshTick(IBounds*) {
  if (routingForControls.load(std::memory_order_relaxed) != routingGreyed) UpdateRoutingControls();
}
