/*
 * Describes each bus by name, type, flags and active state, with the channel count left to the
 * derived classes. A bus stores neither its media type nor its direction; whoever calls FillInfo
 * supplies both, so they must match the list the bus came from. The list owns its buses and hands
 * out bare pointers.
 */
#pragma once
// Audio and event buses of a component, and the list of one media type and direction.
#include <memory>
#include <string>
#include <vector>

#include "platform/vst3/FObject.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/vst3/Vst3Structs.h"

namespace vst3 {

class Bus : public FObject {
 public:
  Bus(const char* name, int32_t busType, uint32_t flags) : name(name ? name : ""), busType(busType), flags(flags) {
    // The flag gives just the starting state. Later changes to active leave flags, and so what
    // FillInfo reports, as they were.
    active = (flags & kDefaultActive) != 0;
  }
  virtual int32_t ChannelCount() const noexcept = 0;
  void FillInfo(int32_t mediaType, int32_t direction, BusInfo* info) const noexcept;
  const char* ClassName() const noexcept override { return "Vst::Bus"; }
  bool IsA(const char* n) const noexcept override { return SameName(n, "Vst::Bus") || FObject::IsA(n); }

  std::string name;
  int32_t busType;
  uint32_t flags;
  bool active = false;
};

class AudioBus : public Bus {
 public:
  AudioBus(const char* name, int32_t busType, uint32_t flags, SpeakerArrangement arrangement)
      : Bus(name, busType, flags), arrangement(arrangement) {}
  // Counts one channel per set speaker bit: kStereo (0x3) gives 2, kMono (0x80000) gives 1, and an
  // arrangement of 0 gives 0.
  int32_t ChannelCount() const noexcept override { return __builtin_popcountll(arrangement); }
  const char* ClassName() const noexcept override { return "Vst::AudioBus"; }
  bool IsA(const char* n) const noexcept override { return SameName(n, "Vst::AudioBus") || Bus::IsA(n); }

  SpeakerArrangement arrangement;
};

class EventBus : public Bus {
 public:
  EventBus(const char* name, int32_t busType, uint32_t flags, int32_t channels)
      : Bus(name, busType, flags), channels(channels) {}
  int32_t ChannelCount() const noexcept override { return channels; }
  const char* ClassName() const noexcept override { return "Vst::EventBus"; }
  bool IsA(const char* n) const noexcept override { return SameName(n, "Vst::EventBus") || Bus::IsA(n); }

  int32_t channels;
};

class BusList {
 public:
  // Takes ownership. Positions follow the order of adding, so that order decides the index of each
  // bus.
  void Add(std::unique_ptr<Bus> bus) { mBuses.push_back(std::move(bus)); }
  int32_t Count() const noexcept { return static_cast<int32_t>(mBuses.size()); }
  Bus* At(int32_t index) const noexcept;  // null outside the list
  AudioBus* AudioAt(int32_t index) const noexcept;
  // Destroys the buses, so pointers obtained earlier from At or AudioAt must not be used
  // afterwards.
  void Clear() noexcept { mBuses.clear(); }

 private:
  std::vector<std::unique_ptr<Bus>> mBuses;
};

}  // namespace vst3
