// The audio block: the ride (or, with the transport stopped under sync, the input delayed as the
// latency says), then once a scope period a point for the scope and once an automation period
// the applied gain written as "CurrentGain" for the host.
#include <algorithm>
#include <mutex>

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
  const double x = std::clamp((engine.currentGain + 24) / 48, 0.0, 1.0);
  IParamValue* parameter = ParameterAt(kCurrentGain);
  parameter->StoreValue(std::clamp(engine.currentGain, -24.0, 24.0));
  if (ReportsOutputParametersInProcess())
    automationToReport = x;
  else
    automationHandover.Publish(x);
}

void Palomet::ReportOutputParameters(OutputParameterSink& sink) {
  if (automationToReport < 0) return;
  sink.Report(kCurrentGain, automationToReport);
  automationToReport = -1;
}

void Palomet::HelperThreadTick() {
  IFxWrapper::HelperThreadTick();
  // The automation written in the blocks, told to the host off the audio thread; one reader of
  // the hand-over at a time (a host's thread may serve it too).
  std::lock_guard<std::mutex> hold(automationReaderLock);
  if (automationHandover.Fetch() && automationHandover.Current() >= 0)
    SendParameterValueToHost(kCurrentGain, automationHandover.Current());
}
