/*
 * Refills a selector's menu from the parameter's value texts at each rebuild and appends " (A)"
 * where the entry's flag is 1; the flags are read through the stored pointer at that moment, so
 * their array must outlive the control.
 */
#include "framework/graphics/menus/IMyPopupMenuFilterNr.h"

#include <cstdio>

#include "framework/core/IParamValue.h"

IMyPopupMenuFilterNr::IMyPopupMenuFilterNr(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                                           const int32_t* automaticFlags, int32_t automaticFlagCount, bool showImage,
                                           bool menuLook, bool leftButtonOnly)
    : IMyPopupMenu(plug, x, y, paramIndex, image, showImage, menuLook, leftButtonOnly, EmptyMenu()),
      automaticFlags(automaticFlags),
      automaticFlagCount(automaticFlagCount) {}

void IMyPopupMenuFilterNr::RebuildMenu() {
  menu.DeleteItems();
  const IParamValue* param = Parameter();
  // A null parameter gives zero entries, which keeps the loop below from dereferencing it.
  entryCount = param ? param->ValueTextCount() : 0;
  for (int i = 0; i < entryCount; ++i) {
    const bool automatic = automaticFlags && i < automaticFlagCount && automaticFlags[i] == 1;
    char text[kParamTextSize + 8];
    std::snprintf(text, sizeof text, automatic ? "%s (A)" : "%s", param->ValueTextFor(i));
    menu.AddItem(text);
  }
}
