/*
 * Defines the data that host and plug-in exchange by pointer, so the order, width and type of the
 * members are the contract between separately built binaries. For a processing call, ProcessData
 * ties together the bus buffers, parameter changes, event lists and time information; each Event
 * in turn carries one payload in a union. The assertions at the end stop the build for many layout
 * changes, but not for a swap of equally sized neighbours such as ViewRect's left and top.
 */
#pragma once
// The records of the VST3 binary interface, laid out as Linux hosts lay them out (no packing
// pragmas: natural alignment on x86_64, 4-byte alignment of 8-byte members on i386), each with
// its size and the offsets that differ between targets checked at compile time.
#include <cstddef>

#include "platform/vst3/Vst3Base.h"

namespace vst3 {

struct FactoryInfo {
  char vendor[64];
  char url[256];
  char email[128];
  int32_t flags;
};

struct ClassInfo {
  Tuid cid;
  int32_t cardinality;
  char category[32];
  char name[64];
};

// Begins with the same members as ClassInfo, so the first 116 bytes of both agree and the
// additions start at classFlags.
struct ClassInfo2 {
  Tuid cid;
  int32_t cardinality;
  char category[32];
  char name[64];
  uint32_t classFlags;
  char subCategories[128];
  char vendor[64];
  char version[64];
  char sdkVersion[64];
};

// Only name, vendor and the two versions are 16-bit text; category and subCategories stay char.
// The wider name takes 128 bytes instead of 64, so classFlags moves from 116 to 180 and this
// record can't be read as a ClassInfo2.
struct ClassInfoW {
  Tuid cid;
  int32_t cardinality;
  char category[32];
  Char16 name[64];
  uint32_t classFlags;
  char subCategories[128];
  Char16 vendor[64];
  Char16 version[64];
  Char16 sdkVersion[64];
};

struct BusInfo {
  int32_t mediaType;
  int32_t direction;
  int32_t channelCount;
  // Holds 128 units of 16 bits, terminator included, which makes 256 bytes and puts busType at 12
  // + 256 = 268.
  String128 name;
  int32_t busType;
  uint32_t flags;
};

struct RoutingInfo {
  int32_t mediaType;
  int32_t busIndex;
  int32_t channel;
};

struct FrameRate {
  uint32_t framesPerSecond;
  uint32_t flags;
};

struct Chord {
  uint8_t keyNote;
  uint8_t rootNote;
  int16_t chordMask;
};

// Stores edges, not a size: the width is right - left and the height bottom - top.
struct ViewRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

struct UnitInfo {
  int32_t id;
  int32_t parentUnitId;
  String128 name;
  int32_t programListId;
};

// One entry of a host's context menu. Flag bits: 1 separator, 2 disabled, 4 checked, 8|2 group
// start, 16|1 group end.
struct ContextMenuItem {
  String128 name;
  // The number by which IContextMenuTarget::executeMenuItem tells the items apart.
  int32_t tag;
  // Group values contain other flags: a group start is 8|2 = 10 and a group end 16|1 = 17. A test
  // of bit 2 or bit 1 alone therefore matches them too, so compare the whole group value first.
  int32_t flags;
};

struct ProgramListInfo {
  int32_t id;
  String128 name;
  int32_t programCount;
};

struct ParameterInfo {
  ParamId id;
  String128 title;
  String128 shortTitle;
  String128 units;
  // The number of steps, not of values: 0 is continuous, 1 gives two values and 4 gives five.
  int32_t stepCount;
  double defaultNormalizedValue;
  int32_t unitId;
  int32_t flags;
};

struct ProcessSetup {
  int32_t processMode;
  int32_t symbolicSampleSize;
  int32_t maxSamplesPerBlock;
  // Follows 12 bytes of integers, so x86_64 inserts 4 bytes of padding to reach offset 16, while
  // i386 places it directly at 12.
  double sampleRate;
};

struct ProcessContext {
  // Bits of ContextStates. Several members mean something only while their bit is set, for
  // instance tempo with kTempoValid, so test the bit before reading.
  uint32_t state;
  double sampleRate;
  int64_t projectTimeSamples;
  int64_t systemTime;
  int64_t continousTimeSamples;
  double projectTimeMusic;
  double barPositionMusic;
  double cycleStartMusic;
  double cycleEndMusic;
  double tempo;
  int32_t timeSigNumerator;
  int32_t timeSigDenominator;
  Chord chord;
  int32_t smpteOffsetSubframes;
  FrameRate frameRate;
  int32_t samplesToNextClock;
};

struct AudioBusBuffers {
  int32_t numChannels;
  // One bit per channel, the lowest for channel 0: 0x3 marks both channels of a stereo bus as
  // silent.
  uint64_t silenceFlags;
  // Both pointers share one storage; symbolicSampleSize in ProcessData decides which to use,
  // kSample32 for the float buffers and kSample64 for the double ones.
  union {
    float** channelBuffers32;
    double** channelBuffers64;
  };
};

// Declared rather than included, because Vst3Interfaces.h itself includes this header; the
// pointers below need no full definition.
class IParameterChanges;
class IEventList;

struct ProcessData {
  int32_t processMode;
  int32_t symbolicSampleSize;
  int32_t numSamples;
  // Counts the entries of inputs, that is buses and not channels; each entry has its own
  // numChannels. numOutputs does the same for outputs.
  int32_t numInputs;
  int32_t numOutputs;
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  // A host may pass null here, so check the pointer before reading any time information.
  ProcessContext* processContext;
};

struct NoteOnEvent {
  int16_t channel;
  int16_t pitch;
  float tuning;
  float velocity;
  int32_t length;
  int32_t noteId;
};

// The order differs from NoteOnEvent: velocity is at offset 4 here and 8 there, noteId at 8 and
// 16, and tuning comes last. Reading one record as the other mixes up these values.
struct NoteOffEvent {
  int16_t channel;
  int16_t pitch;
  float velocity;
  int32_t noteId;
  float tuning;
};

struct DataEvent {
  uint32_t size;
  uint32_t type;
  // The event refers to the bytes without holding them, so copying the event copies just the
  // pointer and the data must outlive its use.
  const uint8_t* bytes;
};

struct PolyPressureEvent {
  int16_t channel;
  int16_t pitch;
  float pressure;
  int32_t noteId;
};

struct ChordEvent {
  int16_t root;
  int16_t bassNote;
  int16_t mask;
  uint16_t textLen;
  const Char16* text;
};

// Three 16-bit members end at 6, so 2 bytes of padding put text at 8 on both targets. ChordEvent
// has four such members and needs no padding.
struct ScaleEvent {
  int16_t root;
  int16_t mask;
  uint16_t textLen;
  const Char16* text;
};

struct LegacyMidiCcOutEvent {
  uint8_t controlNumber;
  int8_t channel;
  int8_t value;
  int8_t value2;
};

struct NoteExpressionValueEvent {
  uint32_t typeId;
  int32_t noteId;
  double value;
};

struct NoteExpressionTextEvent {
  int32_t noteId;
  uint32_t textLen;
  const Char16* text;
};

struct Event {
  int32_t busIndex;
  int32_t sampleOffset;
  double ppqPosition;
  uint16_t flags;
  // One of EventTypes, naming the union member that was filled. Set it together with that member,
  // since nothing else records which one is valid.
  uint16_t type;
  union {
    NoteOnEvent noteOn;
    NoteOffEvent noteOff;
    DataEvent data;
    PolyPressureEvent polyPressure;
    NoteExpressionValueEvent noteExpressionValue;
    NoteExpressionTextEvent noteExpressionText;
    ChordEvent chord;
    ScaleEvent scale;
    LegacyMidiCcOutEvent midiCcOut;
  };
};

// ---- Layout checks. The same on every target:
static_assert(sizeof(FactoryInfo) == 452 && offsetof(FactoryInfo, flags) == 448);
static_assert(sizeof(ClassInfo) == 116 && offsetof(ClassInfo, name) == 52);
static_assert(sizeof(ClassInfo2) == 440 && offsetof(ClassInfo2, classFlags) == 116 &&
              offsetof(ClassInfo2, subCategories) == 120 && offsetof(ClassInfo2, vendor) == 248 &&
              offsetof(ClassInfo2, version) == 312 && offsetof(ClassInfo2, sdkVersion) == 376);
static_assert(sizeof(ClassInfoW) == 696 && offsetof(ClassInfoW, name) == 52 && offsetof(ClassInfoW, classFlags) == 180 &&
              offsetof(ClassInfoW, subCategories) == 184 && offsetof(ClassInfoW, vendor) == 312 &&
              offsetof(ClassInfoW, version) == 440 && offsetof(ClassInfoW, sdkVersion) == 568);
static_assert(sizeof(BusInfo) == 276 && offsetof(BusInfo, name) == 12 && offsetof(BusInfo, busType) == 268 &&
              offsetof(BusInfo, flags) == 272);
static_assert(sizeof(RoutingInfo) == 12 && sizeof(FrameRate) == 8 && sizeof(Chord) == 4 && alignof(Chord) == 2);
static_assert(sizeof(ViewRect) == 16 && offsetof(ViewRect, bottom) == 12);
static_assert(sizeof(UnitInfo) == 268 && offsetof(UnitInfo, name) == 8 && offsetof(UnitInfo, programListId) == 264);
static_assert(sizeof(ProgramListInfo) == 264 && offsetof(ProgramListInfo, programCount) == 260);
static_assert(sizeof(ContextMenuItem) == 264 && offsetof(ContextMenuItem, tag) == 256 &&
              offsetof(ContextMenuItem, flags) == 260 && alignof(ContextMenuItem) == 4);
// The id, three 256-byte strings and stepCount add up to 776, a multiple of 8, so the double needs
// no padding and the offsets agree on both targets.
static_assert(sizeof(ParameterInfo) == 792 && offsetof(ParameterInfo, title) == 4 &&
              offsetof(ParameterInfo, shortTitle) == 260 && offsetof(ParameterInfo, units) == 516 &&
              offsetof(ParameterInfo, stepCount) == 772 && offsetof(ParameterInfo, defaultNormalizedValue) == 776 &&
              offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788);
static_assert(sizeof(NoteOnEvent) == 20 && sizeof(NoteOffEvent) == 16 && sizeof(PolyPressureEvent) == 12 &&
              sizeof(LegacyMidiCcOutEvent) == 4 && sizeof(NoteExpressionValueEvent) == 16);
static_assert(offsetof(Event, flags) == 16 && offsetof(Event, type) == 18);
static_assert(sizeof(Tuid) == 16 && sizeof(String128) == 256 && sizeof(SpeakerArrangement) == 8 &&
              sizeof(Bool8) == 1 && sizeof(Result) == 4);

#if defined(__x86_64__) || defined(_M_X64)
static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16);
// The last member ends at 108, and the 8-byte alignment of the record rounds its size up to 112.
static_assert(sizeof(ProcessContext) == 112 && offsetof(ProcessContext, sampleRate) == 8 &&
              offsetof(ProcessContext, projectTimeSamples) == 16 && offsetof(ProcessContext, systemTime) == 24 &&
              offsetof(ProcessContext, continousTimeSamples) == 32 && offsetof(ProcessContext, projectTimeMusic) == 40 &&
              offsetof(ProcessContext, barPositionMusic) == 48 && offsetof(ProcessContext, cycleStartMusic) == 56 &&
              offsetof(ProcessContext, cycleEndMusic) == 64 && offsetof(ProcessContext, tempo) == 72 &&
              offsetof(ProcessContext, timeSigNumerator) == 80 && offsetof(ProcessContext, timeSigDenominator) == 84 &&
              offsetof(ProcessContext, chord) == 88 && offsetof(ProcessContext, smpteOffsetSubframes) == 92 &&
              offsetof(ProcessContext, frameRate) == 96 && offsetof(ProcessContext, samplesToNextClock) == 104);
