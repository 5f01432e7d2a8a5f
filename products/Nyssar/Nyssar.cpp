// Construction, the reset and the set-up for a rate: the mono-to-stereo ring, the glides landed
// on their values, the filters, the pan gains and the meter timer.
#include "products/Nyssar/Nyssar.h"

#include <algorithm>
#include <new>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/ProductEditor.h"
#include "products/Nyssar/dsp/PanLaw.h"

using namespace nyssar;

const int32_t Nyssar::kUniqueId = FourCharCode("QVPF");

namespace {

constexpr double kGlideSeconds = 0.1;  // the strength's and the crossovers' tenfold fall
constexpr double kStrengthThreshold = 0.1;
constexpr double kCrossoverThreshold = 0.5;
constexpr double kPositionThreshold = 0.001;

}  // namespace

Nyssar::Nyssar(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, kEffectName, "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), 0, false, false, false) {
  SetProductStrings("Quenfield", kEffectName, kVersionText);
  plainStateMustFit = true;
  storedRate = sampleRate;
  storedBlockSize = blockSize;
  inputCount = NumInputs();
  outputCount = NumOutputs();
  DeclareParameters();
  // Without the memory the meter shows its grid alone.
  phasePoints.Allocate();
  MakeProductEditor(this, kEditorWidth, kEditorHeight, kEditorFrameRate);
  // A saved default preset's values reach the mirrors before the set-up reads them.
  SetUpProductPresets(this, *this, kPresetParameterTable);
  BuildEditorLayout(editor);
  SetUpForSampleRate();
  PushParametersToGui();
  UpdateControlStates();
  // The constructor's thread is the editor's until a window opens: shown before the first paint.
  displayStatePending = false;
  ShowDisplayState();
}

Nyssar::~Nyssar() = default;

void Nyssar::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  inputCount = NumInputs();
  outputCount = NumOutputs();
  // Nothing here depends on the block size, and hosts reset often: at the same rate the ring,
  // the filters and the glides keep what they hold.
  storedBlockSize = blockSize;
  if (sampleRate == storedRate) return;
  storedRate = sampleRate;
  SetUpForSampleRate();
}

void Nyssar::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  ClearChainHistory();
  blocksRunning = false;
}

void Nyssar::SetUpForSampleRate() {
  latencySamples = 0;
  // At least a sample each, so that no rate leaves the timer without a period or the ring
  // without room.
  meterPeriodSamples = std::max(1, int(kMeterPeriodMs * 0.001 * storedRate));
  const int capacity = std::max(1, int(storedRate * kWorkBufferSeconds));
  workBuffer.reset(new (std::nothrow) double[size_t(capacity)]());
  workCapacity = workBuffer ? capacity : 0;
  phasePoints.sampleRate.store(storedRate, std::memory_order_release);
  ClearChainHistory();
}

void Nyssar::ClearChainHistory() noexcept {
  if (workBuffer) std::fill(workBuffer.get(), workBuffer.get() + workCapacity, 0.0);
  delayPosition = 0;
  spectralLow[0].state = spectralLow[1].state = 0;
  bassLow.state = 0;
  meterCounter = 0;
  phasePoints.Restart();
  LandGlides();
}

void Nyssar::LandGlides() noexcept {
  const NyssarMirrors& m = mirror;
  const double rate = storedRate;
  const double moved = CGlideValue::Coefficient(kGlideSeconds, rate);
  mono2StereoGlide.Setup(m.mono2StereoStrength, kStrengthThreshold, moved);
  spectralPanGlide.Setup(m.spectralPanHz, kCrossoverThreshold, moved);
  bassFocusGlide.Setup(m.bassFocusHz, kCrossoverThreshold, moved);
  panGlide.Setup(m.panPosition, kPositionThreshold, CGlideValue::Coefficient(m.panSpeedMs / 1000, rate));
  delayLength = std::min(workCapacity, DelayFor(m.mono2StereoStrength));
  for (COnePoleLowPass& low : spectralLow) low.SetCorner(m.spectralPanHz, rate);
  bassLow.SetCorner(m.bassFocusHz, rate);
  const PanLaw law = PanLawAt(m.panLaw);
  ComputePanLawGains(panGains, m.panPosition, law.sine, law.centreGain);
  panLawChanged = false;
}

int Nyssar::DelayFor(double strengthPercent) const noexcept {
  // 100 % is 1 ms; whole samples, truncated.
  return int(strengthPercent / 100 / 1000 * storedRate);
}
