/*
 * Computes real transforms of power-of-two length n by packing even and odd samples into m = n / 2
 * complex values, running Stockham stages back and forth between two arrays, and separating the
 * spectrum in a split pass; the inverse splits first. OfSize builds each size's tables once and
 * shares the object, whose transforms write only to arrays the caller passes, so concurrent calls
 * need arrays of their own. PassesFor picks plain or eight-lane passes, and larger sizes on the
 * latter follow a radix-8 plan. Complex arrays hold all real parts, then all imaginary parts.
 * Nothing is normalised: forward and then inverse gives n times the input.
 */
#include "framework/dsp/FloatRealDft.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <new>
#include <numbers>
#include <utility>

#include "framework/dsp/FloatRealDftPasses.h"
#include "framework/core/WideInstructions.h"

namespace {

constexpr int kMaxOrder = 20;
static_assert(CFloatRealDft::kMaxSize == 1 << kMaxOrder);

// Indexed by log2 of the size. A slot is null until OfSize has built that size, and from then on
// it owns the object.
std::atomic<CFloatRealDft*> gTransforms[kMaxOrder + 1];
std::mutex gBuildLock;

// The tables go with the module: a host that loads and unloads the plug-in file again and again
// would otherwise lose them every cycle.
struct FreeTransformsAtUnload {
  // Pointers handed out by OfSize dangle once this has run, so no transform may be used after the
  // module's static destruction.
  ~FreeTransformsAtUnload() {
    for (std::atomic<CFloatRealDft*>& transform : gTransforms) delete transform.exchange(nullptr);
  }
} gFreeTransformsAtUnload;

// One form's passes, so that a transform picks its form once.
struct FloatPasses {
  void (*deinterleave)(const floatdft::Tables&, const float*, float*, int) noexcept;
  void (*interleave)(const floatdft::Tables&, const float*, float*) noexcept;
  void (*stage)(const floatdft::Tables&, int, bool, const float*, float*) noexcept;
  void (*stage4)(const floatdft::Tables&, int, bool, const float*, float*) noexcept;
  void (*splitForward)(const floatdft::Tables&, const float*, float*) noexcept;
  void (*splitInverse)(const floatdft::Tables&, const float*, float*) noexcept;
  void (*multiplyAdd)(float*, const float*, const float*, int, bool) noexcept;
  bool (*fromDoubles)(const double*, float*, int) noexcept;
  void (*toDoubles)(const float*, const double*, double*, int) noexcept;
  void (*sumToDoubles)(const float*, const float*, double*, int) noexcept;
  // Radix 8 where the form has it, for m >= kRadix8From.
  void (*firstStage8)(const floatdft::Tables&, bool, floatdft::FirstInput, const float*, float*) noexcept = nullptr;
  // The transforms test this entry alone to learn whether the form has radix 8, so a form has to
  // supply all five of these passes or none.
  void (*stage8)(const floatdft::Tables&, int, bool, const float*, float*) noexcept = nullptr;
  void (*lastInverseStage)(const floatdft::Tables&, int, int, const float*, float*) noexcept = nullptr;
  void (*lastOverlapAddStage)(const floatdft::Tables&, int, int, const float*, float*, double*) noexcept = nullptr;
  void (*splitInverseOfProduct)(const floatdft::Tables&, const float*, const float*, float*, float*) noexcept = nullptr;
};

// Eight butterflies of the first radix-8 stage fill a vector.
constexpr int kRadix8From = 64;

// The eight-lane form wants whole vectors in every pass: m >= 16 complex values.
const FloatPasses& PassesFor(int m) noexcept {
  static constexpr FloatPasses plain{floatdft::Deinterleave, floatdft::Interleave,   floatdft::Stage,
                                     floatdft::Stage4,       floatdft::SplitForward, floatdft::SplitInverse,
                                     floatdft::MultiplyAdd,  floatdft::FromDoubles,  floatdft::ToDoubles,
                                     floatdft::SumToDoubles};
#if defined(__x86_64__) || defined(__i386__)
  static constexpr FloatPasses wide{floatdftwide::Deinterleave, floatdftwide::Interleave,   floatdftwide::Stage,
                                    floatdftwide::Stage4,       floatdftwide::SplitForward, floatdftwide::SplitInverse,
                                    floatdftwide::MultiplyAdd,  floatdftwide::FromDoubles,  floatdftwide::ToDoubles,
                                    floatdftwide::SumToDoubles,
                                    floatdftwide::FirstStage8,  floatdftwide::Stage8,       floatdftwide::LastInverseStage,
                                    floatdftwide::LastOverlapAddStage, floatdftwide::SplitInverseOfProduct};
  // The static helpers pass their count of floats here, not of complex values, so a product of n =
  // 16 already takes the wide form with eight bins.
  if (m >= 16 && UseWideInstructions()) return wide;
#endif
  return plain;
}

// The stages in order, each with its stride and whether it is radix 4.
// Radix 2 for the strides below 8, whose outputs interleave within a vector, radix 4 from there.
template <typename Visit>
void ForEachStage(int m, Visit visit) noexcept {
  // The radices multiply to m, which is what brings the output into natural order. For m = 64 the
  // strides are 1, 2 and 4 in radix 2, 8 in radix 4 and 32 in radix 2: 2 * 2 * 2 * 4 * 2 = 64.
  int s = 1;
  for (; s < 8 && s < m; s *= 2) visit(s, false);
  for (; 4 * s <= m; s *= 4) visit(s, true);
  if (s < m) visit(s, false);
}

// The radix-8 plan: fewer passes over memory, which is what the larger sizes, beyond the
// first-level cache, are bound by. The radix-4 or radix-2 stage covers what eights leave.
enum class Radix { kFirstEight, kEight, kFour, kTwo };
template <typename Visit>
void ForEachWideStage(int m, Visit visit) noexcept {
  // This stage runs whatever m is, so the plan is only for sizes from kRadix8From on. For m = 128
  // it gives strides 1 and 8 in radix 8, then 64 in radix 2; for m = 256 the stride 64 is radix 4.
  visit(1, Radix::kFirstEight);
  int s = 8;
  for (; 8 * s <= m; s *= 8) visit(s, Radix::kEight);
  if (4 * s == m)
    visit(s, Radix::kFour);
  else if (2 * s == m)
    visit(s, Radix::kTwo);
}

}  // namespace

