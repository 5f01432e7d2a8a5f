#pragma once
// The VST 2.4 binary interface as hosts on Linux read it: the effect record, the function types
// and the records passed through the dispatcher and the host callback, with the opcode and flag
// numbers both sides use. Layouts follow the platform's natural alignment; the asserts below pin
// every offset for x86_64 and i386, because hosts read these records by byte offset.
// Only C headers here, so the layout can also be checked with a freestanding 32-bit compile.
#include <stddef.h>
#include <stdint.h>

namespace vst2 {

struct EffectRecord;

using HostCallback = intptr_t (*)(EffectRecord* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt);
using DispatcherProc = HostCallback;
using ProcessProc = void (*)(EffectRecord* effect, float** inputs, float** outputs, int32_t frames);
using ProcessDoubleProc = void (*)(EffectRecord* effect, double** inputs, double** outputs, int32_t frames);
using SetParameterProc = void (*)(EffectRecord* effect, int32_t index, float value);
using GetParameterProc = float (*)(EffectRecord* effect, int32_t index);
using EntryProc = EffectRecord* (*)(HostCallback host);

inline constexpr int32_t kEffectMagic = 0x56737450;  // "VstP" from the high byte down
inline constexpr int32_t kInterfaceVersion = 2400;

struct EffectRecord {
  int32_t magic;
  DispatcherProc dispatcher;
  ProcessProc process;  // accumulating
  SetParameterProc setParameter;
  GetParameterProc getParameter;
  int32_t numPrograms;
  int32_t numParams;
  int32_t numInputs;
  int32_t numOutputs;
  int32_t flags;
  intptr_t hostReserved1;  // the host's: never written by the plug-in
  intptr_t hostReserved2;
  int32_t initialDelay;
  int32_t unusedQuality1;
  int32_t unusedQuality2;
  float ioRatio;
  void* object;  // the plug-in's
  void* user;    // the host's
  int32_t uniqueID;
  int32_t version;
  ProcessProc processReplacing;
  ProcessDoubleProc processDoubleReplacing;
  char padding[56];
};

// Effect record flags.
inline constexpr int32_t kFlagHasEditor = 1;
inline constexpr int32_t kFlagCanMono = 8;
inline constexpr int32_t kFlagCanReplace = 0x10;
inline constexpr int32_t kFlagProgramChunks = 0x20;
inline constexpr int32_t kFlagCanDoubleReplace = 0x1000;

struct EditorRect {
  int16_t top, left, bottom, right;
};

struct Event {  // the common head of every event
  int32_t type;
  int32_t byteSize;
  int32_t deltaFrames;
  int32_t flags;
  char data[16];
};

struct EventList {
  int32_t count;
  intptr_t reserved;
  Event* events[2];  // allocated longer: count pointers
};

inline constexpr int32_t kMidiEventType = 1;
inline constexpr int32_t kSysExEventType = 6;

struct MidiEvent {
  int32_t type;  // kMidiEventType
  int32_t byteSize;
  int32_t deltaFrames;
  int32_t flags;
  int32_t noteLength;
  int32_t noteOffset;
  char midiData[4];
  int8_t detune;
  uint8_t noteOffVelocity;
  uint8_t reserved1;
  uint8_t reserved2;
};

struct SysExEvent {
  int32_t type;  // kSysExEventType
  int32_t byteSize;
  int32_t deltaFrames;
  int32_t flags;
  int32_t dumpBytes;
  intptr_t reserved1;
  char* dump;
  intptr_t reserved2;
};

struct TimeInfo {
  double samplePos;
  double sampleRate;
  double nanoSeconds;
  double ppqPos;
  double tempo;
  double barStartPos;
  double cycleStartPos;
  double cycleEndPos;
  int32_t timeSigNumerator;
  int32_t timeSigDenominator;
  int32_t smpteOffset;
  int32_t smpteFrameRate;
  int32_t samplesToNextClock;
  int32_t flags;
};

// Time-info flags.
inline constexpr int32_t kTimeTransportChanged = 1;
inline constexpr int32_t kTimePlaying = 2;
inline constexpr int32_t kTimeCycleActive = 4;
inline constexpr int32_t kTimeRecording = 8;
inline constexpr int32_t kTimeNanosValid = 256;
inline constexpr int32_t kTimePpqValid = 512;
inline constexpr int32_t kTimeTempoValid = 1024;
inline constexpr int32_t kTimeBarsValid = 2048;
inline constexpr int32_t kTimeCycleValid = 4096;
inline constexpr int32_t kTimeSignatureValid = 8192;

struct PinProperties {
  char label[64];
  int32_t flags;
  int32_t arrangementType;
  char shortLabel[8];
  char padding[48];
};

inline constexpr int32_t kPinActive = 1;
inline constexpr int32_t kPinStereo = 2;

struct SpeakerProperties {
  float azimuth, elevation, radius, reserved;
  char name[64];
  int32_t type;
  char padding[28];
};

struct SpeakerArrangement {
  int32_t type;
  int32_t numChannels;
  SpeakerProperties speakers[8];
};

inline constexpr int32_t kArrangementEmpty = -1;
inline constexpr int32_t kArrangementMono = 0;
inline constexpr int32_t kArrangementStereo = 1;
inline constexpr int32_t kArrangementUser = -2;

struct MidiKeyName {
  int32_t programIndex;
  int32_t keyNumber;
  char keyName[64];
  int32_t reserved;
  int32_t flags;
};

// What the host calls through the dispatcher.
enum EffectOpcode : int32_t {
  kEffOpen = 0,
  kEffClose = 1,
  kEffSetProgram = 2,
  kEffGetProgram = 3,
  kEffSetProgramName = 4,
  kEffGetProgramName = 5,
  kEffGetParamLabel = 6,
  kEffGetParamDisplay = 7,
  kEffGetParamName = 8,
  kEffSetSampleRate = 10,
  kEffSetBlockSize = 11,
  kEffMainsChanged = 12,
  kEffEditGetRect = 13,
  kEffEditOpen = 14,
  kEffEditClose = 15,
  kEffEditIdle = 19,
  kEffIdentify = 22,
  kEffGetChunk = 23,
  kEffSetChunk = 24,
  kEffProcessEvents = 25,
  kEffCanBeAutomated = 26,
  kEffString2Parameter = 27,
  kEffGetProgramNameIndexed = 29,
  kEffGetInputProperties = 33,
  kEffGetOutputProperties = 34,
  kEffGetPlugCategory = 35,
  kEffProcessVarIo = 41,
  kEffSetSpeakerArrangement = 42,
  kEffSetBypass = 44,
  kEffGetEffectName = 45,
  kEffGetVendorString = 47,
  kEffGetProductString = 48,
  kEffGetVendorVersion = 49,
  kEffVendorSpecific = 50,
  kEffCanDo = 51,
  kEffIdle = 53,
  kEffGetVstVersion = 58,
  kEffGetMidiKeyName = 66,
  kEffGetSpeakerArrangement = 69,
};

// What the plug-in calls through the host callback.
enum HostOpcode : int32_t {
  kHostAutomate = 0,
  kHostVersion = 1,
  kHostWantMidi = 6,
  kHostGetTime = 7,
  kHostProcessEvents = 8,
  kHostIoChanged = 13,
  kHostSizeWindow = 15,
  kHostGetSampleRate = 16,
  kHostGetBlockSize = 17,
  kHostGetCurrentProcessLevel = 23,
  kHostGetVendorString = 32,
  kHostGetProductString = 33,
  kHostGetVendorVersion = 34,
  kHostCanDo = 37,
  kHostUpdateDisplay = 42,
  kHostBeginEdit = 43,
  kHostEndEdit = 44,
};

inline constexpr int32_t kProcessLevelRealtime = 2;
inline constexpr int32_t kProcessLevelOffline = 4;

// Lengths of the texts the host hands buffers for, terminator included.
inline constexpr int kProgramNameLength = 24;
inline constexpr int kParamTextLength = 8;  // label, display and name by the interface's promise
inline constexpr int kParamTextLengthInPractice = 64;  // what hosts allocate by common practice
inline constexpr int kEffectNameLength = 32;
inline constexpr int kVendorStringLength = 64;
inline constexpr int kProductStringLength = 64;

inline constexpr int32_t kChunkMagic = 0x70666674;
inline constexpr int32_t kChunkVersion = 0x10000;
inline constexpr int32_t kIdentifyAnswer = 0x4E764566;   // "NvEf"
inline constexpr int32_t kCockosAnswer = 0xBEEF;
// Hosts compare the can-do answer with the unsigned 0xBEEF0000: on 64-bit targets it must not be
// sign-extended.
inline constexpr intptr_t kCockosCanDoAnswer = static_cast<intptr_t>(uintptr_t{0xBEEF0000u});
inline constexpr int32_t kVendorPreSonus = 0x50726553;  // "PreS"
inline constexpr int32_t kPreSonusGainReduction = 0x47526442;  // "GRdB"
// Ours: before it opens a headless editor, our host side hands the plug-in its window system
// (ptr, a platform::WindowSystemHandle) under this vendor-specific index; a plug-in that joins it
// answers 1, and the effEditOpen parent is then a window of that system. Real hosts never send it.
inline constexpr int32_t kVendorQuenfieldWindowSystem = 0x51665773;  // "QfWs"

// ---- Layout checks for both targets.
#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
static_assert(sizeof(EffectRecord) == 192);
static_assert(offsetof(EffectRecord, dispatcher) == 8 && offsetof(EffectRecord, process) == 16);
static_assert(offsetof(EffectRecord, setParameter) == 24 && offsetof(EffectRecord, getParameter) == 32);
static_assert(offsetof(EffectRecord, numPrograms) == 40 && offsetof(EffectRecord, numParams) == 44);
static_assert(offsetof(EffectRecord, numInputs) == 48 && offsetof(EffectRecord, numOutputs) == 52);
static_assert(offsetof(EffectRecord, flags) == 56 && offsetof(EffectRecord, hostReserved1) == 64);
static_assert(offsetof(EffectRecord, hostReserved2) == 72 && offsetof(EffectRecord, initialDelay) == 80);
static_assert(offsetof(EffectRecord, unusedQuality1) == 84 && offsetof(EffectRecord, unusedQuality2) == 88);
static_assert(offsetof(EffectRecord, ioRatio) == 92 && offsetof(EffectRecord, object) == 96);
static_assert(offsetof(EffectRecord, user) == 104 && offsetof(EffectRecord, uniqueID) == 112);
static_assert(offsetof(EffectRecord, version) == 116 && offsetof(EffectRecord, processReplacing) == 120);
static_assert(offsetof(EffectRecord, processDoubleReplacing) == 128 && offsetof(EffectRecord, padding) == 136);
static_assert(offsetof(EventList, events) == 16);
static_assert(sizeof(SysExEvent) == 48 && offsetof(SysExEvent, dump) == 32);
#elif UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(EffectRecord) == 144);
static_assert(offsetof(EffectRecord, dispatcher) == 4 && offsetof(EffectRecord, process) == 8);
static_assert(offsetof(EffectRecord, setParameter) == 12 && offsetof(EffectRecord, getParameter) == 16);
static_assert(offsetof(EffectRecord, numPrograms) == 20 && offsetof(EffectRecord, numParams) == 24);
static_assert(offsetof(EffectRecord, numInputs) == 28 && offsetof(EffectRecord, numOutputs) == 32);
static_assert(offsetof(EffectRecord, flags) == 36 && offsetof(EffectRecord, hostReserved1) == 40);
static_assert(offsetof(EffectRecord, hostReserved2) == 44 && offsetof(EffectRecord, initialDelay) == 48);
static_assert(offsetof(EffectRecord, unusedQuality1) == 52 && offsetof(EffectRecord, unusedQuality2) == 56);
static_assert(offsetof(EffectRecord, ioRatio) == 60 && offsetof(EffectRecord, object) == 64);
static_assert(offsetof(EffectRecord, user) == 68 && offsetof(EffectRecord, uniqueID) == 72);
static_assert(offsetof(EffectRecord, version) == 76 && offsetof(EffectRecord, processReplacing) == 80);
static_assert(offsetof(EffectRecord, processDoubleReplacing) == 84 && offsetof(EffectRecord, padding) == 88);
static_assert(offsetof(EventList, events) == 8);
static_assert(sizeof(SysExEvent) == 32 && offsetof(SysExEvent, dump) == 24);
#else
#error "VST2 records are laid out for 32- and 64-bit targets only"
#endif
static_assert(sizeof(EditorRect) == 8);
static_assert(sizeof(MidiEvent) == 32 && offsetof(MidiEvent, midiData) == 24 && offsetof(MidiEvent, detune) == 28);
static_assert(sizeof(TimeInfo) == 88 && offsetof(TimeInfo, timeSigNumerator) == 64 && offsetof(TimeInfo, flags) == 84);
static_assert(sizeof(PinProperties) == 128 && offsetof(PinProperties, flags) == 64);
static_assert(offsetof(PinProperties, arrangementType) == 68 && offsetof(PinProperties, shortLabel) == 72);
static_assert(sizeof(SpeakerProperties) == 112 && offsetof(SpeakerProperties, name) == 16);
static_assert(offsetof(SpeakerProperties, type) == 80);
static_assert(sizeof(SpeakerArrangement) == 904 && offsetof(SpeakerArrangement, speakers) == 8);
static_assert(sizeof(MidiKeyName) == 80 && offsetof(MidiKeyName, keyName) == 8 && offsetof(MidiKeyName, flags) == 76);

}  // namespace vst2
