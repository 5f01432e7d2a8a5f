#pragma once
// Windowed-sinc FIR kernels: a symmetric band (or low) pass and the fractional-delay sinc of a
// polyphase table. Taps come from sine recurrences, so sine and cosine run only at set-up; the
// window is a source that yields one value per call (KaiserWindow::Next).
//
// Use: set halfLength, w1 and w2 (w1 = the delay d for a fractional-delay kernel), then
// CSincKernel::Build. A band pass then takes BuildSymmetricKernel; a fractional-delay kernel first
// restarts its window at tap -H with SetupWindow(kKaiser, params, useExponent, false), then takes
// BuildKernelSine.
#include <cstdint>

// sin(phase + n w) by the recurrence s[n+1] = 2 cos(w) s[n] - s[n-1].
struct SineRecurrence {
  double amplitude = 1, current = 0, previous = 0, coefficient = 2;

  void Start(double w, double phase) noexcept;
  double Advance() noexcept {
    const double next = coefficient * current - previous;
    previous = current;
    current = next;
    return amplitude * current;
  }
};

struct FirKernelDesigner;
using WindowSource = double (*)(FirKernelDesigner&) noexcept;

struct FirKernelDesigner {
  enum WindowType : int32_t { kKaiser = 1 };

  double halfLength = 0;      // h, as requested
  int32_t tapCount = 0;       // 2 floor(h) + 1
  int32_t halfLengthInt = 0;  // H = floor(h)
  double w1 = 0;              // lower band edge, rad/sample; the fractional delay d of BuildKernelSine
  double w2 = 0;              // upper band edge, rad/sample
  double exponent = -1;       // applied to every window value when >= 0
  SineRecurrence sine1, sine2;
  // Window state.
  int32_t counter = 0;
  double shape = 0;    // Kaiser beta
  double derived = 0;  // I0(beta)
  double offset = 0;   // added to counter / h

  // Prepares the window of `type` for the current h and d. params, when given, hold the shape
  // (beta) and the exponent; else the built-in row for H is taken. The symmetric start counts from
  // the centre tap, the other from tap -H. Only the Kaiser shape is available: any other type
  // reports false and leaves the window as it was.
  bool SetupWindow(int32_t type, const double* params, bool useExponent, bool symmetricStart) noexcept;

  // out[0 .. 2H]: (sin(i w2) - sin(i w1)) / (i pi) times the window, mirrored about out[H].
  void BuildSymmetricKernel(double* out, WindowSource window) noexcept;
  // Taps k = -H .. H - 1 of sin(pi (k + d)) / (pi (k + d)) times the window, at out[0], out[stride], ...
  void BuildKernelSine(double* out, WindowSource window, int stride) noexcept;

private:
  double NextWindowValue(WindowSource window) noexcept;
};

struct KaiserWindow {
  // I0(beta sqrt(1 - t^2)) / I0(beta) at t = counter / h + offset (0 beyond |t| = 1); the counter advances.
  static double Next(FirKernelDesigner& designer) noexcept;
};
