#pragma once
// The kit's base of an instance: it keeps the host's controller, the parameter manager, the
// packet dispatcher and the count of changes, and answers the host's parameter traffic. A
// plug-in derives from it, sets its parameters up in SetUpAaxParameters and supplies the
// chunks, the render and Release.
#include <atomic>
#include <set>
#include <string>

#include "platform/aax/AAX_CParameterManager.h"
#include "platform/aax/AAX_IEffectParameters.h"

namespace platform {

// Which parameters changed since the host's algorithm last took them.
class AAX_CPacketDispatcher {
 public:
  AAX_Result SetDirty(AAX_CParamID id);
  bool IsDirty(AAX_CParamID id) const;
  void ClearDirty() { mDirty.clear(); }

 private:
  std::set<std::string> mDirty;
};

class AAX_CEffectParameters : public AAX_IEffectParameters {
 public:
  AAX_CEffectParameters() = default;
  AAX_CEffectParameters(const AAX_CEffectParameters&) = delete;
  AAX_CEffectParameters& operator=(const AAX_CEffectParameters&) = delete;
  virtual ~AAX_CEffectParameters() = default;

  // Connects the controller and the automation, then SetUpAaxParameters.
  AAX_Result Initialize(AAX_IController* controller, AAX_IAutomationDelegate* automation) override;

  int32_t NumberOfParameters() const override { return mParameterManager.NumParameters(); }
  AAX_IParameter* ParameterByIndex(int32_t index) const override { return mParameterManager.GetParameter(index); }
  AAX_IParameter* ParameterById(AAX_CParamID id) const override { return mParameterManager.GetParameterByID(id); }
  const char* MasterBypassId() const override { return kAAX_MasterBypassId; }
  AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const override;
  AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) override;
  AAX_Result TouchParameter(AAX_CParamID id) override;
  AAX_Result ReleaseParameter(AAX_CParamID id) override;
  // The parameter takes the value, is marked dirty, and the change is counted.
  AAX_Result SetParameterFromHost(AAX_CParamID id, double value, int32_t source) override;
  int32_t NumberOfChanges() const override { return mChanges.load(); }
  int32_t NumberOfChunks() const override { return 1; }
  // Zero bytes.
  AAX_Result ProvideCustomData(int32_t field, void* data, uint32_t size) override;
  AAX_Result HandleNotification(AAX_CTypeID type, const void* data, uint32_t size) override;

  AAX_IController* Controller() const { return mController; }
  AAX_CParameterManager& ParameterManager() { return mParameterManager; }
  AAX_CPacketDispatcher& PacketDispatcher() { return mPacketDispatcher; }
  void CountChange() { ++mChanges; }

 protected:
  // The effect's own initialisation, once, after the controller is connected.
  virtual AAX_Result SetUpAaxParameters() = 0;

 private:
  AAX_IController* mController = nullptr;
  AAX_CParameterManager mParameterManager;
  AAX_CPacketDispatcher mPacketDispatcher;
  std::atomic<int32_t> mChanges{0};  // counted on the host's threads and the editor's
};

}  // namespace platform
