#include "products/Tiverin/Tiverin.h"

#include <algorithm>
#include <cmath>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/ProductEditor.h"

using namespace tiverin;

const int32_t Tiverin::kUniqueId = FourCharCode("QV13");

namespace {

// The host-refresh count of the RTAS build and the host parameters of every build; in VST3 each
// output pair is a bus of its own, as the bands routed to the pairs are signals of their own.
constexpr IFxWrapperExtras kExtras{Tiverin::kHostParameters, 0, true};

}  // namespace

Tiverin::Tiverin(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, kEffectName, "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), 0, false, true, false, kExtras) {
  xmlState = true;
  SetProductStrings("Quenfield", kEffectName, kVersionText);
  storedRate = sampleRate;
  storedBlockSize = blockSize;
  DeclareParameters();
  UpdateBandWeights();
  for (CCrossoverBank& bank : banks) bank.Clear();
  DesignBanks();
  dimRamp.Setup(kDimRampMs, storedRate);

  MakeProductEditor(this, kEditorWidth, kEditorHeight, 0);
  BuildEditorLayout(editor);
  PushParametersToGui();
  // The key commands follow the switch from the start.
  ApplyParameterChange(kEnableKeyboard);
  UpdateRoutingGreying();
  MakePresetFromNamedParams("Default", 0, nullptr);
}

Tiverin::~Tiverin() = default;

void Tiverin::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  if (sampleRate == storedRate && blockSize == storedBlockSize) return;
  storedRate = sampleRate;
  storedBlockSize = blockSize;
  DesignBanks();
  // A fade lasts its time at the rate the host runs.
  dimRamp.Setup(kDimRampMs, storedRate);
}

void Tiverin::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  for (CCrossoverBank& bank : banks) bank.Clear();
  // A fade under way belongs to the audio before: the new start is at the dim's setting.
  dimRamp.Finish();
  blocksRunning = false;
}

void Tiverin::DesignBanks() noexcept {
  // Above the Nyquist frequency of a low rate the sections would not be stable: a crossover
  // there stays just below it.
  const double top = 0.99 * storedRate / 2;
  double f[4];
  for (int k = 0; k < 4; ++k) f[k] = std::min(mirror.crossover[k], top);
  for (CCrossoverBank& bank : banks) bank.Setup(f[0], f[1], f[2], f[3], mirror.filterSlope, storedRate);
}

void Tiverin::UpdateBandWeights() noexcept {
  bool anySolo = false;
  for (int solo : mirror.solo) anySolo |= solo != 0;
  weightSum = 0;
  for (int k = 0; k < kBands; ++k) {
    weights[k] = anySolo ? (mirror.solo[k] != 0 ? 1 : 0) : (mirror.mute[k] != 0 ? 0 : 1);
    weightSum += weights[k];
  }
}

void Tiverin::SetDimTarget() noexcept {
  const double db = mirror.dimDb;
  dimRamp.SetTarget(mirror.dim == 1 ? (db <= -144 ? 0.0 : std::pow(10.0, db / 20)) : 1.0);
  if (!blocksRunning) dimRamp.Finish();
}
