#pragma once
// The demo signal of the main job, made here rather than downloaded: ten seconds of a stereo
// groove at 120 beats a minute (kick, snare and hi-hat, a bass line and a chord tone over it),
// the same samples on every machine.
#include "app/render/SoundFile.h"

namespace render {

SoundFile MakeDemoSignal(double sampleRate = 48000.0, double seconds = 10.0);

}  // namespace render
