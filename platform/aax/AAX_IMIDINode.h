#pragma once
// A MIDI node of the render context: the packets the host gathered for the block, and for the
// transport node the transport. Implemented by the host.
#include <cstdint>

namespace platform {

class AAX_ITransport;

struct AAX_CMidiPacket {
  uint32_t timestamp = 0;  // frames into the block
  uint32_t length = 0;     // bytes used of data
  uint8_t data[4] = {};
  bool immediate = false;
};

struct AAX_CMidiStream {
  uint32_t count = 0;
  AAX_CMidiPacket* packets = nullptr;
};

class AAX_IMIDINode {
 public:
  virtual ~AAX_IMIDINode() = default;
  virtual AAX_CMidiStream* GetNodeBuffer() = 0;
  virtual AAX_ITransport* GetTransport() = 0;  // null on nodes other than the transport node
};

}  // namespace platform
