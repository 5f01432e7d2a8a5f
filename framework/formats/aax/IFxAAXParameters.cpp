// IFxAAX: the host parameters and the values that travel through them.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "framework/core/IScopedLock.h"
#include "framework/formats/aax/AAX_CIFxDisplayDelegate.h"
#include "framework/formats/aax/AAX_CIFxTaperDelegate.h"
#include "framework/formats/aax/IFxAAX.h"

#include <algorithm>
#include "framework/graphics/core/IGraphics.h"
#include "platform/aax/AAX_Displays.h"
#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_Tapers.h"

using namespace platform;

namespace {

constexpr int kContinuousSteps = 128;

}  // namespace

int IFxAAX::ParameterIndexOfId(AAX_CParamID id) noexcept {
  if (!id || *id == '\0') return -1;
  errno = 0;
  char* end = nullptr;
  const long number = std::strtol(id, &end, 10);
  if (errno != 0 || *end != '\0' || number < 1 || number > 2147483647L) return -1;
  return static_cast<int>(number - 1);
}

AAX_IParameter* IFxAAX::MakeHostParameter(const IParamValue& parameter, const char* id) {
  const int minimum = static_cast<int>(std::trunc(parameter.minimum));
  const int maximum = static_cast<int>(std::trunc(parameter.maximum));
  const int current = static_cast<int>(std::trunc(parameter.value));
  switch (parameter.type) {
    case kParamBool:
    case kParamEnum: {
      std::map<int, std::string> texts;
      for (int i = 0, n = parameter.ValueTextCount(); i < n; ++i) {
        int value = 0;
        const char* text = parameter.ValueTextAt(i, &value);
        texts.emplace(value, text);  // the first text of a value counts
      }
      // The kit's displays show the values; typed texts read by the parameter's own rule.
      const AAX_CIFxDisplayDelegate<int> display(&parameter, AAX_CStringDisplayDelegate(std::move(texts)));
      auto* made = new (std::nothrow)
          AAX_CParameter<int>(id, parameter.Name(), current, AAX_CLinearTaperDelegate<int, 1>(minimum, maximum),
                              display, parameter.automatable);
      if (made) {
        made->SetNumberOfSteps(parameter.ValueTextCount());
        made->SetType(kAAX_ParameterDiscrete);
      }
      return made;
    }
    case kParamInt: {
      const AAX_CIFxDisplayDelegate<int> display(
          &parameter,
          AAX_CUnitDisplayDelegateDecorator<int>(AAX_CNumberDisplayDelegate<int>(2, 0), parameter.UnitLabel()));
      auto* made = new (std::nothrow)
          AAX_CParameter<int>(id, parameter.Name(), current, AAX_CLinearTaperDelegate<int, 1>(minimum, maximum),
                              display, parameter.automatable);
      if (made) {
        made->SetNumberOfSteps(kContinuousSteps);
        made->SetType(kAAX_ParameterContinuous);
      }
      return made;
    }
    case kParamDouble: {
      const AAX_CIFxDisplayDelegate<double> display(
          &parameter,
          AAX_CUnitDisplayDelegateDecorator<double>(AAX_CNumberDisplayDelegate<double>(2, 0), parameter.UnitLabel()));
      auto* made = new (std::nothrow) AAX_CParameter<double>(
          id, parameter.Name(), parameter.value, AAX_CIFxTaperDelegate(&parameter), display, parameter.automatable);
      if (made) {
        made->SetNumberOfSteps(kContinuousSteps);
        made->SetType(kAAX_ParameterContinuous);
      }
      return made;
    }
    default:
      return nullptr;
  }
}

