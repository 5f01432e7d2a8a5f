// The signal path: per sample both channels through their five-band crossover bank, the band
// selection by processing mode (or band by band to the output pairs), the monitor view, the dim
// and the output volume.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/channelstrip/StereoPlacement.h"
#include "framework/dsp/ChannelBuffers.h"
#include "products/Tiverin/Tiverin.h"

using namespace tiverin;

namespace {

double Sum(const double (&bands)[kBands]) noexcept {
  return bands[0] + bands[1] + bands[2] + bands[3] + bands[4];
}

double Weighted(const double (&bands)[kBands], const double (&w)[kBands]) noexcept {
  return w[0] * bands[0] + w[1] * bands[1] + w[2] * bands[2] + w[3] * bands[3] + w[4] * bands[4];
}

}  // namespace

void Tiverin::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  blocksRunning = true;
  int nIn = 0, nOut = 0;
  for (int c = 0; c < NumInputs(); ++c) nIn += InputConnected(c) ? 1 : 0;
  for (int c = 0; c < NumOutputs(); ++c) nOut += OutputConnected(c) ? 1 : 0;
  if (nIn >= 1 && nOut >= 1) {
    ProcessCrossoverBlock(inputs, outputs, frames, nIn, nOut);
    return;
  }
  // Nothing to hear: the host's buffers must not go out with what they held before.
  for (int c = 0; c < NumOutputs(); ++c) std::memset(outputs[c], 0, sizeof(double) * size_t(std::max(frames, 0)));
}

void Tiverin::ProcessCrossoverBlock(double** inputs, double** outputs, int frames, int nIn, int nOut) noexcept {
  const double* left = inputs[0];
  const double* right = nIn >= 2 ? inputs[1] : inputs[0];
  const bool stereo = nOut >= 2;
  const int32_t order = mirror.filterSlope;
  const int mode = mirror.processingMode;
  const bool multi = mode == kMultiChannel;
  // Every band passes (or the band bypass is in): the input itself, not the sum of its bands.
  const bool passThrough = mirror.byPass == 1 || (!multi && weightSum > 4.5);
  const bool midSide = !passThrough && (mode == kMidSum || mode == kSideDiff);
  const bool routed = multi && !passThrough;
  const int pairs = !stereo ? 1 : routed ? std::min(kOutputPairs, (NumOutputs() + 1) / 2) : 1;
  const int written = std::min(NumOutputs(), stereo ? 2 * pairs : 1);
  const int32_t placement = mirror.monitorMode;
  const bool centred = mirror.monitorCenter != 0;
  const double v = volumeGain;
  double* bandsA[kBands];
  double* bandsB[kBands];
  for (int k = 0; k < kBands; ++k) bandsA[k] = stretch.bands[0][k], bandsB[k] = stretch.bands[1][k];

  for (int start = 0; start < frames; start += kStretchFrames) {
    const int m = std::min(kStretchFrames, frames - start);
    for (int i = 0; i < m; ++i) {
      double l = HeldSample(left[start + i], kLargestInput), r = HeldSample(right[start + i], kLargestInput);
      if (!stereo) l = r = (l + r) / 2;
      stretch.input[0][i] = l;
      stretch.input[1][i] = r;
      stretch.bankInput[0][i] = midSide ? (l + r) / 2 : l;
      stretch.bankInput[1][i] = midSide ? (l - r) / 2 : r;
    }
    // The banks run in every case, so that their history stays continuous.
    CCrossoverBank::ProcessBlockPair(banks[0], banks[1], stretch.bankInput[0], stretch.bankInput[1], m, order, kBands,
                                     bandsA, bandsB);
    for (int i = 0; i < m; ++i) {
      double a[kBands], b[kBands];
      for (int k = 0; k < kBands; ++k) a[k] = bandsA[k][i], b[k] = bandsB[k][i];
      const double d = dimRamp.Next();
      double pair[kOutputPairs][2] = {};
      if (routed) {
        for (int k = 0; k < kBands; ++k) {
          pair[mirror.route[k]][0] += weights[k] * a[k];
          pair[mirror.route[k]][1] += weights[k] * b[k];
        }
      } else if (passThrough) {
        pair[0][0] = stretch.input[0][i];
        pair[0][1] = stretch.input[1][i];
      } else {
        double& x = pair[0][0];
        double& y = pair[0][1];
        switch (mode) {
          case kLeft: x = Weighted(a, weights), y = Sum(b); break;
          case kRight: x = Sum(a), y = Weighted(b, weights); break;
          case kMidSum: {
            const double mid = Weighted(a, weights), side = Sum(b);
            x = mid + side, y = mid - side;
            break;
          }
          case kSideDiff: {
            const double mid = Sum(a), side = Weighted(b, weights);
            x = mid + side, y = mid - side;
            break;
          }
          default: x = Weighted(a, weights), y = Weighted(b, weights); break;
        }
      }
      for (int p = 0; p < pairs; ++p) {
        double out[2];
        // The monitor view of the pair alone: it is both of the placement's pairs, fully weighted.
        strip::ApplyStereoPlacement(out, placement, pair[p][0], pair[p][1], pair[p][0], pair[p][1], 1.0, centred);
        outputs[2 * p][start + i] = d * out[0] * v;
        if (2 * p + 1 < written) outputs[2 * p + 1][start + i] = d * out[1] * v;
      }
    }
  }
  for (int c = written; c < NumOutputs(); ++c) std::memset(outputs[c], 0, sizeof(double) * size_t(std::max(frames, 0)));
}
