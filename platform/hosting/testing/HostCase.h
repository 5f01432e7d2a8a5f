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

// A host case that renders an export (offline: blocks back to back) or plays in real time.
struct RenderingHostCase {
  HostCase host;
  bool offline;
};

// An instance of a case's file with the file it came from, which must outlive it.
struct StartedInstance {
  std::unique_ptr<HostedModule> module;
  std::unique_ptr<HostedPlugin> plugin;
};

// The case's file loaded, an instance made, set up at rate in blocks of block and activated;
// false (and what was made so far kept in started) where a step fails.
inline bool Start(const HostCase& c, double rate, int block, StartedInstance& started) {
  started.module = c.load();
  if (!started.module) return false;
  started.plugin = c.create(*started.module);
  if (!started.plugin || !started.plugin->Setup(rate, block, false)) return false;
  started.plugin->SetActive(true);
  return true;
}

}  // namespace hosting::testing
