/*
 * Carries parameter traffic in two directions that must stay apart. The instance's own edits go
 * through the parameter, which may turn them into a request to the host's automation. The host's
 * values come in through SetParameterFromHost, which stores them directly, counts the change and
 * marks the id dirty in the packet dispatcher. Ids are looked up in the parameter manager on each
 * call, and an unknown one gives kAAX_ErrorInvalidParameterId.
 */
#include "platform/aax/AAX_CEffectParameters.h"

#include <cstring>

namespace platform {

AAX_Result AAX_CPacketDispatcher::SetDirty(AAX_CParamID id) {
  if (!id) return kAAX_ErrorInvalidParameterId;
  // The set keeps its own copy of the id text, so the caller's pointer need not live on, and
  // marking an id twice leaves one entry.
  mDirty.insert(id);
  return kAAX_Success;
}

bool AAX_CPacketDispatcher::IsDirty(AAX_CParamID id) const { return id && mDirty.count(id) != 0; }

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation) {
  if (!controller) return kAAX_ErrorNullObject;
  mController = controller;
  // The delegate is set before SetUpAaxParameters because the manager passes it on to each
  // parameter added there.
  mParameterManager.SetAutomationDelegate(automation);
  return SetUpAaxParameters();
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID id, double* value) const {
  const AAX_IParameter* parameter = ParameterById(id);
  // A null value pointer is answered with the same error as an unknown id.
  if (!parameter || !value) return kAAX_ErrorInvalidParameterId;
  *value = parameter->GetNormalizedValue();
  return kAAX_Success;
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID id, double value) {
  AAX_IParameter* parameter = ParameterById(id);
  if (!parameter) return kAAX_ErrorInvalidParameterId;
  parameter->SetNormalizedValue(value);
  return kAAX_Success;
}

AAX_Result AAX_CEffectParameters::TouchParameter(AAX_CParamID id) {
  AAX_IParameter* parameter = ParameterById(id);
  if (!parameter) return kAAX_ErrorInvalidParameterId;
  parameter->Touch();
  return kAAX_Success;
}

AAX_Result AAX_CEffectParameters::ReleaseParameter(AAX_CParamID id) {
  AAX_IParameter* parameter = ParameterById(id);
  if (!parameter) return kAAX_ErrorInvalidParameterId;
  parameter->Release();
  return kAAX_Success;
}

AAX_Result AAX_CEffectParameters::SetParameterFromHost(AAX_CParamID id, double value, int32_t) {
  AAX_IParameter* parameter = ParameterById(id);
  if (!parameter) return kAAX_ErrorInvalidParameterId;
  // UpdateNormalizedValue stores without asking the automation; SetNormalizedValue here could post
  // a new request for each value the host sends and so never settle.
  parameter->UpdateNormalizedValue(value);
  CountChange();
  return mPacketDispatcher.SetDirty(id);
}

AAX_Result AAX_CEffectParameters::ProvideCustomData(int32_t, void* data, uint32_t size) {
  // Null data or a size of zero is accepted as nothing to fill.
  if (data && size > 0) std::memset(data, 0, size);
  return kAAX_Success;
}

AAX_Result AAX_CEffectParameters::HandleNotification(AAX_CTypeID, const void*, uint32_t) { return kAAX_Success; }

}  // namespace platform
