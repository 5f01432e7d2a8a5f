#pragma once
// The level of a spectrum around frequency f for a display point whose neighbours lie at f1 and
// f2: the mean of the bins from f1 to f2 when that range holds more than two bins, else the
// straight line between the two bins about f. Bins are per Hz u; only bins first .. last are read.
double SpectrumRangeLevel(const double* levels, double f1, double f, double f2, int first, int last, double u) noexcept;
