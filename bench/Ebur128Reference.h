#pragma once
// libebur128, the reference the loudness benchmarks time beside our meters: a state for our
// channel order (L, R, C, LFE, Ls, Rs), the LFE left out as BS.1770 leaves it.
#include <ebur128.h>

namespace bench {

inline ebur128_state* OpenReferenceMeter(int channels, double rate, int modes) {
  static constexpr int kMap[] = {EBUR128_LEFT,   EBUR128_RIGHT,          EBUR128_CENTER,
                                 EBUR128_UNUSED, EBUR128_LEFT_SURROUND, EBUR128_RIGHT_SURROUND};
  ebur128_state* st = ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(rate), modes);
  for (int k = 0; st && k < channels && k < 6; ++k) ebur128_set_channel(st, static_cast<unsigned>(k), kMap[k]);
  return st;
}

}  // namespace bench
