#pragma once
// One VST2 host instance as the plug-in sees it through the host callback: what the host answers
// (settable, so tests can act as particular hosts) and what the plug-in asked of it. The record
// may be read while the plug-in calls in from its own threads.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst2/Vst2Abi.h"

namespace platform {
class Window;
}

namespace vst2 {

struct HostEvent {
  int32_t opcode;  // kHostAutomate, kHostBeginEdit, kHostEndEdit, kHostSizeWindow, kHostProcessEvents, ...
  int32_t index = 0;
  float value = 0.0f;    // automation: the normalised value
  intptr_t extra = 0;    // size window: the height; events: the first event's type
  std::vector<uint8_t> bytes;  // events: the first event's MIDI bytes or system-exclusive dump

  bool operator==(const HostEvent&) const = default;
};

class HostState {
 public:
  // ---- What the host answers.
  std::string productString = "Quenfield Host";  // hosts are identified by it
  std::string vendorString = "Quenfield";
  intptr_t vendorVersion = 10000;
  double sampleRate = 44100.0;
  int32_t blockSize = 1024;
  int32_t processLevel = kProcessLevelRealtime;
  bool hasTime = true;         // without, get time answers null
  TimeInfo time{};             // samplePos follows the processed blocks
  bool acceptsIoChanged = true;
  bool acceptsSizeWindow = true;
  // The window an open editor is in: a size-window request it accepts resizes it, as a host's
  // does. Set and used on the GUI thread.
  platform::Window* editorWindow = nullptr;

  // ---- What the plug-in asked.
  std::vector<HostEvent> Events() const;
  std::vector<HostEvent> EventsOf(int32_t opcode) const;
  int Count(int32_t opcode) const;
  // The thread of each I/O-changed call: hosts take it from their UI thread only.
  std::vector<std::thread::id> IoChangedThreads() const;
  void Clear();

  // The host callback's work for this instance.
  intptr_t Answer(EffectRecord* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

 private:
  void Record(HostEvent event);

  mutable std::mutex mLock;
  std::vector<HostEvent> mEvents;
  // The calls of each opcode: a count, not a list, which a long render would grow without end.
  std::map<int32_t, int> mCounts;
  std::vector<std::thread::id> mIoChangedThreads;
};

}  // namespace vst2
