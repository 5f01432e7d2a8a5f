#include "platform/vst2/Vst2Plugin.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/graphics/WindowSystem.h"

namespace vst2 {

namespace {

// Larger than any text the interface lets a plug-in write, so a plug-in that writes more than
// it may is caught by the format checks rather than by the heap.
constexpr size_t kTextBuffer = 512;

std::string TextOf(const char* buffer) { return std::string(buffer, strnlen(buffer, kTextBuffer - 1)); }

}  // namespace

Vst2Plugin::Vst2Plugin(EffectRecord* effect, std::unique_ptr<HostState> host)
    : mEffect(effect), mHost(std::move(host)) {
  for (int i = 0; i < mEffect->numParams; ++i) mDefaults.push_back(GetParameter(i));
  // One array per channel from the start: a host may process before it sets anything up.
  mFloatIn.resize(static_cast<size_t>(std::max(mEffect->numInputs, 0)));
  mFloatOut.resize(static_cast<size_t>(std::max(mEffect->numOutputs, 0)));
  mFloatInPointers.resize(mFloatIn.size());
  mFloatOutPointers.resize(mFloatOut.size());
  mDoubleIn.resize(mFloatIn.size());
}

void Vst2Plugin::Open() {
  if (mOpened) return;
  mOpened = true;
  Dispatch(kEffOpen);
}

Vst2Plugin::~Vst2Plugin() {
  if (mEditorOpen) CloseEditor();
  if (mActive) SetActive(false);
  Dispatch(kEffClose);
}

intptr_t Vst2Plugin::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) const {
  return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
}

std::string Vst2Plugin::DispatchText(int32_t opcode, int32_t index) const {
  char buffer[kTextBuffer] = {};
  Dispatch(opcode, index, 0, buffer);
  return TextOf(buffer);
}

std::string Vst2Plugin::Name() const { return DispatchText(kEffGetEffectName); }

std::string Vst2Plugin::Vendor() const { return DispatchText(kEffGetVendorString); }

// VST2 has no buses: inputs beyond the outputs are taken as the side chain.
std::vector<hosting::BusInfo> Vst2Plugin::InputBuses() const {
  std::vector<hosting::BusInfo> buses;
  const int main = std::min(mEffect->numInputs, mEffect->numOutputs > 0 ? mEffect->numOutputs : mEffect->numInputs);
  if (main > 0) buses.push_back({"Input", main, false});
  if (mEffect->numInputs > main) buses.push_back({"Side Chain", mEffect->numInputs - main, true});
  return buses;
}

std::vector<hosting::BusInfo> Vst2Plugin::OutputBuses() const {
  if (mEffect->numOutputs <= 0) return {};
  return {{"Output", mEffect->numOutputs, false}};
}

