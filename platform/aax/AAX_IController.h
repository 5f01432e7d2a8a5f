#pragma once
// What an instance asks of its host: the stem formats of the component the host chose, the
// sample rate and the latency report. Implemented by the host, one per instance.
#include "platform/aax/AAX.h"

namespace platform {

class AAX_IController {
 public:
  virtual ~AAX_IController() = default;
  virtual AAX_Result GetSampleRate(float* rate) const = 0;
  virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* stem) const = 0;
  virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* stem) const = 0;
  virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
};

}  // namespace platform
