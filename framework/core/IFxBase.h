#pragma once
// The plug-in object. The format wrappers derive from it and each product derives from one
// wrapper, so one instance is one object. Its virtual operations are the contract between the
// framework, the wrappers (the pure ones: every wrapper implements them) and the products;
// products/README.md shows a product written on it.
//
// Threads that enter an instance:
//   - audio: the host's process call (the standalone program's device callback). It holds the
//     instance lock for the whole block and flushes denormals (IDenormalGuard). The host's
//     parameter changes and MIDI for the block come first under the same hold (VST3 parameter
//     queues and notes, AAX MIDI packets), so ApplyParameterChange and HandleMidiMessage also run
//     here. Nothing on it waits for anything but the instance lock, does I/O, tells the host of
//     anything (IHostNotice) or writes a control; it allocates only where a set-up change made
//     on it needs to (a block longer than any before, a new latency, a new processing mode).
//   - host: every other host entry, mostly the host's UI thread: set-up, activation, state,
//     program changes, parameter sets and queries, opening and closing the editor. Some hosts
//     set and ask parameters from their audio thread (VST2 setParameter), and VST3 hosts ask the
//     latency from any thread.
//   - editor: the thread that opened the editor's window (the host's UI thread, in practice):
//     input handling, the redraw timer (GuiRefreshTick), value entry and the preset menu.
//   - background: the editor's own thread, every 10 ms from the end of the product's
//     constructor to the start of its teardown, in an instance that has an editor, whether its
//     window is open or not (BackgroundTick). An instance without an editor has none.
//
// Locks. instanceLock is re-entrant. Every block holds it, and so do the host entries that
// change parameters, state or set-up and the editor's SetParameterFromGUI, so audio never runs
// while a parameter, the state or the editor connection changes. Some callers of
// ResetProcessing, ActivationChanged and ReadState do not hold it (VST3 setActive, AAX and RTAS
// set-up, a product's own preset loads): the base forms and a product's overrides of these and of
// ApplyParameterChange take it themselves. Queries that may come from any thread read without
// it: latency and bypassed are atomics, a parameter's value is read as a relaxed atomic
// (IParamValue::LoadValue). No call that tells the host of a latency or a restart is made under
// it, nor from the audio thread: a host may wait there for its own audio thread, which may be
// waiting for this lock.
//
// Where formats differ, apart from process and state:
//   - VST2: the host's idle calls (effEditIdle, effIdle; on its UI thread, about 30 a second,
//     in most hosts only while the editor is open) run EditorIdle under the lock and then tell
//     the host of a new latency; when none comes within 60 ms the background tick tells it.
//   - VST3: no idle call, so EditorIdle never runs. Restart requests go out from the host's
//     UI-thread calls and its run loop (a 50 ms timer), or from the background tick when the
//     host gave no run loop.
//   - AAX: no idle call; the background tick tells the host of every new latency.
//   - RTAS: the host's idle call applies a requested latency, tells the host and runs EditorIdle,
//     all without the lock.
//   - standalone: no host. MIDI input comes on the MIDI library's thread under the lock.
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
#include "framework/core/IScopedLock.h"
#include "framework/core/IStateBuffer.h"
#include "framework/core/ITransportInfo.h"
#include "framework/core/PointerList.h"
#include "framework/core/PresetRecord.h"

