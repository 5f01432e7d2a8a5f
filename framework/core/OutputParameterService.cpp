#include "framework/core/OutputParameterService.h"

#include <cmath>

namespace {

// The value stored as the parameter's, clamped to its range (a value that is not a number as the
// minimum: nothing measured): its normalised form, or -1 for an index without a parameter.
double StoreReported(IFxBase& plugin, int index, double plain) noexcept {
  IParamValue* p = plugin.ParameterAt(index);
  if (!p) return -1.0;
  const double clamped = std::fmin(std::fmax(plain, p->minimum), p->maximum);
  p->StoreValueUncounted(clamped);
  return p->PlainToNormalized(clamped);
}

}  // namespace

void OutputParameterService::Publish(IFxBase& plugin, const ValueSet& values) noexcept {
  if (plugin.ReportsOutputParametersInProcess()) {
    mPending = values;
    mPendingReport = true;
  } else {
    Capture capture;
    capture.values = values;
    for (int i = 0; i < values.count; ++i)
      if (const IParamValue* p = plugin.ParameterAt(values.index[i])) capture.revision[i] = p->Revision();
    mHandover.Publish(capture);
  }
}

void OutputParameterService::Report(IFxBase& plugin, IFxBase::OutputParameterSink& sink) noexcept {
  if (!mPendingReport) return;
  mPendingReport = false;
  for (int i = 0; i < mPending.count; ++i) {
    const double normalized = StoreReported(plugin, mPending.index[i], mPending.value[i]);
    if (normalized >= 0.0) sink.Report(mPending.index[i], normalized);
  }
}

void OutputParameterService::Send(IFxBase& plugin) {
  std::unique_lock<std::mutex> hold(mSendLock, std::try_to_lock);
  if (!hold.owns_lock()) return;
  // The values are stored under the instance lock, as the host's own entries store theirs (a state
  // load, a chunk, the editor reading them all); the host hears of them after it is let go. A lock
  // taken by a block or a host call waits for the next tick.
  if (!plugin.instanceLock.TryEnter()) return;
  double normalized[kMaxValues];
  int count = 0;
  if (mHandover.Fetch()) {
    const Capture& capture = mHandover.Current();
    count = capture.values.count;
    for (int i = 0; i < count; ++i) {
      // A value stored since the set was published is newer than what the set measured.
      const IParamValue* p = plugin.ParameterAt(capture.values.index[i]);
      normalized[i] = p && p->Revision() == capture.revision[i]
                          ? StoreReported(plugin, capture.values.index[i], capture.values.value[i])
                          : -1.0;
    }
  }
  plugin.instanceLock.Leave();
  const ValueSet& values = mHandover.Current().values;
  for (int i = 0; i < count; ++i)
    if (normalized[i] >= 0.0) plugin.SendParameterValueToHost(values.index[i], normalized[i]);
}
