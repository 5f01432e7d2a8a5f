/*
 * Walks the table in index order and lets each row's kind choose the define call. It stops at the
 * first row without a parameter, leaving the later rows undefined.
 */
#include "framework/core/ParameterRow.h"

#include "framework/core/IFxBase.h"

void DefineParameters(IFxBase& plugin, std::span<const ParameterRow> rows) {
  for (size_t index = 0; index < rows.size(); ++index) {
    const ParameterRow& row = rows[index];
    IParamValue* p = plugin.ParameterAt(static_cast<int>(index));
    if (!p) return;
    if (row.kind == ParameterRow::kDouble) {
      p->DefineDouble(row.name, row.defaultValue, row.minimum, row.maximum, row.step, row.unit, "", row.shape);
    } else if (row.kind == ParameterRow::kWhole) {
      p->DefineInt(row.name, int(row.defaultValue), int(row.minimum), int(row.maximum));
    } else {
      // Takes a count, not a maximum: values 0 to 3 have maximum 3 and count 4. The row's minimum
      // is not used.
      p->DefineEnum(row.name, int(row.defaultValue), int(row.maximum) + 1);
      for (int value = 0; row.texts && row.texts[value]; ++value) p->AddValueText(value, row.texts[value]);
    }
  }
}
