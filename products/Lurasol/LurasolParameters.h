#pragma once
// Lurasol's parameters and the command codes its editor's controls send above them.
namespace lurasol {

enum Param : int {
  kActivityState = 0,  // 0 capture, 1 matching with the dry path heard, 2 matched output
  kReferenceMode,      // 0..3 a built-in reference, 4 the user reference
  kAdMode,             // on: linear-phase kernels
  kGain,               // dB, on the matched path
  kMix,                // %, the matched path's share
  kNumParams = 15,     // 5..14 hold places nothing reads
};

enum Activity : int { kCapture = 0, kDryHeard = 1, kMatched = 2 };
inline constexpr int kUserReference = 4;

// Command codes: the file selectors, and clicks on the peak read-out, the match button and the
// conversion selector (which the editor keeps hidden).
enum Command : int {
  kLoadCapture = 16,
  kSaveCapture = 17,
  kLoadReference = 18,
  kSaveReference = 19,
  kPeakClick = 22,
  kMatchClick = 23,
  kConvertAudioFile = 24,
};

}  // namespace lurasol
