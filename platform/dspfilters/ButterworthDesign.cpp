#include "platform/dspfilters/ButterworthDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// Poles of the unit-cut-off prototypes of every order, made once: the left half of the unit
// circle, the upper half's pairs first (the real pole -1 of an odd order is not stored).
struct PrototypePoles {
  Complex pole[ButterworthDesign::kMaxOrder + 1][ButterworthDesign::kMaxOrder / 2];
  PrototypePoles() {
    for (int n = 1; n <= ButterworthDesign::kMaxOrder; ++n)
      for (int k = 0; k < n / 2; ++k) pole[n][k] = std::polar(1.0, kPi * (2.0 * k + n + 1) / (2.0 * n));
  }
};
Complex PrototypePole(int n, int k) {
  static const PrototypePoles poles;  // on first use, so that set-ups during static start-up see it
  return poles.pole[n][k];
}

// Bilinear transform on the pre-warped axis (s = j tan(omega / 2) on the unit circle).
Complex ToZ(Complex s) { return (1.0 + s) / (1.0 - s); }

// Shelf prototypes put their poles on radius 1/g and their zeros on radius g, with g^(2n) the
// linear gain: the gain is g^(2n) far below the cut-off, 1 far above, and its root at the cut-off.
double ShelfRadius(int order, double gainDb) { return std::pow(10.0, gainDb / 20.0 / (2.0 * order)); }

// Roots of s^2 - c B s + w0^2, the images of one prototype root c under s -> (s^2 + w0^2) / (B s).
void BandRoots(Complex c, double bandwidth, double omega0, Complex& r1, Complex& r2) {
  const Complex half = 0.5 * c * bandwidth;
  const Complex disc = std::sqrt(half * half - omega0 * omega0);
  r1 = half + disc;
  r2 = half - disc;
}

}  // namespace

void ButterworthDesign::Setup(double sampleRate, int order, double frequency, double value3,
                              double value4) noexcept {
  if (!(sampleRate > 0.0)) return;
  order = std::clamp(order, 1, kMaxOrder);
  const double nyquist = 0.5 * sampleRate;
  if (!(frequency > 0.0)) frequency = 1e-6 * nyquist;
  frequency = std::min(frequency, (1.0 - 1e-9) * nyquist);
  const double omegaW = std::tan(kPi * frequency / sampleRate);  // pre-warped frequency
  switch (mKind) {
    case ButterworthKind::kLowPass:
    case ButterworthKind::kHighPass:
      DesignLowHigh(order, omegaW, 0.0);
      break;
    case ButterworthKind::kLowShelf:
    case ButterworthKind::kHighShelf:
      DesignLowHigh(order, omegaW, value3);
      break;
    case ButterworthKind::kBandPass:
    case ButterworthKind::kBandStop:
      DesignBand(order, omegaW, value3, 0.0);
      break;
    case ButterworthKind::kBandShelf:
      DesignBand(order, omegaW, value3, value4);
      break;
  }
  mHeldCount = std::max(mHeldCount, mSectionCount);
}

void ButterworthDesign::DesignLowHigh(int order, double omegaC, double gainDb) noexcept {
  const bool high = mKind == ButterworthKind::kHighPass || mKind == ButterworthKind::kHighShelf;
  const bool shelf = mKind == ButterworthKind::kLowShelf || mKind == ButterworthKind::kHighShelf;
  const double g = shelf ? ShelfRadius(order, gainDb) : 1.0;
  // Reference where the section's magnitude is 1: the pass band, or the shelf's unity side.
  double refOmega = 0.0;
  if (mKind == ButterworthKind::kHighPass || mKind == ButterworthKind::kLowShelf) refOmega = kPi;

  // Analog root c of the unit prototype moved to the cut-off: c wc for low kinds, wc / c for high.
  auto place = [&](Complex c) { return high ? omegaC / c : omegaC * c; };
  auto poleOf = [&](Complex c) { return ToZ(place(shelf ? c / g : c)); };
  auto zeroOf = [&](Complex c) -> Complex {
    if (shelf) return ToZ(place(c * g));
    return high ? 1.0 : -1.0;  // prototype zeros at infinity: s = 0 for high pass, z = -1 for low pass
  };

  int n = 0;
  for (int k = 0; k < order / 2; ++k) {
    const Complex c = PrototypePole(order, k);
    const Complex p = poleOf(c), z = zeroOf(c);
    mSections[n++].SetRoots(2, p, std::conj(p), z, std::conj(z), refOmega);
  }
  if (order % 2) mSections[n++].SetRoots(1, poleOf(-1.0), 0.0, zeroOf(-1.0), 0.0, refOmega);
  mSectionCount = n;
}

