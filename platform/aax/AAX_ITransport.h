#pragma once
// The host's transport as the render context's transport node gives it; ticks count 960000 per
// quarter note. Implemented by the host.
#include <cstdint>

#include "platform/aax/AAX.h"

namespace platform {

inline constexpr double kAAX_TicksPerQuarter = 960000.0;

class AAX_ITransport {
 public:
  virtual ~AAX_ITransport() = default;
  virtual AAX_Result GetCurrentTempo(double* bpm) const = 0;
  virtual AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) const = 0;
  virtual AAX_Result IsTransportPlaying(bool* playing) const = 0;
  virtual AAX_Result GetCurrentTickPosition(int64_t* ticks) const = 0;
  virtual AAX_Result GetCurrentLoopPosition(bool* looping, int64_t* startTick, int64_t* endTick) const = 0;
  virtual AAX_Result GetCurrentNativeSampleLocation(int64_t* sample) const = 0;
};

}  // namespace platform
