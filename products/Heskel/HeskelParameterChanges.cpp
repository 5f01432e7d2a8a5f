// What each parameter change sets, under the instance lock: the mirrors, and for the settings of
// the tilt a new design.
#include <algorithm>
#include <cmath>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Heskel/Heskel.h"

using namespace heskel;

void Heskel::ApplyParameterChange(int index) {
  IScopedLock lock(&instanceLock);
  // A host callback during a latency change may call back in: the change in hand stands.
  if (inParameterChange) return;
  inParameterChange = true;
  const IParamValue* parameter = index >= 0 && index < kNumParams ? ParameterAt(index) : nullptr;
  const double value = parameter ? parameter->LoadValue() : 0.0;
  const int whole = int(std::trunc(value));
  const auto choice = [whole] { return std::clamp(whole, 0, 4); };
  HeskelSettings& s = settings;
  bool redesign = false;
  switch (index) {
    case kAB: s.ab = whole; break;
    case kCProtection: s.clipProtection = whole; break;
    case kAutoGain: s.unitGain = whole; break;
    case kChanMonitor: s.monitor = choice(); break;
    case kMix: s.mixPercent = value; break;
    case kGain: s.gainDb = value; break;
    case kQuality:
      redesign = choice() != s.quality;
      s.quality = choice();
      break;
    case kSlope:
      redesign = value != s.slope;
      s.slope = value;
      break;
    case kCFrequency:
      redesign = value != s.centreHz;
      s.centreHz = value;
      break;
    case kLimitFreq:
      redesign = whole != s.limitSpectrum;
      s.limitSpectrum = whole;
      break;
    case kChanMode:
      redesign = choice() != s.channelMode;
      s.channelMode = choice();
      break;
    case kFilterMode:
      redesign = whole != s.filterMode;
      s.filterMode = whole;
      break;
    case kToggleTooltips:
      s.toggleTooltips = whole;
      tooltipsOn.store(whole != 0, std::memory_order_relaxed);
      break;
    default:
      ApplyCommand(index);
      break;
  }
  if (redesign) RequestKernels();
  AnnounceLatency(KernelLatency());
  inParameterChange = false;
}

void Heskel::ApplyCommand(int code) {
  // Click codes come only from the editor's own controls, on its thread; the file is written by
  // the background tick, away from the lock.
  if (code == kClickPresetDump && editor && editor->GestureHeld() && editor->lastKeys.S)
    dumpRequested.store(true, std::memory_order_relaxed);
}
