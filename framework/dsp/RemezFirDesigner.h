#pragma once
// Linear-phase FIR filters by the Parks-McClellan method: the Remez exchange over a dense grid
// finds the symmetric impulse response whose weighted error is equiripple across the bands.
//
// Each design works in its own workspace, allocated for the call and released before it
// returns, so designs may run on several threads at once. Set-up only: a design allocates.

inline constexpr int kRemezMinTaps = 9;
inline constexpr int kRemezMaxTaps = 128;
inline constexpr int kRemezMaxBands = 8;

enum RemezFilterType : int { kRemezLowPass = 0, kRemezHighPass = 1, kRemezBandPass = 2, kRemezBandStop = 3 };

// Bands in cycles per sample (0 .. 0.5): band i runs from edges[2i] to edges[2i + 1] and wants
// the amplitude desired[i], its error counted weight[i] times.
struct RemezBands {
  int count = 0;
  double edges[2 * kRemezMaxBands] = {};
  double desired[kRemezMaxBands] = {};
  double weight[kRemezMaxBands] = {};
};

struct RemezDesign {
  int taps = 0;
  int functions = 0;      // cosine functions of the approximation (taps / 2, plus 1 when odd)
  int iterations = 0;     // exchange iterations run (at most 50)
  double deviation = 0;   // the weighted error the exchange levelled the extremal set to
};

// The tap count a filter type designs for a request: clamped to 9..128, and odd for the high
// pass and band stop, whose response must not vanish at the Nyquist frequency.
int RemezFilterTaps(int numTaps, int type) noexcept;

// The bands of a filter type from a corner (or centre) frequency, a bandwidth and a transition
// width, all in units of the Nyquist frequency. Every edge lies within 0.01..0.99 of it before
// halving to cycles per sample; the stop bands weigh 10 against 1 for the pass bands. False for
// a type outside 0..3.
bool RemezFilterBands(int type, double frequency, double bandwidth, double transition, RemezBands* bands) noexcept;

// Designs numTaps (kRemezMinTaps..kRemezMaxTaps) symmetric taps into out[0 .. numTaps - 1] and
// returns the number of cosine functions. 0, with out and *design untouched, when the tap count
// or the bands are unusable (no band, edges not ascending within 0 .. 0.5, a weight not above 0)
// or the workspace cannot be had. design may be null.
int RemezDesignBands(int numTaps, const RemezBands& bands, double* out, RemezDesign* design) noexcept;

// A low pass, high pass, band pass or band stop (RemezFilterType) from RemezFilterTaps and
// RemezFilterBands; out must hold RemezFilterTaps(numTaps, type) values. Returns as
// RemezDesignBands.
int RemezDesignFilter(int numTaps, double frequency, double bandwidth, double transition, int type, double* out,
                      RemezDesign* design) noexcept;