void ButterworthDesign::DesignBand(int order, double omega0, double width, double gainDb) noexcept {
  if (!(width > 0.0)) width = 1e-3;
  const double bandwidth = omega0 / width;
  const bool shelf = mKind == ButterworthKind::kBandShelf;
  const double g = shelf ? ShelfRadius(order, gainDb) : 1.0;
  const double centreOmega = 2.0 * std::atan(omega0);
  const double refOmega = mKind == ButterworthKind::kBandPass ? centreOmega : 0.0;
  const Complex notch = std::polar(1.0, centreOmega);

  // The two images of the prototype pole c (and of its shelf zero) give two sections, each with
  // one image and its conjugate; a real prototype pole gives one section with both images.
  auto emit = [&](Complex c, bool pair) {
    Complex p1, p2, z1, z2;
    if (mKind == ButterworthKind::kBandStop) {
      BandRoots(1.0 / c, bandwidth, omega0, p1, p2);  // s -> B s / (s^2 + w0^2)
    } else {
      BandRoots(shelf ? c / g : c, bandwidth, omega0, p1, p2);
    }
    if (shelf) BandRoots(c * g, bandwidth, omega0, z1, z2);
    auto zeros = [&](Complex zs, Complex& a, Complex& b) {
      if (shelf) {
        a = ToZ(zs);
        b = std::conj(a);
      } else if (mKind == ButterworthKind::kBandStop) {
        a = notch;
        b = std::conj(notch);
      } else {
        a = 1.0;  // one zero at s = 0 and one at infinity per section
        b = -1.0;
      }
    };
    Complex za, zb;
    if (pair) {
      zeros(z1, za, zb);
      const Complex q1 = ToZ(p1);
      mSections[mSectionCount++].SetRoots(2, q1, std::conj(q1), za, zb, refOmega);
      zeros(z2, za, zb);
      const Complex q2 = ToZ(p2);
      mSections[mSectionCount++].SetRoots(2, q2, std::conj(q2), za, zb, refOmega);
    } else {
      // From a real root the two images are a real pair or a conjugate pair, as the section wants.
      zeros(z1, za, zb);
      if (shelf) zb = ToZ(z2);
      mSections[mSectionCount++].SetRoots(2, ToZ(p1), ToZ(p2), za, zb, refOmega);
    }
  };

  mSectionCount = 0;
  for (int k = 0; k < order / 2; ++k) emit(PrototypePole(order, k), true);
  if (order % 2) emit(-1.0, false);
}

void ButterworthDesign::Reset() noexcept {
  for (int i = 0; i < mHeldCount; ++i) mSections[i].Reset();
  mHeldCount = mSectionCount;
}

bool ButterworthDesign::ClearNonFiniteState() noexcept {
  for (int i = 0; i < mSectionCount; ++i) {
    if (!mSections[i].HistoryFinite()) {
      Reset();
      return true;
    }
  }
  return false;
}

double ButterworthDesign::ProcessSample(double x) noexcept {
  for (int i = 0; i < mSectionCount; ++i) x = mSections[i].Process(x);
  return x;
}

void ButterworthDesign::Process(int frames, double* const* channels) noexcept {
  double* data = channels[0];
  for (int i = 0; i < frames; ++i) data[i] = ProcessSample(data[i]);
}

std::complex<double> ButterworthDesign::Response(double normalisedFrequency) const noexcept {
  const double omega = 2.0 * kPi * normalisedFrequency;
  Complex h = 1.0;
  for (int i = 0; i < mSectionCount; ++i) h *= mSections[i].Response(omega);
  return h;
}

}  // namespace platform

namespace platform {

namespace {

typedef double Pair __attribute__((vector_size(16)));

// One section of each channel as the two lanes, its history in registers; Step is Process.
struct SectionPair {
  Pair b0, b1, b2, a1, a2, w1, w2;
  Df2Section* sections[2];

  SectionPair(Df2Section& left, Df2Section& right)
      : b0{left.B0(), right.B0()}, b1{left.B1(), right.B1()}, b2{left.B2(), right.B2()}, a1{left.A1(), right.A1()},
        a2{left.A2(), right.A2()}, w1{left.W1(), right.W1()}, w2{left.W2(), right.W2()}, sections{&left, &right} {}
  Pair Step(Pair x) noexcept {
    const Pair w = x + 1e-24 - a1 * w1 - a2 * w2;
    const Pair y = b0 * w + b1 * w1 + b2 * w2;
    w2 = w1;
    w1 = w;
    return y;
  }
  ~SectionPair() {
    sections[0]->SetHistory(w1[0], w2[0]);
    sections[1]->SetHistory(w1[1], w2[1]);
  }
};

}  // namespace

void ButterworthDesign::ProcessPair(ButterworthDesign& a, ButterworthDesign& b, double* x0, double* x1,
                                    int frames) noexcept {
  if (a.mSectionCount != b.mSectionCount) {
    double* first[1] = {x0};
    double* second[1] = {x1};
    a.Process(frames, first);
    b.Process(frames, second);
    return;
  }
  if (frames <= 0) return;
  const auto load = [&](int i) { return Pair{x0[i], x1[i]}; };
  const auto store = [&](int i, Pair y) {
    x0[i] = y[0];
    x1[i] = y[1];
  };
  int k = 0;
  for (; k + 1 < a.mSectionCount; k += 2) {
    SectionPair first(a.mSections[k], b.mSections[k]), second(a.mSections[k + 1], b.mSections[k + 1]);
    Pair lag = first.Step(load(0));
    for (int i = 1; i < frames; ++i) {
      const Pair next = first.Step(load(i));
      store(i - 1, second.Step(lag));
      lag = next;
    }
    store(frames - 1, second.Step(lag));
  }
  if (k < a.mSectionCount) {
    SectionPair last(a.mSections[k], b.mSections[k]);
    for (int i = 0; i < frames; ++i) store(i, last.Step(load(i)));
  }
}

}  // namespace platform
