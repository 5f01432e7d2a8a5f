#pragma once
// The host's DAE and DigiExt services as a plug-in reaches them. A host hands its table to the
// module entry (NewPlugIn); every call below answers an error or a neutral value when the host
// left a service out. Nothing is loaded by name: where a plug-in would look a function up in a
// host library, the host's own table answers, so no file on the search path can stand in for it.
#include "platform/rtas/RtasTypes.h"

namespace rtas {

// The host's MIDI and transport object for one instance; the host owns it.
class DirectMidiClient {
 public:
  virtual void SetNodeName(int32_t node, const char* name, int32_t kind, int32_t flags) = 0;
  // The input events of the current block; null when there are none.
  virtual const DirectMidiPacketList* PacketList() = 0;
  virtual double Tempo() = 0;
  virtual void TimeSignature(int32_t* numerator, int32_t* denominator) = 0;
  virtual bool IsPlaying() = 0;
  virtual int64_t SamplePosition() = 0;         // the play position
  virtual int64_t StoppedSamplePosition() = 0;  // where the transport rests
  virtual int64_t SampleToTicks(int64_t samplePosition) = 0;  // 960000 ticks per quarter note

 protected:
  ~DirectMidiClient() = default;
};

// What a process tells the host about the client it registers.
struct DirectMidiClientDescription {
  OSType productId = 0;
  int32_t processId = 0;
};

// The host's services. Host-side notices about controls stand here too: in a real host they are
// the library's own channel to the automation system.
struct DaeHost {
  ComponentResult (*gestalt)(OSType selector, int32_t* value) = nullptr;
  uint16_t (*getVersion)() = nullptr;
  ComponentResult (*dispatchToken)(const uint8_t* token, int32_t size) = nullptr;
  ComponentResult (*registerDirectMidiClient)(int32_t version, void* context,
                                              const DirectMidiClientDescription* description,
                                              DirectMidiClient** client) = nullptr;
  ComponentResult (*unregisterDirectMidiClient)(DirectMidiClient* client) = nullptr;
  void* (*hostFunction)(const char* library, const char* name) = nullptr;
  void* (*portWindow)(void* port) = nullptr;  // the host window of a drawing port
  // The host's window system, for editors that join it (platform::JoinWindowSystem); null when
  // the host's windows are not of this tree's window system.
  void* (*windowSystem)() = nullptr;
  void (*controlTouched)(int32_t processId, int32_t controlIndex) = nullptr;
  void (*controlReleased)(int32_t processId, int32_t controlIndex) = nullptr;
  void (*controlAutomated)(int32_t processId, int32_t controlIndex, int32_t value) = nullptr;
};

// Set by the module entry; a copy is kept, so the host's table may be temporary.
void InstallDaeHost(const DaeHost* host) noexcept;
const DaeHost& InstalledDaeHost() noexcept;

ComponentResult FicGestalt(OSType selector, int32_t* value) noexcept;
uint16_t FicGetVersion() noexcept;
ComponentResult FicSDSDispatchToken(const uint8_t* token, int32_t size) noexcept;
ComponentResult FicRegisterDirectMIDIClient(int32_t version, void* context,
                                            const DirectMidiClientDescription* description,
                                            DirectMidiClient** client) noexcept;
ComponentResult FicUnRegisterDirectMIDIClient(DirectMidiClient* client) noexcept;
void* FicHostFunction(const char* library, const char* name) noexcept;
void* DigiExtPortWindow(void* port) noexcept;
void* HostWindowSystem() noexcept;

}  // namespace rtas
