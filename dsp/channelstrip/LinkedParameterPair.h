#pragma once
// One setting that module 1 and module 2 of a kind share while their link is on: a parameter of
// each, the owner's cached values of both and the value each had before its last change. An edit
// of one side follows into the other: int settings (switches, types, slopes) are made equal,
// double settings move the partner by the same difference, and an edit that would take the
// partner out of its range is refused (set back). The cached values are the owner's mirrors,
// which its parameter-change operation keeps; values are entered through the owner so that its
// editor, the parameters and the host follow.
#include <cstdint>

class IFxBase;

struct LinkedParameterPair {
  // Enters a plain value into a parameter as the user's edit would; the owner's
  // parameter-change operation must not act on the change this causes.
  using EnterFn = void (*)(IFxBase& plugin, int index, double value);

  IFxBase* plugin = nullptr;
  EnterFn enter = nullptr;
  int32_t doubleValues = 0;  // nonzero: double values; 0: int values
  int32_t equalMode = 1;     // nonzero: the partner takes the same value; 0: the same change
  double* cacheA = nullptr;
  double previousA = 0;
  double* cacheB = nullptr;
  double previousB = 0;
  int32_t indexA = -1, indexB = -1;

  // A pair of the two parameters, over the owner's caches of them, their current values as the
  // previous ones: int settings equal, double settings relative.
  static LinkedParameterPair Make(IFxBase& plugin, EnterFn enter, bool doubles, int indexA, double* cacheA,
                                  int indexB, double* cacheB) noexcept;

  // The side of index takes the parameter's current value (truncated for int pairs) into its
  // cache, remembering the cache as its previous value; true when the value changed. False for
  // an index of neither side.
  bool Take(int index) noexcept;
  // The side of index leads: the partner follows as the mode says, or this side is set back when
  // the partner cannot follow. Nothing for an index of neither side.
  void Follow(int index) noexcept;

 private:
  void Enter(int index, double value, double* cache) noexcept;
};
