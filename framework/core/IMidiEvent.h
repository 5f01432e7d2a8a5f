#pragma once
// MIDI messages between host and plug-in, with their sample offset within the block.
#include <cstdint>

struct IMidiEvent {
  int32_t offset;
  uint8_t status;
  uint8_t data1;
  uint8_t data2;
};

struct ISysExEvent {
  int32_t offset;
  int32_t size;
  const uint8_t* data;
};