namespace floatdft {

// Reads no sample at or past the given count and puts zeros in its place. A padded transform
// passes n / 2, which leaves the upper half of both the real and the imaginary parts zero.
void Deinterleave(const Tables& t, const float* x, float* z, int samples) noexcept {
  for (int j = 0; j < t.m; ++j) {
    z[j] = 2 * j < samples ? x[2 * j] : 0.0f;
    z[t.m + j] = 2 * j + 1 < samples ? x[2 * j + 1] : 0.0f;
  }
}

void Interleave(const Tables& t, const float* z, float* x) noexcept {
  for (int j = 0; j < t.m; ++j) {
    x[2 * j] = z[j];
    x[2 * j + 1] = z[t.m + j];
  }
}

// Stockham's form: the inputs i and i + m/2 of every butterfly are contiguous runs for any stride,
// and the outputs land in natural order after the last stage, so no bit reversal is needed.
void Stage(const Tables& t, int s, bool inverse, const float* from, float* to) noexcept {
  // The two arrays must not overlap, because results land on positions whose inputs may not have
  // been read yet.
  const int m = t.m, half = m / 2;
  const float *fr = from, *fi = from + m;
  float *tr = to, *ti = to + m;
  for (int i = 0; i < half; ++i) {
    const int base = i & ~(s - 1);  // p s for butterfly p of this stride
    const float wr = t.rootRe[base], wi = inverse ? -t.rootIm[base] : t.rootIm[base];
    const float dr = fr[i] - fr[i + half], di = fi[i] - fi[i + half];
    // Adding the block start once more makes room for both results of each butterfly. With m = 16
    // and s = 2, i = 5 reads 5 and 13, has base 4 and writes 9 and 11.
    const int out = i + base;
    tr[out] = fr[i] + fr[i + half];
    ti[out] = fi[i] + fi[i + half];
    tr[out + s] = dr * wr - di * wi;
    ti[out + s] = dr * wi + di * wr;
  }
}

// Does the work of two radix-2 stages, of strides s and 2 s, in one pass over memory. Sums and
// differences of inputs two quarters apart are formed first and then combined into the four
// outputs; like Stage, it cannot run in place.
void Stage4(const Tables& t, int s, bool inverse, const float* from, float* to) noexcept {
  const int m = t.m, quarter = m / 4;
  const float *fr = from, *fi = from + m;
  float *tr = to, *ti = to + m;
  const float sign = inverse ? -1.0f : 1.0f;
  for (int i = 0; i < quarter; ++i) {
    const int base = i & ~(s - 1);
    const float a0r = fr[i], a1r = fr[i + quarter], a2r = fr[i + 2 * quarter], a3r = fr[i + 3 * quarter];
    const float a0i = fi[i], a1i = fi[i + quarter], a2i = fi[i + 2 * quarter], a3i = fi[i + 3 * quarter];
    const float t0r = a0r + a2r, t0i = a0i + a2i, t1r = a0r - a2r, t1i = a0i - a2i;
    const float t2r = a1r + a3r, t2i = a1i + a3i;
    // (a1 - a3) turned by -i forward, +i inverse.
    const float t3r = sign * (a1i - a3i), t3i = -sign * (a1r - a3r);
    const float yr[4] = {t0r + t2r, t1r + t3r, t0r - t2r, t1r - t3r};
    const float yi[4] = {t0i + t2i, t1i + t3i, t0i - t2i, t1i - t3i};
    // Each block of s inputs opens out into 4 s outputs. With m = 64 and s = 8, i = 9 has base 8
    // and writes 33, 41, 49 and 57, the last three turned by roots 8, 16 and 24.
    const int out = i + 3 * base;
    tr[out] = yr[0];
    ti[out] = yi[0];
    for (int j = 1; j < 4; ++j) {
      const float wr = t.rootRe[j * base], wi = sign * t.rootIm[j * base];
      tr[out + j * s] = yr[j] * wr - yi[j] * wi;
      ti[out + j * s] = yr[j] * wi + yi[j] * wr;
    }
  }
}

// The packed transform mixes the spectra E of the even and O of the odd samples. Bins k and m - k
// together separate them, since both signals are real, and the result is X[k] = E[k] + w O[k] with
// w the split root of k. Each output needs both bins, so spectrum must not be z. The range may be
// any part of 0 to m.
void SplitForward(const Tables& t, const float* z, float* spectrum, int from, int to) noexcept {
  const int m = t.m;
  const float *zr = z, *zi = z + m;
  float *sr = spectrum, *si = spectrum + m;
  // Bin 0 has to be handled apart: its partner index would be m, already past the real parts. X[0]
  // and X[m] are both real, so they share this slot.
  if (from == 0) {
    sr[0] = zr[0] + zi[0];
    si[0] = zr[0] - zi[0];
    from = 1;
  }
  for (int k = from; k < to; ++k) {
    const int c = m - k;
    const float er = zr[k] + zr[c], ei = zi[k] - zi[c];
    const float dr = zr[k] - zr[c], di = zi[k] + zi[c];
    const float wr = t.splitRe[k], wi = t.splitIm[k];
    sr[k] = 0.5f * (er + wr * di + wi * dr);
    si[k] = 0.5f * (ei + wi * di - wr * dr);
  }
}

// Reverses SplitForward but leaves out the halving, so z comes back doubled; with the factor m of
// the unscaled stages that makes n. For instance zr[0] = 3 and zi[0] = 1 are packed as 4 and 2,
// and return as 6 and 2.
void SplitInverse(const Tables& t, const float* spectrum, float* z, int from, int to) noexcept {
  const int m = t.m;
  const float *sr = spectrum, *si = spectrum + m;
  float *zr = z, *zi = z + m;
  if (from == 0) {
    zr[0] = sr[0] + si[0];
    zi[0] = sr[0] - si[0];
    from = 1;
  }
  for (int k = from; k < to; ++k) {
    const int c = m - k;
    const float er = sr[k] + sr[c], ei = si[k] - si[c];
    const float dr = sr[k] - sr[c], di = si[k] + si[c];
    const float wr = t.splitRe[k], wi = t.splitIm[k];
    zr[k] = er - di * wr + dr * wi;
    zi[k] = ei + dr * wr + di * wi;
  }
}

void SplitForward(const Tables& t, const float* z, float* spectrum) noexcept { SplitForward(t, z, spectrum, 0, t.m); }
void SplitInverse(const Tables& t, const float* spectrum, float* z) noexcept { SplitInverse(t, spectrum, z, 0, t.m); }

void MultiplyAdd(float* destination, const float* a, const float* b, int n, bool accumulate) noexcept {
  const int m = n / 2;
  float* dr = destination;
  float* di = destination + m;
  // Bin 0 carries the two real end bins, X[0] and X[m].
  dr[0] = (accumulate ? dr[0] : 0.0f) + a[0] * b[0];
  // The two end bins are multiplied separately, as a complex product of the slot would mix X[0]
  // with X[m].
  di[0] = (accumulate ? di[0] : 0.0f) + a[m] * b[m];
  for (int k = 1; k < m; ++k) {
    const float re = a[k] * b[k] - a[m + k] * b[m + k];
    const float im = a[k] * b[m + k] + a[m + k] * b[k];
    dr[k] = accumulate ? dr[k] + re : re;
    di[k] = accumulate ? di[k] + im : im;
  }
}

bool FromDoubles(const double* in, float* out, int n) noexcept {
  bool audible = false;
  for (int k = 0; k < n; ++k) {
    const double size = std::fabs(in[k]);
    // NaN, infinities and magnitudes below 2^-54, about 5.6e-17, become zero. The result uses a
    // higher bar: 1e-13 is kept but does not make the block audible, and 1e-17 is dropped.
    const bool kept = size >= 0x1p-54 && size <= std::numeric_limits<double>::max();  // false for NaN
    out[k] = kept ? static_cast<float>(in[k]) : 0.0f;
    audible = audible || (kept && size > 1e-12);
  }
  return audible;
}

namespace {

// Either kind of addend is summed in double, so a float one gives the bits a double holding it
// would.
template <typename Add>
void ToDoublesAdding(const float* x, const Add* add, double* out, int n) noexcept {
  // A null add turns the sum into a plain conversion.
  for (int k = 0; k < n; ++k) out[k] = add ? double(x[k]) + double(add[k]) : double(x[k]);
}

}  // namespace

void ToDoubles(const float* x, const double* add, double* out, int n) noexcept { ToDoublesAdding(x, add, out, n); }
void SumToDoubles(const float* x, const float* add, double* out, int n) noexcept { ToDoublesAdding(x, add, out, n); }

}  // namespace floatdft

