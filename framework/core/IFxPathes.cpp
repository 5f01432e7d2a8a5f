/*
 * Works out the folder of the running module and a product folder with a format subfolder in the
 * user's local application data, creating the last two. The results are kept for the preset code
 * to read.
 */
#include "framework/core/IFxPathes.h"

#include <string>

#include "framework/core/IFxBase.h"
#include "platform/os/Folders.h"
#include "platform/os/Module.h"
#include "platform/os/Path.h"

const char* IFxPathes::FormatFolderName(int formatId) noexcept {
  switch (formatId) {
    case kFormatVST2: return "VST";
    case kFormatVST3: return "VST3";
    case kFormatAU: return "AU";
    case kFormatRTAS: return "RTAS";
    case kFormatAAX: return "AAX";
    case kFormatApp: return "APP";
    default: return "";
  }
}

void IFxPathes::SetUpPaths(const char* productFolderName) {
  mModulePath.Set(platform::ModuleFolder(platform::ThisModule()).c_str());
  // Cleared first, so an early return leaves both empty even if an earlier call had filled them.
  mProductFolder.Set("");
  mFormatFolder.Set("");
  const std::string data = platform::LocalAppDataFolder();
  if (data.empty() || !plugin) return;
  const std::string product =
      platform::JoinPath(data, productFolderName ? productFolderName : plugin->effectName) + platform::kPathSeparator;
  // Created before the format folder, which lies inside it.
  platform::CreateFolder(product);
  const std::string format = product + FormatFolderName(plugin->formatId) + platform::kPathSeparator;
  platform::CreateFolder(format);
  mProductFolder.Set(product.c_str());
  mFormatFolder.Set(format.c_str());
}
