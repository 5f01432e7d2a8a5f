#pragma once
// Band values of a magnitude spectrum of N bins, bin k standing for k (sampleRate / 2) / (N - 1)
// Hz: each band is the mean of the bins from its lower to its upper neighbour frequency.

// Mean of values[first .. last], both included.
double SpectrumRangeMean(const double* values, int first, int last) noexcept;

// How the first and the last band of a list are taken.
enum class SpectrumBandEnds {
  kNeighbourMeans,  // the mean up to (from) the neighbour, as every other band
  kOwnBin,          // the single bin at the band's own frequency
};

// out[j] := the mean of the bins from frequencies[j - 1] to frequencies[j + 1] (the band's own
// frequency at either end of the list, or for kOwnBin the bin of that frequency alone). A band
// whose upper neighbour lies above half the sample rate keeps its value in out. Nothing is
// written for fewer than 2 bins or a rate not above 0.
void SpectrumBandMeans(const double* magnitudes, int bins, const double* frequencies, int count, double* out,
                       double sampleRate, SpectrumBandEnds ends = SpectrumBandEnds::kNeighbourMeans) noexcept;