CFloatRealDft::CFloatRealDft(int n) noexcept : mSize(n) {}

CFloatRealDft::~CFloatRealDft() { delete[] mTables; }

// Has to succeed before any transform runs, because mView points into the block allocated here,
// which the object keeps until its destructor.
bool CFloatRealDft::Build() noexcept {
  const int m = mSize / 2;
  const int roots = m;
  const bool radix8 = m >= kRadix8From;
  const size_t firstRoots = radix8 ? 14 * static_cast<size_t>(m / 8) : 0;
  // One block holds four tables of m floats, followed for radix 8 by seven complex twiddles for
  // each of the m / 8 first-stage butterflies. For m = 64 that is 256 + 14 * 8 = 368 floats.
  mTables = new (std::nothrow) float[4 * static_cast<size_t>(m) + firstRoots];
  if (!mTables) return false;
  float* rootRe = mTables;
  float* rootIm = rootRe + roots;
  float* splitRe = rootIm + roots;
  float* splitIm = splitRe + m;
  rootRe[0] = 1.0f;
  rootIm[0] = 0.0f;
  for (int j = 1; j < m; ++j) {
    // Each angle is computed afresh in double, so rounding errors do not build up along the table.
    const double angle = -2.0 * std::numbers::pi * j / m;
    rootRe[j] = static_cast<float>(std::cos(angle));
    rootIm[j] = static_cast<float>(std::sin(angle));
  }
  for (int k = 0; k < m; ++k) {
    const double angle = -2.0 * std::numbers::pi * k / mSize;
    splitRe[k] = static_cast<float>(std::cos(angle));
    splitIm[k] = static_cast<float>(std::sin(angle));
  }
  int stages = 0;
  ForEachStage(m, [&](int, bool) { ++stages; });
  // This assignment replaces the whole view, so the radix-8 fields can only be filled in after it.
  mView = {mSize, m, stages, rootRe, rootIm, splitRe, splitIm};
  if (radix8) {
    // Ordered by groups of eight butterflies: for each j from 1 to 7 come eight cosines and then
    // eight sines, one per lane, with q + lane the butterfly's number.
    float* roots = splitIm + m;
    for (int q = 0; q < m / 8; q += 8)
      for (int j = 1; j < 8; ++j, roots += 16)
        for (int lane = 0; lane < 8; ++lane) {
          const double angle = -2.0 * std::numbers::pi * j * (q + lane) / m;
          roots[lane] = static_cast<float>(std::cos(angle));
          roots[8 + lane] = static_cast<float>(std::sin(angle));
        }
    ForEachWideStage(m, [&](int, Radix) { ++mView.wideStages; });
    mView.firstRoots = splitIm + m;
  }
  return true;
}

