#pragma once
// The test product two ways: as its own plug-in file loaded by the AAX host side, and linked
// into the tests, described and made through the same host side, where the tests can also see
// what the product saw.
#include <memory>
#include <string>

#include "framework/formats/aax/tests/product/AaxTestProduct.h"
#include "platform/aax/AAX_Registration.h"
#include "platform/aax/host/AaxHostModule.h"

namespace aaxtest {

inline constexpr int kMono = 0;    // component of the pair "2-1": one input and the side chain
inline constexpr int kStereo = 1;  // "3-2"

#if defined(QF_AAX_TEST_BUNDLE)
// The plug-in file, loaded once for all tests.
inline platform::AaxHostModule& Module() {
  static std::unique_ptr<platform::AaxHostModule> module = platform::AaxHostModule::Load(QF_AAX_TEST_BUNDLE);
  return *module;
}
#endif

// The product linked in: its description, kept for the instances made from it.
inline const platform::AaxDescription& LinkedDescription() {
  static platform::AaxRecordingCollection* collection = [] {
    auto* made = new platform::AaxRecordingCollection();
    platform::DescribeAaxEffects(made);
    return made;
  }();
  return collection->Description();
}

inline std::unique_ptr<platform::AaxHostInstance> LinkedInstance(int component = kStereo, double rate = 44100.0) {
  return platform::AaxHostInstance::Create(LinkedDescription().effects.at(0), LinkedDescription(), component, rate);
}

inline AaxTestProduct& ProductOf(const platform::AaxHostInstance& instance) {
  auto* parameters = static_cast<AAX_CIFxParameters*>(static_cast<platform::AAX_CEffectParameters*>(instance.Effect()));
  return *static_cast<AaxTestProduct*>(static_cast<IFxAAX*>(parameters));
}

}  // namespace aaxtest
