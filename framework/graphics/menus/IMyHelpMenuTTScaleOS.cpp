/*
 * Adds four settings to the base class's help menu, one of them a plain command.
 */
#include "framework/graphics/menus/IMyHelpMenuTTScaleOS.h"

IMyHelpMenuTTScaleOS::IMyHelpMenuTTScaleOS(IFxBase* plug, const IBounds& bounds, const char* manualAddress,
                                           const char* versionAddress, int tooltipIndex, int oversamplingIndex,
                                           int guiScaleIndex, int guiScaleResetIndex, int eqTolerancesIndex)
    : IMyHelpMenuExt(plug, bounds, manualAddress, versionAddress, tooltipIndex),
      oversamplingIndex(oversamplingIndex),
      guiScaleIndex(guiScaleIndex),
      guiScaleResetIndex(guiScaleResetIndex),
      eqTolerancesIndex(eqTolerancesIndex) {
  ApplyLayout(IResizeLayout::FromBounds(bounds));
  // Entry numbers follow this order and the enum, while menu positions close up: without a reset
  // index, "GUI Scale" moves from 12 to 10 but remains entry 3.
  AddEntry("Enable EQ Component Tolerances", kToggle, eqTolerancesIndex);
  AddEntry("GUI Scale Reset", kCommand, guiScaleResetIndex);
  AddEntry("GUI Scale", kSubmenu, guiScaleIndex);
  AddEntry("Oversampling", kSubmenu, oversamplingIndex);
}
