#pragma once
// The plug-in object. The format wrappers derive from it and each product derives from one
// wrapper, so one instance is one object. Its virtual operations, in this order, are the contract
// between the framework, the wrappers (the pure ones: every wrapper implements them) and the
// products. Every host entry, every parameter change from the editor and the state code run
// under the re-entrant instance lock, so audio never runs while a parameter, the state or the
// editor connection changes.
//
// State saves are the exception that keeps a save from stalling the audio: WriteState is called
// without the instance lock (every wrapper does so) and takes it only for a snapshot of what the
// chunk needs, writing the bytes from that snapshot after releasing it:
//   - under the lock, copy: parameter values, small records, and for large data only what keeps
//     it from changing meanwhile (the count of an append-only list whose entries stay as written,
//     a read scope that holds off its clearing). The snapshot is O(small), never the data itself;
//   - without it, serialise from the copy: large sections, text forms, the host's stream.
// SectionedStateChunk::Write does both halves for the products with a section of their own (its
// snapshot argument runs under the lock, the section writer after it); a product without one
// leaves WriteState to the base, which copies the parameter values under the lock and writes the
// block after it (SnapshotParams, WriteParamBlock).
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/core/HeapBuffer.h"
#include "framework/core/HeapString.h"
#include "framework/core/IChannel.h"
#include "framework/core/IChannelDelay.h"
#include "framework/core/IChannelIOPair.h"
#include "framework/core/IMidiEvent.h"
#include "framework/core/IMutex.h"
#include "framework/core/IParamValue.h"
#include "framework/core/IStateBuffer.h"
#include "framework/core/ITransportInfo.h"
#include "framework/core/PointerList.h"
#include "framework/core/PresetRecord.h"

class IGraphics;
struct IBounds;

// Which wrapper a build is (IFxBase::FormatId).
enum IFxFormat : int32_t { kFormatVST2 = 0, kFormatVST3 = 1, kFormatAU = 2, kFormatRTAS = 3, kFormatAAX = 4, kFormatApp = 5 };

// Kinds asked of IFxBase::AllowStateTransfer.
enum IStateTransferKind : int {
  kTransferXmlRead = 1, kTransferBinaryRead = 2, kTransferXmlWrite = 3, kTransferBinaryWrite = 4,
  kTransferLoadPresetFile = 10, kTransferStepPreset = 11, kTransferUserPreset = 12,
};

inline constexpr int kFxNameSize = 128;  // 127 characters and the terminator

// Host ids (HostIdentification) of the hosts that are to hear of a latency change at once, from
// the parameter change that makes it: "presonus", "fruity", "waveform", "sadie".
inline constexpr int kLatencyAtOnceHosts[] = {26, 7, 32, 40};

class IFxBase {
public:
  IFxBase(int numParameters, const char* channelLayouts, int numPresets, const char* effectName,
          const char* productName, const char* makerName, int32_t version, int32_t uniqueId, int32_t makerId,
          int latency, bool takesMidi, bool doesChunks, bool isInstrument, int32_t formatId) noexcept;
  IFxBase(const IFxBase&) = delete;
  IFxBase& operator=(const IFxBase&) = delete;

