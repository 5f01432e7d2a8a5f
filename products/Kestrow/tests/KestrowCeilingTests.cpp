// The ceiling as a user hears it, at the host rate after the down-sampler, on programme material
// driven into the limiter at every factor: the hard clip's bound, the soft mode's overshoot and
// the true peak of the output as ITU-R BS.1770-4 Annex 2 measures it (libebur128).
#include <cmath>
#include <cstdio>
#include <vector>

#include "dsp/loudness/TruePeakFilter.h"
#include "dsp/loudness/tests/MeterRig.h"
#include "products/Kestrow/tests/KestrowTesting.h"

namespace {

using namespace kestrow;
using namespace product_signals;

class KestrowCeiling : public KestrowTest {};

constexpr double kRate = 48000;


double Db(double x) { return 20 * std::log10(x); }

struct Measured {
  double peakOverDb;      // the largest sample over the ceiling
  double truePeakOverDb;  // the true peak over the ceiling, the larger of the two meters
};

// The music 12 dB hot into threshold -6 dB and ceiling -1 dB.
Measured Drive(const Channels& in, int os, int detection, int soft) {
  KestrowPtr plugin = KestrowTest::MakeAt(kRate, 512);
  Set(*plugin, kOsMode, os);
  Set(*plugin, kTruePeak, detection);
  Set(*plugin, kClipMode, soft);
  Set(*plugin, kThreshold, -6);
  Set(*plugin, kCeiling, -1);
  const Channels out = RunBlocks(*plugin, in, 2, 512);
  LoudnessReference reference(kRate, {"L", "R"}, EBUR128_MODE_TRUE_PEAK);
  TruePeakFilter annex[2];
  for (TruePeakFilter& f : annex) f.Init(kRate);
  double peak = 0, truePeak = 0;
  for (size_t i = 0; i < out[0].size(); ++i) {
    const double frame[2] = {out[0][i], out[1][i]};
    reference.Add(frame);
    peak = std::max({peak, std::fabs(out[0][i]), std::fabs(out[1][i])});
    truePeak = std::max({truePeak, annex[0].ProcessSample(out[0][i]), annex[1].ProcessSample(out[1][i])});
  }
  return {Db(peak) + 1, std::max(Db(truePeak), reference.TruePeakDb()) + 1};
}

// "Hard" lets no sample above the ceiling + 0.01 dB at the host rate; "Soft" clips nothing, and
// the down-sampler's filter takes the limited peaks at most 0.1 dB over the ceiling; with
// true-peak detection and "Soft" the output's true peak lies within 0.2 dB of the ceiling.
TEST_F(KestrowCeiling, HeldAtTheHostRateAtEveryFactor) {
  const Channels in = Music(kRate, kSanitized ? 2 : 10, 12);
  double softOver = -100, truePeakOver = -100, truePeakUnder = 100;
  for (int os = 0; os < 4; ++os) {
    SCOPED_TRACE(testing::Message() << "OS Mode " << os);
    EXPECT_LE(Drive(in, os, 0, 0).peakOverDb, 0.01 + 1e-9);  // the clip level, to rounding
    const Measured soft = Drive(in, os, 0, 1);
    EXPECT_LE(soft.peakOverDb, 0.1);
    const Measured truePeak = Drive(in, os, 1, 1);
    EXPECT_LE(std::fabs(truePeak.truePeakOverDb), 0.2);
    std::printf("OS Mode %d: soft peaks %+.3f dB, true peak %+.3f dB over the ceiling\n", os, soft.peakOverDb,
                truePeak.truePeakOverDb);
    softOver = std::max(softOver, soft.peakOverDb);
    truePeakOver = std::max(truePeakOver, truePeak.truePeakOverDb);
    truePeakUnder = std::min(truePeakUnder, truePeak.truePeakOverDb);
  }
  std::printf("soft: peaks at most %+.3f dB over the ceiling; true peak: %+.3f to %+.3f dB\n", softOver,
              truePeakUnder, truePeakOver);
}

}  // namespace