static_assert(sizeof(AudioBusBuffers) == 24 && offsetof(AudioBusBuffers, silenceFlags) == 8 &&
              offsetof(AudioBusBuffers, channelBuffers32) == 16);
// Five integers take 20 bytes, 4 more align the first pointer at 24, and seven 8-byte pointers
// give 80.
static_assert(sizeof(ProcessData) == 80 && offsetof(ProcessData, inputs) == 24 && offsetof(ProcessData, outputs) == 32 &&
              offsetof(ProcessData, inputParameterChanges) == 40 && offsetof(ProcessData, outputParameterChanges) == 48 &&
              offsetof(ProcessData, inputEvents) == 56 && offsetof(ProcessData, outputEvents) == 64 &&
              offsetof(ProcessData, processContext) == 72);
// The members before the union end at 20, which 8-byte alignment moves to 24. The largest payload,
// NoteOnEvent with 20 bytes, would end at 44, rounded up to 48.
static_assert(sizeof(Event) == 48 && offsetof(Event, noteOn) == 24 && alignof(ParameterInfo) == 8);
static_assert(sizeof(DataEvent) == 16 && sizeof(ChordEvent) == 16 && sizeof(ScaleEvent) == 16 &&
              offsetof(ScaleEvent, text) == 8 && sizeof(NoteExpressionTextEvent) == 16);
