#pragma once
// The host side's transport and MIDI nodes, as a test or the renderer sets them before a block.
#include <vector>

#include "platform/aax/AAX_IMIDINode.h"
#include "platform/aax/AAX_ITransport.h"

namespace platform {

class AaxHostTransport : public AAX_ITransport {
 public:
  AAX_Result GetCurrentTempo(double* bpm) const override;
  AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) const override;
  AAX_Result IsTransportPlaying(bool* isPlaying) const override;
  AAX_Result GetCurrentTickPosition(int64_t* ticks) const override;
  AAX_Result GetCurrentLoopPosition(bool* isLooping, int64_t* startTick, int64_t* endTick) const override;
  AAX_Result GetCurrentNativeSampleLocation(int64_t* sample) const override;

  double tempo = 120.0;
  int32_t numerator = 4, denominator = 4;
  bool playing = false;
  int64_t tickPosition = 0;
  bool looping = false;
  int64_t loopStartTick = 0, loopEndTick = 0;
  int64_t sampleLocation = 0;
};

// A node whose buffer holds the packets given for the next block; the transport node also
// gives the transport.
class AaxHostMidiNode : public AAX_IMIDINode {
 public:
  explicit AaxHostMidiNode(AAX_ITransport* transport = nullptr) : mTransport(transport) {}
  AAX_CMidiStream* GetNodeBuffer() override;
  AAX_ITransport* GetTransport() override { return mTransport; }

  std::vector<AAX_CMidiPacket> packets;

 private:
  AAX_ITransport* mTransport;
  AAX_CMidiStream mStream;
};

}  // namespace platform