  // ---- The virtual contract, in the order of the virtual table.
  virtual ~IFxBase();
  virtual void ResetProcessing();
  virtual void ApplyParameterChange(int index);
  virtual bool AllowStateTransfer(int kind);
  virtual void ProcessAudioBlock(double** inputs, double** outputs, int frames);
  virtual void GuiOpened();
  virtual void GuiClosing();
  virtual void EditorIdle();
  virtual void GuiRefreshTick(IBounds* bounds);
  virtual void HelperThreadTick();
  virtual void ActivationChanged(bool active);
  virtual void HandleMidiMessage(const IMidiEvent* message);
  virtual void HandleSysExMessage(const ISysExEvent* message);
  virtual bool MidiNoteName(int note, char* out);
  virtual bool SerializePresetParam2XMLString(const double* values, IStateBuffer* buffer, const char* presetName);
  virtual bool SerializeParams2XMLString(IStateBuffer* buffer);
  virtual int UnSerializeXMLString2Params(const IStateBuffer* buffer, int pos, bool selective);
  virtual bool WriteState(IStateBuffer* buffer);
  virtual int ReadState(const IStateBuffer* buffer, int pos);
  virtual int ReadStateSelective(const IStateBuffer* buffer, int pos, bool selective);
  virtual bool StateEqualsCurrent(const double* values, int startIndex);
  virtual bool ReservedQuery();
  virtual void RebuildGui(int scaleIndex);
  virtual void GuiReleased();
  virtual bool ShowAboutBox();
  virtual void ReservedHook();
  virtual void ShowHostContextMenu(int paramIndex, int x, int y);
  virtual double GainReductionDb();
  virtual void SetParameterFromGUI(int index, double normalized);
  virtual void SetParameterFromGUI1(int index, double value, bool isNormalized);
  virtual void BeginParameterEdit(int index) = 0;
  virtual void SendParameterValueToHost(int index, double normalized) = 0;
  virtual void EndParameterEdit(int index) = 0;
  virtual void RequestHostRefresh() = 0;
  virtual bool RenderingOffline();
  virtual int HostSamplePosition() = 0;
  virtual double HostTempo() = 0;
  virtual void HostTimeSignature(int* numerator, int* denominator) = 0;
  virtual void HostTransport(ITransportInfo* info) = 0;
  virtual int HostId();
  virtual int FormatId();
  virtual bool ResizeEditorWindow(int width, int height, int scaleIndex) = 0;
  virtual bool SavePresetXmlFile(const char* vendor, const char* product, const char* versionText, const char* folder,
                                 const char* fileName, const char* extension, const char* presetName, bool storedOnly);
  virtual bool PresetXmlFileIsValid(const char* vendor, const char* product, const char* versionText,
                                    const char* folder, const char* fileName, const char* extension);
  virtual bool LoadPresetXmlFile(const char* vendor, const char* product, const char* versionText, const char* folder,
                                 const char* fileName, const char* extension, HeapString* presetNameOut, bool storedOnly);
  virtual bool LoadPresetXmlFileInto(const char* vendor, const char* product, const char* versionText,
                                     PresetRecord* record, const char* folder, const char* fileName,
                                     const char* extension, bool storedOnly);
  virtual void AfterHostIdentified();
  virtual void ConnectGraphics(IGraphics* graphics);
  virtual void ChangeLatency(int samples);
  virtual bool SendMidiToHost(const IMidiEvent* message) = 0;
  virtual bool SendSysExToHost(const ISysExEvent* message);
  virtual bool MakePresetFromValues(const char* name, const double* values);
  virtual bool MakePresetFromNamedParams(const char* name, int count, const PresetParamValue* pairs);
  virtual bool MakePresetFromDefaults(const char* name);
  virtual bool SetPresetFromNamedParams(int index, const char* name, int count, const PresetParamValue* pairs);
  virtual bool FillPresetFromNamedParams(PresetRecord* record, const char* name, int count, const PresetParamValue* pairs);
  virtual bool FillPresetFromDefaults(PresetRecord* record, const char* name);
  virtual bool AddPresetFromNamedParams(const char* name, int count, const PresetParamValue* pairs);
  virtual void PushParametersToGui();
  virtual void NotifyHostStateChanged();
  virtual void PresetChanged();
  virtual void ChangeBlockSize(int frames);
  // The background tick's part in the wrapper: tells the host what it must hear and its own
  // threads did not take in time (IHostNotice). Runs on the editor's background thread, never
  // under the instance lock. The base tells nothing.
  virtual void SendLateHostNotices();
  // Read-outs a product publishes as parameters (meters a host may record) reach the host without
  // an edit gesture. Where the format has a real-time path for them (VST3: the output parameter
  // queue of the process data) the wrapper asks for them after every block, on the audio thread
  // under the instance lock, and the product reports each read-out it has new since the last
  // block; elsewhere the product sends them from a UI-thread tick (SendParameterValueToHost).
  class OutputParameterSink {
   public:
    virtual void Report(int index, double normalized) noexcept = 0;
  };
  virtual void ReportOutputParameters(OutputParameterSink& sink);
  virtual bool ReportsOutputParametersInProcess() const noexcept;

