/*
 * Carries the product's host requests to the attached process, and the host's blocks and control
 * changes into the product. Parameter i is control i + 2 in both directions, and values cross
 * through the process's plain-to-control conversions. Blocks, control changes and value reports
 * take the instance lock. Latency and value changes only raise a notice, which the TellHost calls
 * later turn into host calls.
 */
#include "framework/formats/rtas/IFxRTAS.h"

#include <algorithm>

#include "framework/core/IChannelDelay.h"
#include "framework/core/IDenormalGuard.h"
#include "framework/core/IParamValue.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/ITransportInfo.h"
#include "framework/graphics/core/IGraphics.h"

IFxRTAS::IFxRTAS(void*, int numParameters, const char* channelLayouts, int numPresets, const char* effectName,
                 const char* productName, const char* makerName, int32_t version, int32_t uniqueId, int32_t makerId,
                 int latency, bool takesMidi, bool doesChunks, bool isInstrument, const IFxWrapperExtras& extras)
    : IFxBase(numParameters, channelLayouts, numPresets, effectName, productName, makerName, version, uniqueId,
              makerId, latency, takesMidi, doesChunks, isInstrument, kFormatRTAS),
      mControlCount(extras.hostParameterCount > 0 ? extras.hostParameterCount : numParameters) {
  Trace("IFxRTAS::IFxRTAS", 39, "%s", effectName);
  // A product without inputs has nothing to delay for bypass.
  if (NumInputs() > 0) CreateBypassDelay();
  SetInputChannelsConnected(0, NumInputs(), true);
  SetOutputChannelsConnected(0, NumOutputs(), true);
  // A provisional size: AttachProcess sets the real one once a process can be asked.
  ChangeBlockSize(1024);
}

// Runs after the product's constructor has filled its preset slots, so the ones left empty can be
// dropped: five slots with three filled become three. A null process detaches and returns to 1024
// frames.
void IFxRTAS::AttachProcess(ProcessInterface* process) {
  mProcess = process;
  RemoveUninitialisedPresets();
  ChangeBlockSize(process ? process->MaxBlockSize() : 1024);
  ReservedHook();
}

void IFxRTAS::SetSideChainConnected(bool connected) noexcept {
  if (connected == mSideChainConnected) return;
  ClearChannelScratchBuffers();
  mSideChainConnected = connected;
}

// With a product of at most 3 inputs and 2 host inputs, a connected side chain gives n = 3;
// without it n = 2 and input 2 is marked disconnected. A side-chain change reaches the connections
// only at the next call.
void IFxRTAS::SetChannelConnections(int inputs, int outputs) noexcept {
  const int n = std::clamp(inputs + (mSideChainConnected ? 1 : 0), 0, NumInputs());
  const int out = std::clamp(outputs, 0, NumOutputs());
  SetInputChannelsConnected(0, n, true);
  SetInputChannelsConnected(n, NumInputs() - n, false);
  SetOutputChannelsConnected(0, out, true);
  SetOutputChannelsConnected(out, NumOutputs() - out, false);
}

bool IFxRTAS::RunBlock(float** inputs, float** outputs, int frames, bool bypass) {
  IDenormalGuard flushDenormals;
  IScopedLock lock(&instanceLock);
  // A host block longer than the quantum it announced grows the buffers instead of overrunning.
  if (!EnsureBlockSize(frames)) return false;
  AttachFloatInputs(0, NumInputs(), inputs, frames);
  AttachFloatOutputs(0, NumOutputs(), outputs);
  bypassed = bypass;
  if (bypass) PassThroughChannelBuffersFloat(frames);
  else ProcessChannelBuffersFloat(frames);
  return true;
}

bool IFxRTAS::ProcessBlockFloat(float** inputs, float** outputs, int frames) {
  return RunBlock(inputs, outputs, frames, false);
}

bool IFxRTAS::BypassBlockFloat(float** inputs, float** outputs, int frames) {
  return RunBlock(inputs, outputs, frames, true);
}

// ControlToPlain serves as the test that the library holds this control; the plain value is not
// used.
void IFxRTAS::BeginParameterEdit(int index) {
  double plain;
  if (mProcess && mProcess->ControlToPlain(index + 2, &plain)) mProcess->TouchControl(index + 2);
}

void IFxRTAS::EndParameterEdit(int index) {
  double plain;
  if (mProcess && mProcess->ControlToPlain(index + 2, &plain)) mProcess->ReleaseControl(index + 2);
}

