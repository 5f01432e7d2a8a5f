// The dispatcher: everything the host asks of the effect apart from audio and single parameter
// values. Texts go into host buffers cut to the length the interface gives for the opcode.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/core/IScopedLock.h"
#include "framework/core/ProductFactory.h"
#include "framework/formats/vst2/IFxVST.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/WindowSystem.h"
#include "platform/x11/X11Backend.h"

namespace {

// Rates below this would leave the products' once-per-sixtieth-of-a-second periods at zero.
constexpr double kLowestSampleRate = 60.0;

// The text into a host buffer of size bytes: cut to size - 1 characters and terminated.
void CopyText(void* ptr, const char* text, size_t size) {
  char* out = static_cast<char*>(ptr);
  const size_t length = std::min(std::strlen(text ? text : ""), size - 1);
  if (length) std::memcpy(out, text, length);
  out[length] = '\0';
}

void WriteVst2ChunkHeader(IStateBuffer* buffer) {
  buffer->Resize(0, false);
  buffer->AppendInt32(vst2::kChunkMagic);
  buffer->AppendInt32(vst2::kChunkVersion);
}

}  // namespace

intptr_t IFxVST::Dispatcher(vst2::EffectRecord* record, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                            float opt) {
  IFxVST* fx = FromEffect(record);
  if (!fx) return 0;
  if (opcode == vst2::kEffClose) {
    // Not under the lock: the lock goes away with the object.
    Trace("IFxVST::Dispatcher", 1, "close");
    DestroyPlugin(fx);
    return 0;
  }
  // An editor on the display runs on the host's idle calls: the server's events, then its timers.
  if (opcode == vst2::kEffEditIdle && fx->ownParent)
    if (platform::X11Backend* display = platform::X11()) display->Tick();
  if (opcode == vst2::kEffEditIdle || opcode == vst2::kEffIdle) {
    {
      IScopedLock lock(&fx->instanceLock);
      fx->EditorIdle();
    }
    // Outside the lock: a host may suspend and resume the effect on hearing of the change, and
    // reads the values it hears of.
    fx->ReportIoChanged();
    fx->ReportValuesChanged();
    return 0;
  }
  // The chunk buffers have a lock of their own: a state save takes the instance lock only for the
  // product's snapshot, a bank load only to exchange the slots (SetChunk).
  if (opcode == vst2::kEffGetChunk || opcode == vst2::kEffSetChunk) {
    if (!ptr) return 0;
    std::lock_guard<std::mutex> chunks(fx->chunkLock);
    if (opcode == vst2::kEffGetChunk) return fx->GetChunk(index == 0, static_cast<void**>(ptr));
    return fx->SetChunk(index == 0, ptr, value);
  }
  // A program's state is loaded as a chunk is: what it leaves to be built, after the lock.
  auto dispatch = [&] {
    Trace("IFxVST::Dispatcher", 2, "%d %d %ld %f", opcode, index, static_cast<long>(value), opt);
    return fx->Dispatch(opcode, index, value, ptr, opt);
  };
  if (opcode == vst2::kEffSetProgram) return fx->LoadWholeState(dispatch);
  IScopedLock lock(&fx->instanceLock);
  return dispatch();
}

