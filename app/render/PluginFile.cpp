/*
 * Checks that the path exists, picks the VST3 or VST2 loader by its ending, and puts the path
 * before whatever reason a failed load gives.
 */
#include "app/render/PluginFile.h"

#include <sys/stat.h>

#include "platform/vst2/Vst2Module.h"
#include "platform/vst3/host/Vst3Module.h"

namespace render {

namespace {
constexpr const char* kHostName = "Quenfield Render";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

std::unique_ptr<hosting::HostedModule> LoadPluginFile(const std::string& path, std::string* error) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    *error = path + ": no such plug-in file";
    return nullptr;
  }
  std::string reason;
  std::unique_ptr<hosting::HostedModule> module;
  // A bundle is a directory, so its path may end in a slash: "Gain.vst3/" must still match
  // ".vst3". The VST2 loader gets the path as given.
  std::string bundle = path;
  while (bundle.size() > 1 && bundle.back() == '/') bundle.pop_back();
  if (EndsWith(bundle, ".vst3"))
    module = vst3host::Vst3Module::Load(bundle, kHostName, &reason);
  else
    module = vst2::Vst2Module::Load(path, &reason);
  if (!module) {
    *error = path + ": the plug-in does not load" + (reason.empty() ? "" : " (" + reason + ")");
    return nullptr;
  }
  return module;
}

}  // namespace render
