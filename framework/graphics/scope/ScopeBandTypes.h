#pragma once
// What the spectrum display makes of a band's type code (the band filter's codes 0 to 16): the
// height its handle sits at and the height its response marker joins the curve to.
#include <cstdint>

// The owner's "Type %d" value of a code: 0 to 8 stay, 16 ("Gain") is 9, 9 to 15 are 10 to 16;
// anything else 0.
int BandTypeToParamValue(int typeCode) noexcept;
// 20 log10 |q / 0.7|, or -360 when |q / 0.7| is not above 1e-30.
double BandQInDb(double q) noexcept;
// Cut types their Q in dB, band pass and notch 0 dB, the others their gain; unknown codes 0 dB.
double BandHandleHeightDb(int typeCode, double gain, double q) noexcept;
// The same for the marker, except that peaks, "Gain" and unknown codes have none (false).
bool BandMarkerHeightDb(int typeCode, double gain, double q, double* height) noexcept;
