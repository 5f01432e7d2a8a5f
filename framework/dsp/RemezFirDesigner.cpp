/*
 * Designs symmetric FIR filters with equal-ripple error by the Remez exchange. A filter type and
 * its frequencies become bands and a permitted tap count; the bands are then checked and one
 * workspace runs the grid, the exchange, the cosine coefficients and the impulse response in that
 * order. Each step reads what the earlier ones left: the exchange leaves x, y and ad describing a
 * levelled interpolant, from which alpha and then the taps follow. A result of 0 means that no
 * design was made and out was not written.
 */
#include "framework/dsp/RemezFirDesigner.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr int kGridDensity = 16;
constexpr int kMaxIterations = 50;
constexpr int kMaxFunctions = kRemezMaxTaps / 2 + 1;
constexpr int kGridCapacity = 4096;
// Distances and products below this are held at it, so coincident abscissae never divide by 0.
constexpr double kTiny = 1e-6;

double AwayFromZero(double v) { return std::fabs(v) < kTiny ? (v < 0 ? -kTiny : kTiny) : v; }

// The arrays count from 1 like the equations of the exchange: index 0 is unused.
struct RemezWorkspace {
  int nfcns = 0, ngrid = 0;
  // A fit of nfcns cosine terms has nfcns + 1 extremal points, held as rising grid indices. Slot
  // nfcns + 2 is spare: an end marker, then the place for a candidate found beyond the ends.
  int extremal[kMaxFunctions + 3] = {};
  double ad[kMaxFunctions + 3] = {}, alpha[kMaxFunctions + 3] = {}, x[kMaxFunctions + 3] = {};
  double y[kMaxFunctions + 3] = {}, a[kMaxFunctions + 3] = {}, h[kMaxFunctions + 3] = {};
  double grid[kGridCapacity + 2] = {}, des[kGridCapacity + 2] = {}, wt[kGridCapacity + 2] = {};

  bool BuildGrid(int numTaps, const RemezBands& bands) noexcept;
  int Exchange(double* deviation) noexcept;
  void ComputeCoefficients() noexcept;
  void ImpulseResponse(int numTaps, double* out) const noexcept;

  double LagrangeCoefficient(int k, int n, int m) const noexcept;
  double Interpolate(int k, int n) const noexcept;
  // error := the weighted error at grid point k; true when sign * error does not exceed comparison.
  bool ErrorAtGridPoint(int k, double sign, double comparison, double* error) const noexcept {
    *error = (Interpolate(k, nfcns + 1) - des[k]) * wt[k];
    return sign * *error - comparison <= 0;
  }
};

bool RemezWorkspace::BuildGrid(int numTaps, const RemezBands& bands) noexcept {
  const bool odd = numTaps % 2 == 1;
  nfcns = numTaps / 2 + (odd ? 1 : 0);
  // About 16 grid points per cosine term over 0 to 0.5: 31 taps give nfcns 16 and a spacing of 0.5
  // / 256.
  const double delta = 0.5 / (kGridDensity * nfcns);
  int j = 1;
  for (int band = 0; band < bands.count; ++band) {
    const double upper = bands.edges[2 * band + 1];
    double f = bands.edges[2 * band];
    // The last point of the band sits on its upper edge.
    for (;;) {
      if (j > kGridCapacity) return false;
      const bool last = f + delta > upper;
      grid[j] = last ? upper : f;
      des[j] = bands.desired[band];
      wt[j] = bands.weight[band];
      ++j;
      if (last) break;
      f += delta;
    }
  }
  ngrid = j - 1;
  // An even symmetric response is cos(pi f) times a cosine sum, so that sum is fitted to the
  // desired values divided by it; the point at the Nyquist frequency, where it vanishes, is left out.
  if (!odd) {
    if (grid[ngrid] > 0.5 - delta) --ngrid;
    for (int k = 1; k <= ngrid; ++k) {
      const double change = std::cos(std::numbers::pi * grid[k]);
      // Dividing the target and multiplying the weight by the same cosine keeps the weighted error
      // equal to that of the real response.
      des[k] /= change;
      wt[k] *= change;
    }
  }
  // The exchange needs nfcns + 1 distinct points; this also makes the step below at least 1, so no
  // two starting points coincide.
  if (ngrid < nfcns + 1) return false;
  // Spreads the first guess evenly: ngrid 100 and nfcns 10 give 1, 10, 20 and so on, with 100 as
  // the last.
  for (int k = 1; k <= nfcns; ++k) extremal[k] = int(double(ngrid - 1) / nfcns * (k - 1) + 1);
  extremal[nfcns + 1] = ngrid;
  return true;
}

