#pragma once
// The host's automation: an instance tells it when an edit of a parameter begins and ends and
// asks it to set a value; the host answers a request later through the instance's
// SetParameterFromHost, as it does its own automation. Implemented by the host.
#include "platform/aax/AAX.h"

namespace platform {

class AAX_IAutomationDelegate {
 public:
  virtual ~AAX_IAutomationDelegate() = default;
  virtual AAX_Result TouchParameter(AAX_CParamID id) = 0;
  virtual AAX_Result ReleaseParameter(AAX_CParamID id) = 0;
  virtual AAX_Result PostSetValueRequest(AAX_CParamID id, double normalized) = 0;
};

}  // namespace platform