class IGraphics;
struct IBounds;
struct PresetParamEntry;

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

  // ---- The virtual contract. The declarations stay in the order of the virtual table, which
  // FxBaseTests holds (VirtualContractKeepsItsTableOrder): a new operation goes after the last,
  // never between two. Roles therefore interleave; each run is headed by its role:
  //   life cycle:  ~IFxBase, ActivationChanged, ReservedHook, AfterHostIdentified, ChangeBlockSize
  //   processing:  ResetProcessing, ProcessAudioBlock, the MIDI input, GainReductionDb
  //   parameters:  ApplyParameterChange, SetParameterFromGUI, SetParameterFromGUI1,
  //                PushParametersToGui
  //   state:       AllowStateTransfer, the XML forms, WriteState, ReadState, ReadStateSelective,
  //                StateEqualsCurrent, ReservedQuery, the preset files, the preset makers,
  //                PresetChanged
  //   editor:      GuiOpened to HelperThreadTick, RebuildGui, GuiReleased, ShowAboutBox,
  //                ConnectGraphics
  //   host services (the wrapper's): the rest.
  // Unless said otherwise an operation returns false (or -1) on failure with nothing changed.

  // -- Life cycle.
  // DestroyPlugin deletes the instance on the host's thread, after stopping the editor's
  // background thread; the editor, parameters, slots and channels go with it.
  virtual ~IFxBase();
  // -- Processing.
  // Sets the DSP up for sampleRate and blockSize; a call that changes neither may keep what runs
  // (StartFromSilence clears the history when processing starts). Host thread after a
  // rate, block-size or activation change (VST3 setupProcessing, VST2 set-rate, set-block-size
  // and mains, AAX set-up and offline start and end, RTAS set-up, a standalone stream start);
  // audio thread in a block longer than any before (EnsureBlockSize) and when a VST2 render
  // level changes. Takes the lock (not every caller holds it); may allocate, never calls the
  // host. Base: takes the lock.
  virtual void ResetProcessing();
  // -- Parameters.
  // The product's reaction to parameter index's new value, already stored: recompute what
  // depends on it (PollParameterChange). Always under the lock, from the editor thread
  // (SetParameterFromGUI), a host thread (VST2 setParameter, which some hosts call on their
  // audio thread; AAX and RTAS controls), the audio thread at a block's start (VST3 parameter
  // queues), and for every parameter after a state or preset load (ApplyAllParameterChanges).
  // So: no waiting, no I/O, no host notice, controls only through the editor's calls that any
  // thread may make (IGraphics.h). IsEditorGesture tells the user's edit from the rest. Base:
  // takes the lock.
  virtual void ApplyParameterChange(int index);
  // -- State.
  // Whether a transfer of this kind (IStateTransferKind) may happen now; a refused write
  // succeeds with nothing written, a refused read sets no value. Asked on the transfer's thread
  // (a host's chunk call, the editor's preset menu), possibly under the lock: answer from plain
  // fields. Base: true.
  virtual bool AllowStateTransfer(int kind);
  // -- Processing.
  // One block: audio thread, the lock held, denormals flushed. One 64-bit array per channel
  // (NumInputs, NumOutputs), none null: a channel the host does not feed reads zeros from a
  // scratch array and writes into one; a 64-bit host processing in place gives an output the
  // array of its input. frames is 0 (AAX) to blockSize. No allocation, lock, wait, I/O or
  // control write: read-outs for the editor go through a MeterHandover. Runs while bypassed
  // only with processWhileBypassed. After it the block applies requestedLatency
  // (ApplyRequestedLatencyInBlock): a product asks for a new latency by setting that field.
  // The standalone program calls it directly, with neither bypass nor delay line. Base: copies
  // the inputs to the outputs.
  virtual void ProcessAudioBlock(double** inputs, double** outputs, int frames);
  // -- Editor.
  // The editor's window has opened in the host's, host UI thread (VST3 attached, VST2
  // effEditOpen under the lock, AAX, RTAS and standalone without it). Base: nothing.
  virtual void GuiOpened();
  // Before the window closes, on the same threads. Base: nothing.
  virtual void GuiClosing();
  // The host's idle call: VST2 (under the lock) and RTAS (without it), host UI thread, about 30
  // a second while the host sends them; VST3, AAX and the standalone never call it, so what
  // every format needs belongs in GuiRefreshTick. Base: nothing.
  virtual void EditorIdle();
  // The editor thread's redraw timer, frameRate times a second while the window is open, before
  // the controls are scanned: fetch read-outs (MeterHandover), set controls and their texts, add
  // to *bounds what must be repainted besides. No lock held: take the instance lock only to
  // copy something small. Base: nothing.
  virtual void GuiRefreshTick(IBounds* bounds);
  // The background thread's tick (BackgroundTick), every 10 ms, no lock held: work that must
  // not wait for a window (files, a host's service data). TryEnter is the way to the instance
  // lock, as blocks may run back to back. Base (VST2, VST3, standalone): applies a requested
  // latency while no block comes (ApplyRequestedLatency); an override keeps that by calling it.
  virtual void HelperThreadTick();
  // -- Life cycle.
  // The host switches processing on or off: VST3 setActive (UI thread, without the lock), VST2
  // effMainsChanged (under it, ResetProcessing after it); AAX, RTAS and the standalone never
  // call it. StartFromSilence follows an activation. Base: takes the lock and, on activation,
  // makes a requested latency the latency (ApplyRequestedLatencyInBlock); an override keeps that
  // by calling it.
  virtual void ActivationChanged(bool active);
  // -- Processing: MIDI input.
  // One message for the coming block, offset in frames, under the lock: audio thread (VST3
  // notes, AAX packets, VST2 processEvents, which hosts send just before the block) or the
  // standalone's MIDI thread. The rules of ProcessAudioBlock hold. Base: SendMidiToHost.
  virtual void HandleMidiMessage(const IMidiEvent* message);
  // A system-exclusive message, VST2 only, same thread and lock; its bytes last for the call.
  // Base: nothing.
  virtual void HandleSysExMessage(const ISysExEvent* message);
  // The name of a MIDI note for a VST2 host (dispatcher, under the lock) into out (256
  // characters); true when there is one. Base: "", false.
  virtual bool MidiNoteName(int note, char* out);
  // -- State. The framework's; products leave them. Each takes the lock.
  // The XML form of a slot body from values (one per parameter) with the preset's name.
  virtual bool SerializePresetParam2XMLString(const double* values, IStateBuffer* buffer, const char* presetName);
  // The XML form of the current parameters: copied under the lock, written after it.
  virtual bool SerializeParams2XMLString(IStateBuffer* buffer);
  // Reads an XML parameter block at pos: the position after it, or -1 with nothing set; then
  // every parameter's change is applied (unless applySuppressed). selective: store flags only.
  virtual int UnSerializeXMLString2Params(const IStateBuffer* buffer, int pos, bool selective);
  // Appends the whole state, what a host saves: VST3 getState, VST2 get-chunk, AAX and RTAS
  // chunk calls, a slot's capture, on their threads. Called without the lock: take it only for
  // the snapshot (above; SectionedStateChunk::Write). False when the buffer cannot grow; the
  // wrapper then tells the host the save failed. Base: the parameter block.
  virtual bool WriteState(IStateBuffer* buffer);
  // Reads a whole state at pos, bytes from outside that may be anything: the position after it,
  // or -1 with nothing changed. Host thread (VST3 setState, VST2 set-chunk, AAX, RTAS) and slot
  // selection; takes the lock. Every parameter's change is applied after it (unless
  // applySuppressed); the wrapper then shows the values to the editor and the host. Base: the
  // parameter block.
  virtual int ReadState(const IStateBuffer* buffer, int pos);
  // The same; selective (a preset, not a host's state) sets only the parameters with the store
  // flag and keeps the product's own data. Base: the parameter block.
  virtual int ReadStateSelective(const IStateBuffer* buffer, int pos, bool selective);
  // Whether values (from startIndex, one per parameter) are the current values within 1e-5:
  // the AAX and RTAS chunk comparisons, host thread, without the lock. False in the XML form.
  virtual bool StateEqualsCurrent(const double* values, int startIndex);
  // True for a product with a state format of its own; nothing asks it. Base: false.
  virtual bool ReservedQuery();
  // -- Editor.
  // Rebuilds the controls after IGraphics::Resize: mode is its keepControls value (0: the
  // controls are gone, build them anew; others are the product's own). Editor thread, through
  // the wrapper's ResizeEditorWindow. Base: nothing.
  virtual void RebuildGui(int mode);
  // The editor deleted every control (IGraphics::RemoveAllControls): forget control indices.
  // Editor thread. Base: nothing.
  virtual void GuiReleased();
  // The standalone program's About entry; true when the product showed its own. Base: false.
  virtual bool ShowAboutBox();
  // -- Life cycle.
  // Once a wrapper has set itself up (VST3 initialize, VST2 effOpen, RTAS attach); host
  // thread. Base: nothing.
  virtual void ReservedHook();
  // -- Host services. What the wrappers do for the product; products call them, never from the
  // audio thread unless said.
  // The host's context menu for a parameter at editor coordinates: VST3 only (the host's third
  // component handler), editor thread. Base: nothing.
  virtual void ShowHostContextMenu(int paramIndex, int x, int y);
  // -- Processing.
  // The gain reduction the host shows, in dB: VST3 hosts ask from any thread without the lock,
  // VST2 (PreSonus) under it, so read a relaxed atomic the audio thread keeps. The wrappers
  // answer 0 while bypassed. Base: 0.
  virtual double GainReductionDb();
  // -- Parameters.
  // The editor's edit of parameter index, editor thread, between the editor's Begin- and
  // EndParameterEdit: under the lock, stores the value, reports it to the host
  // (SendParameterValueToHost, clamped to 0..1) and applies it (ApplyParameterChange, with
  // IsEditorGesture true while the user's button is held). An index outside does nothing.
  virtual void SetParameterFromGUI(int index, double normalized);
  // The same for a plain or normalised value, but not applied: the caller applies it.
  virtual void SetParameterFromGUI1(int index, double value, bool isNormalized);
  // A plain value one of the product's editing rules sets (a link, a swap, switching a module on,
  // the repair of values that cannot stand together), from ApplyParameterChange under the lock.
  // Caused by the user's own gesture (IsEditorGesture) it is the user's edit: begin, perform and
  // end for the host, applied and shown on the editor. Caused by anything else (a host's
  // automation, a state or a preset) it is stored and shown, and the host is told that values
  // changed (ReportValuesChangedToHost): never an edit, which a host writing automation would
  // record. The product applies that one itself, and stops the edit's own change at its re-entry
  // guard. Nothing for an index outside or a value the parameter holds.
  void SetParameterByRule(int index, double plain, bool gesture);
  // -- Host services (wrappers).
  // An edit of the user's begins: VST2 and VST3 begin-edit, AAX and RTAS touch. Editor thread,
  // without the lock; one EndParameterEdit follows each.
  virtual void BeginParameterEdit(int index) = 0;
  // A value the user set, for the host's automation (VST2 automate, VST3 performEdit, AAX and
  // RTAS control values); called under the lock by SetParameterFromGUI.
  virtual void SendParameterValueToHost(int index, double normalized) = 0;
  virtual void EndParameterEdit(int index) = 0;
  // Asks the host to read values and names again (VST3 dirty flag, VST2 update-display, RTAS
  // every control; AAX reads its own). Editor or host thread.
  virtual void RequestHostRefresh() = 0;
  // Whether the host renders offline: VST3 from the process set-up, VST2 asks the host, AAX from
  // its offline notices. Base: false.
  virtual bool RenderingOffline();
  // The host's transport for the block being processed, for the audio thread: VST3 and AAX read
  // the block's context, VST2 asks the host, RTAS its process; elsewhere the last block's (AAX
  // before the first: 0, 120 bpm, 4/4). HostTransport sets only what the host reports.
  virtual int HostSamplePosition() = 0;
  virtual double HostTempo() = 0;
  virtual void HostTimeSignature(int* numerator, int* denominator) = 0;
  virtual void HostTransport(ITransportInfo* info) = 0;
  // The host table's id (HostIdentification), -1 before the host is known; VST2 asks the host
  // at the first call, RTAS takes "ProTools" then.
  virtual int HostId();
  virtual int FormatId();
  // IGraphics::Resize's call after the editor took its new size: the wrapper has the host
  // resize its window (VST2 size-window, VST3 resizeView, AAX view size, RTAS reopens it) and
  // calls RebuildGui(mode). Editor thread. True once the host was asked; false without an
  // editor (VST3 and AAX: without an open view), when a VST2 host refused, and always in the
  // standalone program, whose editor sizes its own window.
  virtual bool ResizeEditorWindow(int width, int height, int mode) = 0;
  // -- State: preset files (".tps" XML, folder + fileName + extension). Editor thread (the
  // preset menu): file I/O, the lock only to copy or set values. False for a file that is
  // missing, damaged or another product's. storedOnly: parameters with the store flag only.
  virtual bool SavePresetXmlFile(const char* vendor, const char* product, const char* versionText, const char* folder,
                                 const char* fileName, const char* extension, const char* presetName, bool storedOnly);
  virtual bool PresetXmlFileIsValid(const char* vendor, const char* product, const char* versionText,
                                    const char* folder, const char* fileName, const char* extension);
  // Sets the values it reads without applying them: the caller applies and shows them.
  virtual bool LoadPresetXmlFile(const char* vendor, const char* product, const char* versionText, const char* folder,
                                 const char* fileName, const char* extension, HeapString* presetNameOut, bool storedOnly);
  // Into a slot instead; parameters the file leaves out take their defaults.
  virtual bool LoadPresetXmlFileInto(const char* vendor, const char* product, const char* versionText,
                                     PresetRecord* record, const char* folder, const char* fileName,
                                     const char* extension, bool storedOnly);
  // -- Life cycle.
  // VST2 effOpen, host thread under the lock: the set-up that depends on the host, once. Base:
  // nothing.
  virtual void AfterHostIdentified();
  // -- Editor.
  // The product constructor hands over its editor, owned from then on: under the lock, the
  // drawing bitmaps are made and every control gets its parameter's value. A second editor
  // replaces the first, which is deleted after the lock is released. VST2 also announces it.
  virtual void ConnectGraphics(IGraphics* graphics);
  // -- Host services (wrappers).
  // The latency and the bypass delay become samples now, under the lock (the delay line may
  // allocate), and the requested latency with them; the wrapper raises a notice that a thread
  // its format allows tells the host (IHostNotice). Any thread, the audio thread at a block's
  // end among them, so overrides only raise the notice. A product sets requestedLatency instead
  // and lets the block apply it, or uses ReportLatencyForHost.
  virtual void ChangeLatency(int samples);
  // MIDI to the host's next block: VST2 process events and the standalone's output port; false
  // where the format has no MIDI output (VST3, AAX, RTAS). Audio thread or host thread.
  virtual bool SendMidiToHost(const IMidiEvent* message) = 0;
  virtual bool SendSysExToHost(const ISysExEvent* message);
  // -- State: the preset makers. The product constructor (factory presets), before any other
  // thread runs, no lock: fill the first free slot (or slot index, or record) from values, from
  // pairs (parameters left out keep their current value) or from the defaults; false when no
  // slot is free or the chunk cannot be written. The slots take the sectioned form when
  // sectionedPresetVersion is set (MakePresetFromDefaults keeps the plain one).
  virtual bool MakePresetFromValues(const char* name, const double* values);
  virtual bool MakePresetFromNamedParams(const char* name, int count, const PresetParamValue* pairs);
  virtual bool MakePresetFromDefaults(const char* name);
  virtual bool SetPresetFromNamedParams(int index, const char* name, int count, const PresetParamValue* pairs);
  virtual bool FillPresetFromNamedParams(PresetRecord* record, const char* name, int count, const PresetParamValue* pairs);
  virtual bool FillPresetFromDefaults(PresetRecord* record, const char* name);
  // Appends a slot first.
  virtual bool AddPresetFromNamedParams(const char* name, int count, const PresetParamValue* pairs);
  // -- Parameters.
  // Every control gets its parameter's value, after a state or preset load, on the loading
  // thread; no lock of its own. Nothing without an editor.
  virtual void PushParametersToGui();
  // -- Host services (wrappers).
  // Tells the host the state changed (AAX and RTAS count a change); VST hosts ask. Editor or
  // host thread. Base: nothing.
  virtual void NotifyHostStateChanged();
  // -- State.
  // A slot was selected or renamed, on the thread that did it (the VST3 audio thread among
  // them, for a host's program change): lock-free work only. VST3 queues the program-list
  // notice. Base: nothing.
  virtual void PresetChanged();
  // -- Life cycle.
  // The channels' scratch arrays to frames (blockSize), cleared; the old size stays when they
  // cannot grow. Wrappers call it with the host's maximum and in a longer block
  // (EnsureBlockSize), under the lock.
  virtual void ChangeBlockSize(int frames);
  // -- Host services (wrappers), after the table.
  // The background tick's part in the wrapper: tells the host what it must hear and its own
  // threads did not take in time (IHostNotice). Runs on the editor's background thread, never
  // under the instance lock. The base tells nothing.
  virtual void SendLateHostNotices();
  // Parameter values changed without an edit (SetParameterByRule): the host is to read them
  // again, VST3 by restartComponent(kParamValuesChanged), VST2 by update-display, AAX and RTAS by
  // their parameters and controls set to the plug-in's values, as a state load sets them. Under
  // the lock, from any thread that changes parameters (the VST3 audio thread too): VST3 and VST2
  // send it later from a thread their format allows, RTAS on the host's idle call; AAX posts its
  // value requests at once (its parameter changes come on the host's thread). Base: nothing.
  virtual void ReportValuesChangedToHost();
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
  // -- Processing, after the table.
  // The product's part of StartFromSilence: forgets every sample processed so far (delay lines,
  // filter and envelope states, oversampling chains, convolvers, look-ahead buffers, meters and
  // the read-outs they hand to the editor) and keeps the set-up, the settings and the latency.
  // Under the lock on the host's thread, never during a block; clears and state resets only,
  // no allocation or design. Base: nothing.
  virtual void ClearProcessingHistory();
  // The product's part of FinishDeferredBuilds: every set-up it left to a builder
  // (BuildHandover.h) and that no block has taken up yet is made here and put in force, with the
  // latency it brings asked for (requestedLatency). Under the lock, in a host call outside real
  // time (never during a real-time block); may allocate and design. Base: nothing.
  virtual void CompleteDeferredBuilds();
  // The product's step after a whole state or preset load made through LoadWholeState, on the
  // loading thread once the instance lock is released: what the load left to be built without
  // the lock (StateLoadFinishesUnlocked) is built here and handed over lock-free, so that the call
  // returns with the state built and the next block takes it up at its start, and an audio thread
  // that starts meanwhile never waits for the build. No lock of its own; a block may run
  // meanwhile. Base: nothing.
  virtual void AfterStateLoad();

  // ---- Processing starts again: VST3 setActive and VST2 effMainsChanged switching it on, AAX
  // offline starts and ends, a standalone stream start. The first block after it hears nothing
  // of the audio before: the bypass delay line and ClearProcessingHistory cleared, under the
  // lock. A restart at the same rate is no new set-up: it costs clears, no allocation.
  void StartFromSilence();

  // ---- Work built away from the audio thread. While blocks run in real time a set-up that takes
  // long is left to a builder and reaches the audio at a block's start; a host call made outside
  // real time finishes it, so that the next block runs it and every latency query after the call
  // answers its delay: VST3 setActive, setupProcessing, setProcessing and a process call in
  // offline mode; VST2 mains on and off and a block at the offline process level; AAX set-up,
  // offline starts and ends and offline blocks; RTAS set-up and AudioSuite blocks; a standalone
  // stream start. Under the lock: the product's CompleteDeferredBuilds, then the requested
  // latency made the latency (the wrapper tells the host as its format allows).
  void FinishDeferredBuilds();

  // ---- A whole state or preset loaded by a call outside real time: every wrapper's chunk, state
  // and program calls (VST3 setState and setControllerState, VST2 set-chunk and set-program, AAX
  // and RTAS chunks) and bank loads go through here alike. load() runs under the lock, then the
  // product's AfterStateLoad after the lock is released; load()'s value is returned.
  template <typename Load>
  auto LoadWholeState(Load&& load) {
    auto result = [&] {
      IScopedLock lock(&instanceLock);
      const bool outer = stateLoadFinishesUnlocked;
      stateLoadFinishesUnlocked = true;
      auto value = load();
      stateLoadFinishesUnlocked = outer;
      return value;
    }();
    AfterStateLoad();
    return result;
  }
  // Under the lock, while a state or preset is read: whether AfterStateLoad follows once the lock
  // is released, so that a build the state needs before the first block may be left to it.
  bool StateLoadFinishesUnlocked() const noexcept { return stateLoadFinishesUnlocked; }

  // ---- Changes a host makes on its audio thread at a real-time block's start: the VST3 process
  // call's own parameter queue, a program change among them. Under the lock, while one is
  // applied, ChangesOnAudioThread says so: a set-up that a change before the first block since a
  // start would build in its call (nothing was heard yet) is left to the builder then, as while
  // blocks run, so that the block never waits for it. Offline blocks are no such changes.
  bool ChangesOnAudioThread() const noexcept { return changesOnAudioThread; }

  // ---- Parameters.
  int NumParameters() const noexcept { return parameters.Count(); }
  IParamValue* ParameterAt(int index) const noexcept { return parameters.At<IParamValue>(index); }
  // The exact match after occurrence others of that name, -1 when none.
  int FindParameterByName(const char* name, int occurrence = 0) const noexcept;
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
  // Whether the change applied now is one of a whole state's or preset's (ApplyAllParameterChanges):
  // its values go in as they were saved, so links and the rules that keep values in order leave
  // the others alone.
  bool IsApplyingWholeState() const noexcept { return gestureIndex == kWholeStateApply; }

  // ---- Host and format identity.
  void SetHost(const char* hostName, int hostVersionPacked);
  // A latency change for the hosts listed (host ids) to hear of now: when the identified host is
  // one of them and samples differs from the latency, samples becomes the requested latency and
  // ChangeLatency reports it. For any other host it does nothing: the requestedLatency the
  // product sets reaches it from the end of the next block.
  void ReportLatencyForHost(int samples, std::span<const int> hosts);
  // The largest latency the product can report at the current rate, from its set-up (not the
  // audio thread): the bypass delay line holds storage for it, so that latency changes made on a
  // host's audio thread (a factor, a look-ahead) allocate nothing.
  void ReserveLatency(int samples) noexcept;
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
  // Whether this block's input channel came through the finite conversion (finiteFloatInputs).
  bool InputFinite(int index) const noexcept;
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
  // current state into an empty one as "user preset N"; on success the slot becomes current and
  // the editor's controls show the values.
  bool SelectPreset(int index, bool selective);
  // The same but for the controls, which the caller brings up to date later (PushParametersToGui),
  // off the lock it holds for the selection.
  bool SelectPresetQuietly(int index, bool selective);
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
  // "preset.txt" in folder (a product's data folder; a missing separator at its end is added):
  // the current values of the table's parameters (PresetParamEntry.h; kinds 2 and 3 as whole
  // numbers, 4 in the entry's format) as a MakePresetFromNamedParams call, with LF line ends and
  // tab indents, after a line "mmax_presets++;" when countLine is set. The file is replaced
  // whole (written beside it and renamed) or left alone: false for an empty or missing folder or
  // one that cannot take it. The values are copied under the lock and written after it.
  bool WritePresetDump(const char* folder, const PresetParamEntry* table, bool countLine);
  // What a MakePresetFromBlob line makes: the chunk of byteCount bytes from its Base64 text into
  // the first free slot under the name. False, no slot changed, when no slot is free or the
  // text does not decode to exactly byteCount bytes.
  bool MakePresetFromBlob(const char* name, const char* base64, int byteCount);

  // ---- Preset files and banks.
  void SetProductStrings(const char* vendor, const char* product, const char* version) noexcept;
  bool SerializePresets(IStateBuffer* bank);
  // Reads a bank whole or not at all. Its records are parsed off the instance lock, which it takes
  // only to exchange the slots and read the current one's state (VST2 set-chunk, no lock held);
  // the caller then shows the values to the editor (PushParametersToGui).
  int UnserializePresets(const IStateBuffer* bank, int pos);
  // Where a state chunk of this product at pos ends, checked as far as it can be without setting
  // anything (the parameter block whole; a product section bounded by its size): -1 when a reader
  // would refuse it for that. Takes no lock.
  int StateChunkEnd(const IStateBuffer& chunk, int pos);

  // The requested latency becomes the latency. Every block does it at its end, under the lock
  // it holds, so what the host's queries answer is the delay of the audio from that block on,
  // whether blocks come paced or back to back; the wrapper then tells the host from a thread its
  // format allows. The editor's background tick (VST2, VST3, standalone) and the RTAS idle call
  // do it too while no blocks come, when the instance lock is free at once.
  void ApplyRequestedLatency();
  void ApplyRequestedLatencyInBlock();
  // The same while no host has read the latency: once the product is made (CreatePlugin, before
  // the background thread starts) and at the format's first set-up of the new instance (VST3
  // initialize). No host is told: it reads the latency afterwards.
  void ApplyRequestedLatencyUnannounced();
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
  // A product that would copy its inputs finite anyway (FloatToFiniteDouble) has a 32-bit host's
  // converted so in the same pass, when the block is to run it; a bypassed block's input stays
  // as it comes. InputFinite tells which channels came so.
  bool finiteFloatInputs = false;
  bool offlineQuery = false;
  int32_t currentPreset = 0;
  double sampleRate = 44100.0;
  int32_t blockSize = 0;
  // Changed under the instance lock (ChangeLatency), from the background tick too; read by hosts'
  // queries, the editor and tests without it.
  std::atomic<int32_t> latency;
  IChannelDelay* bypassDelay = nullptr;  // owned
  int32_t reservedLatency = 0;           // ReserveLatency's, for a line made after it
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
  // Products with the plain chunk: the base readers refuse a chunk whose values are not all its
  // own (PlainStateFits: each in its range, whole where the parameter is not continuous), which
  // tells another product's bytes and damaged ones from this product's.
  bool plainStateMustFit = false;
  // One-shot: the host's next update of this parameter index is the echo of a value the product
  // set itself and is dropped (-1: none). Set by a product; cleared by the wrapper that drops it.
  int32_t skipHostEchoIndex = -1;
  // The parameter whose change from an editor gesture is being applied (-1: none; during
  // ApplyAllParameterChanges kWholeStateApply, which is no parameter's); set and restored by
  // SetParameterFromGUI and ApplyAllParameterChanges, under the instance lock.
  static constexpr int32_t kWholeStateApply = -2;
  int32_t gestureIndex = -1;
  // Set by LoadWholeState while its load runs, under the instance lock (StateLoadFinishesUnlocked).
  bool stateLoadFinishesUnlocked = false;
  // Set by the wrapper while it applies a real-time block's own changes (ChangesOnAudioThread).
  bool changesOnAudioThread = false;

private:
  void ParseChannelLayouts(const char* text, int* maxInputs, int* maxOutputs) noexcept;
  void MakeChannels(PointerList* channels, HeapBuffer* pointers, int count) noexcept;
  void CopyInputsToOutputs(double** inputs, double** outputs, int frames) const noexcept;
  void ConvertOutputsToFloat(int frames) const noexcept;
  void SilenceOutputsBeyondDelay(int frames) const noexcept;
};
