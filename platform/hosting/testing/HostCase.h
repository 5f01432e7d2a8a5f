#pragma once
// One host of a product's tests across formats: a name for the trace, how the file is loaded and
// how an instance is made of it (Instance as any host makes one, or a format's own maker, such
// as vst2::testing::EffectAs for a VST2 host of a given name).
#include <functional>
#include <memory>

#include "platform/hosting/HostedPlugin.h"

namespace hosting::testing {

using ModuleLoader = std::function<std::unique_ptr<HostedModule>()>;
using InstanceMaker = std::function<std::unique_ptr<HostedPlugin>(HostedModule&)>;

struct HostCase {
  const char* name;
  ModuleLoader load;
  InstanceMaker create;
};

inline std::unique_ptr<HostedPlugin> Instance(HostedModule& module) { return module.CreateInstance(); }

}  // namespace hosting::testing
