/*
 * Clears every store flag before setting those the table names, so entry order does not matter and
 * a null parameter is skipped.
 */
#include "framework/core/PresetParamEntry.h"

#include "framework/core/IFxBase.h"

void SetStoreFlagsFromTable(IFxBase& plugin, const PresetParamEntry* table) noexcept {
  for (int i = 0; i < plugin.NumParameters(); ++i) plugin.ParameterAt(i)->storeFlag = false;
  for (const PresetParamEntry* entry = table; entry->text; ++entry) {
    if (IParamValue* parameter = plugin.ParameterAt(entry->index)) parameter->storeFlag = true;
  }
}
