#pragma once
// The help menu that always offers "Enable Keyboard" (a toggle of the keyboard-control
// parameter) in place of the tooltip entry; its about box has no sample-rate line.
#include "framework/graphics/menus/IMyHelpMenuExt.h"

class IMyHelpMenuExtTiverin : public IMyHelpMenuExt {
 public:
  IMyHelpMenuExtTiverin(IFxBase* plug, const IBounds& bounds, const char* manualAddress, const char* versionAddress,
                        int keyboardIndex);
};
