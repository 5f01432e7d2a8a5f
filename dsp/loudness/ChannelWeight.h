#pragma once
// The loudness weight of a named channel of a layout: front channels (and numbered or empty
// slots) 1.0, the LFE its own weight, every other channel (the surrounds) the other weight.

double ChannelWeightFromName(const char* name, double lfeWeight, double otherWeight) noexcept;

// The K weighting's surround weight: 1.41 in power (+1.5 dB), as an amplitude.
inline constexpr double kSurroundWeightK = 1.189207;

// The channel a sound file of this width carries at index, for a file that names no layout of its
// own: mono "C"; then L R, L R C, L R Ls Rs, L R C Ls Rs, and L R C LFE Ls Rs for six channels;
// a wider file starts as 5.1 and the channels past those six are unnamed front slots (" ").
const char* SoundFileChannelName(int channels, int index) noexcept;
