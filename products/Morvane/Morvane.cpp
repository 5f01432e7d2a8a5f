#include "products/Morvane/Morvane.h"

#include "framework/core/FourCharCode.h"
#include "framework/core/ProductFactory.h"
#include "framework/graphics/IGraphicsWin.h"

#if defined(QF_MONO)
const char* const Morvane::kChannelLayouts = "1-1 2-1";
const char* const Morvane::kEffectName = "MorvaneMono";
const int32_t Morvane::kUniqueId = FourCharCode("QV35");
#elif defined(QF_FORMAT_AAX) || defined(QF_FORMAT_RTAS)
const char* const Morvane::kChannelLayouts = "2-1 3-2";
const char* const Morvane::kEffectName = "Morvane";
const int32_t Morvane::kUniqueId = FourCharCode("QV34");
#else
const char* const Morvane::kChannelLayouts = "2-2 4-2";
const char* const Morvane::kEffectName = "Morvane";
const int32_t Morvane::kUniqueId = FourCharCode("QV34");
#endif

namespace {

// The side chain is what the widest layout has beyond the main inputs: two channels beside a
// stereo input, one beside a mono input and in the AAX and RTAS layouts.
#if defined(QF_MONO) || defined(QF_FORMAT_AAX) || defined(QF_FORMAT_RTAS)
constexpr IFxWrapperExtras kExtras{Morvane::kNumParameters, 1};
#else
constexpr IFxWrapperExtras kExtras{Morvane::kNumParameters, 2};
#endif

}  // namespace

Morvane::Morvane(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, kEffectName, "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), 0, false, true, false, kExtras),
      IFxGUIScale(kEditorWidth, kEditorHeight, 1.0, 0.5, 2.0) {
  xmlState = true;
  SetProductStrings("Quenfield", kEffectName, "1.3.1");
  auto* graphics = new IGraphicsWin(this, kEditorWidth, kEditorHeight, kEditorFrameRate);
  graphics->moduleHandle = PluginModule();
  ConnectGraphics(graphics);
}

Morvane::~Morvane() = default;
