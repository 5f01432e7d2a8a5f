/*
 * Connects one plug-in instance to the RTAS library. Set-up publishes the product's parameters as
 * controls behind the bypass control and prepares the product for its first block. A control
 * change then travels to the product, while a loaded state travels back from the product to the
 * controls. Saving takes two calls, GetChunkSize and then GetChunk, which share the state held in
 * mChunkSave. The view methods share one editor, made on first need, and the rectangle it last
 * reported.
 */
#include "framework/formats/rtas/IFxProcess.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "framework/core/IEditorCalls.h"
#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/IStateBuffer.h"
#include "framework/core/ProductFactory.h"
#include "framework/formats/rtas/IFxCustomUI.h"
#include "framework/formats/rtas/IFxDigiView.h"
#include "framework/formats/rtas/IFxRTAS.h"
#include "framework/formats/rtas/RtasConfiguration.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/rtas/PluginControls.h"

namespace {
constexpr rtas::OSType kBypassControlId = rtas::FourCC("bypa");
constexpr rtas::OSType kFirstParameterControlId = 0x206C6420;  // ' ld ' + parameter index
constexpr int32_t kMaxStateBytes = 64 << 20;  // a larger chunk is no state of ours

// The state bytes after the host's header; the record is as long as its size field says.
uint8_t* ChunkBytes(rtas::SFicPlugInChunk* chunk) { return reinterpret_cast<uint8_t*>(chunk) + rtas::kChunkHeaderSize; }

// Copies the texts in table order; the number that belongs to each text is read but dropped, so
// the list control knows its entries by position alone.
std::vector<std::string> ValueTexts(const IParamValue& param) {
  std::vector<std::string> texts;
  for (int i = 0, n = param.ValueTextCount(); i < n; ++i) {
    int value = 0;
    texts.emplace_back(param.ValueTextAt(i, &value));
  }
  return texts;
}
}  // namespace

IFxProcess::IFxProcess(rtas::OSType productId) : mModule(PluginModule()), mProductId(productId) {
  // The pointer stays null when no product is made or when it is not an IFxRTAS, which is why the
  // methods below test it before use.
  mProduct = dynamic_cast<IFxRTAS*>(CreatePlugin(this));
}

IFxProcess::~IFxProcess() {
  // The editor goes first: its destructor closes the window through the graphics object it got
  // from the product, so the product must still exist.
  delete mEditor;
  mEditor = nullptr;
  mCustomView = nullptr;
  rtas::FicUnRegisterDirectMIDIClient(mMidiClient);
  mMidiClient = nullptr;
  // Destroyed after the MIDI client is unregistered, so the product outlives that connection.
  if (mProduct) DestroyPlugin(mProduct);
  mProduct = nullptr;
}

void IFxProcess::StopProductTick() noexcept {
  const IEditorCalls* calls = EditorCalls();
  if (mProduct && mProduct->editor && calls && calls->stopBackgroundThread)
    calls->stopBackgroundThread(mProduct->editor);
}

IFxBase* IFxProcess::Plug() { return mProduct; }

IGraphics* IFxProcess::Graphics() { return mProduct ? mProduct->editor : nullptr; }

void IFxProcess::SetUpControls() {
  if (!mProduct) return;
  // Added before the parameters, so that bypass takes control index 1 and parameter 0 lands on
  // index 2. AutomationClickControl relies on this offset.
  AddControl(new (std::nothrow) rtas::CPluginControl_OnOff(kBypassControlId, "Master Bypass\nMastrByp\nMByp\nByp",
                                                           false, true));
  DefineMasterBypassControlIndex(1);
  for (int i = 0, n = mProduct->NumParameters(); i < n; ++i) {
    const IParamValue& param = *mProduct->ParameterAt(i);
    // The id follows the parameter's position, so reordering parameters changes their control ids:
    // parameter 3 gets 0x206C6423.
    const rtas::OSType id = kFirstParameterControlId + uint32_t(i);
    switch (param.type) {
      case kParamInt:
        AddControl(new (std::nothrow) rtas::CPluginControl_Discrete(
            id, param.name, int32_t(param.minimum), int32_t(param.maximum), int32_t(param.value), param.automatable));
        break;
      case kParamDouble:
        AddControl(new (std::nothrow) rtas::CPluginControl_Linear(id, param.name, param.minimum, param.maximum,
                                                                  param.step, param.value, param.automatable));
        break;
      case kParamBool:
      case kParamEnum:
        AddControl(new (std::nothrow) rtas::CPluginControl_List(id, param.name, ValueTexts(param),
                                                                int32_t(param.defaultValue), param.automatable));
        break;
      default:
        break;
    }
  }
  if (TakesMidiInput()) RegisterMidiClient();
  // The channel connections and the sample rate are handed over before the reset, so that
  // ResetProcessing can work with the current values.
  mProduct->SetChannelConnections(NumInputChannels(), NumOutputChannels());
  mProduct->StoreSampleRate(SampleRate());
  mProduct->ResetProcessing();
  mProduct->FinishDeferredBuilds();
  // The host asks for the latency before the first block: it is the set-up's.
  IScopedLock lock(&mProduct->instanceLock);
  mProduct->ApplyRequestedLatencyInBlock();
}

