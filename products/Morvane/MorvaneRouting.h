#pragma once
// Which input channels Morvane reads as its main pair and its side-chain pair, from the side-chain
// switch and the numbers of connected input and output channels.
namespace morvane {

struct ChannelRoute {
  int main[2];
  int sideChain[2];
};

ChannelRoute SelectChannels(bool sideChainOn, int inputs, int outputs) noexcept;

}  // namespace morvane
