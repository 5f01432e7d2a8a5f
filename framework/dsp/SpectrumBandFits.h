#pragma once
// Band values of a magnitude spectrum by fitting, and spectrum values at given frequencies. The
// bins are those of SpectrumBandMeans: bin k stands for k (sampleRate / 2) / (N - 1) Hz.

// The least-squares line through ln(magnitudes[k]) against k width for k = first .. last,
// taken back to magnitudes at both ends of the range. A range holding a magnitude not above 0
// (which has no logarithm) gives 0 at both ends; a single bin gives its own value.
void FitLogSpectrumLine(const double* magnitudes, int first, int last, double width, double* outStart,
                        double* outEnd) noexcept;

// out[i] := the start of the line fitted over the bins from frequencies[i] to frequencies[i + 1]
// (two bins at least), for every i whose upper frequency lies within half the sample rate; the
// last fitted range also gives out[count - 1] its end. Returns count - 1 (0 when nothing fits).
int FitSpectrumBands(const double* magnitudes, int bins, const double* frequencies, int count, double* out,
                     double sampleRate) noexcept;

// One pass over values[0 .. count - 1] (value j at j / count of half the sample rate): the first
// value at or above each of frequencies[0 .. frequencyCount - 1] (ascending) goes to out, one
// frequency per value at most. Returns how many were written.
int SampleSpectrumAtFrequencies(const double* values, int count, const double* frequencies, int frequencyCount,
                                double* out, double sampleRate) noexcept;