  // ---- Parameters.
  int NumParameters() const noexcept { return parameters.Count(); }
  IParamValue* ParameterAt(int index) const noexcept { return parameters.At<IParamValue>(index); }
  int FindParameterByName(const char* name) const noexcept;  // first exact match, -1 when none
  void StoreSampleRate(double rate) noexcept { sampleRate = rate; }
  // Every parameter's change applied, as after a state or preset load: none is a gesture. No
  // lock of its own: callers hold the instance lock.
  void ApplyAllParameterChanges();
  void ReportAllValuesToHost();
  // A product's parameter-change operation recomputes only what changed: each compares the
  // parameter's current value (truncated toward zero by the Int form) with the product's cache of
  // it, stores a different value and reports it. Not-a-number always counts as a change; an index
  // outside the parameters reports none.
  bool PollParameterChange(double& cache, int index) noexcept;
  bool PollParameterChangeInt(int& cache, int index) noexcept;
  // Whether the change of parameter index that the product applies now is the user's gesture:
  // it came from the editor's own handling of the user's input (SetParameterFromGUI, which
  // IGraphics::EnterParameterValue reaches through the controls) with its button held or for a
  // wheel step. Host automation, state and preset loads never are, also while the button is
  // held. Editing rules that act on other parameters (switching a band on, links, swaps, solos)
  // ask this.
  bool IsEditorGesture(int index) const noexcept { return index >= 0 && index == gestureIndex; }

  // ---- Host and format identity.
  void SetHost(const char* hostName, int hostVersionPacked);
  // A latency change for the hosts listed (host ids) to hear of now: when the identified host is
  // one of them and samples differs from the latency, samples becomes the requested latency and
  // ChangeLatency reports it. Any other host learns it at the next block.
  void ReportLatencyForHost(int samples, std::span<const int> hosts);
  HeapString HostNameText();
  const char* FormatName();
  static const char* ArchitectureName() noexcept;

  // ---- Channels and block processing. Ranges name channels first to first + count - 1 and are
  // clamped to the existing ones.
  int NumInputs() const noexcept { return inputChannels.Count(); }
  int NumOutputs() const noexcept { return outputChannels.Count(); }
  IChannel* InputChannel(int index) const noexcept { return inputChannels.At<IChannel>(index); }
  IChannel* OutputChannel(int index) const noexcept { return outputChannels.At<IChannel>(index); }
  void SetInputChannelsConnected(int first, int count, bool connected) noexcept;
  void SetOutputChannelsConnected(int first, int count, bool connected) noexcept;
  // Whether some channel layout has these counts; a negative count matches any.
  bool LegalIO(int inputs, int outputs) const noexcept;
  bool InputConnected(int index) const noexcept;
  bool OutputConnected(int index) const noexcept;
  // Host arrays are consumed one per connected channel in channel order.
  void AttachFloatInputs(int first, int count, float** buffers, int frames) noexcept;
  void AttachInputBuffersFromFloat(int count, float** buffers, int frames) noexcept;
  void AttachFloatOutputs(int first, int count, float** buffers) noexcept;
  void AttachDoubleInputs(int first, int count, double** buffers) noexcept;
  void AttachDoubleOutputs(int first, int count, double** buffers) noexcept;
  // Grows the block size (then resets processing) when frames is longer; false when the scratch
  // buffers cannot hold frames, so the wrapper must not process the block.
  bool EnsureBlockSize(int frames);
  void ProcessChannelBuffers(int frames);
  void ProcessChannelBuffersFloat(int frames);
  void PassThroughChannelBuffers(int frames);
  void PassThroughChannelBuffersFloat(int frames);
  void ClearChannelScratchBuffers() noexcept;
  // The bypass delay line, made once by a wrapper that sees inputs: input and output counts,
  // the current latency.
  void CreateBypassDelay() noexcept;
  double** InputPointers() const noexcept { return static_cast<double**>(inputPointers.Data()); }
  double** OutputPointers() const noexcept { return static_cast<double**>(outputPointers.Data()); }

