#pragma once
// Follows the host's transport block by block, for the meters that measure while the host plays
// ("Sync") and start again when it starts: whether the host has a transport to follow, whether it
// plays, and whether it started with this block. Audio thread, once a block.
#include "framework/core/IFxBase.h"

class TransportFollower {
 public:
  struct Block {
    bool followed = false;  // false: no transport, taken as playing throughout
    bool playing = true;
    bool started = false;  // plays now and did not in the block before
  };

  Block Next(IFxBase& plugin) noexcept {
    ITransportInfo transport{-1.0, -1.0, -1.0, -1.0, -1.0, -1.0, 4, 4, false, false};
    plugin.HostTransport(&transport);
    if (transport.tempo == -1.0) return {};
    const Block block{true, transport.playing, transport.playing && !mPlaying};
    mPlaying = transport.playing;
    return block;
  }

 private:
  bool mPlaying = false;
};
