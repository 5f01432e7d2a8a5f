/*
 * Owns the parameters in a vector, finds them by comparing id texts one after another, and keeps
 * the automation delegate the same for all of them.
 */
#include "platform/aax/AAX_CParameterManager.h"

#include <cstring>

namespace platform {

bool AAX_CParameterManager::AddParameter(AAX_IParameter* parameter) {
  // Ownership is taken before the checks, so a refused duplicate is deleted on return and the
  // caller must not use its pointer after false.
  std::unique_ptr<AAX_IParameter> owned(parameter);
  if (!owned || GetParameterByID(owned->Identifier())) return false;
  owned->SetAutomationDelegate(mAutomation);
  mParameters.push_back(std::move(owned));
  return true;
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID(AAX_CParamID id) const {
  if (!id) return nullptr;
  for (const auto& parameter : mParameters)
    if (std::strcmp(parameter->Identifier(), id) == 0) return parameter.get();
  return nullptr;
}

AAX_IParameter* AAX_CParameterManager::GetParameter(int index) const {
  if (index < 0 || index >= NumParameters()) return nullptr;
  return mParameters[static_cast<size_t>(index)].get();
}

void AAX_CParameterManager::SetAutomationDelegate(AAX_IAutomationDelegate* automation) {
  // Kept as well as passed on, so that parameters added later receive it in AddParameter.
  mAutomation = automation;
  for (const auto& parameter : mParameters) parameter->SetAutomationDelegate(automation);
}

}  // namespace platform
