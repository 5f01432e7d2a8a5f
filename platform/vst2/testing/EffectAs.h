#pragma once
// An instance of a VST2 file made as the host of that product string makes it (products that
// time their latency report by host read it).
#include <memory>

#include "platform/hosting/testing/HostCase.h"
#include "platform/vst2/Vst2Module.h"

namespace vst2::testing {

inline hosting::testing::InstanceMaker EffectAs(const char* host) {
  return [host](hosting::HostedModule& module) -> std::unique_ptr<hosting::HostedPlugin> {
    HostSettings settings;
    settings.productString = host;
    return static_cast<Vst2Module&>(module).CreateEffect(settings);
  };
}

}  // namespace vst2::testing
