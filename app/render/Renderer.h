#pragma once
// Offline rendering through one plug-in instance, the way a host bounces a track: blocks of a
// fixed size at the input's rate, streamed from the input to the output a block at a time, the
// side chain fed alongside, the reported latency taken off the front and the plug-in's tail
// played out past the end of the input.
#include <functional>
#include <string>

#include "app/render/SampleStream.h"
#include "app/render/SoundFile.h"
#include "platform/hosting/HostedPlugin.h"

namespace render {

struct RenderOptions {
  int blockFrames = 512;
  bool doublePrecision = false;
  double maxTailSeconds = 30.0;  // a plug-in that rings forever is cut here
};

// The instance for rendering at rate: offline, set up and not yet active. False when the plug-in
// refuses the rate, the block size or the sample size.
bool PrepareForRender(hosting::HostedPlugin& plugin, double sampleRate, const RenderOptions& options);

// Frames rendered so far of the total the render will make (as far as it is known: a file may
// end before or after its header says).
using RenderProgress = std::function<void(long done, long total)>;

// Activates the prepared instance, renders input (and sideChain, when the plug-in has a side
// chain: silence past its end or without it) into output and deactivates it. The input has the
// channels of the plug-in's main input, the side chain at most those of its side chain; output
// gets the main output bus: as many frames as the input plus the tail, aligned with the input,
// in the sample size of the set-up. *frames (if given) is what output got.
bool Render(hosting::HostedPlugin& plugin, SampleSource& input, SampleSource* sideChain, const RenderOptions& options,
            SampleSink& output, std::string* error, const RenderProgress& progress = {}, long* frames = nullptr);

// The same from and to sound files in memory.
bool Render(hosting::HostedPlugin& plugin, const SoundFile& input, const SoundFile* sideChain,
            const RenderOptions& options, SoundFile* output, std::string* error, const RenderProgress& progress = {});

}  // namespace render
