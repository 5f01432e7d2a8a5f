/*
 * Answers the requests a plug-in makes of its host and keeps a record of them. Answer counts each
 * call by opcode, then either replies from the public settings or also logs details through
 * Record. Readers receive copies made under mLock, which guards the record but not the public
 * settings.
 */
#include "platform/vst2/Vst2HostState.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/graphics/Window.h"

namespace vst2 {

namespace {

// Condenses a list to its first event, with index holding the size of the whole list. Three events
// starting with MIDI at frame 64 give index 3, value 64 and three bytes. A null or empty list
// still yields an event, with zeros.
HostEvent EventOf(const EventList* list) {
  HostEvent event{kHostProcessEvents, 0, 0.0f, 0, {}};
  if (!list || list->count < 1 || !list->events[0]) return event;
  const Event* first = list->events[0];
  event.index = list->count;
  event.extra = first->type;
  if (first->type == kMidiEventType) {
    const auto* midi = reinterpret_cast<const MidiEvent*>(first);
    event.value = static_cast<float>(midi->deltaFrames);
    event.bytes.assign(midi->midiData, midi->midiData + 3);
  } else if (first->type == kSysExEventType) {
    const auto* sysex = reinterpret_cast<const SysExEvent*>(first);
    event.value = static_cast<float>(sysex->deltaFrames);
    // Copying the dump lets the record outlive the plug-in's buffer.
    if (sysex->dump && sysex->dumpBytes > 0) event.bytes.assign(sysex->dump, sysex->dump + sysex->dumpBytes);
  }
  return event;
}

}  // namespace

void HostState::Record(HostEvent event) {
  std::lock_guard<std::mutex> lock(mLock);
  mEvents.push_back(std::move(event));
}

std::vector<HostEvent> HostState::Events() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mEvents;
}

std::vector<HostEvent> HostState::EventsOf(int32_t opcode) const {
  std::vector<HostEvent> found;
  // Events() returns a copy, so moving elements out of it leaves the record intact.
  for (HostEvent& event : Events())
    if (event.opcode == opcode) found.push_back(std::move(event));
  return found;
}

int HostState::Count(int32_t opcode) const {
  std::lock_guard<std::mutex> lock(mLock);
  const auto found = mCounts.find(opcode);
  return found == mCounts.end() ? 0 : found->second;
}

std::vector<std::thread::id> HostState::IoChangedThreads() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mIoChangedThreads;
}

void HostState::Clear() {
  std::lock_guard<std::mutex> lock(mLock);
  mEvents.clear();
  mCounts.clear();
  mIoChangedThreads.clear();
}

intptr_t HostState::Answer(EffectRecord*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  {
    // The lock must end with this block: Record and the I/O-changed case take the same
    // non-recursive mutex again.
    std::lock_guard<std::mutex> lock(mLock);
    ++mCounts[opcode];
  }
  switch (opcode) {
    case kHostAutomate:
    case kHostBeginEdit:
    case kHostEndEdit:
      Record({opcode, index, opt, 0, {}});
      return 1;
    case kHostVersion:
      return kInterfaceVersion;
    case kHostWantMidi:
      return 1;
    case kHostGetTime:
      if (!hasTime) return 0;
      time.sampleRate = sampleRate;
      // The plug-in gets a pointer to this object's own member, valid only while the HostState
      // lives.
      return reinterpret_cast<intptr_t>(&time);
    case kHostProcessEvents:
      Record(EventOf(static_cast<const EventList*>(ptr)));
      return 1;
    case kHostIoChanged: {
      std::lock_guard<std::mutex> lock(mLock);
      mIoChangedThreads.push_back(std::this_thread::get_id());
      return acceptsIoChanged ? 1 : 0;
    }
    case kHostSizeWindow:
      // Logged before the decision, so refused requests appear too.
      Record({opcode, index, 0.0f, value, {}});
      if (!acceptsSizeWindow) return 0;
      // Here index is the width and value the height. Sizes out of range leave the window alone
      // but are still answered with 1.
      if (editorWindow && index > 0 && value > 0 && value <= INT32_MAX)
        editorWindow->SetSize(index, static_cast<int>(value));
      return 1;
    case kHostGetSampleRate:
      return static_cast<intptr_t>(sampleRate);
    case kHostGetBlockSize:
      return blockSize;
    case kHostGetCurrentProcessLevel:
      return processLevel;
    case kHostGetVendorString:
    case kHostGetProductString: {
      if (!ptr) return 0;
      const std::string& text = opcode == kHostGetVendorString ? vendorString : productString;
      // One byte is kept for the terminator, so longer texts are cut.
      const size_t length = std::min<size_t>(text.size(), kProductStringLength - 1);
      std::memcpy(ptr, text.data(), length);
      static_cast<char*>(ptr)[length] = '\0';
      return 1;
    }
    case kHostGetVendorVersion:
      return vendorVersion;
    case kHostCanDo: {
      const char* text = static_cast<const char*>(ptr);
      if (!text) return 0;
      for (const char* known : {"sendVstTimeInfo", "sendVstEvents", "receiveVstEvents", "sizeWindow"})
        if (std::strcmp(text, known) == 0) return 1;
      return 0;
    }
    case kHostUpdateDisplay:
      return 1;
    default:
      // Unhandled opcodes get 0, yet Count still includes them.
      return 0;
  }
}

}  // namespace vst2
