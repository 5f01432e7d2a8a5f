/*
 * Adds four settings behind the tooltip entry of the base class, which does the rest.
 */
#include "framework/graphics/menus/IMyHelpMenuMorvane.h"

IMyHelpMenuMorvane::IMyHelpMenuMorvane(IFxBase* plug, const IBounds& bounds, const char* manualAddress,
                                       const char* versionAddress, int tooltipIndex, int guiScaleIndex,
                                       int linkQualityIndex, int offlineQualityIndex, int offlineOsIndex)
    : IMyHelpMenuExt(plug, bounds, manualAddress, versionAddress, tooltipIndex),
      guiScaleIndex(guiScaleIndex),
      linkQualityIndex(linkQualityIndex),
      offlineQualityIndex(offlineQualityIndex),
      offlineOsIndex(offlineOsIndex) {
  ApplyLayout(IResizeLayout::FromBounds(bounds));
  // The calls must keep the order of the entry enum, since EntryPosition goes by it. With all five
  // offered, the items stand at 6, 8, 10, 12 and 14.
  AddEntry("GUI Scale", kSubmenu, guiScaleIndex);
  AddEntry("Link Quality to SRate", kToggle, linkQualityIndex);
  AddEntry("Offline Quality", kSubmenu, offlineQualityIndex);
  AddEntry("Offline OS", kSubmenu, offlineOsIndex);
  aboutForm.delayInMilliseconds = true;
}