// Barycentric weight of node k. Multiplying in strides of m (for n = 5, m = 2: nodes 1, 3, 5, 2,
// 4) mixes near and far nodes, which keeps partial products from drifting to extremes. The factor
// 2 scales all weights alike and cancels in the ratios that use them.
double RemezWorkspace::LagrangeCoefficient(int k, int n, int m) const noexcept {
  double product = 1;
  for (int l = 1; l <= m; ++l)
    for (int j = l; j <= n; j += m)
      if (j != k) product *= 2 * (x[k] - x[j]);
  return 1 / AwayFromZero(product);
}

// Evaluates the polynomial in cos(2 pi f) through the n nodes, in barycentric form. It depends on
// x, y and ad coming from the same extremal set.
double RemezWorkspace::Interpolate(int k, int n) const noexcept {
  const double xf = std::cos(kTwoPi * grid[k]);
  double numerator = 0, denominator = 0;
  for (int j = 1; j <= n; ++j) {
    const double c = ad[j] / AwayFromZero(xf - x[j]);
    numerator += c * y[j];
    denominator += c;
  }
  return numerator / AwayFromZero(denominator);
}

// The exchange of the McClellan-Parks-Rabiner program. Each pass levels the weighted error on the
// extremal set, then moves every extremal frequency to the neighbouring maximum of the error and
// tries one more extremum beyond either end of the set. The search is a state machine whose
// states keep the program's statement numbers, so that each step can be checked against it.
int RemezWorkspace::Exchange(double* deviation) noexcept {
  const int nz = nfcns + 1, nzz = nfcns + 2;
  double devl = -1.0, dev = 0;
  int iterations = 0;
  while (iterations < kMaxIterations) {
    // This marker, one past the grid, lets the last extremum search up to the grid's end.
    extremal[nzz] = ngrid + 1;
    ++iterations;
    for (int j = 1; j <= nz; ++j) x[j] = std::cos(kTwoPi * grid[extremal[j]]);
    const int jet = (nfcns - 1) / 15 + 1;
    for (int j = 1; j <= nz; ++j) ad[j] = LagrangeCoefficient(j, nz, jet);
    double dnum = 0, dden = 0, k = 1;
    for (int j = 1; j <= nz; ++j, k = -k) {
      const int l = extremal[j];
      dnum += ad[j] * des[l];
      dden += k * ad[j] / wt[l];
    }
    // The level at which the weighted error can have equal size and alternating sign on all nz
    // points.
    dev = dnum / dden;
    // Moves the sign into nu and leaves dev as a magnitude: -0.02 becomes nu = 1 and dev = 0.02.
    const double nu = dev > 0 ? -1 : 1;
    dev = -nu * dev;
    k = nu;
    for (int j = 1; j <= nz; ++j, k = -k) y[j] = des[extremal[j]] + k * dev / wt[extremal[j]];
    // The level must rise from pass to pass; when it does not, the search ends. x, y and ad are
    // already those of the current set, as the later steps need. Starting devl at -1 lets the
    // first pass through.
    if (dev <= devl) break;
    devl = dev;

    // l is the grid point under test, klow and kup are the exclusive limits of the search, comp is
    // the largest signed error found so far and jchnge counts moves. luck tells what the end
    // searches found: 1 a low-end point, 6 none there, and 10 more for a high-end point.
    int jchnge = 0, k1 = extremal[1], knz = extremal[nz], klow = 0, j = 1, l = 0, kup = 0, luck = 0;
    double nut = -nu, nut1 = 0, comp = 0, y1 = 0, ynz = 0, err = 0;
    enum State { S200, S210, S215, S220, S225, S230, S235, S240, S250, S255, S260, S300, S310, S315, S320, S325,
                 S330, S340, S350, S370, Next, Done };
    State s = S200;
    while (s != Next && s != Done) {
      switch (s) {
        case S200:
          if (j == nzz) ynz = comp;
          if (j >= nzz) { s = S300; break; }
          kup = extremal[j + 1];
          l = extremal[j] + 1;
          // The error alternates in sign along the set, so the sign sought flips with each point.
          nut = -nut;
          if (j == 2) y1 = comp;
          comp = dev;
          // Looks upwards first; if the next point is no better, the search turns downwards.
          if (l >= kup || ErrorAtGridPoint(l, nut, comp, &err)) { s = S220; break; }
          comp = nut * err;
          s = S210;
          break;
        case S210:
          ++l;
          if (l >= kup || ErrorAtGridPoint(l, nut, comp, &err)) { s = S215; break; }
          comp = nut * err;
          break;
        case S215:
          extremal[j] = l - 1;
          ++j;
          // The next extremum must lie above this one, which keeps the indices rising.
          klow = l - 1;
          ++jchnge;
          s = S200;
          break;
        case S220:
          // l stood one above the extremum; this step and the one in S225 bring it to one below.
          --l;
          s = S225;
          break;
        case S225:
          --l;
          if (l <= klow) { s = S250; break; }
          if (!ErrorAtGridPoint(l, nut, comp, &err)) { s = S230; break; }
          // Until some point has moved, the search continues down past smaller errors to klow.
          // After a move, one failed step is enough and the point stays where it is.
          if (jchnge <= 0) break;
          s = S260;
          break;
        case S230:
          comp = nut * err;
          s = S235;
          break;
        case S235:
          --l;
          if (l <= klow || ErrorAtGridPoint(l, nut, comp, &err)) { s = S240; break; }
          comp = nut * err;
          break;
        case S240:
          // The point moved down, so its old position is the higher of the two and bounds the next
          // search.
          klow = extremal[j];
          extremal[j] = l + 1;
          ++j;
          ++jchnge;
          s = S200;
          break;
        case S250:
          l = extremal[j] + 1;
          s = jchnge > 0 ? S215 : S255;
          break;
        case S255:
          ++l;
          if (l >= kup) { s = S260; break; }
          if (ErrorAtGridPoint(l, nut, comp, &err)) break;
          comp = nut * err;
          s = S210;
          break;
        case S260:
          klow = extremal[j];
          ++j;
          s = S200;
          break;
        case S300:
          if (j > nzz) { s = S320; break; }
          // Limits the end searches to grid points outside both the old and the new set.
          k1 = std::min(k1, extremal[1]);
          knz = std::max(knz, extremal[nz]);
          nut1 = nut;
          // A point put before the first must have the opposite error sign. It would displace the
          // last point, so it has to exceed that point's error, ynz, by a small margin; a tie
          // changes nothing.
          nut = -nu;
          l = 0;
          kup = k1;
          comp = ynz * 1.00001;
          luck = 1;
          s = S310;
          break;
        case S310:
          ++l;
          if (l >= kup) { s = S315; break; }
          if (ErrorAtGridPoint(l, nut, comp, &err)) break;
          comp = nut * err;
          // Sends the find through the ordinary climb but into the spare slot; S200 then leads
          // back to S300 with j above nzz.
          j = nzz;
          s = S210;
          break;
        case S315:
          luck = 6;
          s = S325;
          break;
        case S320:
          if (luck > 9) { s = S350; break; }
          // A point at the high end would displace the first one, so it must beat that point's
          // error and also the low-end candidate's.
          y1 = std::max(y1, comp);
          k1 = extremal[nzz];
          s = S325;
          break;
        case S325:
          l = ngrid + 1;
          klow = knz;
          nut = -nut1;
          comp = y1 * 1.00001;
          s = S330;
          break;
        case S330:
          --l;
          if (l <= klow) { s = S340; break; }
          if (ErrorAtGridPoint(l, nut, comp, &err)) break;
          j = nzz;
          comp = nut * err;
          luck += 10;
          s = S235;
          break;
        case S340:
          if (luck == 6) { s = S370; break; }
          // Only the low end gave a point: shift the set up by one, dropping the last, and put k1
          // in front.
          for (int m = 1; m <= nfcns; ++m) extremal[nzz - m] = extremal[nz - m];
          extremal[1] = k1;
          s = Next;
          break;
        case S350: {
          const int kn = extremal[nzz];
          // The high end gave the better point: drop the first and append the new one.
          for (int m = 1; m <= nfcns; ++m) extremal[m] = extremal[m + 1];
          extremal[nz] = kn;
          s = Next;
          break;
        }
        case S370:
          // With no new end point and no move the set is settled and the exchange is finished.
          s = jchnge > 0 ? Next : Done;
          break;
        case Next:
        case Done:
          break;
      }
    }
    if (s == Done) break;
  }
  *deviation = dev;
  return iterations;
}

