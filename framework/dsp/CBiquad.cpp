#include "framework/dsp/CBiquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/dsp/BiquadQCorrection.h"
#include "framework/dsp/CBiquadWide.h"
#include "framework/core/WideInstructions.h"

namespace {

constexpr double kPi = std::numbers::pi;

using Coefficients = CBiquad::Coefficients;

// Second-order section with a prescribed gain at Nyquist: reference gain g0 (DC), gain g at w0,
// squared band-edge gain gb2 over the bandwidth dw, Nyquist gain g1. f is |G^2 - GB^2|.
Coefficients PrescribedNyquist(double w0, double g0, double g, double g1, double gb2, double dw, double f) {
  const double f00 = std::fabs(gb2 - g0 * g0);
  const double f11 = std::fabs(gb2 - g1 * g1);
  const double f01 = std::fabs(gb2 - g0 * g1);
  const double g00 = std::fabs(g * g - g0 * g0);
  const double g11 = std::fabs(g * g - g1 * g1);
  const double g01 = std::fabs(g * g - g0 * g1);
  const double t = std::tan(w0 / 2);
  const double w2 = std::sqrt(g11 / g00) * t * t;
  const double bw = (1 + std::sqrt(f00 / f11) * w2) * std::tan(dw / 2);
  const double c = f11 * bw * bw - 2 * w2 * (f01 - std::sqrt(f00 * f11));
  const double d = 2 * w2 * (g01 - std::sqrt(g00 * g11));
  const double ao = std::sqrt((c + d) / f);
  const double bo = std::sqrt((g * g * c + gb2 * d) / f);
  Coefficients k{};
  k.b0 = g1 + g0 * w2 + bo;
  k.b1 = -2 * (g1 - g0 * w2);
  k.b2 = g1 - bo + g0 * w2;
  k.a0 = 1 + w2 + ao;
  k.a1 = -2 * (1 - w2);
  k.a2 = 1 + w2 - ao;
  return k;
}

double CorrectedQ(double f, double q, double fs) {
  return q * BiquadQCorrection::Factor(int32_t(std::trunc(f / fs * 44100.0 - 10.0)));
}

Coefficients NyquistPeak(double w0, double f, double gainDb, double q, double fs) {
  const double qc = CorrectedQ(f, q, fs);
  const double gDb = std::fabs(gainDb) < 0.001 ? 0.001 : gainDb;
  const double g = std::pow(10.0, gDb / 20);
  const double p2 = kPi * kPi;
  const double d2 = (w0 * w0 - p2) * (w0 * w0 - p2);
  const double g1 = std::sqrt((w0 * w0 * g * p2 / (qc * qc) + d2) / (w0 * w0 * p2 / (qc * qc * g) + d2));
  const double gb2 = g1 * g;
  const double r = std::sqrt((gb2 - g * g) / (1 - gb2));
  const double dw = r * w0 / (qc * std::sqrt(g));
  return PrescribedNyquist(w0, 1.0, g, g1, gb2, dw, std::fabs(g * g - gb2));
}

// Band pass (g0 0, g 1) or notch (g0 1, g 0), band edges at half power; normalised by a0.
Coefficients NyquistBand(double w0, double g0, double g, double f, double q, double fs) {
  const double qc = CorrectedQ(f, q, fs);
  const double gb2 = 0.5;
  const double dw = 2 * std::atan(std::sin(w0 / 2) / qc);
  double ff = std::fabs(g * g - gb2);
  if (ff < 0.001) ff = 1;
  const double f00 = std::fabs(gb2 - g0 * g0);
  const double p2 = kPi * kPi;
  const double d2 = (w0 * w0 - p2) * (w0 * w0 - p2);
  const double g1 = std::sqrt((f00 * g * g * p2 * dw * dw / ff + d2 * g0 * g0) / (p2 * f00 * dw * dw / ff + d2));
  Coefficients k = PrescribedNyquist(w0, g0, g, g1, gb2, dw, ff);
  k.b0 /= k.a0;
  k.b1 /= k.a0;
  k.b2 /= k.a0;
  k.a1 /= k.a0;
  k.a2 /= k.a0;
  k.a0 = 1;
  return k;
}

// The poles of the analog prototype with damping 1/(2 qEff), matched by the impulse-invariant
// map, and what the numerators are matched with of the denominator's squared magnitude: A0 = d0^2
// at DC, S at the pole frequency w, R = A1 - A0 - 16 a2 cos w (A1 at Nyquist), and
// d0 - 4 e sin^2(w / 2) (e^2 = a2). Each is formed from the poles' distances to the unit circle,
// |1 - p e^(j phi)|^2 = (1 - |p|)^2 + 4 |p| sin^2(phi / 2), never from sums of a1 and a2: near DC
// with a high Q those sums cancel to rounding noise, and real poles far apart (a low Q with a deep
// cut) made a cosh that overflows times an exponential that underflows.
struct MatchedDenominator {
  double a1, a2;
  double d0;  // 1 + a1 + a2
  double s, r, excess;
};

// sinHalf = sin(w / 2), which the numerators take too.
MatchedDenominator MatchedPoles(double m, double qEff, double sinHalf) {
  const double w = kPi * m;
  const double c = w / (2 * qEff);  // the poles' mean decay, -ln e
  const double l = 4 * qEff * qEff;
  const double e = std::exp(-c);
  const double phi1 = sinHalf * sinHalf;
  MatchedDenominator k{};
  k.a2 = e * e;
  if (l > 1) {
    // A conjugate pair at radius e and angle theta.
    const double u = -std::expm1(-c);
    const double theta = std::sqrt(1 - 1 / l) * w;
    const double below = std::sin((w - theta) / 2), above = std::sin((w + theta) / 2);
    const double sinTheta = std::sin(theta / 2);
    k.a1 = -2 * e * std::cos(theta);
    k.d0 = u * u + 4 * e * sinTheta * sinTheta;
    k.s = (u * u + 4 * e * below * below) * (u * u + 4 * e * above * above);
    k.r = 8 * e * (u * u * std::cos(theta) + 4 * e * above * below);
    k.excess = u * u - 4 * e * above * below;
  } else {
    // Two real poles e^-(c - x) and e^-(c + x), x = c sqrt(1 - l), with c - x = c l / (1 + sqrt(1 - l)).
    const double root = std::sqrt(1 - l);
    const double near = c * l / (1 + root), far = c * (1 + root);
    const double p1 = std::exp(-near), p2 = std::exp(-far);
    const double u1 = -std::expm1(-near), u2 = -std::expm1(-far);
    k.a1 = -(p1 + p2);
    k.d0 = u1 * u2;
    k.s = (u1 * u1 + 4 * p1 * phi1) * (u2 * u2 + 4 * p2 * phi1);
    k.r = 4 * (p1 * u2 * u2 + p2 * u1 * u1) + 32 * k.a2 * phi1;
    k.excess = k.d0 - 4 * e * phi1;
  }
  return k;
}

// The square root of a term that rounding may leave a little below its true value of 0.
double RootOfNonNegative(double x) { return std::sqrt(std::max(x, 0.0)); }

// Numerators matched to the analog magnitude at DC, Nyquist and the pole frequency.
Coefficients Matched(int32_t type, double f, double gainDb, double q, double fs) {
  const double m = f / (fs / 2);
  const double s = std::sin(kPi * m / 2), c = std::cos(kPi * m / 2);
  const double phi1 = s * s, phi0 = c * c, cosW = phi0 - phi1;
  const double g = std::pow(10.0, gainDb / 20);
  const MatchedDenominator d = MatchedPoles(m, type == CBiquad::kMatchedPeak ? std::sqrt(g) * q : q, s);
  const double a0 = d.d0 * d.d0;
  Coefficients k{};
  k.a0 = 1;
  k.a1 = d.a1;
  k.a2 = d.a2;
  switch (type) {
    case CBiquad::kMatchedHighPass:
      k.b0 = q * std::sqrt(d.s) / (4 * phi1);
      k.b1 = -2 * k.b0;
      k.b2 = k.b0;
      break;
    case CBiquad::kMatchedLowPass:
      k.b0 = (d.d0 + RootOfNonNegative((d.s * q * q - a0 * phi0) / phi1)) / 2;
      k.b1 = d.d0 - k.b0;
      k.b2 = 0;
      break;
    case CBiquad::kMatchedBandPass: {
      // (S - R phi1) / (4 phi1^2) = A0 / (4 phi1^2) - 4 a2: two nearly equal terms near DC, so it
      // is taken as a product of their difference and their sum.
      const double e = std::sqrt(d.a2);
      const double bb2 = d.excess / (2 * phi1) * (d.d0 / (2 * phi1) + 2 * e);
      const double bb1 = d.r - 4 * cosW * bb2;
      k.b1 = -RootOfNonNegative(bb1) / 2;
      k.b0 = (RootOfNonNegative(k.b1 * k.b1 + bb2) - k.b1) / 2;
      k.b2 = -k.b0 - k.b1;
      break;
    }
    default: {  // peak
      // (S G^2 - R G^2 phi1 - A0) / (4 phi1^2), with S - R phi1 = A0 - 16 a2 phi1^2.
      const double bb2 = (g * g - 1) * a0 / (4 * phi1 * phi1) - 4 * d.a2 * g * g;
      const double bb1 = d.r * g * g + a0 - 4 * cosW * bb2;
      k.b1 = (d.d0 - RootOfNonNegative(bb1)) / 2;
      const double w = d.d0 - k.b1;
      k.b0 = (w + RootOfNonNegative(w * w + bb2)) / 2;
      k.b2 = k.b0 > 0 ? -bb2 / (4 * k.b0) : 0;
      break;
    }
  }
  return k;
}

// The cookbook denominator shared by the second-order pass, stop and band forms.
void CookbookPoles(Coefficients& k, double cw, double alpha) {
  k.a0 = 1 + alpha;
  k.a1 = -2 * cw;
  k.a2 = 1 - alpha;
}

// The cookbook, prescribed-Nyquist, first-order and gain designs, not normalised.
Coefficients Formed(int32_t designType, double f, double gainDb, double q, double fs) {
  const double w0 = 2 * kPi * f / fs;
  const double s = std::sin(w0);
  const double cw = std::cos(w0);
  const double alpha = s / (2 * q);
  const double a = std::pow(10.0, gainDb / 40);
  const double beta = 2 * std::sqrt(a) * alpha;
  Coefficients k{};
  switch (designType) {
    case CBiquad::kPeak:
      k.b0 = 1 + alpha * a;
      k.b1 = -2 * cw;
      k.b2 = 1 - alpha * a;
      k.a0 = 1 + alpha / a;
      k.a1 = -2 * cw;
      k.a2 = 1 - alpha / a;
      break;
    case CBiquad::kHighPass:
      k.b0 = k.b2 = (1 + cw) / 2;
      k.b1 = -(1 + cw);
      CookbookPoles(k, cw, alpha);
      break;
    case CBiquad::kLowPass:
      k.b0 = k.b2 = (1 - cw) / 2;
      k.b1 = 1 - cw;
      CookbookPoles(k, cw, alpha);
      break;
    case CBiquad::kHighShelf:
      k.b0 = a * ((a + 1) + (a - 1) * cw + beta);
      k.b1 = -2 * a * ((a - 1) + (a + 1) * cw);
      k.b2 = a * ((a + 1) + (a - 1) * cw - beta);
      k.a0 = (a + 1) - (a - 1) * cw + beta;
      k.a1 = 2 * ((a - 1) - (a + 1) * cw);
      k.a2 = (a + 1) - (a - 1) * cw - beta;
      break;
    case CBiquad::kLowShelf:
      k.b0 = a * ((a + 1) - (a - 1) * cw + beta);
      k.b1 = 2 * a * ((a - 1) - (a + 1) * cw);
      k.b2 = a * ((a + 1) - (a - 1) * cw - beta);
      k.a0 = (a + 1) + (a - 1) * cw + beta;
      k.a1 = -2 * ((a - 1) + (a + 1) * cw);
      k.a2 = (a + 1) + (a - 1) * cw - beta;
      break;
    case CBiquad::kBandPassPeakQ:
      k.b0 = s / 2;
      k.b2 = -s / 2;
      CookbookPoles(k, cw, alpha);
      break;
    case CBiquad::kBandPass:
      k.b0 = alpha;
      k.b2 = -alpha;
      CookbookPoles(k, cw, alpha);
      break;
    case CBiquad::kNotch:
      k.b0 = 1;
      k.b1 = -2 * cw;
      k.b2 = 1;
      CookbookPoles(k, cw, alpha);
      break;
    case CBiquad::kAllPass:
      k.b0 = 1 - alpha;
      k.b1 = -2 * cw;
      k.b2 = 1 + alpha;
      CookbookPoles(k, cw, alpha);
      break;
    case CBiquad::kNyquistPeak:
      k = NyquistPeak(w0, f, gainDb, q, fs);
      break;
    case CBiquad::kNyquistBandPass:
      k = NyquistBand(w0, 0.0, 1.0, f, q, fs);
      break;
    case CBiquad::kNyquistNotch:
      k = NyquistBand(w0, 1.0, 0.0, f, q, fs);
      break;
    case CBiquad::kLowPassDoubleRate: {
      const double s2 = std::sin(w0 / 2), c2 = std::cos(w0 / 2);
      k.b0 = k.b2 = (1 - c2) / 2;
      k.b1 = 1 - c2;
      CookbookPoles(k, c2, s2 / (2 * q));
      break;
    }
    case CBiquad::kFirstOrderHighPass: {
      const double t = std::tan(w0 / 2);
      k.b0 = 1 / (1 + t);
      k.b1 = -1 / (1 + t);
      k.a0 = 1;
      k.a1 = (t - 1) / (t + 1);
      break;
    }
    case CBiquad::kFirstOrderLowPass:
    case CBiquad::kFirstOrderLowPassDoubleRate: {
      const double t = std::tan(designType == CBiquad::kFirstOrderLowPass ? w0 / 2 : w0 / 4);
      k.b0 = k.b1 = t / (t + 1);
      k.a0 = 1;
      k.a1 = (t - 1) / (t + 1);
      break;
    }
    case CBiquad::kUnity:
      k.b0 = k.a0 = 1 / std::tan(w0 / 2);
      break;
    case CBiquad::kGain:
      k.b0 = gainDb > -144 ? std::exp(gainDb * 0.11512925464970228) : 0;
      k.a0 = 1;
      break;
    default:
      break;
  }
  return k;
}

}  // namespace

