#pragma once
// Morvane, the dynamic spectral equaliser: one object per plug-in instance, built on the format
// wrapper of the build (FxWrapper.h). MorvaneMono is this class built with QF_MONO.
#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/dsp/CMABStore.h"
#include "framework/formats/FxWrapper.h"
#include "framework/graphics/IFxGUIScale.h"

class Morvane : public IFxWrapper, public IFxPresetmanager, public IFxPathes, public IFxGUIScale, public CMABStore {
public:
  // What the build declares to the host.
  static const char* const kChannelLayouts;
  static const char* const kEffectName;
  static const int32_t kUniqueId;
  static constexpr int kNumParameters = 129;
  static constexpr int32_t kVersion = (1 << 16) | (3 << 8) | 1;  // 1.3.1
  static constexpr int kEditorWidth = 872, kEditorHeight = 450;
  static constexpr int kEditorFrameRate = 60;

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Morvane(void* hostContext);
  ~Morvane() override;
};
