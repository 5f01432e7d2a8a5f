#pragma once
// A product's named parameter list: the parameters a preset carries, with the texts and number
// forms of their enumerators; the list ends at the entry whose text is null. A selective read
// (the preset menus) changes exactly these.
class IFxBase;

struct PresetParamEntry {
  const char* text;
  int index;
  int kind;  // 2 on/off, 3 enumeration, 4 continuous
  const char* format;
};

// Store flags from the list: set on the parameters it names, clear on every other one.
void SetStoreFlagsFromTable(IFxBase& plugin, const PresetParamEntry* table) noexcept;
