// The audio block: the ride (or, with the transport stopped under sync, the input delayed as the
// latency says), then once a scope period a point for the scope and once an automation period
// the applied gain written as "CurrentGain" for the host.
#include <algorithm>

#include "framework/core/IScopedLock.h"
#include "products/Palomet/Palomet.h"

using namespace palomet;

void Palomet::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  if (!inputs || !outputs || frames <= 0) return;
  int connectedIn = 0, connectedOut = 0;
  for (int c = 0; c < NumInputs(); ++c) connectedIn += InputConnected(c);
  for (int c = 0; c < NumOutputs(); ++c) connectedOut += OutputConnected(c);
  const RideRouting routing =
      RideRouting::For(connectedIn, connectedOut, engine.settings.inputMode, NumInputs(), NumOutputs());

  if (sync == 1) {
    ITransportInfo transport{-1, -1, -1, -1, -1, -1, 4, 4, false, false};
    HostTransport(&transport);
    const bool wasRunning = running;
    running = transport.tempo == -1 || transport.playing;
    // A start of the transport starts the ride afresh: from 0 dB, with an empty scope.
    if (transport.tempo != -1 && running && !wasRunning) RestartRide();
  } else {
    running = true;
  }

  if (!running) {
    engine.PassDelayed(inputs, outputs, frames, routing);
    return;
  }
  engine.Process(inputs, outputs, frames, routing);
  FeedScope(frames);
  WriteAutomation(frames);
}

void Palomet::FeedScope(int frames) noexcept {
  scopeCounter += frames;
  if (scopeCounter < scopePeriod) return;
  scopeCounter %= scopePeriod;  // at most one point a block
  if (scope.pause) return;
  scope.history.AddPoint(engine.OutputLevelDb(), engine.ControlLevelDb(), engine.currentGain, double(engine.gate));
  PublishScope();
}

void Palomet::WriteAutomation(int frames) noexcept {
  automationCounter += frames;
  if (automationCounter < automationPeriod) return;
  automationCounter %= automationPeriod;
  if (engine.settings.automationMode != kAutomationWrite) return;
  // Before the look-ahead has filled, the read-out is -144 dB: the host gets the range's end.
  const double gain = std::clamp(engine.currentGain, -24.0, 24.0);
  ParameterAt(kCurrentGain)->StoreValue(gain);
  OutputParameterService::ValueSet set;
  set.Add(kCurrentGain, gain);
  outputs.Publish(*this, set);
}

void Palomet::ReportOutputParameters(OutputParameterSink& sink) { outputs.Report(*this, sink); }

void Palomet::HelperThreadTick() {
  IFxWrapper::HelperThreadTick();
  // The written gain, told to the host off the audio thread unless something stored another since.
  outputs.Send(*this);
}
