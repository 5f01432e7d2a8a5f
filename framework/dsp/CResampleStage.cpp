#include "framework/dsp/CResampleStage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <utility>

#include "framework/dsp/ComplexMultiply.h"
#include "framework/dsp/FloatRealDft.h"
#include "framework/dsp/PackedRealDft.h"
#include "framework/dsp/RealDftSetup.h"
#include "framework/dsp/ResampleDotRows.h"

namespace {

// Four floats, for the float form's folds and conversions in the baseline instructions: each
// lane computes what the scalar loop would, in the same order.
typedef float Floats __attribute__((vector_size(16)));
// Two doubles: the width of the baseline's registers, where a compare and select stays one
// instruction each (four lanes would be split into scalar steps).
typedef double Doubles __attribute__((vector_size(16)));
typedef float FloatPair __attribute__((vector_size(8)));

Floats Load(const float* p) noexcept {
  Floats v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void Store(float* p, Floats v) noexcept { std::memcpy(p, &v, sizeof v); }

// p[-3 .. 0], last first: the bins mirrored about the fold.
Floats Mirrored(const float* p) noexcept {
  const Floats v = Load(p - 3);
  return __builtin_shufflevector(v, v, 3, 2, 1, 0);
}

}  // namespace

CResampleStage::Placement CResampleStage::Place(int32_t kernelDelay, int32_t blockLength, double fractionalDelay,
                                                int32_t mode, double phase) noexcept {
  const double position = (mode == kUp ? 2 : 1) * phase + fractionalDelay;
  const double left = position - std::trunc(position);
  return {kernelDelay + blockLength + int32_t(position), mode == kDown ? 0.5 * left : left};
}

CResampleStage::CResampleStage(CResampleKernel* k, int32_t m, double phase, bool floatTransforms) noexcept
    : kernel(k), mode(m) {
  if (!kernel) return;
  upShift = mode == kUp ? 1 : 0;
  blockLength = kernel->BlockLength();
  const Placement placed = Place(kernel->kernelDelay, blockLength, kernel->fractionalDelay, mode, phase);
  latency = placed.latency;
  fractionalPhase = placed.phase;
  keptParity = latency & 1;
  if (mode != kSameRate && kernel->tapCount <= kMostDirectTaps && blockLength >= 32) {
    direct = SetUpDirect();
    Clear();
    return;
  }
  if (floatTransforms) {
    SetUpFloat();
    Clear();
    return;
  }
  tables = AcquireRealDftSetup(kernel->order + 1);
  if (!tables) return;
  if (mode != kSameRate && !(halfTables = AcquireRealDftSetup(kernel->order))) return;
  const int32_t half = blockLength / 2;
  if (mode == kDown && keptParity) {
    oddTurns = new (std::nothrow) double[size_t(blockLength)];
    if (!oddTurns) return;
    for (int32_t i = 0; i < half; ++i) {
      oddTurns[2 * i] = std::cos(std::numbers::pi * i / blockLength);
      oddTurns[2 * i + 1] = std::sin(std::numbers::pi * i / blockLength);
    }
  }
  history = new (std::nothrow) double[size_t(upShift ? half : blockLength)]();
  finished = new (std::nothrow) double[2 * size_t(blockLength)]();
  double* frame = new (std::nothrow) double[2 * size_t(blockLength)]();
  if (history && finished && frame) current = frame;
  else delete[] frame;
  Clear();
}

CResampleStage::~CResampleStage() {
  ReleaseSharedResampleKernel(kernel);
  delete[] current;
  delete[] finished;
  delete[] history;
  delete[] oddTurns;
  delete[] phaseTaps;
  delete[] lines[0];
  delete[] lines[1];
  delete[] rows;
  delete[] floatFrame;
  ReleaseRealDftSetup(tables);
  ReleaseRealDftSetup(halfTables);
}

void CResampleStage::Clear() noexcept {
  if (history) std::fill(history, history + (blockLength >> upShift), 0.0);
  if (floatFrame) {
    float* last = floatFrame + (blockLength >> upShift);
    std::fill(last, last + (blockLength >> upShift), 0.0f);
  }
  freeSpace = blockLength;
  toSkip = latency;
  RestartLines();
}

void CResampleStage::ClearTo(Position at) noexcept {
  if (!Ready()) return;
  freeSpace = at.freeSpace;
  toSkip = at.toSkip;
  if (direct) {
    RestartLines();
    return;
  }
  // Silence left zeros where the next frame reads before it writes: the history, the part of the
  // frame filled by the mark, and the last convolved frame's outputs still to be emitted. The
  // rest of the frames, spectra and work space is written (pushed, or copied and transformed)
  // before it is read.
  const int32_t fill = blockLength - at.freeSpace, held = blockLength >> upShift;
  if (floatFrame)
    ClearUnwritten(floatFrame, floatFrame + held, floatFinished, fill, held);
  else
    ClearUnwritten(current, history, finished, fill, held);
}

bool CResampleStage::FiltersAlike(const CResampleStage& other) const noexcept {
  return Ready() && other.Ready() && kernel == other.kernel && mode == other.mode && direct == other.direct &&
         (floatFrame == nullptr) == (other.floatFrame == nullptr) && keptParity == other.keptParity;
}

bool CResampleStage::TakeStreamOf(const CResampleStage& from) noexcept {
  if (!FiltersAlike(from)) return false;
  freeSpace = from.freeSpace;
  toSkip = from.toSkip;
  const auto copy = [](auto* to, const auto* source, int64_t n) { std::copy(source, source + n, to); };
  if (direct) {
    streamPosition = from.streamPosition;
    lineStart = from.lineStart;
    for (int p = 0; p < 2; ++p)
      if (lines[p]) copy(lines[p], from.lines[p], lineLength);
    return true;
  }
  // The spectra and work space are written before they are read.
  const int64_t L = blockLength;
  if (floatFrame) {
    copy(floatFrame, from.floatFrame, 2 * L);
    copy(floatFinished, from.floatFinished, 2 * L);
    return true;
  }
  copy(history, from.history, L >> upShift);
  copy(current, from.current, 2 * L);
  copy(finished, from.finished, 2 * L);
  return true;
}

template <typename Sample>
void CResampleStage::ClearUnwritten(Sample* frame, Sample* past, Sample* out, int32_t fill,
                                    int32_t held) const noexcept {
  std::fill(past, past + held, Sample(0));
  std::fill(frame, frame + (fill >> upShift), Sample(0));
  if (mode == kDown)
    std::fill(out + fill / 2, out + blockLength / 2 + 1, Sample(0));
  else
    std::fill(out + fill, out + blockLength, Sample(0));
}

void CResampleStage::PushInput(const double* input, int32_t p, int32_t n) noexcept {
  if (floatFrame) {
    // Samples beyond float's range (a runaway filter upstream) are held at 2^100, so that they
    // and their sums over a frame stay finite as they do in double; a NaN passes as it would.
    constexpr double kLargest = 0x1p100;
    float* to = floatFrame + (p >> upShift);
    const double gain = upShift ? 2.0 : 1.0;
    const int32_t count = n >> upShift, whole = count & ~3;
    const auto held = [gain](const double* from) noexcept {
      Doubles v;
      std::memcpy(&v, from, sizeof v);
      v *= gain;
      v = v < -kLargest ? -kLargest : v;
      v = v > kLargest ? kLargest : v;
      return __builtin_convertvector(v, FloatPair);
    };
    for (int32_t j = 0; j < whole; j += 4) {
      const FloatPair low = held(input + j), high = held(input + j + 2);
      Store(to + j, __builtin_shufflevector(low, high, 0, 1, 2, 3));
    }
    for (int32_t j = whole; j < count; ++j) to[j] = float(std::clamp(gain * input[j], -kLargest, kLargest));
    return;
  }
  if (upShift) {
    // The stuffed zeros are never stored; the gain of two makes up for their share of the power.
    double* to = current + (p >> 1);
    for (int32_t j = 0; j < n >> 1; ++j) to[j] = 2 * input[j];
    return;
  }
  std::memcpy(current + p, input, sizeof(double) * size_t(n));
}

void CResampleStage::MultiplyByKernel() noexcept {
  const int32_t last = 2 * blockLength - 2;
  const double* k = kernel->spectrum;
  current[0] *= k[0];  // DC and Nyquist are real
  current[1] *= k[1];
  ComplexMultiply(current + 2, current + 2, k + 2, blockLength - 2);
  const double re = current[last] * k[last] - current[last + 1] * k[last + 1];
  current[last + 1] = current[last] * k[last + 1] + current[last + 1] * k[last];
  current[last] = re;
}

void CResampleStage::Convolve() noexcept {
  if (floatFrame) {
    ConvolveFloat();
    return;
  }
  const int32_t L = blockLength;
  if (upShift) {
    // The frame's L points (this block's samples, then the last block's) in L; the 2L spectrum
    // of the stuffed frame repeats their bins: bin k of 2L is bin k mod L, conjugated above L / 2.
    const int32_t half = L / 2;
    std::memcpy(current + half, history, sizeof(double) * size_t(half));
    std::memcpy(history, current, sizeof(double) * size_t(half));
    PackedRealDft(L, 1, current, halfTables->ip, halfTables->w);
    for (int32_t b = half + 1; b < L; ++b) {
      current[2 * b] = current[2 * (L - b)];
      current[2 * b + 1] = -current[2 * (L - b) + 1];
    }
    current[L] = current[1];
    current[L + 1] = 0;
    current[1] = current[0];
  } else {
    std::memcpy(current + L, history, sizeof(double) * size_t(L));
    std::memcpy(history, current, sizeof(double) * size_t(L));
    PackedRealDft(2 * L, 1, current, tables->ip, tables->w);
  }
  MultiplyByKernel();
  if (mode != kDown) {
    PackedRealDft(2 * L, -1, current, tables->ip, tables->w);
    std::swap(current, finished);
    return;
  }
  // The kept outputs y[2m + parity] are the L-point inverse of the bins folded onto their
  // alias above L: Y[k] + Y[k + L], or for the odd ones (Y[k] - Y[k + L]) turned back by half a
  // sample; Y[k + L] is the conjugate of Y[L - k]. Bin k and L - k are folded in place.
  const int32_t half = L / 2;
  if (!keptParity) {
    const double dc = current[0], top = current[1];
    current[0] = dc + top;
    current[1] = 2 * current[L];
    for (int32_t b = 1; b < half; ++b) {
      current[2 * b] += current[2 * (L - b)];
      current[2 * b + 1] -= current[2 * (L - b) + 1];
    }
  } else {
    const double dc = current[0], top = current[1];
    current[0] = dc - top;
    current[1] = 2 * current[L + 1];
    for (int32_t b = 1; b < half; ++b) {
      const double re = current[2 * b] - current[2 * (L - b)];
      const double im = current[2 * b + 1] + current[2 * (L - b) + 1];
      const double c = oddTurns[2 * b], s = oddTurns[2 * b + 1];
      current[2 * b] = re * c + im * s;
      current[2 * b + 1] = im * c - re * s;
    }
  }
  PackedRealDft(L, -1, current, halfTables->ip, halfTables->w);
  std::swap(current, finished);
}

int32_t CResampleStage::Emit(double* out, int32_t p, int32_t n) noexcept {
  const int32_t skipped = std::min(toSkip, n);
  toSkip -= skipped;
  p += skipped;
  n -= skipped;
  int32_t from = p, emitted = n;
  if (mode == kDown) {
    // Position q of the kept parity is finished[q / 2].
    const int32_t first = p + ((p ^ keptParity) & 1);
    from = first / 2;
    emitted = first < p + n ? (p + n - first + 1) / 2 : 0;
  }
  if (floatFrame) CFloatRealDft::ToDoubles(floatFinished + from, nullptr, out, emitted);
  else std::memcpy(out, finished + from, sizeof(double) * size_t(emitted));
  return emitted;
}

bool CResampleStage::SetUpFloat() noexcept {
  const int32_t L = blockLength, half = L / 2;
  floatDft = CFloatRealDft::OfSize(2 * L);
  floatHalfDft = CFloatRealDft::OfSize(L);
  if (!floatDft || !floatHalfDft || !kernel->floatSpectrum) return false;
  float* space = new (std::nothrow) float[9 * size_t(L)]();
  if (!space) return false;
  floatFrame = space;
  floatSpectrum = space + 2 * L;
  floatScratch = space + 4 * L;
  floatFinished = space + 6 * L;
  floatTurns = space + 8 * L;
  for (int32_t i = 0; i < half; ++i) {
    floatTurns[i] = float(std::cos(std::numbers::pi * i / L));
    floatTurns[half + i] = float(std::sin(std::numbers::pi * i / L));
  }
  return true;
}

// As Convolve, in CFloatRealDft's packed layout (real parts, then imaginary ones; bin 0's
// imaginary place holds the top bin) and its sign convention.
void CResampleStage::ConvolveFloat() noexcept {
  const int32_t L = blockLength, half = L / 2;
  const float* k = kernel->floatSpectrum;
  if (upShift) {
    floatHalfDft->Forward(floatFrame, floatSpectrum, floatScratch);
    std::copy(floatFrame, floatFrame + half, floatFrame + half);
    // Bins 0 .. L of the stuffed frame from the L-point ones: bin b mod L, conjugated above L / 2.
    const float *ur = floatSpectrum, *ui = floatSpectrum + half;
    float *vr = floatScratch, *vi = floatScratch + L;
    vr[0] = ur[0];
    vi[0] = ur[0];
    std::copy(ur + 1, ur + half, vr + 1);
    std::copy(ui + 1, ui + half, vi + 1);
    vr[half] = ui[0];
    vi[half] = 0;
    int32_t b = half + 1;
    for (; b + 4 <= L; b += 4) {
      Store(vr + b, Mirrored(ur + L - b));
      Store(vi + b, -Mirrored(ui + L - b));
    }
    for (; b < L; ++b) {
      vr[b] = ur[L - b];
      vi[b] = -ui[L - b];
    }
    CFloatRealDft::Multiply(floatScratch, floatScratch, k, 2 * L);
    floatDft->Inverse(floatScratch, floatFinished, floatSpectrum);
    return;
  }
  floatDft->Forward(floatFrame, floatSpectrum, floatScratch);
  std::copy(floatFrame, floatFrame + L, floatFrame + L);
  CFloatRealDft::Multiply(floatSpectrum, floatSpectrum, k, 2 * L);
  if (mode != kDown) {
    floatDft->Inverse(floatSpectrum, floatFinished, floatScratch);
    return;
  }
  // Folded as in Convolve: Y[b + L] is the conjugate of Y[L - b]; the odd positions are turned
  // back by e^(i pi b / L) in this convention.
  const float *yr = floatSpectrum, *yi = floatSpectrum + L;
  float *zr = floatScratch, *zi = floatScratch + half;
  const float *c = floatTurns, *s = floatTurns + half;
  if (!keptParity) {
    zr[0] = yr[0] + yi[0];
    zi[0] = 2 * yr[half];
    int32_t b = 1;
    for (; b + 4 <= half; b += 4) {
      Store(zr + b, Load(yr + b) + Mirrored(yr + L - b));
      Store(zi + b, Load(yi + b) - Mirrored(yi + L - b));
    }
    for (; b < half; ++b) {
      zr[b] = yr[b] + yr[L - b];
      zi[b] = yi[b] - yi[L - b];
    }
  } else {
    zr[0] = yr[0] - yi[0];
    zi[0] = -2 * yi[half];
    int32_t b = 1;
    for (; b + 4 <= half; b += 4) {
      const Floats dr = Load(yr + b) - Mirrored(yr + L - b), di = Load(yi + b) + Mirrored(yi + L - b);
      const Floats cb = Load(c + b), sb = Load(s + b);
      Store(zr + b, dr * cb - di * sb);
      Store(zi + b, dr * sb + di * cb);
    }
    for (; b < half; ++b) {
      const float dr = yr[b] - yr[L - b], di = yi[b] + yi[L - b];
      zr[b] = dr * c[b] - di * s[b];
      zi[b] = dr * s[b] + di * c[b];
    }
  }
  floatHalfDft->Inverse(floatScratch, floatFinished, floatSpectrum);
}

int32_t CResampleStage::Process(const double* input, double* output, int32_t count) noexcept {
  if (direct) return ProcessDirect(input, output, count);
  int32_t n = count << upShift;
  int32_t produced = 0;
  while (n > 0) {
    const int32_t fill = blockLength - freeSpace;
    const int32_t m = std::min(n, freeSpace);
    PushInput(input, fill, m);
    produced += Emit(output + produced, fill, m);
    n -= m;
    freeSpace -= m;
    if (freeSpace > 0) break;
    Convolve();
    input += m >> upShift;
    freeSpace = blockLength;
  }
  return produced;
}

namespace {

constexpr int32_t kChunkRows = 256;
constexpr int32_t kRowSpace = kChunkRows + 16;  // the rows rounded up to sixteen
constexpr int32_t kReadAhead = 16;

}  // namespace

bool CResampleStage::SetUpDirect() noexcept {
  const int32_t taps = kernel->tapCount, evens = (taps + 1) / 2, odds = taps / 2;
  lineHistory = blockLength / 2 + evens + 2;
  lineLength = lineHistory + kChunkRows + 2 * kReadAhead;
  phaseTaps = new (std::nothrow) double[size_t(taps)];
  double* space = new (std::nothrow) double[2 * size_t(kRowSpace)];
  for (int32_t p = 0; p <= 1 - upShift; ++p) lines[p] = new (std::nothrow) double[size_t(lineLength)]();
  if (!phaseTaps || !space || !lines[0] || (!upShift && !lines[1])) {
    delete[] space;
    return true;  // not ready
  }
  const double gain = upShift ? 2.0 : 1.0;
  for (int32_t j = 0; j < evens; ++j) phaseTaps[j] = gain * kernel->taps[2 * (evens - 1 - j)];
  for (int32_t j = 0; j < odds; ++j) phaseTaps[evens + j] = gain * kernel->taps[2 * (odds - 1 - j) + 1];
  rows = space;
  return true;
}

void CResampleStage::RestartLines() noexcept {
  if (!direct || !rows) return;
  streamPosition = blockLength - freeSpace;
  lineStart = streamPosition / 2 - lineHistory;
  for (double* line : lines)
    if (line) std::fill(line, line + lineLength, 0.0);
}

void CResampleStage::MakeRoomInLines(int32_t n) noexcept {
  // The next index of each line: a doubling's stream is even; a halving's even phase leads.
  const int64_t oldest = streamPosition / 2, newest = (streamPosition + 1) / 2;
  if (newest - lineStart + n + kReadAhead <= lineLength) return;
  const int64_t shift = oldest - lineHistory - lineStart;
  for (double* line : lines)
    if (line) std::memmove(line, line + shift, sizeof(double) * size_t(lineLength - shift));
  lineStart += shift;
}

int32_t CResampleStage::DoubleDirect(const double* input, double* output, int32_t n) noexcept {
  MakeRoomInLines(n);
  const int64_t first = streamPosition / 2;
  std::memcpy(lines[0] + (first - lineStart), input, sizeof(double) * size_t(n));
  // Output 2t + p (after the held-back block) is the phase-p taps on the input up to first + t - L / 2.
  const int32_t evens = (kernel->tapCount + 1) / 2, odds = kernel->tapCount / 2;
  const int64_t newest = first - blockLength / 2;
  double* even = rows;
  double* odd = rows + kRowSpace;
  ResampleDotRows(phaseTaps, evens, lines[0] + (newest - evens + 1 - lineStart), even, n);
  ResampleDotRows(phaseTaps + evens, odds, lines[0] + (newest - odds + 1 - lineStart), odd, n);
  const int32_t skipped = std::min(toSkip, 2 * n);
  toSkip -= skipped;
  int32_t k = 0;
  for (int32_t t = skipped / 2; t < n; ++t) {
    if (2 * t >= skipped) output[k++] = even[t];
    output[k++] = odd[t];
  }
  streamPosition += 2 * n;
  return k;
}

int32_t CResampleStage::HalveDirect(const double* input, double* output, int32_t n) noexcept {
  MakeRoomInLines(n / 2 + 1);
  const int64_t start = streamPosition, end = start + n;
  for (int64_t s = start; s < end; ++s) lines[s & 1][(s >> 1) - lineStart] = input[s - start];
  streamPosition = end;
  const int32_t skipped = std::min(toSkip, n);
  toSkip -= skipped;
  int64_t first = start + skipped;
  first += (first - keptParity) & 1;
  if (first >= end) return 0;
  const int32_t kept = int32_t((end - first + 1) / 2);
  // Kept output s = 2a + L + parity: the even taps on the parity's samples up to a, the odd
  // taps on the other phase's up to the sample before position s - L.
  const int32_t evens = (kernel->tapCount + 1) / 2, odds = kernel->tapCount / 2;
  const int32_t other = 1 - keptParity;
  const int64_t a = (first - blockLength - keptParity) / 2;
  double* even = rows;
  double* odd = rows + kRowSpace;
  ResampleDotRows(phaseTaps, evens, lines[keptParity] + (a - evens + 1 - lineStart), even, kept);
  ResampleDotRows(phaseTaps + evens, odds, lines[other] + (a - other - odds + 1 - lineStart), odd, kept);
  for (int32_t k = 0; k < kept; ++k) output[k] = even[k] + odd[k];
  return kept;
}

int32_t CResampleStage::ProcessDirect(const double* input, double* output, int32_t count) noexcept {
  const int32_t chunk = upShift ? kChunkRows : 2 * kChunkRows;
  int32_t produced = 0;
  for (int32_t done = 0; done < count;) {
    const int32_t n = std::min(chunk, count - done);
    produced += upShift ? DoubleDirect(input + done, output + produced, n) : HalveDirect(input + done, output + produced, n);
    done += n;
  }
  freeSpace = blockLength - int32_t(streamPosition % blockLength);
  return produced;
}
