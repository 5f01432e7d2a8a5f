/*
 * Keeps two parameters in step through the owner's cached values. For an edited index, Take runs
 * first, recording the old value and caching the new one; Follow then uses both to move the
 * partner or undo the edit.
 */
#include "dsp/channelstrip/LinkedParameterPair.h"

#include "framework/core/IFxBase.h"

LinkedParameterPair LinkedParameterPair::Make(IFxBase& plugin, EnterFn enter, bool doubles, int indexA,
                                              double* cacheA, int indexB, double* cacheB) noexcept {
  LinkedParameterPair pair;
  pair.plugin = &plugin;
  pair.enter = enter;
  pair.doubleValues = doubles;
  pair.equalMode = !doubles;
  pair.indexA = indexA;
  pair.indexB = indexB;
  pair.cacheA = cacheA;
  pair.cacheB = cacheB;
  pair.previousA = *cacheA;
  pair.previousB = *cacheB;
  return pair;
}

// The previous value is overwritten even when nothing changed, so a repeated Take loses the
// difference that Follow needs.
bool LinkedParameterPair::Take(int index) noexcept {
  const bool a = index == indexA;
  if (!a && index != indexB) return false;
  double* cache = a ? cacheA : cacheB;
  (a ? previousA : previousB) = *cache;
  const IParamValue* parameter = plugin->ParameterAt(index);
  if (!parameter) return false;
  double value = parameter->value;
  if (!doubleValues) value = static_cast<int>(value);
  if (value == *cache) return false;
  *cache = value;
  return true;
}

void LinkedParameterPair::Follow(int index) noexcept {
  const bool a = index == indexA;
  if (!a && index != indexB) return;
  double* cache = a ? cacheA : cacheB;
  double* otherCache = a ? cacheB : cacheA;
  const double previous = a ? previousA : previousB;
  const int other = a ? indexB : indexA;
  const IParamValue* partner = plugin->ParameterAt(other);
  if (!partner) return;
  // In relative mode, A going from 3 to 5 moves B from -1 to 1; were B's maximum 0, A would return
  // to 3.
  const double candidate = equalMode ? *cache : *otherCache + (*cache - previous);
  if (equalMode || (candidate >= partner->minimum && candidate <= partner->maximum)) {
    Enter(other, candidate, otherCache);
  } else {
    // The partner would leave its range: the edit stops where the partner reached its limit.
    Enter(index, previous, cache);
  }
}

void LinkedParameterPair::Enter(int index, double value, double* cache) noexcept {
  // The cache is still old while enter runs, so a Take from inside it could report this entry as a
  // new edit.
  enter(*plugin, index, value);
  // The cache holds what the parameter took, so that the change the entry causes reads as none.
  const double taken = plugin->ParameterAt(index)->value;
  *cache = doubleValues ? taken : static_cast<int>(taken);
}
