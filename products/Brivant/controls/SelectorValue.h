#pragma once
// What Brivant's menu controls share: the menu of a parameter's value texts and the entry of its
// current plain value.
#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/menus/IMenuList.h"
#include "framework/graphics/menus/SelectorMenu.h"

// Fills the menu with one entry per value text, the current one checked; the entry count.
inline int BuildSelectorMenu(IFxBase* plug, int paramIndex, IMenuList& menu) {
  const IParamValue* param = plug && paramIndex >= 0 ? plug->ParameterAt(paramIndex) : nullptr;
  if (!param) return 0;
  const int count = param->ValueTextCount();
  FillSelectorMenu(menu, *param, count);
  menu.CheckOnly(static_cast<int>(param->value));
  return count;
}

inline int CurrentSelectorEntry(const IFxBase* plug, int paramIndex) {
  const IParamValue* param = plug && paramIndex >= 0 ? plug->ParameterAt(paramIndex) : nullptr;
  return param ? static_cast<int>(param->value) : 0;
}