void CBiquad::Design(int32_t designType, double f, double gainDb, double q, double fs) noexcept {
  type = designType;
  twoSteps = type == kLowPassDoubleRate || type == kFirstOrderLowPassDoubleRate;
  raw = Coefficients{};
  norm = Coefficients{};
  Coefficients& k = raw;
  // The matched forms take none of the other designs' terms: their sine, cosine and power would
  // be paid at every redesign of a gliding band for nothing.
  const bool matched = designType >= kMatchedPeak && designType <= kMatchedBandPass;
  k = matched ? Matched(designType, f, gainDb, q, fs) : Formed(designType, f, gainDb, q, fs);
  if (!std::isfinite(k.a0 + k.a1 + k.a2 + k.b0 + k.b1 + k.b2)) {
    raw = Coefficients{};  // a design of parameters that are not numbers: as a zero a0
    return;
  }
  if (std::fabs(k.a0) > 0) {
    norm.a0 = 1;
    norm.a1 = k.a1 / k.a0;
    norm.a2 = k.a2 / k.a0;
    norm.b0 = k.b0 / k.a0;
    norm.b1 = k.b1 / k.a0;
    norm.b2 = k.b2 / k.a0;
  }
}

namespace {

// The numerator's and the denominator's powers, each floored at 1e-24.
void SectionPowers(double b0, double b1, double b2, double a0, double a1, double a2, double f, double fs, double* top,
                   double* bottom) noexcept {
  const double sn = std::sin(kPi * f / fs);
  const double d = 4 * sn * sn;
  const auto power = [d](double c0, double c1, double c2) {
    const double p = (c0 * c2 * d - ((c0 + c2) * c1 + 4 * c0 * c2)) * d + (c0 + c1 + c2) * (c0 + c1 + c2);
    return p < 1e-24 ? 1e-24 : p;
  };
  *top = power(b0, b1, b2);
  *bottom = power(a0, a1, a2);
}

}  // namespace

