#include "dsp/eq/BandAudition.h"

#include "framework/dsp/ComplexVector.h"

namespace {

// The audition sections of both channels as the two lanes of one step, history in registers;
// Step is AuditionSection::Process lane by lane.
struct AuditionPair {
  cvec::V b, a1, a2, gain, y1, y2;
  AuditionSection* sections[2];

  AuditionPair(AuditionSection& left, AuditionSection& right)
      : b{left.design.b, right.design.b},
        a1{left.design.a1, right.design.a1},
        a2{left.design.a2, right.design.a2},
        gain{left.design.gain, right.design.gain},
        y1{left.y1, right.y1},
        y2{left.y2, right.y2},
        sections{&left, &right} {}
  cvec::V Step(cvec::V x) noexcept {
    const cvec::V y = b * (x + 1e-24) - (a1 * y1 + a2 * y2) + 1e-24;
    const cvec::V out = gain * (y - y2);
    y2 = y1;
    y1 = y;
    return out;
  }
  ~AuditionPair() {
    for (int lane = 0; lane < 2; ++lane) {
      sections[lane]->y1 = y1[lane];
      sections[lane]->y2 = y2[lane];
    }
  }
};

}  // namespace

void ProcessAuditionSections(AuditionSection (&audition)[4], const double* const* in, double* const* out,
                             int32_t frames) noexcept {
  if (frames <= 0) return;
  {
    // Channel 0 through sections 0 and 2, channel 1 through 1 and 3; the second stage runs one
    // sample behind the first, so that both recursions of both channels are in flight at once.
    AuditionPair first(audition[0], audition[1]), second(audition[2], audition[3]);
    cvec::V lag = first.Step(cvec::V{in[0][0], in[1][0]});
    for (int i = 1; i < frames; ++i) {
      const cvec::V next = first.Step(cvec::V{in[0][i], in[1][i]});
      const cvec::V y = second.Step(lag);
      out[0][i - 1] = y[0];
      out[1][i - 1] = y[1];
      lag = next;
    }
    const cvec::V y = second.Step(lag);
    out[0][frames - 1] = y[0];
    out[1][frames - 1] = y[1];
  }
  for (int c = 0; c < 2; ++c) {
    if (std::isfinite(out[c][frames - 1])) continue;
    audition[c].ClearNonFiniteState();
    audition[c + 2].ClearNonFiniteState();
  }
}
