#include "products/Nyssar/process/ProductProcessEntry.h"

namespace product_process {

namespace {

bool TakesLatencyBeforeTheBlock(IFxBase& plugin) {
  const int format = plugin.FormatId();
  if (format == kFormatAAX || format == kFormatRTAS) return true;
  return (format == kFormatVST2 || format == kFormatVST3) && plugin.HostId() == kLiveHostId;
}

}  // namespace

ConnectedChannels PrepareBlock(IFxBase& plugin, int latency) {
  plugin.requestedLatency = latency;
  // The host is asked who it is only for a change: a VST2 build asks it on the first call.
  if (latency != plugin.latency.load(std::memory_order_relaxed) && TakesLatencyBeforeTheBlock(plugin))
    plugin.ApplyRequestedLatencyInBlock();
  ConnectedChannels connected;
  for (int c = 0; c < plugin.NumInputs(); ++c) connected.inputs += plugin.InputConnected(c) ? 1 : 0;
  for (int c = 0; c < plugin.NumOutputs(); ++c) connected.outputs += plugin.OutputConnected(c) ? 1 : 0;
  return connected;
}

}  // namespace product_process
