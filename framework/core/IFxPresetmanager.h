#pragma once
// A product's presets on disk: the saved default preset ("default.tps" in the format's folder),
// the factory presets the product builds, and one program slot per user preset file (".tps" in
// the product's folder). Slot 0 is the working slot; the factory presets follow it, then the
// user presets. A base of the product class; its constructor, once the paths are set up
// (IFxPathes) and the store flags chosen, calls Setup, LoadDefaultPreset(true) and
// RebuildPresetList(true).
#include "framework/core/HeapString.h"
#include "framework/core/PresetRecord.h"

class IFxBase;
class IFxPathes;
struct PresetParamEntry;

class IFxPresetmanager {
public:
  IFxPresetmanager() noexcept : mDefaultRecord(0) {}
  IFxPresetmanager(const IFxPresetmanager&) = delete;
  IFxPresetmanager& operator=(const IFxPresetmanager&) = delete;

  // The product's part: fill the factory presets into the plug-in's slots and return how many
  // follow slot 0; fill the record with the factory default. The base has none of either.
  virtual int BuildFactoryPresets();
  virtual void FactoryDefaultName(PresetRecord* record);

  // Both folders end in a separator (IFxPathes); an empty one means no files are touched.
  void Setup(IFxBase* plugin, const char* productFolder, const char* formatFolder);
  // A constructor's whole sequence: the plug-in's paths set up, Setup on their folders, the
  // store flags from table (SetStoreFlagsFromTable), LoadDefaultPreset(true) and
  // RebuildPresetList(true).
  void SetUpProductPresets(IFxBase* plugin, IFxPathes& paths, const PresetParamEntry* table);
  // Loads default.tps of the format folder into the live parameters and takes its preset name;
  // when it cannot (disabled, missing, damaged, another product's) the name is "Init" again.
  bool LoadDefaultPreset(bool enabled);
  HeapString DefaultPresetName() const { return HeapString(&mDefaultPresetName); }
  // Whether the format folder holds a default.tps preset file (IFxBase::PresetXmlFileIsValid).
  bool HasDefaultPresetFile() const;
  // Writes every parameter as default.tps into folder, named after the current slot.
  bool SaveDefaultPreset(const char* folder);
  // Empties the slots and builds the factory presets anew (with withDefault also the default
  // record; without it slot 0 keeps its name), then appends the user presets of the product
  // folder.
  void RebuildPresetList(bool withDefault);
  // Appends one slot per "<name>.tps" file of folder in name order, each filled from its file
  // with the parameters that carry the store flag (the others get their defaults). A file that
  // cannot be read leaves its slot empty.
  void LoadUserPresetFolder(const char* folder);

  int FactoryPresetCount() const noexcept { return mFactoryPresetCount; }
  // What the preset menu's "Reset to Default" copies into slot 0.
  const PresetRecord* DefaultRecord() const noexcept { return &mDefaultRecord; }
  PresetRecord* DefaultRecord() noexcept { return &mDefaultRecord; }
  const char* ProductFolder() const noexcept { return mProductFolder.Get(); }
  const char* FormatFolder() const noexcept { return mFormatFolder.Get(); }

protected:
  ~IFxPresetmanager() = default;

private:
  IFxBase* mPlugin = nullptr;
  int mFactoryPresetCount = 0;
  HeapString mProductFolder;
  HeapString mFormatFolder;
  PresetRecord mDefaultRecord;
  HeapString mDefaultPresetName;
};
