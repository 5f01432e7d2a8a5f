/*
 * Turns channel names into loudness weights, and a sound file's channel index into a name that the
 * weight look-up accepts.
 */
#include "dsp/loudness/ChannelWeight.h"

#include <cstring>

double ChannelWeightFromName(const char* name, double lfeWeight, double otherWeight) noexcept {
  if (!name) return otherWeight;
  if (std::strcmp(name, "LFE") == 0) return lfeWeight;
  static const char* const kFront[] = {" ",  "L",  "L1", "L2", "L3", "L4", "L5", "R",
                                       "R1", "R2", "R3", "R4", "R5", "C"};
  for (const char* f : kFront)
    if (std::strcmp(name, f) == 0) return 1.0;
  // Only the first character is tested, so "12" counts as numbered.
  if (name[0] >= '0' && name[0] <= '9') return 1.0;
  return otherWeight;
}

const char* SoundFileChannelName(int channels, int index) noexcept {
  static const char* const kLayouts[6][6] = {
      {"C"},
      {"L", "R"},
      {"L", "R", "C"},
      {"L", "R", "Ls", "Rs"},
      {"L", "R", "C", "Ls", "Rs"},
      {"L", "R", "C", "LFE", "Ls", "Rs"},
  };
  // Index >= channels must be refused because the shorter rows end in null pointers.
  if (channels < 1 || index < 0 || index >= channels || index >= 6) return " ";
  return kLayouts[channels < 6 ? channels - 1 : 5][index];
}