intptr_t IFxVST::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  IParamValue* parameter = index >= 0 && index < parameterCount ? ParameterAt(index) : nullptr;
  switch (opcode) {
    case vst2::kEffOpen:
      AfterHostIdentified();
      ApplyAllParameterChanges();
      return 0;
    case vst2::kEffSetProgram:
      if (!doesChunks && PresetAt(currentPreset)) ModifyCurrentPreset();
      // Only the stored parameters: what a preset does not own stays as the user set it.
      SelectPreset(static_cast<int>(value), true);
      if (editor) editor->RefreshAllControls(false);
      return 0;
    case vst2::kEffGetProgram:
      return currentPreset;
    case vst2::kEffSetProgramName:
      if (!ptr) return 0;
      if (PresetAt(currentPreset)) {
        char name[kPresetNameSize];
        // Read no further than a name can hold, terminated or not.
        std::snprintf(name, sizeof name, "%.*s", kPresetNameSize - 1, static_cast<const char*>(ptr));
        ModifyCurrentPreset(name);
      }
      PresetChanged();
      return 0;
    case vst2::kEffGetProgramName:
      if (ptr) CopyText(ptr, PresetName(currentPreset), vst2::kProgramNameLength);
      return 0;
    case vst2::kEffGetParamLabel:
      if (ptr && parameter) CopyText(ptr, parameter->UnitLabel(), vst2::kParamTextLengthInPractice);
      return 0;
    case vst2::kEffGetParamDisplay:
      if (ptr && parameter) {
        char text[kParamDisplaySize];
        parameter->FormatDisplay(parameter->LoadValue(), false, text, true);
        CopyText(ptr, text, vst2::kParamTextLengthInPractice);
      }
      return 0;
    case vst2::kEffGetParamName:
      if (ptr && parameter) CopyText(ptr, parameter->Name(), vst2::kParamTextLengthInPractice);
      return 0;
    case vst2::kEffSetSampleRate:
      // A rate no audio runs at (or no number at all) keeps the one there is.
      if (std::isfinite(opt) && opt >= kLowestSampleRate) StoreSampleRate(opt);
      ResetProcessing();
      return 0;
    case vst2::kEffSetBlockSize:
      ChangeBlockSize(static_cast<int>(std::clamp<intptr_t>(value, 0, INT_MAX)));
      ResetProcessing();
      return 0;
    case vst2::kEffMainsChanged:
      ActivationChanged(value != 0);
      ResetProcessing();
      // Outside real time: what a builder had still to make is made now.
      FinishDeferredBuilds();
      if (value) StartFromSilence();
      return 0;
    case vst2::kEffEditGetRect:
      if (!ptr || !editor) return 0;
      *static_cast<vst2::EditorRect**>(ptr) = &editorRect;
      return 1;
    case vst2::kEffEditOpen:
      return OpenEditor(ptr);
    case vst2::kEffEditClose:
      if (!editor) return 0;
      CloseEditor();
      return 1;
    case vst2::kEffIdentify:
      return vst2::kIdentifyAnswer;
    case vst2::kEffProcessEvents: {
      if (!ptr) return 0;
      const auto* list = static_cast<const vst2::EventList*>(ptr);
      for (int32_t i = 0; i < list->count; ++i) {
        const vst2::Event* event = list->events[i];
        if (!event) continue;
        if (event->type == vst2::kMidiEventType) {
          const auto* midi = reinterpret_cast<const vst2::MidiEvent*>(event);
          const IMidiEvent message{midi->deltaFrames, static_cast<uint8_t>(midi->midiData[0]),
                                   static_cast<uint8_t>(midi->midiData[1]), static_cast<uint8_t>(midi->midiData[2])};
          HandleMidiMessage(&message);
        } else if (event->type == vst2::kSysExEventType) {
          const auto* sysex = reinterpret_cast<const vst2::SysExEvent*>(event);
          if (!sysex->dump || sysex->dumpBytes < 0) continue;  // nothing a product could read
          const ISysExEvent message{sysex->deltaFrames, sysex->dumpBytes,
                                    reinterpret_cast<const uint8_t*>(sysex->dump)};
          HandleSysExMessage(&message);
        }
      }
      return 1;
    }
    case vst2::kEffCanBeAutomated:
      return 1;
    case vst2::kEffString2Parameter:
      return StringToParameter(index, static_cast<const char*>(ptr));
    case vst2::kEffGetProgramNameIndexed:
      if (!ptr) return 0;
      CopyText(ptr, PresetName(index), vst2::kProgramNameLength);
      return PresetName(index)[0] ? 1 : 0;
    case vst2::kEffGetInputProperties:
      return PinProperties(true, index, ptr);
    case vst2::kEffGetOutputProperties:
      return PinProperties(false, index, ptr);
    case vst2::kEffGetPlugCategory:
      return isInstrument ? 2 : 1;
    case vst2::kEffProcessVarIo:
      return 0;
    case vst2::kEffSetSpeakerArrangement:
      SetSpeakerArrangement(reinterpret_cast<const vst2::SpeakerArrangement*>(value), true);
      SetSpeakerArrangement(static_cast<const vst2::SpeakerArrangement*>(ptr), false);
      return 1;
    case vst2::kEffSetBypass:
      bypassed = value != 0;
      return 1;
    case vst2::kEffGetEffectName:
      if (!ptr) return 0;
      CopyText(ptr, effectName, vst2::kEffectNameLength);
      return 1;
    case vst2::kEffGetVendorString:
      if (!ptr) return 0;
      CopyText(ptr, makerName, vst2::kVendorStringLength);
      return 1;
    case vst2::kEffGetProductString:
      if (!ptr) return 0;
      CopyText(ptr, productName, vst2::kProductStringLength);
      return 1;
    case vst2::kEffGetVendorVersion:
      return PackedVersion();
    case vst2::kEffVendorSpecific:
      return VendorSpecific(index, value, ptr, opt);
    case vst2::kEffCanDo:
      return CanDo(static_cast<const char*>(ptr));
    case vst2::kEffGetVstVersion:
      return vst2::kInterfaceVersion;
    case vst2::kEffGetMidiKeyName: {
      if (!ptr) return 0;
      auto* key = static_cast<vst2::MidiKeyName*>(ptr);
      key->keyName[0] = '\0';
      // The product may write a name of any length: it goes through a buffer of ours.
      char name[256] = {};
      const bool named = MidiNoteName(key->keyNumber, name);
      name[sizeof name - 1] = '\0';
      CopyText(key->keyName, name, sizeof key->keyName);
      return named ? 1 : 0;
    }
    case vst2::kEffGetSpeakerArrangement:
      if (value) *reinterpret_cast<vst2::SpeakerArrangement**>(value) = &inputArrangement;
      if (ptr) *static_cast<vst2::SpeakerArrangement**>(ptr) = &outputArrangement;
      return 1;
    default:
      return 0;
  }
}

