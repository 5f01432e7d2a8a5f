#pragma once
// The host's transport. The wrapper overwrites only the fields its host reports as valid, so
// the caller presets the others (callers preset the tempo to -1 to tell "no transport").
#include <cstdint>

struct ITransportInfo {
  double tempo;
  double samplePosition;
  double ppqPosition;
  double barStartPpq;
  double cycleStartPpq;
  double cycleEndPpq;
  int32_t numerator;
  int32_t denominator;
  bool playing;
  bool cycleActive;
};