bool Vst2Plugin::Setup(double sampleRate, int maxBlockFrames, bool doublePrecision) {
  if (mActive || maxBlockFrames <= 0 || sampleRate <= 0.0) return false;
  if (doublePrecision && (!(mEffect->flags & kFlagCanDoubleReplace) || !mEffect->processDoubleReplacing)) return false;
  if (!doublePrecision && (!(mEffect->flags & kFlagCanReplace) || !mEffect->processReplacing)) return false;
  mDouble = doublePrecision;
  mHost->sampleRate = sampleRate;
  mHost->blockSize = maxBlockFrames;
  Dispatch(kEffSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(kEffSetBlockSize, 0, maxBlockFrames);
  for (auto* buffers : {&mFloatIn, &mFloatOut})
    for (std::vector<float>& buffer : *buffers) buffer.assign(static_cast<size_t>(maxBlockFrames), 0.0f);
  return true;
}

bool Vst2Plugin::SetActive(bool active) {
  if (active == mActive) return true;
  Dispatch(kEffMainsChanged, 0, active ? 1 : 0);
  mActive = active;
  return true;
}

bool Vst2Plugin::Process(const double* const* inputs, double* const* outputs, int frames) {
  // A block of no frames is legal: hosts send them, and the effect must take them.
  if (!mActive || frames < 0) return false;
  const size_t n = static_cast<size_t>(frames);
  if (mDouble) {
    for (size_t i = 0; i < mDoubleIn.size(); ++i) mDoubleIn[i] = const_cast<double*>(inputs[i]);
    mEffect->processDoubleReplacing(mEffect, mDoubleIn.data(), const_cast<double**>(outputs), frames);
  } else {
    // A host may hand a longer block than it declared; its own buffers follow.
    for (auto* buffers : {&mFloatIn, &mFloatOut})
      for (std::vector<float>& buffer : *buffers)
        if (buffer.size() < n) buffer.resize(n);
    for (size_t i = 0; i < mFloatIn.size(); ++i) {
      std::transform(inputs[i], inputs[i] + n, mFloatIn[i].begin(), [](double x) { return static_cast<float>(x); });
      mFloatInPointers[i] = mFloatIn[i].data();
    }
    for (size_t i = 0; i < mFloatOut.size(); ++i) mFloatOutPointers[i] = mFloatOut[i].data();
    ProcessFloat(mFloatInPointers.data(), mFloatOutPointers.data(), frames);
    for (size_t i = 0; i < mFloatOut.size(); ++i)
      std::copy(mFloatOut[i].begin(), mFloatOut[i].begin() + frames, outputs[i]);
    return true;
  }
  mHost->time.samplePos += frames;
  return true;
}

bool Vst2Plugin::ProcessFloat(const float* const* inputs, float* const* outputs, int frames) {
  if (!mActive || frames < 0 || mDouble) return false;
  // The effect's interface takes writable arrays of the host's buffers.
  mEffect->processReplacing(mEffect, const_cast<float**>(inputs), const_cast<float**>(outputs), frames);
  mHost->time.samplePos += frames;
  return true;
}

bool Vst2Plugin::ProcessAccumulating(float* const* inputs, float* const* outputs, int frames) {
  if (!mActive || frames < 0 || !mEffect->process) return false;
  mEffect->process(mEffect, const_cast<float**>(inputs), const_cast<float**>(outputs), frames);
  mHost->time.samplePos += frames;
  return true;
}

void Vst2Plugin::SetOffline(bool offline) {
  mHost->processLevel = offline ? kProcessLevelOffline : kProcessLevelRealtime;
}

std::vector<hosting::ParameterInfo> Vst2Plugin::Parameters() const {
  std::vector<hosting::ParameterInfo> infos;
  for (int i = 0; i < mEffect->numParams; ++i) {
    hosting::ParameterInfo info;
    info.name = DispatchText(kEffGetParamName, i);
    info.unit = DispatchText(kEffGetParamLabel, i);
    info.defaultNormalised = mDefaults[static_cast<size_t>(i)];
    infos.push_back(std::move(info));
  }
  return infos;
}

bool Vst2Plugin::SetParameter(int index, double normalised, int) {
  if (index < 0 || index >= mEffect->numParams) return false;
  mEffect->setParameter(mEffect, index, static_cast<float>(normalised));
  return true;
}

double Vst2Plugin::GetParameter(int index) const {
  if (index < 0 || index >= mEffect->numParams) return 0.0;
  return mEffect->getParameter(mEffect, index);
}

std::string Vst2Plugin::ParameterText(int index, double normalised) const {
  char buffer[kTextBuffer] = {};
  // The Cockos request formats any value; without it only the current one has a text.
  if (Dispatch(kEffVendorSpecific, 7, index, buffer, static_cast<float>(normalised)) == kCockosAnswer)
    return TextOf(buffer);
  if (static_cast<float>(normalised) == static_cast<float>(GetParameter(index)))
    return DispatchText(kEffGetParamDisplay, index);
  return {};
}

bool Vst2Plugin::ParameterFromText(int index, const std::string& text, double* normalised) const {
  if (index < 0 || index >= mEffect->numParams) return false;
  // VST2 parses a text only by setting the parameter: the value it had is put back after.
  const float before = mEffect->getParameter(mEffect, index);
  const bool parsed = Dispatch(kEffString2Parameter, index, 0, const_cast<char*>(text.c_str())) == 1;
  if (parsed && normalised) *normalised = mEffect->getParameter(mEffect, index);
  mEffect->setParameter(mEffect, index, before);
  return parsed;
}

int Vst2Plugin::NumPrograms() const { return mEffect->numPrograms; }

std::string Vst2Plugin::ProgramName(int index) const { return DispatchText(kEffGetProgramNameIndexed, index); }

bool Vst2Plugin::SelectProgram(int index) {
  if (index < 0 || index >= mEffect->numPrograms) return false;
  Dispatch(kEffSetProgram, 0, index);
  return Dispatch(kEffGetProgram) == index;
}

bool Vst2Plugin::SetBypass(bool bypassed) { return Dispatch(kEffSetBypass, 0, bypassed ? 1 : 0) == 1; }

int Vst2Plugin::LatencySamples() const {
  // The plug-in may change it from a thread of its own at any time.
  return std::atomic_ref<int32_t>(mEffect->initialDelay).load(std::memory_order_relaxed);
}

int Vst2Plugin::TailSamples() const { return 0; }

bool Vst2Plugin::SaveChunk(bool program, std::vector<uint8_t>* chunk) {
  if (!(mEffect->flags & kFlagProgramChunks) || !chunk) return false;
  void* data = nullptr;
  const intptr_t size = Dispatch(kEffGetChunk, program ? 1 : 0, 0, &data);
  if (size <= 0 || !data) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  chunk->assign(bytes, bytes + size);
  return true;
}

bool Vst2Plugin::LoadChunk(bool program, const std::vector<uint8_t>& chunk) {
  if (!(mEffect->flags & kFlagProgramChunks)) return false;
  return Dispatch(kEffSetChunk, program ? 1 : 0, static_cast<intptr_t>(chunk.size()),
                  const_cast<uint8_t*>(chunk.data())) == 1;
}

bool Vst2Plugin::SaveState(std::vector<uint8_t>* state) { return SaveChunk(false, state); }

bool Vst2Plugin::LoadState(const std::vector<uint8_t>& state) { return LoadChunk(false, state); }

bool Vst2Plugin::OpenEditor() {
  if (mEditorOpen) return true;
  if (!(mEffect->flags & kFlagHasEditor)) return false;
  EditorRect* rect = nullptr;
  if (Dispatch(kEffEditGetRect, 0, 0, &rect) != 1 || !rect) return false;
  platform::WindowSpec spec;
  spec.className = "Vst2HostFrame";
  spec.rect = {0, 0, std::max(1, rect->right - rect->left), std::max(1, rect->bottom - rect->top)};
  mParent = platform::CreateWindow(spec);
  if (!mParent) return false;
  // A plug-in file draws on a window system of its own unless it joins ours.
  Dispatch(kEffVendorSpecific, kVendorQuenfieldWindowSystem, 0, platform::ThisWindowSystem());
  // An editor may ask for another size while it opens.
  mHost->editorWindow = mParent;
  mEditorOpen = Dispatch(kEffEditOpen, 0, 0, mParent) == 1;
  if (!mEditorOpen) {
    mHost->editorWindow = nullptr;
    platform::DestroyWindow(mParent);
    mParent = nullptr;
  }
  return mEditorOpen;
}

void Vst2Plugin::EditorIdle() {
  if (mEditorOpen) Dispatch(kEffEditIdle);
}

void Vst2Plugin::CloseEditor() {
  if (!mEditorOpen) return;
  Dispatch(kEffEditClose);
  mEditorOpen = false;
  mHost->editorWindow = nullptr;
  platform::DestroyWindow(mParent);
  mParent = nullptr;
}

bool Vst2Plugin::SaveEditorPng(const std::string& path) {
  // Only an editor that opened in our parent (one that joined our window system, or is linked
  // into this program) can be seen from here.
  if (!mEditorOpen || !mParent || mParent->Children().empty()) return false;
  return platform::SaveWindowPng(*mParent, path);
}

}  // namespace vst2