  // ---- State (the parameter block of the state chunk). Every reader of state, presets and
  // banks returns the position after what it read, or -1 with nothing changed.
  bool SerializeParams(IStateBuffer* buffer);
  int UnserializeParams(const IStateBuffer* buffer, int pos, bool selective);
  // The parameter block in a state save's two halves: the values (and the slot name the XML form
  // carries) copied under the instance lock, then the block written from the copy without it,
  // in the XML form or the binary one.
  struct ParamSnapshot {
    std::vector<double> values;
    std::string name;
  };
  ParamSnapshot SnapshotParams();
  bool WriteParamBlock(const ParamSnapshot& snapshot, IStateBuffer* buffer, bool xml);
  // A VST2 program file into the current slot (or, for a parameter list with applyOnly, just the
  // live parameters); false with nothing changed when it is damaged or another plug-in's. The
  // slot takes the program's name, or slotName when given (the RTAS build names it after the file).
  bool LoadFxpFile(const char* path, bool applyOnly);
  bool LoadFxpData(const IStateBuffer& file, bool applyOnly, const char* slotName = nullptr);

  // ---- Program slots. Slot operations take no lock of their own; the state code they call does.
  int NumPresets() const noexcept { return presets.Count(); }
  PresetRecord* PresetAt(int index) const noexcept { return presets.At<PresetRecord>(index); }
  PresetRecord* FirstFreePreset() const noexcept;
  // Reads an initialised slot (selectively: only parameters with the store flag), or captures the
  // current state into an empty one as "user preset N"; on success the slot becomes current.
  bool SelectPreset(int index, bool selective);
  const char* PresetName(int index) const noexcept;  // "" outside the list
  void SetPresetName(int index, const char* name) noexcept;  // cut to 255 characters
  void MakeUserPresetName(HeapString* out) const noexcept;
  // The first slot named exactly name (case counts) selected as a whole; false for a null or
  // empty name, when no slot has it or when its selection fails.
  bool SelectPresetByName(const char* name);
  // The current state into slot index (and, given, a non-empty name); the slot then holds a
  // state. False, the slot unchanged, for an index outside the list or when the state cannot
  // be written.
  bool ModifyPreset(int index, const char* name = nullptr);
  bool ModifyCurrentPreset(const char* name = nullptr) { return ModifyPreset(currentPreset, name); }
  // The source's chunk (and, withName, its non-empty name) into slot to; an empty source copies
  // nothing.
  bool CopyPreset(int from, int to, bool withName);
  bool CopyPreset(const PresetRecord* from, int to, bool withName);
  void ClearPresets();  // the configured number of empty slots again
  // Every slot still empty becomes "Empty" holding the current state, so a host that lists
  // programs before any was stored finds each one loadable.
  void FillEmptyPresets();
  // Deletes the slots that were never filled; the filled ones keep their order.
  void RemoveUninitialisedPresets() noexcept;
  // The parameter body of a slot for values (one per parameter): the plain form, or the
  // sectioned one when sectionedPresetVersion is set and plainForm is not.
  bool AppendPresetBody(const double* values, IStateBuffer* chunk, const char* name, bool plainForm);

  // ---- Preset source lines for pasting factory presets into a product (developer tools). Each
  // replaces the file with CR LF line ends; false, nothing written, when it cannot be opened.
  // The named form needs one enumerator name per parameter; the current-preset form writes
  // nothing while the current index names no slot.
  bool DumpNamedParamsPreset(const char* path, const char* const* enumNames);
  bool DumpCurrentPresetBlob(const char* path);
  bool DumpAllPresetBlobs(const char* path);
  // What a MakePresetFromBlob line makes: the chunk of byteCount bytes from its Base64 text into
  // the first free slot under the name. False, no slot changed, when no slot is free or the
  // text does not decode to exactly byteCount bytes.
  bool MakePresetFromBlob(const char* name, const char* base64, int byteCount);