AAX_Result IFxAAX::SetUpAaxParameters() {
  masterBypass = new (std::nothrow) AAX_CParameter<bool>(MasterBypassId(), "Master Bypass", false,
                                                         AAX_CBinaryTaperDelegate(),
                                                         AAX_CBinaryDisplayDelegate("bypass", "on"), true);
  if (masterBypass) {
    masterBypass->SetNumberOfSteps(2);
    masterBypass->SetType(kAAX_ParameterDiscrete);
    if (!ParameterManager().AddParameter(masterBypass)) masterBypass = nullptr;
  }
  mPosted.assign(static_cast<size_t>(std::max(NumParameters(), 0)), PostedValue{});
  for (int i = 0; i < NumParameters(); ++i) {
    auto* id = new (std::nothrow) HeapString();
    if (!id) continue;
    id->SetFormatted(32, "%d", i + 1);
    parameterIds.Append(id);
    // A parameter of no known type keeps its id text but has no host parameter.
    ParameterManager().AddParameter(MakeHostParameter(*ParameterAt(i), id->Get()));
  }
  float rate = 0.0f;
  if (Controller()->GetSampleRate(&rate) == kAAX_Success && rate > 0.0f) StoreSampleRate(rate);
  ResetProcessing();
  FinishDeferredBuilds();
  // The description gives no latency: the host learns the set-up's before the first block, as
  // later changes reach it from the background tick.
  {
    IScopedLock lock(&instanceLock);
    ApplyRequestedLatencyInBlock();
  }
  mLatencyNotice.Take();
  latencyReported = Controller()->SetSignalLatency(latency.load(std::memory_order_relaxed)) == 0;
  return kAAX_Success;
}

AAX_Result IFxAAX::SetParameterFromHost(AAX_CParamID id, double value, int32_t) {
  // Not a number, or no position in 0..1 at all: the edit is dropped.
  if (!std::isfinite(value)) return kAAX_Success;
  const int index = ParameterIndexOfId(id);
  {
    // The echo of a value the product set itself is dropped once; other parameters pass. The
    // product sets the index under the instance lock.
    IScopedLock lock(&instanceLock);
    if (skipHostEchoIndex >= 0 && index == skipHostEchoIndex) {
      skipHostEchoIndex = -1;
      return kAAX_Success;
    }
  }
  AAX_IParameter* parameter = ParameterById(id);
  if (!parameter) return kAAX_ErrorInvalidParameterId;
  parameter->UpdateNormalizedValue(value);
  if (index >= 0 && index < parameterCount) {
    IScopedLock lock(&instanceLock);
    if (IParamValue* plain = ParameterAt(index)) {
      // The host's echo of the plug-in's own value (after a state load, an edit) leaves the
      // plain value exactly as it is: mapped back and forth it could drift by a rounding. A
      // position the plug-in posted stands for the value it was posted for, also when the host
      // delivers older requests before it.
      double exact = 0;
      if (PostedPlainValue(index, value, &exact))
        plain->StoreValue(exact);
      else if (value != plain->GetNormalized())
        plain->SetFromNormalized(value);
      if (editor) editor->ReceiveParameterValue(index, value, true);
      ApplyParameterChange(index);
    }
  }
  const AAX_Result result = PacketDispatcher().SetDirty(id);
  CountChange();
  return result;
}

void IFxAAX::BeginParameterEdit(int index) {
  if (parameterIds.At<HeapString>(index)) TouchParameter(ParameterId(index));
}

void IFxAAX::SendParameterValueToHost(int index, double normalized) {
  if (parameterIds.At<HeapString>(index)) PostParameterValue(index, normalized);
}

void IFxAAX::PostParameterValue(int index, double normalized) {
  if (const IParamValue* parameter = ParameterAt(index)) {
    std::lock_guard<std::mutex> hold(mPostedLock);
    if (index < static_cast<int>(mPosted.size())) mPosted[static_cast<size_t>(index)] = {normalized, parameter->LoadValue()};
  }
  SetParameterNormalizedValue(ParameterId(index), normalized);
}

bool IFxAAX::PostedPlainValue(int index, double normalized, double* plain) {
  std::lock_guard<std::mutex> hold(mPostedLock);
  if (index < 0 || index >= static_cast<int>(mPosted.size())) return false;
  const PostedValue& posted = mPosted[static_cast<size_t>(index)];
  if (posted.normalized != normalized) return false;
  *plain = posted.plain;
  return true;
}

void IFxAAX::EndParameterEdit(int index) {
  if (parameterIds.At<HeapString>(index)) ReleaseParameter(ParameterId(index));
}
