#pragma once
// The channel layouts of the EBU and dialogue meters, with the loudness weight (in power) of each
// channel as ITU-R BS.1770-4 gives it: surrounds 1.41, LFE 0, the others 1.
enum LoudnessChannelConfig : int {
  kLoudnessMono = 0,     // M
  kLoudnessStereo = 1,   // L R
  kLoudnessFour = 2,     // L R Ls Rs
  kLoudnessFourLfe = 3,  // L R Ls Rs LFE
  kLoudnessFiveOne = 4,  // L R C LFE Ls Rs
};

struct LoudnessChannels {
  static constexpr int kMax = 6;
  int count;             // the configuration's channels, the first of the six
  double weight[kMax];   // per channel; 0 beyond count
};

// The layout of a configuration; a value out of range counts as the nearest one.
const LoudnessChannels& LoudnessChannelsOf(int config) noexcept;
