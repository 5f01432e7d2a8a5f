/*
 * Names the integers and strings that the interface methods and records carry. Some enums are
 * alternatives, of which one applies at a time; others are bits to be combined with |. Each enum
 * fixes an underlying type, so its values have a known width and convert implicitly to the plain
 * integer fields and arguments.
 */
#pragma once
// Numbers of the VST3 binary interface that travel in records and method arguments.
#include <cstdint>

namespace vst3 {

enum MediaType : int32_t { kAudio = 0, kEvent = 1 };
enum BusDirection : int32_t { kInput = 0, kOutput = 1 };
enum BusType : int32_t { kMain = 0, kAux = 1 };
enum BusFlags : uint32_t { kDefaultActive = 0x1, kIsControlVoltage = 0x2 };
// The enumerators are unscoped and land directly in the namespace, so a name can't be used by two
// enums: hence kOfflineProcessing here beside kOffline below.
enum IoMode : int32_t { kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2 };
enum ProcessMode : int32_t { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
enum SymbolicSampleSize : int32_t { kSample32 = 0, kSample64 = 1 };

enum ParameterFlags : int32_t {
  kCanAutomate = 0x1, kIsReadOnly = 0x2, kIsWrapAround = 0x4, kIsList = 0x8, kIsHidden = 0x10,
  kIsProgramChange = 0x8000, kIsBypass = 0x10000,
};

// Bits for the argument of restartComponent; changed latency and changed titles together are 0x8 |
// 0x10 = 0x18.
enum RestartFlags : int32_t {
  kReloadComponent = 0x1, kIoChanged = 0x2, kParamValuesChanged = 0x4, kLatencyChanged = 0x8,
  kParamTitlesChanged = 0x10, kMidiCcAssignmentChanged = 0x20, kNoteExpressionChanged = 0x40,
  kIoTitlesChanged = 0x80, kPrefetchableSupportChanged = 0x100, kRoutingInfoChanged = 0x200,
};

enum ContextStates : uint32_t {
  kPlaying = 0x2, kCycleActive = 0x4, kRecording = 0x8, kSystemTimeValid = 0x100, kProjectTimeValid = 0x200,
  kTempoValid = 0x400, kBarPositionValid = 0x800, kCycleValid = 0x1000, kTimeSigValid = 0x2000,
  kSmpteValid = 0x4000, kClockValid = 0x8000, kContTimeValid = 0x20000, kChordValid = 0x40000,
};

// These bits don't line up with ContextStates: tempo is 0x40 here but 0x400 there, so a mask of
// one can't serve as the other.
enum ContextRequirements : uint32_t {
  kNeedSystemTime = 0x1, kNeedContinousTimeSamples = 0x2, kNeedProjectTimeMusic = 0x4, kNeedBarPositionMusic = 0x8,
  kNeedCycleMusic = 0x10, kNeedSamplesToNextClock = 0x20, kNeedTempo = 0x40, kNeedTimeSignature = 0x80,
  kNeedChord = 0x100, kNeedFrameRate = 0x200, kNeedTransportState = 0x400,
};

// Sixteen bits wide like Event::type, where the value selects the union member to read.
enum EventTypes : uint16_t {
  kNoteOnEvent = 0, kNoteOffEvent = 1, kDataEvent = 2, kPolyPressureEvent = 3, kNoteExpressionValueEvent = 4,
  kNoteExpressionTextEvent = 5, kChordEvent = 6, kScaleEvent = 7, kLegacyMidiCcOutEvent = 0xFFFF,
};
enum EventFlags : uint16_t { kIsLive = 0x1 };

enum FactoryFlags : int32_t { kUnicode = 0x10 };
enum ComponentFlags : uint32_t { kDistributable = 0x1, kSimpleModeSupported = 0x2 };
inline constexpr int32_t kManyInstances = 0x7FFFFFFF;
inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";
inline constexpr const char* kVstComponentControllerClass = "Component Controller Class";

enum SeekMode : int32_t { kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2 };

inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";
inline constexpr const char* kPlatformTypeHWND = "HWND";
inline constexpr const char* kPlatformTypeNSView = "NSView";

namespace speaker {
inline constexpr uint64_t kMono = 0x80000;
inline constexpr uint64_t kStereo = 0x3;
}  // namespace speaker

}  // namespace vst3
