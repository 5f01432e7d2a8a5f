#pragma once
// The tilt filter's kernel, designed in the frequency domain: every octave above a centre bin
// multiplies the gain by 2^(tilt / 6) (tilt 6 dB: 6.02 dB per octave), the centre bin's gain is
// exactly 1 and bin 0 has bin 1's. For the design thread: the transforms allocate their work.

// 1 at index 0, then count - 1 zeros.
void FillUnitImpulse(double* values, int count) noexcept;

// Replaces the count samples of values (a unit impulse when called for a kernel) by the tilt of
// their spectrum: zero-padded to the next power of two M, transformed, each bin's magnitude
// times the tilt's gain (held at or below 1 with limitSpectrum: the tilt then only cuts), made
// real and even, and in minimum phase (linearPhase false) given the minimum phase of that
// magnitude; transformed back, the kernel is read from bin (M - count) / 2 on. Linear phase
// leaves it zero-phase: symmetric about index 0, its negative-time half at the end. *unitGain
// (when not null) is the ratio of the tilted magnitudes' sum to the input's over bins 0 to M / 2,
// the mean gain for an impulse. False, values untouched, when M is a size the transforms do not
// take or memory is short.
bool BuildZeroPhaseKernel(double* values, int count, bool limitSpectrum, double tiltDb, double centreHz,
                          double sampleRate, bool linearPhase, double* unitGain) noexcept;
