#pragma once
// The validation battery's target for one effect type of an RTAS module, for a product whose
// module holds a type per channel layout.
#include <string>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"

namespace rtas::host::testing {

// Named product + layout; RTAS renders 32-bit samples and its hosts never switch processing off.
inline hosting::testing::BatteryTarget EffectTypeTarget(const char* path, int type, const std::string& product,
                                                        const char* layout) {
  hosting::testing::BatteryTarget target{product + layout,
                                         [path, type] { return RtasModule::LoadEffectType(path, type); }};
  target.rendersDouble = false;
  target.activates = false;
  return target;
}

}  // namespace rtas::host::testing
