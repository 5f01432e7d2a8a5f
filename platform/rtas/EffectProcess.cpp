/*
 * Gives effect processes their common behaviour: a list of controls, the two ways a value is set,
 * and neutral answers for chunks, view and latency. A change from the plug-in's side enters at
 * SetControlValue, which tells the host and then joins the host's own path in HostSetControlValue.
 * Control calls find their target through ControlAt. The AS part holds the buffers for offline
 * processing.
 */
#include "platform/rtas/EffectProcess.h"

#include "platform/rtas/Dae.h"
#include "platform/rtas/ProcessGroup.h"

namespace rtas {

// Maps a stem format code to its channel count. The codes are not the counts: 3 gives 4 and 12
// gives 8. A code without a case, such as 4 or 7, gives 0.
int StemChannels(int32_t stemFormat) noexcept {
  switch (stemFormat) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 5: return 5;
    case 6: return 6;
    case 8: return 7;
    case 12: return 8;
    default: return 0;
  }
}

ComponentResult CEffectProcess::Initialize(const ProcessSetup& setup) {
  // Id and rate are stored before EffectInit, so they are already there for it to use.
  mProcessId = setup.processId;
  mSampleRate = setup.sampleRate;
  EffectInit();
  return kNoErr;
}

CPluginControl* CEffectProcess::ControlAt(int index) const noexcept {
  // Controls count from 1: index 1 is mControls[0], while 0 and anything past the last give null,
  // which callers turn into kControlRangeErr.
  return index >= 1 && index <= NumControls() ? mControls[size_t(index - 1)].get() : nullptr;
}

void CEffectProcess::AddControl(CPluginControl* control) {
  // Takes ownership of the control. The order of the calls fixes the indexes; a null is dropped
  // and uses up no index.
  if (control) mControls.emplace_back(control);
}

// Applies a value without calling controlAutomated, so a change that came from the host is not
// echoed back to it.
ComponentResult CEffectProcess::HostSetControlValue(int index, int32_t value) {
  CPluginControl* control = ControlAt(index);
  if (!control) return kControlRangeErr;
  control->SetValue(value);
  // Read back from the control, so bypass follows the value it holds and not the one passed in.
  if (index == mMasterBypassIndex) mBypassed = control->GetValue() > 0;
  // Last, so that the handler sees the new value and bypass state.
  ControlValueChanged(index);
  return kNoErr;
}

ComponentResult CEffectProcess::SetControlValue(int index, int32_t value) {
  CPluginControl* control = ControlAt(index);
  if (!control) return kControlRangeErr;
  // Comes after the index check, so the host never hears of a control that does not exist.
  if (const auto automated = InstalledDaeHost().controlAutomated) automated(mProcessId, index, value);
  return HostSetControlValue(index, value);
}

ComponentResult CEffectProcess::GetControlValue(int index, int32_t* value) {
  const CPluginControl* control = ControlAt(index);
  if (!control || !value) return kControlRangeErr;
  *value = control->GetValue();
  return kNoErr;
}

ComponentResult CEffectProcess::GetControlDefault(int index, int32_t* value) {
  const CPluginControl* control = ControlAt(index);
  if (!control || !value) return kControlRangeErr;
  *value = control->GetDefaultValue();
  return kNoErr;
}

ComponentResult CEffectProcess::IsControlAutomatable(int index, int16_t* automatable) {
  const CPluginControl* control = ControlAt(index);
  if (!control || !automatable) return kControlRangeErr;
  *automatable = control->IsAutomatable() ? 1 : 0;
  return kNoErr;
}

ComponentResult CEffectProcess::TouchControl(int index) {
  if (!ControlAt(index)) return kControlRangeErr;
  // The notice is optional: without the host service the touch still succeeds.
  if (const auto touched = InstalledDaeHost().controlTouched) touched(mProcessId, index);
  return kNoErr;
}

ComponentResult CEffectProcess::ReleaseControl(int index) {
  if (!ControlAt(index)) return kControlRangeErr;
  if (const auto released = InstalledDaeHost().controlReleased) released(mProcessId, index);
  return kNoErr;
}

ComponentResult CEffectProcess::AutomationClickControl(int32_t* controlIndex) {
  // The 0 answered below names no control, as indexes start at 1.
  if (!controlIndex) return kParamErr;
  *controlIndex = 0;
  return kNoErr;
}

ComponentResult CEffectProcess::HighlightControl(int, bool, int32_t) { return kNoErr; }

ComponentResult CEffectProcess::ChunkCount(int32_t* count) {
  if (!count) return kParamErr;
  *count = 0;
  return kNoErr;
}

// With a chunk count of 0 every id and index is out of range, so these five refuse without
// touching their arguments.
ComponentResult CEffectProcess::ChunkIdAt(int32_t, OSType*) { return kChunkRangeErr; }
ComponentResult CEffectProcess::GetChunkSize(OSType, int32_t*) { return kChunkRangeErr; }
ComponentResult CEffectProcess::GetChunk(OSType, SFicPlugInChunk*) { return kChunkRangeErr; }
ComponentResult CEffectProcess::SetChunk(OSType, SFicPlugInChunk*) { return kChunkRangeErr; }
ComponentResult CEffectProcess::CompareChunk(SFicPlugInChunk*, bool*) { return kChunkRangeErr; }

void CEffectProcess::GetViewRect(Rect16* rect) {
  if (rect) *rect = Rect16{};
}

void CEffectProcess::SetViewPort(void* port) { mPort = port; }

ComponentResult CEffectProcess::LatencySamples(int32_t* samples) {
  if (!samples) return kParamErr;
  *samples = 0;
  return kNoErr;
}

// Without a type there is no stem format to read, so the count is 0.
int CEffectProcess::NumInputChannels() const noexcept { return Type() ? StemChannels(Type()->InputStem()) : 0; }
int CEffectProcess::NumOutputChannels() const noexcept { return Type() ? StemChannels(Type()->OutputStem()) : 0; }

// Keeps the pointers without copying the arrays, so they must stay valid while the buffers are in
// use. A null array forces its count to 0, which makes the lookups below return null for every
// index.
void CEffectProcessAS::SetOfflineBuffers(OfflineBuffer* inputs, int numInputs, OfflineBuffer* outputs,
                                         int numOutputs) noexcept {
  mInputs = inputs;
  mNumInputs = inputs ? numInputs : 0;
  mOutputs = outputs;
  mNumOutputs = outputs ? numOutputs : 0;
}

OfflineBuffer* CEffectProcessAS::InputBuffer(int index) const noexcept {
  // Counts from 0, unlike the controls.
  return index >= 0 && index < mNumInputs ? &mInputs[index] : nullptr;
}

OfflineBuffer* CEffectProcessAS::OutputBuffer(int index) const noexcept {
  return index >= 0 && index < mNumOutputs ? &mOutputs[index] : nullptr;
}

}  // namespace rtas
