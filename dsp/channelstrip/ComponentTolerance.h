#pragma once
// Scatters an equaliser setting as analog parts would: by up to 1 % of its normalised range, on
// a logarithmic scale for tapers 0, 2 and 3 (frequencies) and a linear one for 1, 4 and 5 (gains),
// with one draw from the shared 0..32767 generator. The result stays inside [min, max]; a
// logarithmic range that does not lie above 0 is scattered linearly. Any other taper gives 0.
#include <cstdint>

double ApplyComponentTolerance(double value, double min, double max, int32_t taper) noexcept;