void IFxProcess::RegisterMidiClient() {
  const std::string node = std::string(RtasProductConfiguration().productName) + " Midi";
  const rtas::DirectMidiClientDescription description{mProductId, ProcessId()};
  // Tries the highest interface version first and stops at the first one the host accepts. If all
  // seven are refused, mMidiClient stays null and set-up carries on without it.
  for (int version = 7; version >= 1; --version) {
    rtas::DirectMidiClient* client = nullptr;
    if (rtas::FicRegisterDirectMIDIClient(version, this, &description, &client) == rtas::kNoErr && client) {
      mMidiClient = client;
      mMidiClient->SetNodeName(0, node.c_str(), 1, 0);
      return;
    }
  }
}

bool IFxProcess::ControlToPlain(int controlIndex, double* plain) {
  const rtas::CPluginControl* control = ControlAt(controlIndex);
  if (!control) return false;
  *plain = control->ControlToPlain(control->GetValue());
  return true;
}

bool IFxProcess::PlainToControl(int controlIndex, double plain, int32_t* value) {
  const rtas::CPluginControl* control = ControlAt(controlIndex);
  if (!control) return false;
  *value = control->PlainToControl(plain);
  return true;
}

int IFxProcess::SetControlValue(int controlIndex, int32_t value) {
  if (rtas::CPluginControl* control = ControlAt(controlIndex)) control->SetValue(value);
  return CEffectProcess::SetControlValue(controlIndex, value);
}

int IFxProcess::GetControlValue(int controlIndex, int32_t* value) {
  return CEffectProcess::GetControlValue(controlIndex, value);
}

int IFxProcess::GetControlDefault(int controlIndex, int32_t* value) {
  return CEffectProcess::GetControlDefault(controlIndex, value);
}

int IFxProcess::TouchControl(int controlIndex) { return CEffectProcess::TouchControl(controlIndex); }
int IFxProcess::ReleaseControl(int controlIndex) { return CEffectProcess::ReleaseControl(controlIndex); }

void IFxProcess::ControlValueChanged(int controlIndex) {
  // Bypass has no parameter behind it, so its changes stop here. The product receives the control
  // index, not the parameter index.
  if (!ControlAt(controlIndex) || controlIndex == MasterBypassControlIndex() || !mProduct) return;
  mProduct->ApplyControlValue(controlIndex);
}

rtas::ComponentResult IFxProcess::AutomationClickControl(int32_t* controlIndex) {
  if (!controlIndex) return rtas::kParamErr;
  IGraphics* graphics = Graphics();
  // Minus one stands for no clicked parameter and is reported as control 0; parameter 0 is
  // reported as control 2, after bypass.
  const int param = graphics ? graphics->TakeAutomationClickParameter() : -1;
  *controlIndex = param >= 0 ? param + 2 : 0;
  return rtas::kNoErr;
}

void IFxProcess::RunIdle() { RunLibraryIdle(); }

void IFxProcess::Idle() {
  CEffectProcess::Idle();
  if (!mProduct) return;
  // The host asks for the latency again once told the state changed, which it hears here, on
  // its idle call. The block applies a new latency at its end; while no blocks come, it is
  // applied here when the instance lock is free.
  mProduct->ApplyRequestedLatency();
  // Comes after the latency is applied, so that a change made in this idle call can be reported in
  // the same call.
  mProduct->TellHostOfLatency();
  mProduct->TellHostOfValues();
  mProduct->EditorIdle();
}

int IFxProcess::HostVersion() {
  const int v = rtas::FicGetVersion();
  // The high byte is multiplied by ten and the low byte added, then the sum moves up by one hex
  // digit: 0x0803 gives 0x5003 and finally 0x50030.
  return ((v & 0xFF00) * 10 + (v & 0xFF)) * 16;
}

