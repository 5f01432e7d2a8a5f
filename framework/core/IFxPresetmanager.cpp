/*
 * Fills a plug-in's preset list and handles its default preset file. SetUpProductPresets is the
 * full start: it finds the folders, sets the store flags, loads the default preset into the live
 * parameters and builds the list. The list is made of the configured slots, whatever
 * BuildFactoryPresets puts in them, and then one slot per preset file in the product folder. The
 * methods work through the plug-in given to Setup, so that call comes first.
 */
#include "framework/core/IFxPresetmanager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "framework/core/IFxBase.h"
#include "framework/core/IFxPathes.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/PresetParamEntry.h"
#include "platform/os/Directory.h"

namespace {

constexpr const char* kExtension = ".tps";
constexpr const char* kDefaultFileName = "default";
constexpr const char* kInitName = "Init";

// The preset files of a folder in collation order (byte order under the default locale). Only
// names that end in the extension count, so that adding it back names the same file; a name the
// listing may have cut is left out for the same reason.
std::vector<std::string> PresetFileNames(const char* folder) {
  std::vector<std::string> names;
  platform::DirectoryReader reader;
  if (!reader.Open(folder)) return names;
  std::vector<platform::DirectoryEntry> entries;
  for (platform::DirectoryEntry entry; reader.Read(entry);) entries.push_back(entry);
  if (entries.size() <= 1) return names;
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return std::strcoll(a.name.c_str(), b.name.c_str()) < 0;
  });
  const size_t extension = std::strlen(kExtension);
  for (const platform::DirectoryEntry& entry : entries) {
    if (!entry.isRegular || entry.name.size() >= platform::kMaxEntryName) continue;
    if (entry.name.size() < extension || entry.name.compare(entry.name.size() - extension, extension, kExtension) != 0)
      continue;
    // Removes the extension because the loader adds it again: "Lead.tps" is kept as "Lead".
    names.push_back(entry.name.substr(0, entry.name.size() - extension));
  }
  return names;
}

}  // namespace

int IFxPresetmanager::BuildFactoryPresets() { return 0; }

void IFxPresetmanager::FactoryDefaultName(PresetRecord*) {}

void IFxPresetmanager::Setup(IFxBase* plugin, const char* productFolder, const char* formatFolder) {
  mPlugin = plugin;
  mProductFolder.Set(productFolder);
  mFormatFolder.Set(formatFolder);
  mDefaultPresetName.Set(kInitName);
}

void IFxPresetmanager::SetUpProductPresets(IFxBase* plugin, IFxPathes& paths, const PresetParamEntry* table) {
  paths.plugin = plugin;
  paths.SetUpPaths();
  Setup(plugin, paths.ProductDataFolder().Get(), paths.FormatDataFolder().Get());
  // The flags must be set before the list is built, since the user files are loaded with
  // storedOnly and skip parameters without the flag.
  SetStoreFlagsFromTable(*plugin, table);
  // Comes before the list, so fillers that fall back on current values see those of the default
  // preset.
  LoadDefaultPreset(true);
  RebuildPresetList(true);
}

// Loads the default file into the live parameters. When loading is disabled, the format folder is
// empty or the file is refused, the name becomes kInitName and the parameters stay as they are.
bool IFxPresetmanager::LoadDefaultPreset(bool enabled) {
  const bool loaded = enabled && mPlugin && mFormatFolder.GetLength() > 0 &&
                      mPlugin->LoadPresetXmlFile(mPlugin->vendorText.Get(), mPlugin->productText.Get(),
                                                 mPlugin->versionText.Get(), mFormatFolder.Get(), kDefaultFileName,
                                                 kExtension, &mDefaultPresetName, false);
  if (!loaded) {
    mDefaultPresetName.Set(kInitName);
    return false;
  }
  // The product's own copies of the values follow them, as after any state or preset load.
  IScopedLock lock(&mPlugin->instanceLock);
  mPlugin->ApplyAllParameterChanges();
  return true;
}

bool IFxPresetmanager::HasDefaultPresetFile() const {
  return mPlugin && mFormatFolder.GetLength() > 0 &&
         mPlugin->PresetXmlFileIsValid(mPlugin->vendorText.Get(), mPlugin->productText.Get(),
                                       mPlugin->versionText.Get(), mFormatFolder.Get(), kDefaultFileName, kExtension);
}

// Saves the parameters regardless of their store flags, matching LoadDefaultPreset, which also
// reads with storedOnly off. The preset name in the file is that of the current slot.
bool IFxPresetmanager::SaveDefaultPreset(const char* folder) {
  if (!mPlugin || !folder || !*folder) return false;
  return mPlugin->SavePresetXmlFile(mPlugin->vendorText.Get(), mPlugin->productText.Get(), mPlugin->versionText.Get(),
                                    folder, kDefaultFileName, kExtension, mPlugin->PresetName(mPlugin->currentPreset),
                                    false);
}

void IFxPresetmanager::RebuildPresetList(bool withDefault) {
  if (!mPlugin) return;
  if (withDefault) {
    // Both start empty, so nothing built before is kept twice.
    PresetRecord empty(0);
    mDefaultRecord.chunk.Resize(0, false);
    mDefaultRecord.initialised = false;
    // Gives the default record the name a newly constructed record has, before FactoryDefaultName
    // can set another.
    std::memcpy(mDefaultRecord.name, empty.name, sizeof empty.name);
    FactoryDefaultName(&mDefaultRecord);
    mPlugin->ClearPresets();
    mFactoryPresetCount = BuildFactoryPresets();
  } else {
    // Copied out because ClearPresets deletes the record that owns the text; the name goes back
    // onto slot 0 after the rebuild.
    char name[kPresetNameSize];
    std::snprintf(name, sizeof name, "%s", mPlugin->PresetName(0));
    mPlugin->ClearPresets();
    mFactoryPresetCount = BuildFactoryPresets();
    mPlugin->SetPresetName(0, name);
  }
  LoadUserPresetFolder(mProductFolder.Get());
}

// Appends a slot for each preset file in the folder. The slot joins the list before its file is
// read, so a file that cannot be loaded leaves an uninitialised slot behind and the loop goes on.
void IFxPresetmanager::LoadUserPresetFolder(const char* folder) {
  if (!mPlugin || !folder || !*folder) return;
  for (const std::string& name : PresetFileNames(folder)) {
    auto* record = new (std::nothrow) PresetRecord(mPlugin->presets.Count());
    if (!record || !mPlugin->presets.Append(record)) {
      // The list did not take the record, so it is still owned here.
      delete record;
      return;
    }
    mPlugin->LoadPresetXmlFileInto(mPlugin->vendorText.Get(), mPlugin->productText.Get(), mPlugin->versionText.Get(),
                                   record, folder, name.c_str(), kExtension, true);
  }
}
