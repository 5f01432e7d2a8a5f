#pragma once
// The help menu of the editor that follows the GUI scale and offers the offline settings (each
// for an index of 0 or more): "Enable Tooltips", the submenu "GUI Scale", "Link Quality to
// SRate" and the submenus "Offline Quality" and "Offline OS". Its about box gives the delay in
// milliseconds too.
#include "framework/graphics/menus/IMyHelpMenuExt.h"

class IMyHelpMenuMorvane : public IMyHelpMenuExt {
 public:
  enum { kTooltipsEntry, kGuiScaleEntry, kLinkQualityEntry, kOfflineQualityEntry, kOfflineOsEntry };

  IMyHelpMenuMorvane(IFxBase* plug, const IBounds& bounds, const char* manualAddress, const char* versionAddress,
                     int tooltipIndex, int guiScaleIndex, int linkQualityIndex, int offlineQualityIndex,
                     int offlineOsIndex);

  int guiScaleIndex;
  int linkQualityIndex;
  int offlineQualityIndex;
  int offlineOsIndex;
};
