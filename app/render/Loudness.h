#pragma once
// The loudness figures the renderer prints for a sound file, measured by our loudness engine:
// integrated loudness (gated), loudness range and true peak over the first ten channels, with
// the front channels weighted 1 and the rest as surrounds where the layout is 5.1.
#include <string>

#include "app/render/SoundFile.h"

namespace render {

struct LoudnessFigures {
  bool hasIntegrated = false;  // false for a file shorter than one 400 ms block or all below the gate
  double integratedLufs = 0.0;
  double rangeLu = 0.0;
  double truePeakDbtp = 0.0;
};

LoudnessFigures MeasureLoudness(const SoundFile& file);
// "-14.2 LUFS, range 5.1 LU, true peak -1.0 dBTP"
std::string FormatLoudness(const LoudnessFigures& figures);

}  // namespace render
