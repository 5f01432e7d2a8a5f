#pragma once
// The menu of a selector control: one entry per value text of its parameter, the current one
// checked.
#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/menus/IMenuList.h"

class IGraphics;
class IParamValue;

// Entry i is the text of value i ("" where the parameter has none).
void FillSelectorMenu(IMenuList& menu, const IParamValue& param, int count) noexcept;

// Shows the menu at the bounds with the current entry checked. Returns the chosen position,
// which alone is checked then, or -1 when nothing of this menu was chosen. The plug-in then
// receives the value as if the left button were held.
int RunSelectorMenu(IGraphics& graphics, IMenuList& menu, int current, const IBounds& bounds);

// Position k of count entries as a normalised value; 0 when there are fewer than two entries,
// where a step would divide by zero.
double SelectorEntryValue(int k, int count) noexcept;

// The value a wheel turn of delta notches (positive away from the user) gives a selector at
// entry current of count: the entry delta earlier, held to the list.
double SelectorWheelValue(int current, int delta, int count) noexcept;