double SectionPowerDb(double b0, double b1, double b2, double a0, double a1, double a2, double f, double fs) noexcept {
  double top, bottom;
  SectionPowers(b0, b1, b2, a0, a1, a2, f, fs, &top, &bottom);
  return 10 * std::log10(top) - 10 * std::log10(bottom);
}

double SectionPower(double b0, double b1, double b2, double a0, double a1, double a2, double f, double fs) noexcept {
  double top, bottom;
  SectionPowers(b0, b1, b2, a0, a1, a2, f, fs, &top, &bottom);
  return top / bottom;
}

double CBiquad::MagnitudeDb(double f, double fs) const noexcept {
  if (type == kLowPassDoubleRate || type == kFirstOrderLowPassDoubleRate) f /= 2;
  return SectionPowerDb(raw.b0, raw.b1, raw.b2, raw.a0, raw.a1, raw.a2, f, fs);
}

void CBiquad::CopyFrom(const CBiquad& other) noexcept {
  raw = other.raw;
  norm = other.norm;
  type = other.type;
  twoSteps = other.twoSteps;
}

namespace {

// A section's coefficients and history held in registers over a block, one section per lane
// (double: one channel; cvec::V: left and right). Step is ProcessSample's ordinary step, operation
// for operation, so a block run gives the values sample steps give.
template <typename Lanes>
struct SectionLanes {
  Lanes b0, b1, b2, a1, a2, x1, x2, y1, y2;

