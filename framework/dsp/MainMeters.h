#pragma once
// A product's two main level meters with a clip detector each, fed once per sample pair of the
// input and of the output on the audio thread; what the editor shows of them travels through the
// product's MeterHandover (a clip lamp shows its detector's Output()).
#include <cstdint>

#include "framework/dsp/CLevelMeter.h"
#include "framework/dsp/CPeakHoldDetector.h"

struct MainMeters {
  // "In/Out", "In L/R", "Out L/R", "In M/S", "Out M/S"; any other mode ("Off") feeds nothing.
  enum ChannelMode : int32_t { kStereo = 0, kLeftRight = 1, kOutputLeftRight = 2, kMidSide = 3, kOutputMidSide = 4 };

  int32_t channelMode = kStereo;
  CLevelMeter meterA, meterB;
  CPeakHoldDetector clipA, clipB;
};

// Both meters for a display mode ("Peak", "RMS", "EBU ML", "EBU SL", "VU") at rate, and both clip
// detectors: instant attack, held 3 s, released over 0.1 s.
void SetUpMainMeters(MainMeters& meters, int32_t displayMode, double rate) noexcept;

// Both meters and both clip detectors forget the signal so far; the set-up stays.
void ClearMainMeters(MainMeters& meters) noexcept;

// What one editor frame shows of the meters (A first): dB as the meters give them (-1e9 for
// silence), and the clip lamps (above 0: a clip within the detector's hold).
struct MainMeterReadings {
  double levelDb[2] = {-1e9, -1e9};
  double maximumDb[2] = {-1e9, -1e9};
  double clipLamp[2] = {};
};
MainMeterReadings ReadMainMeters(const MainMeters& meters) noexcept;

// The input side. Stereo: meter A reads both channels. Left/right: A the left, B the right.
// Mid/side: A the mid (l + r) / 2, B the side (l - r) / 2. The output modes feed nothing. After
// each meter its clip detector gets 1 when the meter's envelope times its reference gain is
// above 1, else 0.
void FeedMainMeters(MainMeters& meters, double left, double right) noexcept;
// The output side, likewise: stereo feeds meter B with both channels (A shows the input);
// output left/right and output mid/side feed A and B as the input modes do; the input modes
// feed nothing.
void FeedOutputMeters(MainMeters& meters, double left, double right) noexcept;
// The same over a block of frames sample pairs.
void FeedMainMeters(MainMeters& meters, const double* left, const double* right, int frames) noexcept;
void FeedOutputMeters(MainMeters& meters, const double* left, const double* right, int frames) noexcept;
// Whether FeedMainMeters feeds any meter in the meters' channel mode (so that the input need not
// be made ready for them).
bool MetersReadInput(const MainMeters& meters) noexcept;
// One meter with the selector, then its clip detector as above.
void FeedMeterAndClip(CLevelMeter& meter, CPeakHoldDetector& clip, double a, double b, int32_t selector) noexcept;