void RemezWorkspace::ComputeCoefficients() noexcept {
  // Lies below every cosine, so the scan along the descending x stops here at the latest.
  x[nfcns + 2] = -2;
  const int n = 2 * nfcns - 1;
  const double delta = 1.0 / n;
  const double firstGridPoint = grid[1];
  int l = 1;
  for (int j = 1; j <= nfcns; ++j) {
    const double ft = (j - 1) * delta;
    const double xt = std::cos(kTwoPi * ft);
    while (xt <= x[l] && x[l] - xt >= kTiny) ++l;
    // On a node the value is already known, and taking it avoids a division by a vanishing
    // distance.
    if (std::fabs(xt - x[l]) < kTiny) {
      a[j] = y[l];
    } else {
      // Interpolate reads its frequency from the grid, so slot 1 is borrowed and restored after
      // the loop.
      grid[1] = ft;
      a[j] = Interpolate(1, nfcns + 1);
    }
    if (l > 1) --l;
  }
  grid[1] = firstGridPoint;
  for (int j = 1; j <= nfcns; ++j) {
    double sum = 0;
    // An inverse cosine transform of the 2 nfcns - 1 symmetric samples: if every a is 1, alpha[1]
    // is 1 and the others vanish up to rounding.
    for (int k = 1; k <= nfcns - 1; ++k) sum += std::cos(kTwoPi * k * (j - 1) * delta) * a[k + 1];
    alpha[j] = (a[1] + 2 * sum) * (j == 1 ? delta : 2 * delta);
  }
}

