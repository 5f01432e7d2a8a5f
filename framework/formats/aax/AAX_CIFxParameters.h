#pragma once
// The part of an IFxAAX instance the AAX host talks to: the kit's effect-parameters base with
// the master bypass parameter, the component description and the native process procedure.
// It is only ever the second base of an IFxAAX, which supplies the parameter traffic, the
// chunks and the render.
#include "platform/aax/AAX_CEffectParameters.h"
#include "platform/aax/AAX_CParameter.h"
#include "platform/aax/AAX_ICollection.h"

struct AaxEffectSetup;
class IFxAAX;

class AAX_CIFxParameters : public platform::AAX_CEffectParameters {
 public:
  // Builds one component from the setup and adds it to the effect; the OR of the kit's results.
  static platform::AAX_Result DescribeComponent(platform::AAX_IEffectDescriptor* effect, const AaxEffectSetup& setup);
  // The native process procedure: each context whose private data names an instance is
  // rendered by it; the others are skipped.
  static void StaticRender(platform::AAX_RenderContext* const* first, platform::AAX_RenderContext* const* end);

  // Field 8 receives this object's pointer; the kit zeroes the others.
  platform::AAX_Result ProvideCustomData(int32_t field, void* data, uint32_t size) override;
  // Offline rendering begins or ends: the flag follows and the product resets.
  platform::AAX_Result HandleNotification(platform::AAX_CTypeID type, const void* data, uint32_t size) override;
  // The host ends the instance through the product factory.
  void Release() override;

  virtual void RenderBlock(const platform::AAX_RenderContext& context);

 protected:
  // Owned by the parameter manager; null before the set-up.
  platform::AAX_CParameter<bool>* masterBypass = nullptr;

 private:
  IFxAAX& Fx();
};
