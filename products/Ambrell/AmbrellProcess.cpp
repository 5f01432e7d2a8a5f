// The audio block: the engine frame by frame on the pairs the connected channels give, then the
// meter tick (every 25 ms, the readings handed to the editor) and the automation tick (every
// 50 ms in the write mode, the ride gain as "Out:Gain" for the host).
#include <algorithm>
#include <cmath>

#include "framework/dsp/ChannelBuffers.h"
#include "products/Ambrell/Ambrell.h"
#include "products/Nyssar/process/ProductProcessEntry.h"
#include "products/Palomet/dsp/RideRouting.h"

using namespace ambrell;

void Ambrell::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  product_process::ProcessProductBlock(
      *this, latencySamples, inputs, outputs, frames,
      [this](double** in, double** out, int n, int ins, int outs) { ProcessBlock(in, out, n, ins, outs); });
}

RideControls Ambrell::Controls() const noexcept {
  const AmbrellSettings& s = settings;
  RideControls c;
  c.preFilterMode = s.preFilter;
  c.thresholdDb = s.targetDb + s.noiseDb;
  c.autoRelease = s.autoRelease;
  c.targetDb = s.targetDb;
  c.minGainDb = s.minGainDb;
  c.maxGainDb = s.maxGainDb;
  c.idleGainDb = s.idleGainDb;
  c.powerOn = s.power;
  c.outputGain = RideEngine::Gain(s.outputGainDb);
  c.filterFocus = s.filterFocus;
  c.automationMode = s.automationMode;
  c.automationGainDb = s.outGainDb;
  c.sideChainMode = s.sideChainMode;
  return c;
}

void Ambrell::ProcessBlock(double** inputs, double** outputs, int frames, int connectedInputs,
                           int connectedOutputs) noexcept {
  if (!inputs || !outputs || frames <= 0 || NumInputs() < 1 || NumOutputs() < 1) return;
  const RideRouting routing =
      RideRouting::For(connectedInputs, connectedOutputs, settings.sideChainMode, NumInputs(), NumOutputs());
  const double* mainL = inputs[routing.mainLeft];
  const double* mainR = inputs[routing.mainRight];
  const double* detL = inputs[routing.controlLeft];
  const double* detR = inputs[routing.controlRight];
  double* outL = outputs[0];
  double* outR = routing.oneOutput ? outputs[0] : outputs[1];
  // The settings change only between blocks (the block holds the instance lock); the automation
  // tick's "Out:Gain" counts only in the read mode, where the tick writes nothing.
  const RideControls controls = Controls();
  for (int i = 0; i < frames; ++i) {
    engine.ProcessSample(HeldSample(mainL[i], kLargestInput), HeldSample(mainR[i], kLargestInput),
                         HeldSample(detL[i], kLargestInput), HeldSample(detR[i], kLargestInput), controls);
    // One output: the right result goes last, so it is the one heard.
    outL[i] = engine.outL;
    outR[i] = engine.outR;
    if (++meterCounter >= meterPeriod) {
      meterCounter = 0;
      PublishMeters();
    }
    if (++automationCounter >= automationPeriod) {
      automationCounter = 0;
      WriteAutomation();
    }
  }
  engine.ClearNonFiniteState();
}

void Ambrell::PublishMeters() noexcept {
  const AmbrellSettings& s = settings;
  AmbrellMeterReadings r;
  r.clipLed = engine.ClipIndicator();
  if (s.power) {
    r.idleLed = engine.IdleIndicator();
    r.rideLed = 1 - r.idleLed;
  }
  r.targetDb = s.targetDb;
  if (s.vuMeterMode == kVuIn) {
    r.levelNeedle = VuScale(engine.DetectorLevelDb() - s.targetDb);
    r.holdNeedle = VuScale(engine.DetectorPeakDb() - s.targetDb);
    r.noiseNeedle = VuScale(s.noiseDb);
  } else {
    r.levelNeedle = VuScale(engine.OutputLevelDb() - s.targetDb);
    r.holdNeedle = VuScale(engine.OutputPeakDb() - s.targetDb);
  }
  const double span = std::max(std::fabs(s.minGainDb), std::fabs(s.maxGainDb));
  r.gainScaleDb = span;
  if (!s.power)
    r.gainNeedle = 0;
  else if (span > 0)
    r.gainNeedle = std::clamp(engine.RideGainDb() + span, 0.0, 2 * span) / (2 * span);
  else
    r.gainNeedle = 0.5;  // a scale without span: the needle rests in its middle
  meterHandover.Publish(r);
}

void Ambrell::WriteAutomation() noexcept {
  // The parameter's value decides, not the stored mode: in the host whose mode changes are not
  // taken the tick writes all the same.
  if (int(ParameterAt(kGainAutomationMode)->LoadValue()) != kRideAutomationWrite) return;
  settings.outGainDb = std::clamp(engine.RideGainDb(), -24.0, 24.0);
  ParameterAt(kOutGain)->StoreValue(settings.outGainDb);
  OutputParameterService::ValueSet set;
  set.Add(kOutGain, settings.outGainDb);
  outputs.Publish(*this, set);
}
