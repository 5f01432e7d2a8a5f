#include "framework/dsp/CBiquadWide.h"

// Only the vector steps take the wider instructions. Built from a file compiled for them, the
// inline functions of the headers (the sample step among them) could leave copies with those
// instructions for the linker to choose over the plain ones that every other file calls.
#if defined(__x86_64__) || defined(__i386__)
#define WIDE_STEPS __attribute__((target("avx2")))
#else
#define WIDE_STEPS
#endif

namespace biquadwide {
namespace {

typedef double V4 __attribute__((vector_size(32)));

// Groups of up to kMaxLanes vectors: each vector holds sections 2 j and 2 j + 1 of the group as
// (left, right, left, right). More sections in flight hide the recursion's latency; eight fill
// the vector registers.
constexpr int kMaxVectors = 4;
constexpr int kMaxSections = 2 * kMaxVectors;

// Section s of the group at step t works on sample t - s. The steps at either end, where some
// sections have no sample, run as plain sample steps; the ones between as vector steps.
template <int G>
struct Group {
  static constexpr int S = 2 * G;
  CBiquad* left[S];
  CBiquad* right[S];
  // The latest output of each section, by channel: what the next section takes at the next step.
  double lastLeft[S] = {}, lastRight[S] = {};

  void PlainStep(int t, double* x0, double* x1, int frames) noexcept {
    // From the last section down, so that each one takes its predecessor's previous output.
    for (int s = S - 1; s >= 0; --s) {
      const int i = t - s;
      if (i < 0 || i >= frames) continue;
      const double inLeft = s == 0 ? x0[i] : lastLeft[s - 1];
      const double inRight = s == 0 ? x1[i] : lastRight[s - 1];
      lastLeft[s] = left[s]->ProcessSample(inLeft);
      lastRight[s] = right[s]->ProcessSample(inRight);
      if (s == S - 1) {
        x0[i] = lastLeft[s];
        x1[i] = lastRight[s];
      }
    }
  }

  WIDE_STEPS static V4 Of(CBiquad* const* l, CBiquad* const* r, int s, double CBiquad::*field) noexcept {
    return V4{l[s]->*field, r[s]->*field, l[s + 1]->*field, r[s + 1]->*field};
  }
  WIDE_STEPS static V4 Of(CBiquad* const* l, CBiquad* const* r, int s,
                          double CBiquad::Coefficients::*field) noexcept {
    return V4{l[s]->norm.*field, r[s]->norm.*field, l[s + 1]->norm.*field, r[s + 1]->norm.*field};
  }

  WIDE_STEPS void VectorSteps(int from, int to, double* x0, double* x1) noexcept {
    using C = CBiquad::Coefficients;
    V4 b0[G], b1[G], b2[G], a1[G], a2[G], px1[G], px2[G], py1[G], py2[G], y[G];
    for (int j = 0; j < G; ++j) {
      const int s = 2 * j;
      b0[j] = Of(left, right, s, &C::b0);
      b1[j] = Of(left, right, s, &C::b1);
      b2[j] = Of(left, right, s, &C::b2);
      a1[j] = Of(left, right, s, &C::a1);
      a2[j] = Of(left, right, s, &C::a2);
      px1[j] = Of(left, right, s, &CBiquad::x1);
      px2[j] = Of(left, right, s, &CBiquad::x2);
      py1[j] = Of(left, right, s, &CBiquad::y1);
      py2[j] = Of(left, right, s, &CBiquad::y2);
      y[j] = V4{lastLeft[s], lastRight[s], lastLeft[s + 1], lastRight[s + 1]};
    }
    for (int t = from; t < to; ++t) {
      V4 in[G];
      const V4 fresh{x0[t], x1[t], 0.0, 0.0};
      in[0] = __builtin_shufflevector(fresh, y[0], 0, 1, 4, 5);
      // Unrolled, so that the group's state stays in registers.
#pragma GCC unroll 8
      for (int j = 1; j < G; ++j) in[j] = __builtin_shufflevector(y[j - 1], y[j], 2, 3, 4, 5);
#pragma GCC unroll 8
      for (int j = 0; j < G; ++j) {
        // CBiquad::ProcessSample's step, operation for operation.
        const V4 x = in[j] + CBiquad::kAntiDenormal;
        const V4 past = (b1[j] * px1[j] + b2[j] * px2[j] - a2[j] * py2[j] + CBiquad::kAntiDenormal) - a1[j] * py1[j];
        y[j] = b0[j] * x + past;
        px2[j] = px1[j];
        px1[j] = x;
        py2[j] = py1[j];
        py1[j] = y[j];
      }
      x0[t - (S - 1)] = y[G - 1][2];
      x1[t - (S - 1)] = y[G - 1][3];
    }
    for (int j = 0; j < G; ++j) {
      const int s = 2 * j;
      CBiquad* const sections[4] = {left[s], right[s], left[s + 1], right[s + 1]};
      double* const last[4] = {&lastLeft[s], &lastRight[s], &lastLeft[s + 1], &lastRight[s + 1]};
      for (int lane = 0; lane < 4; ++lane) {
        CBiquad& section = *sections[lane];
        section.x1 = section.lastInput = px1[j][lane];
        section.x2 = px2[j][lane];
        section.y1 = section.lastOutput = py1[j][lane];
        section.y2 = py2[j][lane];
        *last[lane] = y[j][lane];
      }
    }
  }

  void Run(double* x0, double* x1, int frames) noexcept {
    const int steps = frames + S - 1;
    const int vectorFrom = S - 1, vectorTo = frames;
    int t = 0;
    for (; t < steps && t < vectorFrom; ++t) PlainStep(t, x0, x1, frames);
    if (vectorTo > vectorFrom) {
      VectorSteps(vectorFrom, vectorTo, x0, x1);
      t = vectorTo;
    }
    for (; t < steps; ++t) PlainStep(t, x0, x1, frames);
  }
};

template <int G>
void RunGroup(CBiquad* const* left, CBiquad* const* right, double* x0, double* x1, int frames) noexcept {
  Group<G> group;
  for (int s = 0; s < 2 * G; ++s) {
    group.left[s] = left[s];
    group.right[s] = right[s];
  }
  group.Run(x0, x1, frames);
}

}  // namespace

void ProcessSeriesPair(CBiquad* const* left, CBiquad* const* right, int count, double* x0, double* x1,
                       int frames) noexcept {
  int k = 0;
  while (count - k >= 2) {
    const int vectors = (count - k) / 2 < kMaxVectors ? (count - k) / 2 : kMaxVectors;
    switch (vectors) {
      case 1: RunGroup<1>(left + k, right + k, x0, x1, frames); break;
      case 2: RunGroup<2>(left + k, right + k, x0, x1, frames); break;
      case 3: RunGroup<3>(left + k, right + k, x0, x1, frames); break;
      default: RunGroup<kMaxVectors>(left + k, right + k, x0, x1, frames); break;
    }
    k += 2 * vectors;
  }
}

}  // namespace biquadwide