void RemezWorkspace::ImpulseResponse(int numTaps, double* out) const noexcept {
  double half[kMaxFunctions + 1];
  if (numTaps % 2 == 1) {
    // Five taps have nfcns 3 and halves alpha[3] / 2, alpha[2] / 2, alpha[1], the last being the
    // centre tap.
    for (int k = 1; k <= nfcns - 1; ++k) half[k] = 0.5 * alpha[nfcns - k + 1];
    half[nfcns] = alpha[1];
  } else {
    // Multiplying the cosine sum by cos(pi f) splits each term into two neighbours, so each tap
    // mixes adjacent alphas. Four taps with alpha (1, 0) give 0, 0.5, 0.5, 0, whose response is
    // cos(pi f).
    half[1] = 0.25 * alpha[nfcns];
    for (int k = 2; k <= nfcns - 1; ++k) half[k] = 0.25 * (alpha[nfcns - k + 2] + alpha[nfcns - k + 1]);
    half[nfcns] = 0.5 * alpha[1] + 0.25 * alpha[2];
  }
  for (int k = 1; k <= nfcns; ++k) out[k - 1] = half[k];
  // The second half mirrors the first; an odd response has its centre tap once.
  const int mirrored = numTaps - nfcns;
  for (int k = 1; k <= mirrored; ++k) out[nfcns - 1 + k] = half[mirrored - k + 1];
}