// The second argument is ignored and the parameter's stored value is sent, which is why callers
// here pass 0.0. Types other than double go as whole numbers: 2.9 is sent as 2.
void IFxRTAS::SendParameterValueToHost(int index, double) {
  const IParamValue* param = ParameterAt(index);
  if (!mProcess || !param) return;
  const double value = param->type == kParamDouble ? param->LoadValue() : double(int(param->LoadValue()));
  int32_t control;
  if (mProcess->PlainToControl(index + 2, value, &control)) mProcess->SetControlValue(index + 2, control);
}

void IFxRTAS::ApplyControlValue(int controlIndex) {
  double value;
  if (!mProcess || !mProcess->ControlToPlain(controlIndex, &value)) return;
  const int index = controlIndex - 2;
  IParamValue* param = ParameterAt(index);
  if (!param) return;
  IScopedLock lock(&instanceLock);
  // A control that holds what the parameter already maps to is the parameter's own value coming
  // back: taking the control's coarser value would move the parameter off it.
  const double current = param->type == kParamDouble ? param->LoadValue() : double(int(param->LoadValue()));
  int32_t control = 0, mapped = 0;
  // A return of 0 means the control value was read. If either call fails, the comparison is
  // skipped and the value is applied.
  if (mProcess->GetControlValue(controlIndex, &control) == 0 &&
      mProcess->PlainToControl(controlIndex, current, &mapped) &&
      control == mapped)
    return;
  if (editor) editor->ReceiveParameterValue(index, value, false);
  param->StoreValue(std::clamp(value, param->minimum, param->maximum));
  ApplyParameterChange(index);
}

// Touches, sets and releases each control in turn, so three controls make nine host calls.
// mControlCount can exceed the parameters, and an index without one sends no value.
void IFxRTAS::RequestHostRefresh() {
  for (int i = 0; i < mControlCount; ++i) {
    BeginParameterEdit(i);
    SendParameterValueToHost(i, 0.0);
    EndParameterEdit(i);
  }
}

int IFxRTAS::HostSamplePosition() { return mProcess ? mProcess->SamplePosition() : 0; }
double IFxRTAS::HostTempo() { return mProcess ? mProcess->Tempo() : 0.0; }

void IFxRTAS::HostTimeSignature(int* numerator, int* denominator) {
  if (mProcess) mProcess->TimeSignature(numerator, denominator);
}

void IFxRTAS::HostTransport(ITransportInfo* info) {
  if (!mProcess || !info) return;
  mProcess->Transport(&info->samplePosition, &info->tempo, &info->ppqPosition, &info->barStartPpq,
                      &info->numerator, &info->denominator, &info->cycleStartPpq, &info->cycleEndPpq,
                      &info->playing, &info->cycleActive);
}

// -1 means the host is not identified yet, so SetHost runs first; without a process the version
// passed is 10.
int IFxRTAS::HostId() {
  if (hostId == -1) SetHost("ProTools", mProcess ? mProcess->HostVersion() : 10);
  return hostId;
}

bool IFxRTAS::ResizeEditorWindow(int width, int height, int scaleIndex) {
  if (mProcess) mProcess->ResizeEditor(width, height, scaleIndex);
  return true;
}

bool IFxRTAS::SendMidiToHost(const IMidiEvent*) { return false; }

void IFxRTAS::NotifyHostStateChanged() {
  if (mProcess) mProcess->CountStateChange();
}

void IFxRTAS::ChangeLatency(int samples) {
  IFxBase::ChangeLatency(samples);
  mLatencyNotice.Raise();
}

void IFxRTAS::TellHostOfLatency() {
  if (mLatencyNotice.Take()) NotifyHostStateChanged();
}

void IFxRTAS::ReportValuesChangedToHost() { mValuesNotice.Raise(); }

void IFxRTAS::TellHostOfValues() {
  // A block holds the lock: the next idle call tries again.
  if (!mValuesNotice.Pending() || !instanceLock.TryEnter()) return;
  // Taken only once the lock is held, so a failed try leaves the notice pending, and before the
  // loop, so a change reported while the values are sent raises it again.
  mValuesNotice.Take();
  for (int i = 0; i < NumParameters(); ++i) SendParameterValueToHost(i, 0.0);
  instanceLock.Leave();
}
