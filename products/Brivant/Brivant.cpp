#include "products/Brivant/Brivant.h"

#include <cmath>
#include <ctime>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/MainWidthSideChain.h"
#include "framework/graphics/core/ProductEditor.h"
#include "platform/os/Random.h"

using namespace brivant;

#if defined(QF_MONO)
const char* const Brivant::kChannelLayouts = "1-1 2-1";
const char* const Brivant::kEffectName = "BrivantMono";
const int32_t Brivant::kUniqueId = FourCharCode("QV27");
#elif defined(QF_FORMAT_AAX) || defined(QF_FORMAT_RTAS)
const char* const Brivant::kChannelLayouts = "2-1 3-2";
const char* const Brivant::kEffectName = "Brivant";
const int32_t Brivant::kUniqueId = FourCharCode("QV26");
#else
const char* const Brivant::kChannelLayouts = "2-2 4-2";
const char* const Brivant::kEffectName = "Brivant";
const int32_t Brivant::kUniqueId = FourCharCode("QV26");
#endif

namespace {

// The side chain beside the main inputs, for the build's format and channel count.
constexpr IFxWrapperExtras kExtras{Brivant::kNumParameters, kMainWidthSideChain};

}  // namespace

Brivant::Brivant(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, kEffectName, "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), 0, false, true, false, kExtras),
      IFxGUIScale(kEditorWidth, kEditorHeight, 1.0, 0.5, 2.0) {
  // The state chunk and the preset files carry the parameters as XML text; the mono build names
  // itself in its documents, so that the two builds refuse each other's.
  xmlState = true;
  SetProductStrings("Quenfield", kEffectName, kVersionText);
  // The saturation's drift, the component tolerances and the noise stage's seed draw from it.
  platform::SeedRandom(static_cast<uint32_t>(std::clock()));
  noiseRandom.Seed(static_cast<uint32_t>(platform::Random()));

  hostRate = sampleRate;
  hostBlockSize = blockSize;
  inputCount = NumInputs();
  outputCount = NumOutputs();
  FactorForIndex(2);
  DeclareParameters();

  MakeProductEditor(this, kEditorWidth, kEditorHeight, kEditorFrameRate);

  IFxPathes::plugin = this;
  SetUpPaths();
  IFxPresetmanager::Setup(this, ProductDataFolder().Get(), FormatDataFolder().Get());
  SetStoreFlagsFromTable(*this, kNamedParameters);
  LoadDefaultPreset(true);
  AdoptParameterValues();
  RebuildPresetList(true);
  FactorForIndex(static_cast<int>(mirror[kGuiScale]));

  factor = OversamplingFactor(static_cast<int>(mirror[kOsMode]));
  DesignRateModules();
  ApplyAllParameters();
  SetUpOversampling();
  latencySamples = OversamplerLatency() + LookAheadLatency();
  requestedLatency = latencySamples;
  AlignDelayRings();
  BuildEditorLayout(editor, 0);
  PushParametersToGui();
  ApplyControlGroupVisibility();
}

Brivant::~Brivant() {
  ReleaseOversamplingChains(oversamplingChains);
}

void Brivant::AdoptParameterValues() {
  // What a default preset brought: the mirrors, the routing and the gains follow the values.
  for (int i = 0; i < kNumParams; ++i) mirror[i] = ParameterAt(i)->value;
  for (int slot = 0; slot < kModuleSlots; ++slot) routing[slot] = slot;
  CopyRoutingSlots();
  for (int side = 0; side < 2; ++side) {
    inputGain[side] = VolumeGain(mirror[kInVolumeL + side]);
    outputGain[side] = VolumeGain(mirror[kOutVolumeL + side]);
  }
}

int Brivant::OversamplingFactor(int osMode) noexcept { return osMode == 1 ? 2 : osMode == 2 ? 4 : 1; }

double Brivant::VolumeGain(double db) noexcept { return db <= -144 ? 0.0 : std::exp(db * 0.11512925464970228); }

void Brivant::GuiOpened() { SizeEditorOnOpen(editor); }

