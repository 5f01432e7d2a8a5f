#pragma once
// The loudness weight of a named channel of a layout: front channels (and numbered or empty
// slots) 1.0, the LFE its own weight, every other channel (the surrounds) the other weight.

double ChannelWeightFromName(const char* name, double lfeWeight, double otherWeight) noexcept;
