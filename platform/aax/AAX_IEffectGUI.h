#pragma once
// An instance's editor as its host drives it: connected once to the instance, then given a
// view container to show itself in and taken it away again, any number of times. The host ends
// it with Release.
#include "platform/aax/AAX.h"

namespace platform {

class AAX_IEffectParameters;
class AAX_IViewContainer;

class AAX_IEffectGUI {
 public:
  virtual AAX_Result Initialize(AAX_IEffectParameters* effect) = 0;
  virtual void Release() = 0;
  // Null takes the current container away.
  virtual AAX_Result SetViewContainer(AAX_IViewContainer* container) = 0;
  virtual AAX_Result GetViewSize(AAX_Point* size) const = 0;
  virtual AAX_Result ParameterUpdated(AAX_CParamID id) = 0;

 protected:
  ~AAX_IEffectGUI() = default;
};

}  // namespace platform