// Returns the shared transform, which the caller must not delete, or null when n is out of range,
// is not a power of two, or memory runs out. A failed build is not stored, so a later call tries
// again. The first request for a size takes a lock and allocates; once it is built, a call only
// loads a pointer.
const CFloatRealDft* CFloatRealDft::OfSize(int n) noexcept {
  if (n < kMinSize || n > kMaxSize || (n & (n - 1)) != 0) return nullptr;
  int order = 0;
  while ((1 << order) < n) ++order;
  // Pairs with the release store below: a thread that sees the pointer also sees the finished
  // tables.
  if (CFloatRealDft* built = gTransforms[order].load(std::memory_order_acquire)) return built;
  std::lock_guard<std::mutex> lock(gBuildLock);
  // Another thread may have built this size while this one waited for the lock.
  if (CFloatRealDft* built = gTransforms[order].load(std::memory_order_acquire)) return built;
  auto* transform = new (std::nothrow) CFloatRealDft(n);
  if (!transform) return nullptr;
  if (!transform->Build()) {
    delete transform;
    return nullptr;
  }
  gTransforms[order].store(transform, std::memory_order_release);
  return transform;
}

namespace {

// One stage of the radix-8 plan from `from` into `to`; input says what the first stage reads.
void RunWideStage(const FloatPasses& passes, const floatdft::Tables& t, int s, Radix radix, bool inverse,
                  floatdft::FirstInput input, const float* from, float* to) noexcept {
  switch (radix) {
    case Radix::kFirstEight:
      return passes.firstStage8(t, inverse, input, from, to);
    case Radix::kEight:
      return passes.stage8(t, s, inverse, from, to);
    case Radix::kFour:
      return passes.stage4(t, s, inverse, from, to);
    case Radix::kTwo:
      return passes.stage(t, s, inverse, from, to);
  }
}

}  // namespace