#elif defined(__i386__)
static_assert(sizeof(ProcessSetup) == 20 && offsetof(ProcessSetup, sampleRate) == 12);
// Without the padding after state, the members from sampleRate on sit 4 bytes lower than on
// x86_64, and no tail padding is left: 100 + 4 = 104.
static_assert(sizeof(ProcessContext) == 104 && offsetof(ProcessContext, sampleRate) == 4 &&
              offsetof(ProcessContext, projectTimeSamples) == 12 && offsetof(ProcessContext, systemTime) == 20 &&
              offsetof(ProcessContext, continousTimeSamples) == 28 && offsetof(ProcessContext, projectTimeMusic) == 36 &&
              offsetof(ProcessContext, barPositionMusic) == 44 && offsetof(ProcessContext, cycleStartMusic) == 52 &&
              offsetof(ProcessContext, cycleEndMusic) == 60 && offsetof(ProcessContext, tempo) == 68 &&
              offsetof(ProcessContext, timeSigNumerator) == 76 && offsetof(ProcessContext, timeSigDenominator) == 80 &&
              offsetof(ProcessContext, chord) == 84 && offsetof(ProcessContext, smpteOffsetSubframes) == 88 &&
              offsetof(ProcessContext, frameRate) == 92 && offsetof(ProcessContext, samplesToNextClock) == 100);
