#pragma once
// The process operation of the products whose latency is a member of their own (Nyssar, Ambrell,
// Gantrel): once a block, under the instance lock the block holds, the latency the product wants
// goes to the plug-in core, the connected channels are counted, and the product's block operation
// runs with the counts.
//
// The latency reaches the host as the framework hands over every latency (IFxBase.h): the product's
// value becomes the requested latency, which the end of the block makes the latency, so the hosts'
// queries answer the audio's delay from this block on, paced or back to back, and the wrapper tells
// the host from a thread its format allows. The AAX and RTAS builds, and a VST2 or VST3 build in
// the host that must hear of it before the block ("live"), take it before the block operation.
#include "framework/core/IFxBase.h"

namespace product_process {

// The host table's id of the host that takes a latency change only from the block that makes it.
inline constexpr int kLiveHostId = 9;

struct ConnectedChannels {
  int inputs = 0;
  int outputs = 0;
};

// The block's first two steps: the latency handed over, the connected channels counted.
ConnectedChannels PrepareBlock(IFxBase& plugin, int latency);

// The whole entry; block(inputs, outputs, frames, connectedInputs, connectedOutputs).
template <class BlockOperation>
void ProcessProductBlock(IFxBase& plugin, int latency, double** inputs, double** outputs, int frames,
                         BlockOperation&& block) {
  const ConnectedChannels connected = PrepareBlock(plugin, latency);
  block(inputs, outputs, frames, connected.inputs, connected.outputs);
}

}  // namespace product_process