void CFloatRealDft::Forward(const float* x, float* spectrum, float* scratch) const noexcept {
  Transform(x, false, spectrum, scratch);
}

void CFloatRealDft::ForwardZeroPadded(const float* x, float* spectrum, float* scratch) const noexcept {
  Transform(x, true, spectrum, scratch);
}

// x must overlap neither spectrum nor scratch, since the number of stages decides which of them
// the first pass writes. Both are overwritten, and the split pass needs the complex result in
// scratch because it cannot work in place.
void CFloatRealDft::Transform(const float* x, bool padded, float* spectrum, float* scratch) const noexcept {
  using floatdft::FirstInput;
  const Tables& t = mView;
  const FloatPasses& passes = PassesFor(t.m);
  // The first test asks whether the processor's form has radix 8, the second whether this size has
  // its table. With m = 32 the second fails, and even the wide form runs the radix-2 and radix-4
  // plan.
  if (passes.stage8 && t.firstRoots) {
    // The first stage reads x, so the ping-pong needs only to end in scratch for the split.
    float* a = (t.wideStages % 2 == 0) ? spectrum : scratch;
    float* b = a == scratch ? spectrum : scratch;
    const float* from = x;
    // With two stages, as for m = 64, the data goes from x to spectrum to scratch; with three, as
    // for m = 128, from x to scratch to spectrum to scratch.
    ForEachWideStage(t.m, [&](int s, Radix radix) {
      const FirstInput input = from != x ? FirstInput::kSplit : padded ? FirstInput::kPaddedSignal : FirstInput::kSignal;
      RunWideStage(passes, t, s, radix, false, input, from, a);
      from = a;
      std::swap(a, b);
    });
    passes.splitForward(t, from, spectrum);
    return;
  }
  // Start where the stages' ping-pong leaves the complex spectrum in scratch.
  float* a = (t.stages % 2 == 0) ? scratch : spectrum;
  // Four stages, as for m = 16, start in scratch and end there; five, as for m = 64, have to start
  // in spectrum.
  float* b = a == scratch ? spectrum : scratch;
  passes.deinterleave(t, x, a, padded ? t.n / 2 : t.n);
  ForEachStage(t.m, [&](int s, bool four) {
    (four ? passes.stage4 : passes.stage)(t, s, false, a, b);
    std::swap(a, b);
  });
  passes.splitForward(t, a, spectrum);
}