void IFxProcess::ResizeEditor(int, int, int scaleIndex) {
  // The window is closed before the rebuild, so the product does not change its graphics under an
  // open window. Width and height are ignored; the scale index alone selects the new layout.
  if (mEditor) mEditor->Close();
  if (mProduct) mProduct->RebuildGui(scaleIndex);
  uint8_t token[rtas::kDispatchTokenSize] = {};
  // Fields are copied bytewise because the token is a plain byte array with no alignment promised
  // for wider types.
  auto put32 = [&](int at, uint32_t value) { std::memcpy(token + at, &value, 4); };
  put32(0, uint32_t(ProcessId()));
  put32(4, rtas::FourCC("SETV"));
  put32(8, rtas::FourCC("WNRS"));
  put32(12, rtas::FourCC("DGDN"));
  put32(16, rtas::FourCC("Proc"));
  put32(20, uint32_t(ProcessId()));
  const int16_t length = 38;
  std::memcpy(token + 36, &length, 2);
  rtas::FicSDSDispatchToken(token, rtas::kDispatchTokenSize);
}

// ---- Chunks

rtas::ComponentResult IFxProcess::ChunkCount(int32_t* count) {
  if (!count) return rtas::kParamErr;
  *count = 1;
  return rtas::kNoErr;
}

rtas::ComponentResult IFxProcess::ChunkIdAt(int32_t index, rtas::OSType* id) {
  // Chunk indexes start at 1, and the single chunk carries the product id.
  if (index != 1 || !id) return rtas::kChunkRangeErr;
  *id = mProductId;
  return rtas::kNoErr;
}

bool IFxProcess::WriteProductState(IStateBuffer* state) {
  // The limit is the one SetChunk applies, so a state too large to load again is refused already
  // when saving.
  return mProduct && mProduct->WriteState(state) && state->Size() <= kMaxStateBytes;
}

rtas::ComponentResult IFxProcess::GetChunkSize(rtas::OSType id, int32_t* size) {
  if (id != mProductId || !size) return rtas::kChunkRangeErr;
  // The bytes GetChunk hands out: what the host allocates for this size.
  const int bytes = mChunkSave.Prepare([this](IStateBuffer* state) { return WriteProductState(state); });
  // Only a negative count is a failure. An empty state is valid and yields the size of the header
  // alone.
  if (bytes < 0) return rtas::kChunkRangeErr;
  *size = bytes + rtas::kChunkHeaderSize;
  return rtas::kNoErr;
}

rtas::ComponentResult IFxProcess::GetChunk(rtas::OSType id, rtas::SFicPlugInChunk* chunk) {
  if (id != mProductId || !chunk) return rtas::kChunkRangeErr;
  // The host's record holds the size it was told, for the state GetChunkSize wrote: those bytes.
  const bool delivered =
      mChunkSave.Deliver([this](IStateBuffer* state) { return WriteProductState(state); },
                         [chunk](const IStateBuffer& state) {
                           const int32_t total = state.Size() + rtas::kChunkHeaderSize;
                           // A record too small for header and state is refused before anything is
                           // written to it. A larger one is accepted, and its size field is then
                           // lowered to the bytes really used.
                           if (chunk->fSize < total) return false;
                           chunk->fSize = total;
                           if (state.Size() > 0) std::memcpy(ChunkBytes(chunk), state.Data(), size_t(state.Size()));
                           return true;
                         });
  return delivered ? rtas::kNoErr : rtas::kChunkRangeErr;
}

rtas::ComponentResult IFxProcess::SetChunk(rtas::OSType id, rtas::SFicPlugInChunk* chunk) {
  if (id != mProductId || !chunk || !mProduct) return rtas::kChunkRangeErr;
  const int32_t length = chunk->fSize - rtas::kChunkHeaderSize;
  // The first test rejects records shorter than their header, which would give a negative length;
  // a length of zero passes as an empty state.
  if (chunk->fSize < rtas::kChunkHeaderSize || length > kMaxStateBytes) return rtas::kChunkRangeErr;
  // The state kept for GetChunk describes the product before this load, so it is dropped before
  // the product changes.
  mChunkSave.Forget();
  IStateBuffer state;
  if (state.AppendBytes(ChunkBytes(chunk), length) != length) return rtas::kChunkRangeErr;
  const bool read = mProduct->LoadWholeState([&] { return mProduct->ReadState(&state, 0); }) >= 0;
  // Done after a failed read too, since parameters may have changed before the failure and the
  // controls have to match what the product now holds.
  SendParametersToControls();
  CountStateChange();
  return read ? rtas::kNoErr : rtas::kChunkRangeErr;
}