static_assert(sizeof(AudioBusBuffers) == 16 && offsetof(AudioBusBuffers, silenceFlags) == 4 &&
              offsetof(AudioBusBuffers, channelBuffers32) == 12);
// Twenty bytes of integers and seven 4-byte pointers give 48 with no gap.
static_assert(sizeof(ProcessData) == 48 && offsetof(ProcessData, inputs) == 20 && offsetof(ProcessData, outputs) == 24 &&
              offsetof(ProcessData, inputParameterChanges) == 28 && offsetof(ProcessData, outputParameterChanges) == 32 &&
              offsetof(ProcessData, inputEvents) == 36 && offsetof(ProcessData, outputEvents) == 40 &&
              offsetof(ProcessData, processContext) == 44);
// With 4-byte alignment the union starts right at 20, and NoteOnEvent's 20 bytes bring the size to
// 40.
static_assert(sizeof(Event) == 40 && offsetof(Event, noteOn) == 20 && alignof(ParameterInfo) == 4);
static_assert(sizeof(DataEvent) == 12 && sizeof(ChordEvent) == 12 && sizeof(ScaleEvent) == 12 &&
              sizeof(NoteExpressionTextEvent) == 12);
#else
#error "VST3 layouts are checked for x86_64 and i386 Linux only"
#endif

}  // namespace vst3
