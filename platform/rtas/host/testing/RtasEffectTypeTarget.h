#pragma once
// The validation battery's target for one effect type of an RTAS module, for a product whose
// module holds a type per channel layout.
#include <memory>
#include <string>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"

namespace rtas::host::testing {

// The module's instances of one effect type.
class EffectTypeModule : public hosting::HostedModule {
 public:
  EffectTypeModule(const char* path, int type) : mModule(RtasModule::Load(path)), mType(type) {}
  std::unique_ptr<hosting::HostedPlugin> CreateInstance() override {
    return mModule ? mModule->CreateInstanceOfType(mType) : nullptr;
  }

 private:
  std::unique_ptr<RtasModule> mModule;
  int mType;
};

// Named product + layout; RTAS renders 32-bit samples and its hosts never switch processing off.
inline hosting::testing::BatteryTarget EffectTypeTarget(const char* path, int type, const std::string& product,
                                                        const char* layout) {
  hosting::testing::BatteryTarget target{product + layout,
                                         [path, type] { return std::make_unique<EffectTypeModule>(path, type); }};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

}  // namespace rtas::host::testing