bool UsableBands(const RemezBands& b) {
  if (b.count < 1 || b.count > kRemezMaxBands) return false;
  // The tests are negated comparisons so that a NaN fails them too.
  if (!(b.edges[0] >= 0) || !(b.edges[2 * b.count - 1] <= 0.5)) return false;
  for (int i = 0; i + 1 < 2 * b.count; ++i)
    if (!(b.edges[i] < b.edges[i + 1])) return false;
  for (int i = 0; i < b.count; ++i)
    if (!(b.weight[i] > 0) || !std::isfinite(b.weight[i]) || !std::isfinite(b.desired[i])) return false;
  return true;
}

}  // namespace

int RemezFilterTaps(int numTaps, int type) noexcept {
  int n = std::clamp(numTaps, kRemezMinTaps, kRemezMaxTaps);
  // A symmetric filter of even length has zero response at the Nyquist frequency, which these two
  // types must pass; 64 taps become 63.
  if ((type == kRemezHighPass || type == kRemezBandStop) && n % 2 == 0) --n;
  return n;
}

bool RemezFilterBands(int type, double f, double bandwidth, double w, RemezBands* bands) noexcept {
  if (type < kRemezLowPass || type > kRemezBandStop) return false;
  RemezBands r;
  const double b = bandwidth / 2;
  double e[6] = {};
  if (type == kRemezLowPass) {
    r.count = 2;
    e[1] = std::clamp(f, 0.01, 0.98);
    // The clamps leave room for a stop band below 1.0. A transition of 0 still makes two edges
    // equal, which UsableBands refuses.
    e[2] = std::min(e[1] + w, 0.99);
    e[3] = 1.0;
    r.desired[0] = 1, r.desired[1] = 0;
    // Weight 10 holds the stop band error to a tenth of the pass band's.
    r.weight[0] = 1, r.weight[1] = 10;
  } else if (type == kRemezHighPass) {
    r.count = 2;
    e[2] = std::max(std::min(f, 0.99), 0.02);
    e[1] = std::max(e[2] - w, 0.01);
    e[3] = 1.0;
    r.desired[0] = 0, r.desired[1] = 1;
    r.weight[0] = 10, r.weight[1] = 1;
  } else {
    r.count = 3;
    e[2] = std::max(f - b, 0.02);
    e[1] = std::max(e[2] - w, 0.01);
    e[3] = std::min(f + b, 0.98);
    e[4] = std::min(e[3] + w, 0.99);
    e[5] = 1.0;
    const bool pass = type == kRemezBandPass;
    r.desired[0] = r.desired[2] = pass ? 0 : 1;
    r.desired[1] = pass ? 1 : 0;
    r.weight[0] = r.weight[2] = pass ? 10 : 1;
    r.weight[1] = pass ? 1 : 10;
  }
  // Converts from fractions of the Nyquist frequency to cycles per sample: a low pass at 0.4 with
  // transition 0.1 gets edges 0, 0.2, 0.25, 0.5.
  for (int i = 0; i < 2 * r.count; ++i) r.edges[i] = 0.5 * e[i];
  *bands = r;
  return true;
}

int RemezDesignBands(int numTaps, const RemezBands& bands, double* out, RemezDesign* design) noexcept {
  if (numTaps < kRemezMinTaps || numTaps > kRemezMaxTaps || !out || !UsableBands(bands)) return 0;
  // The workspace goes on the heap because its three grids alone take about 98 KB.
  std::unique_ptr<RemezWorkspace> ws(new (std::nothrow) RemezWorkspace);
  if (!ws || !ws->BuildGrid(numTaps, bands)) return 0;
  double deviation = 0;
  const int iterations = ws->Exchange(&deviation);
  ws->ComputeCoefficients();
  ws->ImpulseResponse(numTaps, out);
  if (design) *design = RemezDesign{numTaps, ws->nfcns, iterations, deviation};
  return ws->nfcns;
}

int RemezDesignFilter(int numTaps, double frequency, double bandwidth, double transition, int type, double* out,
                      RemezDesign* design) noexcept {
  RemezBands bands;
  if (!RemezFilterBands(type, frequency, bandwidth, transition, &bands)) return 0;
  // The tap count may have been clamped or made odd, so design receives the count actually used.
  return RemezDesignBands(RemezFilterTaps(numTaps, type), bands, out, design);
}