intptr_t IFxVST::GetChunk(bool bank, void** data) {
  IStateBuffer* buffer = bank ? &bankChunk : &programChunk;
  WriteVst2ChunkHeader(buffer);
  bool written;
  if (bank) {
    // The current state goes into its slot from the product's snapshot; the slots are read under
    // the lock, as other threads may change them.
    ModifyCurrentPreset();
    IScopedLock lock(&instanceLock);
    written = SerializePresets(buffer);
  } else {
    written = WriteState(buffer);
  }
  if (!written || buffer->Size() == 0) return 0;
  *data = buffer->Data();
  return buffer->Size();
}

intptr_t IFxVST::SetChunk(bool bank, const void* data, intptr_t size) {
  if (size < 0 || size > INT_MAX) return 0;
  IStateBuffer* buffer = bank ? &bankChunk : &programChunk;
  buffer->Resize(0, false);
  if (buffer->AppendBytes(data, static_cast<int>(size)) != size) return 0;
  int32_t version = 0;
  int start = 0;
  int32_t magic = 0;
  if (buffer->ReadInt32(0, &magic) >= 0 && magic == vst2::kChunkMagic) {
    start = buffer->ReadInt32(4, &version) >= 0 ? 8 : -1;
  }
  if (start < 0) return 0;
  int end;
  if (bank && version >= vst2::kChunkVersion) {
    // Parsed off the instance lock, which it takes only to exchange the slots.
    end = UnserializePresets(buffer, start);
  } else {
    end = LoadWholeState([&] {
      const int read = ReadState(buffer, start);
      if (read >= 0 && PresetAt(currentPreset)) ModifyCurrentPreset();
      return read;
    });
  }
  // Success is a reader that took something, or a chunk with nothing after its header: a reader
  // that stopped where it began loaded nothing.
  if (end < 0 || (end == start && start < buffer->Size())) return 0;
  PushParametersToGui();
  return 1;
}

intptr_t IFxVST::StringToParameter(int index, const char* text) {
  IParamValue* parameter = index >= 0 && index < parameterCount ? ParameterAt(index) : nullptr;
  if (!parameter) return 0;
  if (!text) return 1;
  // A value text or a number in the parameter's units; what it refuses changes nothing.
  double plain = 0.0;
  if (!parameter->PlainFromText(text, &plain)) return 0;
  if (editor) editor->ReceiveParameterValue(index, plain, false);
  parameter->StoreValue(plain);
  ApplyParameterChange(index);
  return 1;
}