  static Lanes Of(const CBiquad* const* s, double CBiquad::*field) {
    if constexpr (sizeof(Lanes) == sizeof(double)) {
      return s[0]->*field;
    } else {
      return Lanes{s[0]->*field, s[1]->*field};
    }
  }
  static Lanes Of(const CBiquad* const* s, double CBiquad::Coefficients::*field) {
    if constexpr (sizeof(Lanes) == sizeof(double)) {
      return s[0]->norm.*field;
    } else {
      return Lanes{s[0]->norm.*field, s[1]->norm.*field};
    }
  }
  explicit SectionLanes(const CBiquad* const* s)
      : b0(Of(s, &CBiquad::Coefficients::b0)), b1(Of(s, &CBiquad::Coefficients::b1)),
        b2(Of(s, &CBiquad::Coefficients::b2)), a1(Of(s, &CBiquad::Coefficients::a1)),
        a2(Of(s, &CBiquad::Coefficients::a2)), x1(Of(s, &CBiquad::x1)), x2(Of(s, &CBiquad::x2)),
        y1(Of(s, &CBiquad::y1)), y2(Of(s, &CBiquad::y2)) {}

  Lanes Step(Lanes in) noexcept {
    const Lanes x = in + CBiquad::kAntiDenormal;
    const Lanes past = (b1 * x1 + b2 * x2 - a2 * y2 + CBiquad::kAntiDenormal) - a1 * y1;
    const Lanes y = b0 * x + past;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
  // ProcessSample's two double-rate steps, operation for operation: the second step at twice the
  // rate on a stuffed zero (Type kLowPassDoubleRate) or on the input held.
  template <int32_t Type>
  Lanes StepTwice(Lanes in) noexcept {
    const Lanes x = in + CBiquad::kAntiDenormal;
    const Lanes past = (b1 * x1 + b2 * x2 - a2 * y2 + CBiquad::kAntiDenormal) - a1 * y1;
    const Lanes ya = b0 * x + past;
    constexpr bool kStuffed = Type == CBiquad::kLowPassDoubleRate;
    const Lanes first = kStuffed ? b0 * CBiquad::kAntiDenormal : b0 * x;
    const Lanes yb = (first + b1 * x + b2 * x1 - a2 * y1 + CBiquad::kAntiDenormal) - a1 * ya;
    x1 = kStuffed ? Lanes{} + CBiquad::kAntiDenormal : x;
    x2 = x;
    y1 = yb;
    y2 = ya;
    return kStuffed ? 2 * ya : yb;
  }
  void StoreTo(CBiquad* const* s) const noexcept {
    for (size_t lane = 0; lane < sizeof(Lanes) / sizeof(double); ++lane) {
      CBiquad& section = *s[lane];
      section.x1 = section.lastInput = Lane(x1, lane);
      section.x2 = Lane(x2, lane);
      section.y1 = section.lastOutput = Lane(y1, lane);
      section.y2 = Lane(y2, lane);
    }
  }
  static double Lane(Lanes v, size_t lane) noexcept {
    if constexpr (sizeof(Lanes) == sizeof(double)) {
      return v;
    } else {
      return v[lane];
    }
  }
};

// Loads and stores sample i of the block, as one lane per channel.
struct OneChannel {
  double* x;
  double Load(int i) const noexcept { return x[i]; }
  void Store(int i, double v) const noexcept { x[i] = v; }
};
struct TwoChannels {
  double* x0;
  double* x1;
  cvec::V Load(int i) const noexcept { return cvec::V{x0[i], x1[i]}; }
  void Store(int i, cvec::V v) const noexcept {
    x0[i] = v[0];
    x1[i] = v[1];
  }
};

// What every lane of a stage holds: plain sections (kPlain), or one double-rate design (its
// type); else (lanes apart, with a double-rate design among them) kMixed.
constexpr int32_t kPlain = -1, kMixed = -2;
template <size_t kLanes>
int32_t StageKind(CBiquad* const* stage) noexcept {
  bool twoSteps = false, oneType = true;
  for (size_t lane = 0; lane < kLanes; ++lane) {
    twoSteps = twoSteps || stage[lane]->twoSteps;
    oneType = oneType && stage[lane]->type == stage[0]->type;
  }
  if (!twoSteps) return kPlain;
  const int32_t type = stage[0]->type;
  const bool known = type == CBiquad::kLowPassDoubleRate || type == CBiquad::kFirstOrderLowPassDoubleRate;
  return oneType && known ? type : kMixed;
}

// One step of a stage held in registers: the plain step, or a double-rate design's two.
template <int32_t Kind, typename Lanes>
Lanes StepOf(SectionLanes<Lanes>& s, Lanes x) noexcept {
  if constexpr (Kind == kPlain) {
    return s.Step(x);
  } else {
    return s.template StepTwice<Kind>(x);
  }
}

// The sections of stage (one per lane) through the block; the double-rate designs take their own
// two steps.
template <typename Lanes, typename Block>
void RunOne(CBiquad* const* stage, Block block, int frames) noexcept {
  constexpr size_t kLanes = sizeof(Lanes) / sizeof(double);
  const int32_t kind = StageKind<kLanes>(stage);
  if (kind == CBiquad::kLowPassDoubleRate || kind == CBiquad::kFirstOrderLowPassDoubleRate) {
    // Every lane the same double-rate design: both steps in registers, as the plain step runs.
    SectionLanes<Lanes> s(stage);
    if (kind == CBiquad::kLowPassDoubleRate) {
      for (int i = 0; i < frames; ++i) block.Store(i, StepOf<CBiquad::kLowPassDoubleRate>(s, block.Load(i)));
    } else {
      for (int i = 0; i < frames; ++i) block.Store(i, StepOf<CBiquad::kFirstOrderLowPassDoubleRate>(s, block.Load(i)));
    }
    s.StoreTo(stage);
    return;
  }
  if (kind == kMixed) {
    for (int i = 0; i < frames; ++i) {
      const Lanes x = block.Load(i);
      if constexpr (sizeof(Lanes) == sizeof(double)) {
        block.Store(i, stage[0]->ProcessSample(x));
      } else {
        block.Store(i, CBiquad::ProcessPair(*stage[0], *stage[1], x));
      }
    }
    return;
  }
  SectionLanes<Lanes> s(stage);
  for (int i = 0; i < frames; ++i) block.Store(i, s.Step(block.Load(i)));
  s.StoreTo(stage);
}

// Two stages in series, the second (plain, or one double-rate design in every lane: Second) one
// sample behind the first, so that their recursions overlap; each its own operations, so the
// values are the ones the two give one after the other.
template <typename Lanes, int32_t Second = kPlain, typename Block>
void RunTwo(CBiquad* const* first, CBiquad* const* second, Block block, int frames) noexcept {
  SectionLanes<Lanes> a(first), b(second);
  Lanes lag = a.Step(block.Load(0));
  for (int i = 1; i < frames; ++i) {
    const Lanes next = a.Step(block.Load(i));
    block.Store(i - 1, StepOf<Second>(b, lag));
    lag = next;
  }
  block.Store(frames - 1, StepOf<Second>(b, lag));
  a.StoreTo(first);
  b.StoreTo(second);
}

// A plain stage and the stage after it together, one sample behind, when that one is plain or
// a double-rate design shared by every lane; false (nothing run) when it is neither.
template <typename Lanes, typename Block>
bool RunTwoIfPaired(CBiquad* const* first, CBiquad* const* second, Block block, int frames) noexcept {
  constexpr size_t kLanes = sizeof(Lanes) / sizeof(double);
  if (StageKind<kLanes>(first) != kPlain) return false;
  switch (StageKind<kLanes>(second)) {
    case kPlain:
      RunTwo<Lanes>(first, second, block, frames);
      return true;
    case CBiquad::kLowPassDoubleRate:
      RunTwo<Lanes, CBiquad::kLowPassDoubleRate>(first, second, block, frames);
      return true;
    case CBiquad::kFirstOrderLowPassDoubleRate:
      RunTwo<Lanes, CBiquad::kFirstOrderLowPassDoubleRate>(first, second, block, frames);
      return true;
    default:
      return false;
  }
}

template <typename Lanes, typename Block>
void RunSeries(CBiquad* const* const* lanes, int count, Block block, int frames) noexcept {
  constexpr size_t kLanes = sizeof(Lanes) / sizeof(double);
  auto stage = [&](int k, CBiquad** out) {
    for (size_t lane = 0; lane < kLanes; ++lane) out[lane] = lanes[lane][k];
  };
  int k = 0;
  while (k < count) {
    CBiquad* first[kLanes];
    CBiquad* second[kLanes];
    stage(k, first);
    if (k + 1 < count) {
      stage(k + 1, second);
      if (RunTwoIfPaired<Lanes>(first, second, block, frames)) {
        k += 2;
        continue;
      }
    }
    RunOne<Lanes>(first, block, frames);
    k += 1;
  }
}

}  // namespace

void CBiquad::ProcessSeries(CBiquad* const* series, int count, double* x, int frames) noexcept {
  if (frames <= 0) return;
  CBiquad* const* lanes[1] = {series};
  RunSeries<double>(lanes, count, OneChannel{x}, frames);
}

void CBiquad::ProcessSeriesPair(CBiquad* const* left, CBiquad* const* right, int count, double* x0, double* x1,
                                int frames) noexcept {
  if (frames <= 0) return;
  if (!UseWideInstructions()) {
    CBiquad* const* lanes[2] = {left, right};
    RunSeries<cvec::V>(lanes, count, TwoChannels{x0, x1}, frames);
    return;
  }
  // Runs of plain sections go wide, in pairs; a double-rate section or a last odd one alone.
  for (int k = 0; k < count;) {
    int end = k;
    while (end < count && !left[end]->twoSteps && !right[end]->twoSteps) ++end;
    const int even = (end - k) & ~1;
    if (even > 0) biquadwide::ProcessSeriesPair(left + k, right + k, even, x0, x1, frames, UseWidestInstructions());
    k += even;
    if (k < count) {
      // A plain section left over before a double-rate one runs with it, one sample behind.
      CBiquad* const stage[2] = {left[k], right[k]};
      if (k + 1 < count) {
        CBiquad* const next[2] = {left[k + 1], right[k + 1]};
        if (RunTwoIfPaired<cvec::V>(stage, next, TwoChannels{x0, x1}, frames)) {
          k += 2;
          continue;
        }
      }
      RunOne<cvec::V>(stage, TwoChannels{x0, x1}, frames);
      ++k;
    }
  }
}