rtas::ComponentResult IFxProcess::CompareChunk(rtas::SFicPlugInChunk* chunk, bool* equal) {
  // The id is taken from the record itself, as this call has no separate id argument.
  if (!chunk || !equal || uint32_t(chunk->fChunkID) != mProductId || !mProduct) return rtas::kChunkRangeErr;
  const int32_t length = chunk->fSize - rtas::kChunkHeaderSize;
  const int count = mProduct->NumParameters();
  // Only a chunk holding a value for every parameter can equal the current state.
  if (length < 0 || int64_t(length) < int64_t(count) * int64_t(sizeof(double))) {
    *equal = false;
    return rtas::kNoErr;
  }
  // Copied into a vector because the bytes after the header need not be aligned for doubles. With
  // 4 parameters the first 32 bytes are compared, and whatever follows them is not looked at here.
  std::vector<double> values(static_cast<size_t>(count));
  std::memcpy(values.data(), ChunkBytes(chunk), values.size() * sizeof(double));
  *equal = mProduct->StateEqualsCurrent(values.data(), 0);
  return rtas::kNoErr;
}

void IFxProcess::SendParametersToControls() {
  // Does not test mProduct; the caller must have done so, as SetChunk does.
  for (int i = 0, n = mProduct->NumParameters(); i < n; ++i) mProduct->SendParameterValueToHost(i, 0.0);
}

// ---- Views

bool IFxProcess::EnsureEditor() {
  if (!mEditor) mEditor = CreateCustomUI(this);
  return mEditor != nullptr;
}

void IFxProcess::GetViewRect(rtas::Rect16* rect) {
  if (!mProduct || !rect || !EnsureEditor()) return;
  int16_t left, top, right, bottom;
  // This call also stores the size inside the editor, and Open builds its window from that stored
  // size. It therefore has to run before SetViewPort opens the editor, or the window would have no
  // extent.
  mEditor->GetRect(&left, &top, &right, &bottom);
  // The rectangle's fields run top, left, bottom, right, unlike the argument order of GetRect.
  mViewRect = {top, left, bottom, right};
  *rect = mViewRect;
}

void IFxProcess::SetViewPort(void* port) {
  CEffectProcess::SetViewPort(port);
  if (port && mEditor) {
    if (mEditor->Open(rtas::DigiExtPortWindow(port), 0, 0))
      mEditor->Draw(mViewRect.left, mViewRect.top, mViewRect.right, mViewRect.bottom);
  } else if (!port) {
    // Losing the port closes the window but keeps the editor object, so a later port can open it
    // again.
    if (mEditor) mEditor->Close();
    if (mCustomView) mCustomView->SetViewFlag(0);
  }
}

rtas::CPlugInView* IFxProcess::CreateCustomView() {
  if (!mProduct || !EnsureEditor()) return nullptr;
  int16_t left, top, right, bottom;
  mEditor->GetRect(&left, &top, &right, &bottom);
  mViewRect = {top, left, bottom, right};
  auto* view = new (std::nothrow) rtas::CNoResourceView;
  if (!view) return nullptr;
  view->SetSize(mViewRect.right, mViewRect.bottom);
  // The library builds the view by the name registered in IFxGroup::Initialize. If it returns
  // nothing or another class, the outer view is still returned, only without a link to the editor.
  mCustomView = dynamic_cast<IFxDigiView*>(
      view->CreateSubView("!IFxDigiView[('NoID')]", 0, 0, mViewRect.right, mViewRect.bottom, 0));
  if (mCustomView) mCustomView->SetCustomUI(mEditor);
  return view;
}

void IFxProcess::SideChainConnected() {
  CEffectProcess::SideChainConnected();
  if (mProduct) mProduct->SetSideChainConnected(true);
}

void IFxProcess::SideChainDisconnected() {
  CEffectProcess::SideChainDisconnected();
  if (mProduct) mProduct->SetSideChainConnected(false);
}

rtas::ComponentResult IFxProcess::LatencySamples(int32_t* samples) {
  if (!samples) return rtas::kParamErr;
  // Without a product the answer is zero samples and success, not an error.
  if (!mProduct) {
    *samples = 0;
    return rtas::kNoErr;
  }
  *samples = mProduct->latency.load(std::memory_order_relaxed);
  return rtas::kNoErr;
}
