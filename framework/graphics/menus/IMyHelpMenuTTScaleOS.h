#pragma once
// The help menu of the editors that follow the GUI scale, offering (each for an index of 0 or
// more) "Enable Tooltips", "Enable EQ Component Tolerances", "GUI Scale Reset" (a command to the
// plug-in) and the submenus "GUI Scale" and "Oversampling".
#include "framework/graphics/menus/IMyHelpMenuExt.h"

class IMyHelpMenuTTScaleOS : public IMyHelpMenuExt {
 public:
  enum { kTooltipsEntry, kEqTolerancesEntry, kScaleResetEntry, kGuiScaleEntry, kOversamplingEntry };

  IMyHelpMenuTTScaleOS(IFxBase* plug, const IBounds& bounds, const char* manualAddress, const char* versionAddress,
                       int tooltipIndex, int oversamplingIndex, int guiScaleIndex, int guiScaleResetIndex,
                       int eqTolerancesIndex);

  int oversamplingIndex;
  int guiScaleIndex;
  int guiScaleResetIndex;
  int eqTolerancesIndex;
};