namespace {

// The radix-8 plan's inverse, its split pass split(z, spare) writing z (spare is the ping-pong's
// other array, free until the first stage) and its last stage given to last(s, radix, from) in
// place of a pass into x: x and scratch the ping-pong's two arrays.
template <typename Split, typename Last>
void WideInverse(const FloatPasses& passes, const floatdft::Tables& t, Split split, float* x, float* scratch,
                 Last last) noexcept {
  // The last stage reads scratch.
  float* a = (t.wideStages % 2 == 1) ? scratch : x;
  // With two stages the split writes x and the first stage moves the data to scratch; with three
  // it writes scratch, and two stages lead through x back to scratch.
  float* b = a == scratch ? x : scratch;
  split(a, b);
  int stage = 0;
  ForEachWideStage(t.m, [&](int s, Radix radix) {
    // From m = 64 on at least one radix-8 stage follows the first, so kFirstEight never gets here
    // and the final 2 stands for kTwo alone.
    if (++stage == t.wideStages) return last(s, radix == Radix::kEight ? 8 : radix == Radix::kFour ? 4 : 2, a);
    RunWideStage(passes, t, s, radix, true, floatdft::FirstInput::kSplit, a, b);
    std::swap(a, b);
  });
}

}  // namespace

void CFloatRealDft::Inverse(const float* spectrum, float* x, float* scratch) const noexcept {
  const Tables& t = mView;
  const FloatPasses& passes = PassesFor(t.m);
  if (passes.stage8 && t.firstRoots) {
    WideInverse(
        passes, t, [&](float* z, float*) { passes.splitInverse(t, spectrum, z); }, x, scratch,
        [&](int s, int radix, const float* from) { passes.lastInverseStage(t, s, radix, from, x); });
    return;
  }
  // The stages have to end in scratch, because interleave then writes x and would overwrite its
  // own input if it read from there.
  float* a = (t.stages % 2 == 0) ? scratch : x;
  float* b = a == scratch ? x : scratch;
  passes.splitInverse(t, spectrum, a);
  ForEachStage(t.m, [&](int s, bool four) {
    (four ? passes.stage4 : passes.stage)(t, s, true, a, b);
    std::swap(a, b);
  });
  passes.interleave(t, a, x);
}

