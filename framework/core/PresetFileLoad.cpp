/*
 * Chooses a reader by the path's extension, compared case-sensitively: an ".fxp" file goes to the
 * program reader, a ".tps" file with a folder and a name to the XML reader. Either one ends with
 * slot 0 current. Anything else loads nothing, and the host is told the values only after a
 * success.
 */
#include "framework/core/PresetFileLoad.h"

#include <cstring>

#include "framework/core/HeapString.h"
#include "framework/core/IFxBase.h"
#include "framework/core/SplitPath.h"

namespace {

bool LoadPresetXml(IFxBase& plug, const char* folder, const char* name) {
  HeapString presetName;
  if (!plug.LoadPresetXmlFile(plug.vendorText.Get(), plug.productText.Get(), plug.versionText.Get(), folder, name,
                              ".tps", &presetName, true))
    return false;
  plug.currentPreset = 0;
  plug.ModifyCurrentPreset(presetName.Get());
  // Slot 0's name as it now stands is copied before the selection and written back after it,
  // whatever the selection does to it.
  const HeapString kept(plug.PresetName(0));
  plug.LoadWholeState([&] { return plug.SelectPreset(0, true); });
  plug.SetPresetName(0, kept.Get());
  plug.RequestHostRefresh();
  return true;
}

}  // namespace

bool LoadPresetFileIntoSlotZero(IFxBase& plug, const char* path) {
  if (!path || !*path) return false;
  char folder[kSplitPathOutputSize], name[kSplitPathOutputSize], extension[kSplitPathOutputSize];
  SplitPath(path, folder, name, extension);
  bool loaded = false;
  if (std::strcmp(extension, ".fxp") == 0) {
    // The program reader fills the current slot; slot 0 becomes current only once it has loaded.
    const int previous = plug.currentPreset;
    plug.currentPreset = 0;
    loaded = plug.LoadFxpFile(path, false);
    if (!loaded) plug.currentPreset = previous;
  } else if (std::strcmp(extension, ".tps") == 0 && folder[0] && name[0]) {
    loaded = LoadPresetXml(plug, folder, name);
  }
  if (loaded) plug.ReportAllValuesToHost();
  return loaded;
}