intptr_t IFxVST::VendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) {
  const bool validParameter = value >= 0 && value < parameterCount;
  if (index == 7) {
    // Cockos: the display text of a normalised value, without setting it.
    if (!ptr) return 0;
    if (validParameter) {
      char text[kParamDisplaySize];
      ParameterAt(static_cast<int>(value))->FormatDisplay(opt, true, text, true);
      CopyText(ptr, text, vst2::kParamTextLengthInPractice);
    }
    return vst2::kCockosAnswer;
  }
  if (index == 8) {
    // Cockos: whether a parameter takes steps rather than a continuous range.
    return validParameter && ParameterAt(static_cast<int>(value))->type != kParamDouble ? vst2::kCockosAnswer : 0;
  }
  if (index == vst2::kVendorQuenfieldWindowSystem)
    // Our host side's headless editor: the parent it opens in lives in the host's window system.
    return ptr && !ownParent && platform::JoinWindowSystem(ptr) ? 1 : 0;
  if (index == vst2::kVendorPreSonus && value == vst2::kPreSonusGainReduction) {
    if (ptr) *static_cast<float*>(ptr) = bypassed ? 0.0f : static_cast<float>(GainReductionDb());
    return 1;
  }
  return 0;
}

intptr_t IFxVST::CanDo(const char* text) {
  if (!text) return 0;
  const auto is = [text](const char* name) { return std::strcmp(text, name) == 0; };
  if (is("receiveVstTimeInfo")) return 1;
  if (is("sendVstEvents") || is("sendVstMidiEvent") || is("receiveVstEvents") || is("receiveVstMidiEvent"))
    return takesMidi ? 1 : 0;
  if (is("hasCockosExtensions")) {
    hostExtensions |= 1;
    return vst2::kCockosCanDoAnswer;
  }
  if (is("hasCockosViewAsConfig")) {
    hostExtensions |= 2;
    return vst2::kCockosCanDoAnswer;
  }
  if (is("supportsGainReductionInfo") || is("bypass")) return 1;
  return 0;
}

intptr_t IFxVST::PinProperties(bool input, int index, void* ptr) {
  const int channels = input ? NumInputs() : NumOutputs();
  if (!ptr || index < 0 || index >= channels) return 0;
  auto* pin = static_cast<vst2::PinProperties*>(ptr);
  pin->flags = vst2::kPinActive;
  if (index % 2 == 0 && index < channels - 1) pin->flags |= vst2::kPinStereo;
  std::snprintf(pin->label, sizeof pin->label, input ? "Input %d" : "Output %d", index + 1);
  return 1;
}

void IFxVST::SetSpeakerArrangement(const vst2::SpeakerArrangement* arrangement, bool input) {
  if (!arrangement) return;
  const int channels = input ? NumInputs() : NumOutputs();
  const int connected = std::clamp(arrangement->numChannels, 0, channels);
  if (input) {
    SetInputChannelsConnected(0, connected, true);
    SetInputChannelsConnected(connected, channels - connected, false);
  } else {
    SetOutputChannelsConnected(0, connected, true);
    SetOutputChannelsConnected(connected, channels - connected, false);
  }
}

intptr_t IFxVST::OpenEditor(void* parent) {
  if (!editor) return 0;
  auto* window = static_cast<platform::Window*>(parent);
  if (!platform::IsWindow(window)) {
    // The host's window belongs to a window system this build does not draw on: an X11 window id
    // (29 bits at most) gets a frame of ours inside it on the display, anything else (a host
    // side's own headless window) a headless frame of ours.
    constexpr uintptr_t kLargestXid = 0x1fffffff;
    const auto id = reinterpret_cast<uintptr_t>(parent);
    if (!ownParent && id && id <= kLargestXid)
      ownParent = platform::OpenEmbeddedWindow(static_cast<platform::XWindowId>(id), editor->width, editor->height,
                                               "IFxVSTFrame");
    if (!ownParent) {
      platform::WindowSpec spec;
      spec.className = "IFxVSTFrame";
      spec.rect = {0, 0, editor->width, editor->height};
      ownParent = platform::CreateWindow(spec);
    }
    window = ownParent;
  }
  if (!window || !editor->OpenWindow(window)) return 0;
  GuiOpened();
  return 1;
}

void IFxVST::CloseEditor() {
  GuiClosing();
  editor->CloseWindow();
  if (ownParent) {
    platform::DestroyWindow(ownParent);
    ownParent = nullptr;
  }
}