// Produces n / 2 samples per block: the first half of the inverse plus the tail kept from the
// block before, while the second half becomes the new tail. With n = 1024, 512 samples go out and
// 512 are kept. The tail must be zeroed before the first block. On the radix-8 route work serves
// as a ping-pong array and does not end up holding the signal.
void CFloatRealDft::InverseOverlapAdd(const float* spectrum, float* tail, double* out, float* work,
                                      float* scratch) const noexcept {
  const Tables& t = mView;
  const FloatPasses& passes = PassesFor(t.m);
  if (out && passes.stage8 && t.firstRoots) {
    WideInverse(
        passes, t, [&](float* z, float*) { passes.splitInverse(t, spectrum, z); }, work, scratch,
        [&](int s, int radix, const float* from) { passes.lastOverlapAddStage(t, s, radix, from, tail, out); });
    return;
  }
  Inverse(spectrum, work, scratch);
  // The old tail has to be added before the copy below replaces it. A null out discards the
  // samples, but the tail still moves on.
  if (out) SumToDoubles(work, tail, out, t.m);
  std::copy(work + t.m, work + t.n, tail);
}

// Gives the result of Multiply followed by InverseOverlapAdd. The radix-8 route joins the product
// to the split pass and hands it the spare ping-pong array instead of product, which is filled
// only on the other route, so callers cannot count on finding the product there.
void CFloatRealDft::InverseOverlapAddOfProduct(const float* a, const float* b, float* product, float* tail, double* out,
                                               float* work, float* scratch) const noexcept {
  const Tables& t = mView;
  const FloatPasses& passes = PassesFor(t.m);
  if (out && passes.stage8 && t.firstRoots) {
    WideInverse(
        passes, t, [&](float* z, float* spare) { passes.splitInverseOfProduct(t, a, b, spare, z); }, work, scratch,
        [&](int s, int radix, const float* from) { passes.lastOverlapAddStage(t, s, radix, from, tail, out); });
    return;
  }
  Multiply(product, a, b, t.n);
  InverseOverlapAdd(product, tail, out, work, scratch);
}

// Takes packed spectra of n floats, that is n / 2 bins; below 2 there is no complete bin and
// destination stays as it is.
void CFloatRealDft::Multiply(float* destination, const float* a, const float* b, int n) noexcept {
  if (n >= 2) PassesFor(n).multiplyAdd(destination, a, b, n, false);
}

void CFloatRealDft::MultiplyAdd(float* destination, const float* a, const float* b, int n) noexcept {
  if (n >= 2) PassesFor(n).multiplyAdd(destination, a, b, n, true);
}

// An empty block reports false, the same answer as one with nothing audible in it.
bool CFloatRealDft::FromDoubles(const double* in, float* out, int n) noexcept {
  return n > 0 && PassesFor(n).fromDoubles(in, out, n);
}

void CFloatRealDft::ToDoubles(const float* x, const double* add, double* out, int n) noexcept {
  if (n > 0) PassesFor(n).toDoubles(x, add, out, n);
}

void CFloatRealDft::SumToDoubles(const float* x, const float* add, double* out, int n) noexcept {
  if (n > 0) PassesFor(n).sumToDoubles(x, add, out, n);
}
