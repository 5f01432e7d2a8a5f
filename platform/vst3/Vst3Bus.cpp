/*
 * Copies a bus's properties into a cleared host record and finds buses by position, where an index
 * outside the list gives null.
 */
#include "platform/vst3/Vst3Bus.h"

#include <cstring>

namespace vst3 {

void Bus::FillInfo(int32_t mediaType, int32_t direction, BusInfo* info) const noexcept {
  std::memset(info, 0, sizeof *info);
  info->mediaType = mediaType;
  info->direction = direction;
  info->channelCount = ChannelCount();
  CopyField16(info->name, 128, name.c_str());
  info->busType = busType;
  info->flags = flags;
}

Bus* BusList::At(int32_t index) const noexcept {
  return index >= 0 && index < Count() ? mBuses[static_cast<size_t>(index)].get() : nullptr;
}

AudioBus* BusList::AudioAt(int32_t index) const noexcept {
  Bus* bus = At(index);
  // The cast runs only after IsA has matched the class name, so an event bus gives null.
  return bus && bus->IsA("Vst::AudioBus") ? static_cast<AudioBus*>(bus) : nullptr;
}

}  // namespace vst3
