#pragma once
// A plug-in file as the renderer loads it: a ".vst3" bundle through our VST3 host side, anything
// else as a VST2 shared object through our VST2 host side.
#include <memory>
#include <string>

#include "platform/hosting/HostedPlugin.h"

namespace render {

// Null, with the reason in *error, when the file does not load or makes no instance.
std::unique_ptr<hosting::HostedModule> LoadPluginFile(const std::string& path, std::string* error);

}  // namespace render
