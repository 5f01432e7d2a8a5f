#pragma once
// What reading a bank of program slots may change, kept aside before the read so that a bank
// that fails part-way is undone: a bank is taken whole or not at all. The slots are kept as they
// are; the running state as the product writes it (its own data comes back through its reader),
// and the parameter values besides, which the state's text form would round.
#include <memory>

#include "framework/core/IStateBuffer.h"
#include "framework/core/PresetRecord.h"

class IFxBase;

class PresetBankRollback {
 public:
  // False when there was not the memory to keep everything: then nothing may be read.
  bool Take(IFxBase& fx);
  // Everything as Take found it; the slots' chunks are handed back without a copy.
  void Restore(IFxBase& fx);

 private:
  struct Slot {
    bool initialised = false;
    char name[kPresetNameSize] = {};
    IStateBuffer chunk;
  };
  std::unique_ptr<Slot[]> mSlots;
  int mCount = 0;
  IStateBuffer mState;
  IStateBuffer mValues;  // one double per parameter
};
