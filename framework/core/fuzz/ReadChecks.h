#pragma once
// What every state reader promises, checked after each fuzz input: a failed read (-1) leaves the
// parameters as they were, a successful one ends inside the data, and every value stays inside
// its parameter's range.
#include <cstdlib>
#include <vector>

#include "framework/core/IFxBase.h"

inline std::vector<double> LiveValues(const IFxBase& fx) {
  std::vector<double> values;
  for (int i = 0; i < fx.NumParameters(); ++i) values.push_back(fx.ParameterAt(i)->value);
  return values;
}

inline void CheckRanges(const IFxBase& fx) {
  for (int i = 0; i < fx.NumParameters(); ++i) {
    const IParamValue* p = fx.ParameterAt(i);
    if (!(p->value >= p->minimum && p->value <= p->maximum)) std::abort();
  }
}

inline void CheckRead(const IFxBase& fx, const std::vector<double>& before, int result, int size) {
  if (result < -1 || result > size) std::abort();
  if (result == -1 && LiveValues(fx) != before) std::abort();
  CheckRanges(fx);
}
