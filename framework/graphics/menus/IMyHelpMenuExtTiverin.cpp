/*
 * Passes -1 as the tooltip index, which hides that entry, so the keyboard toggle, entry 1, appears
 * at position 6.
 */
#include "framework/graphics/menus/IMyHelpMenuExtTiverin.h"

IMyHelpMenuExtTiverin::IMyHelpMenuExtTiverin(IFxBase* plug, const IBounds& bounds, const char* manualAddress,
                                             const char* versionAddress, int keyboardIndex)
    : IMyHelpMenuExt(plug, bounds, manualAddress, versionAddress, -1) {
  AddEntry("Enable Keyboard", kToggle, keyboardIndex, true);
  aboutForm.sampleRateLine = false;
}