  // ---- Preset files and banks.
  void SetProductStrings(const char* vendor, const char* product, const char* version) noexcept;
  bool SerializePresets(IStateBuffer* bank);
  int UnserializePresets(const IStateBuffer* bank, int pos);

  // The requested latency becomes the latency. Every block does it at its end, under the lock
  // it holds, so what the host's queries answer is the delay of the audio from that block on,
  // whether blocks come paced or back to back; the wrapper then tells the host from a thread its
  // format allows. The editor's background tick (and the RTAS idle call) does it too while no
  // blocks come, when the instance lock is free at once.
  void ApplyRequestedLatency();
  void ApplyRequestedLatencyInBlock();
  // What the editor's background thread calls every 10 ms: the product's tick, then the
  // wrapper's late host notices, whatever the product's tick does.
  void BackgroundTick();

  // ---- The diagnostic hook: the framework calls it at fixed points; it does nothing here.
  static void Trace(const char* function, int line, const char* format, ...) noexcept
      __attribute__((format(printf, 3, 4)));

  // ---- Fields, in the order of the object.
  bool applySuppressed = false;  // while set, the state readers do not apply parameter changes
  PointerList channelLayouts;    // IChannelIOPair
  IMutex instanceLock;
  char effectName[kFxNameSize] = {};
  char productName[kFxNameSize] = {};
  char makerName[kFxNameSize] = {};
  int32_t uniqueId;
  int32_t makerId;
  int32_t version;  // (major << 16) | (minor << 8) | patch
  int32_t formatId;
  int32_t hostId = -1;  // -1 until identified, then the host table's id (0: unknown)
  int32_t hostVersion = 0;
  bool xmlState = false;
  HeapString vendorText;
  HeapString productText;
  HeapString versionText;
  bool doesChunks;
  bool isInstrument;
  bool takesMidi;
  std::atomic<bool> bypassed{false};  // set by hosts' UI-thread calls while the audio thread reads it
  bool processWhileBypassed = false;
  bool offlineQuery = false;
  int32_t currentPreset = 0;
  double sampleRate = 44100.0;
  int32_t blockSize = 0;
  // Changed under the instance lock (ChangeLatency), from the background tick too; read by hosts'
  // queries, the editor and tests without it.
  std::atomic<int32_t> latency;
  IChannelDelay* bypassDelay = nullptr;  // owned
  int32_t configuredPresets = 0;
  IGraphics* editor = nullptr;  // owned once connected
  PointerList parameters;       // IParamValue, owned
  PointerList presets;          // PresetRecord, owned
  HeapBuffer inputPointers{4096};   // double*, one per input channel
  HeapBuffer outputPointers{4096};  // double*, one per output channel
  PointerList inputChannels;        // IChannel, owned
  PointerList outputChannels;       // IChannel, owned
  // What the product wants (the constructor's latency at first); written and read under the
  // instance lock.
  int32_t requestedLatency;
  std::atomic<bool> latencyReported{false};  // whether the host accepted the last latency change
  // Products with the sectioned state chunk: their state-format version, so that the slots the
  // preset fillers and preset files fill carry that form (0: the plain form).
  int32_t sectionedPresetVersion = 0;
  bool bankReadsFirstSlotOnly = false;  // products that keep their program in slot 0 only
  // One-shot: the host's next update of this parameter index is the echo of a value the product
  // set itself and is dropped (-1: none). Set by a product; cleared by the wrapper that drops it.
  int32_t skipHostEchoIndex = -1;
  // The parameter whose change from an editor gesture is being applied (-1: none); set and
  // restored by SetParameterFromGUI, under the instance lock.
  int32_t gestureIndex = -1;

private:
  void ParseChannelLayouts(const char* text, int* maxInputs, int* maxOutputs) noexcept;
  void MakeChannels(PointerList* channels, HeapBuffer* pointers, int count) noexcept;
  void CopyInputsToOutputs(double** inputs, double** outputs, int frames) const noexcept;
  void ConvertOutputsToFloat(int frames) const noexcept;
  void SilenceOutputsBeyondDelay(int frames) const noexcept;
};
