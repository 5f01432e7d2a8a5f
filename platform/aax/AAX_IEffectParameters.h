#pragma once
// One instance as its host drives it: initialisation with the host's controller and
// automation, the host parameters, the host's changes, the state chunks, the private data of
// the render context and the notifications. The host ends an instance with Release.
#include <cstdint>

#include "platform/aax/AAX.h"
#include "platform/aax/AAX_PlugInChunk.h"

namespace platform {

class AAX_IAutomationDelegate;
class AAX_IController;
class AAX_IParameter;

class AAX_IEffectParameters {
 public:
  virtual AAX_Result Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation) = 0;
  virtual void Release() = 0;

  virtual int32_t NumberOfParameters() const = 0;
  virtual AAX_IParameter* ParameterByIndex(int32_t index) const = 0;  // null outside
  virtual AAX_IParameter* ParameterById(AAX_CParamID id) const = 0;  // null for an unknown id
  virtual const char* MasterBypassId() const = 0;
  virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const = 0;
  // The instance's own value requests and edit gestures.
  virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) = 0;
  virtual AAX_Result TouchParameter(AAX_CParamID id) = 0;
  virtual AAX_Result ReleaseParameter(AAX_CParamID id) = 0;
  // The host sets a parameter (automation, its controls, the answer to a request).
  virtual AAX_Result SetParameterFromHost(AAX_CParamID id, double value, int32_t source) = 0;
  // Grows each time the instance's state changes; the host compares it to learn that.
  virtual int32_t NumberOfChanges() const = 0;

  virtual int32_t NumberOfChunks() const = 0;
  virtual AAX_Result ChunkIdAt(int32_t index, AAX_CTypeID* id) = 0;
  virtual AAX_Result ChunkSize(AAX_CTypeID id, uint32_t* size) = 0;
  virtual AAX_Result FillChunk(AAX_CTypeID id, AAX_SPlugInChunk* chunk) = 0;
  virtual AAX_Result ApplyChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk) = 0;
  virtual AAX_Result CompareChunk(const AAX_SPlugInChunk* chunk, bool* equal) = 0;

  // The host has the instance fill the private data of a render-context field once.
  virtual AAX_Result ProvideCustomData(int32_t field, void* data, uint32_t size) = 0;
  virtual AAX_Result HandleNotification(AAX_CTypeID type, const void* data, uint32_t size) = 0;

 protected:
  ~AAX_IEffectParameters() = default;
};

}  // namespace platform
