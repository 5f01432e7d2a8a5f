#pragma once
// What the renderer's options set on a plug-in instance, by the names and texts its host side
// reports: parameters by name with a value in the parameter's own units or one of its value
// texts, a program by number, a preset file (".tps" or ".fxp"), and the listing of all of it.
#include <string>

#include "platform/hosting/HostedPlugin.h"

namespace render {

// The index of the parameter called name (exactly, else ignoring case); -1 when there is none.
int FindParameter(const hosting::HostedPlugin& plugin, const std::string& name);

// "NAME=VALUE" set on the instance (*index the parameter's); false with *error for an unknown
// name, a value text the parameter does not have, or a number outside its range.
bool ApplyParameterSetting(hosting::HostedPlugin& plugin, const std::string& setting, std::string* error,
                           int* index = nullptr);

bool ApplyProgram(hosting::HostedPlugin& plugin, const std::string& number, std::string* error);

// A ".tps" preset (the named parameter values our plug-ins save) or a ".fxp" program (a list of
// values or a chunk); false with *error when the file is not one or does not fit the plug-in.
bool ApplyPresetFile(hosting::HostedPlugin& plugin, const std::string& path, std::string* error);

// The parameters (name, range, default, unit, value texts), programs, buses and latency.
std::string DescribePlugin(const hosting::HostedPlugin& plugin);

}  // namespace render
