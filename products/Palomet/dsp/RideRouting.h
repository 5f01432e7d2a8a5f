#pragma once
// Which input channels the ride reads as the main and control pairs, and where its two results
// go, from the channels the host connected and the input mode. Inputs beyond the outputs are the
// side chain.
struct RideRouting {
  int mainLeft = 0, mainRight = 0, controlLeft = 0, controlRight = 0;
  // Both results go to output 0, the right one last (so it holds the right result).
  bool oneOutput = true;

  // numInputs and numOutputs are the channel arrays the block has: no index reaches past them.
  static RideRouting For(int connectedIn, int connectedOut, int inputMode, int numInputs, int numOutputs) noexcept;
};
