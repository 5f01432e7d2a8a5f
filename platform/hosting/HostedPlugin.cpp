/*
 * Counts a plug-in's input and output channels by adding up its buses, side chains included; no
 * buses give 0.
 */
#include "platform/hosting/HostedPlugin.h"

namespace hosting {

namespace {
int CountChannels(const std::vector<BusInfo>& buses) {
  int channels = 0;
  for (const BusInfo& bus : buses) channels += bus.channels;
  return channels;
}
}  // namespace

int HostedPlugin::NumInputs() const { return CountChannels(InputBuses()); }
int HostedPlugin::NumOutputs() const { return CountChannels(OutputBuses()); }

}  // namespace hosting
