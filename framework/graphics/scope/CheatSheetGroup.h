#pragma once
// One sheet of the display's EQ cheat sheet: named frequency ranges of an instrument or of sound
// qualities, or the keys of a piano placed on the frequency axis.
#include <cstdint>

#include "framework/core/HeapString.h"
#include "framework/core/PointerList.h"

struct CheatSheetEntry {
  HeapString name;
  HeapString shortName;  // empty for piano keys
  double low = 0, high = 0;  // Hz, the range the entry covers
  uint8_t shown = 1;
  double note = 0;  // the key's note frequency; 0 for ranges
  uint8_t key = 0;  // 1 for a piano key
  uint8_t black = 0;
  double keyLeft = 0, keyRight = 0;  // Hz, where a key is drawn
};

struct CheatSheetGroup {
  explicit CheatSheetGroup(const char* groupName) noexcept { name.Set(groupName); }
  ~CheatSheetGroup() { entries.DeleteAll<CheatSheetEntry>(); }
  CheatSheetGroup(const CheatSheetGroup&) = delete;
  CheatSheetGroup& operator=(const CheatSheetGroup&) = delete;

  int Count() const noexcept { return entries.Count(); }
  const CheatSheetEntry* At(int index) const noexcept { return entries.At<CheatSheetEntry>(index); }
  // Takes the entry; one the list cannot hold is deleted.
  void Add(CheatSheetEntry* entry) noexcept {
    if (!entries.Append(entry)) delete entry;
  }

  HeapString name;
  PointerList entries;  // CheatSheetEntry, owned
};
