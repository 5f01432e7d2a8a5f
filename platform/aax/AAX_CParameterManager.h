#pragma once
// The instance's host parameters in the order they were added. It owns them; a parameter whose
// id is already present is refused (and deleted).
#include <memory>
#include <vector>

#include "platform/aax/AAX_IParameter.h"

namespace platform {

class AAX_CParameterManager {
 public:
  // False for null and for an id already present.
  bool AddParameter(AAX_IParameter* parameter);
  AAX_IParameter* GetParameterByID(AAX_CParamID id) const;  // null for none
  AAX_IParameter* GetParameter(int index) const;             // null outside
  int NumParameters() const { return static_cast<int>(mParameters.size()); }
  void SetAutomationDelegate(AAX_IAutomationDelegate* automation);

 private:
  std::vector<std::unique_ptr<AAX_IParameter>> mParameters;
  AAX_IAutomationDelegate* mAutomation = nullptr;
};

}  // namespace platform
