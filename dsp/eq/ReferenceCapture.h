#pragma once
// Reference spectra taken from audio files: a WAV or AIFF file analysed whole by a CMFFT, its
// mean spectrum averaged on the preferred frequencies of the twelfth-octave display, and that
// resampled onto the reference curve that the EQ display draws beside the live spectrum.
//
// Everything is written into the caller's arrays, so that a product can build a new reference
// off to the side (the capture runs on the editor's thread) and swap it in under its own lock.
#include <memory>

#include "dsp/eq/CMFFT.h"

// The outcome texts of a capture.
inline constexpr char kCaptureSuccess[] = "Success!";
inline constexpr char kCaptureUnreadable[] = "Error: file corrupt or unsupported!";
inline constexpr char kCaptureTooManyChannels[] = "Error: channel count > 2!";
inline constexpr char kCaptureNoFrames[] = "Error: no frames detected!";

// The reference's points: the preferred frequencies of step selector 2, 10 Hz to 22050 Hz.
inline constexpr int kReferenceBandCount = 134;
inline constexpr int kReferenceStepSelector = 2;
inline constexpr int kCaptureBins = 16384;

// A new analyser (N kCaptureBins, band resolution 3, band source 0) fed the whole of a WAV or
// AIFF file of one or two channels; a file shorter than N frames is fed again until N samples
// have passed. *message gets kCaptureSuccess, or with a null result the text of what failed.
std::unique_ptr<CMFFT> ConvertWav2Capture(const char* path, const char** message) noexcept;

// The capture's mean spectrum averaged on the kReferenceBandCount frequencies, which go to
// frequencies; bands above the file's Nyquist frequency are silent (0). False, nothing written,
// for a capacity below kReferenceBandCount or a capture without a spectrum.
bool CaptureReferenceBands(const CMFFT& capture, double* frequencies, double* levels, int capacity) noexcept;

// The point of a curve (ascending frequencies) at or below f: with atOrBelow the last point whose
// frequency is not above f, without it the point after the last such one among the first
// count - 1. False, the outputs as they were, when there is no such point.
bool FindCurvePointAtOrBelow(int count, const double* freqs, const double* levels, double f, double* outFreq,
                             double* outLevel, bool atOrBelow) noexcept;

// curve[j], j < length: the levels interpolated linearly in frequency at j (rate / 2) /
// (length - 1), limited to 10 .. 20000 Hz, so index j maps to frequency as a live analyser's bin
// does at that rate. Beyond the first and the last point (or between two of equal frequency) the
// nearer point's level holds.
void ResampleReferenceCurve(const double* freqs, const double* levels, int count, double* curve, int length,
                            double sampleRate) noexcept;

// The three in turn, for a product's reference from an audio file: false, the arrays as they
// were, when the capture failed (*message tells why) or the arrays are too small.
bool CaptureReference(const char* path, double sampleRate, double* bandFrequencies, double* bandLevels,
                      int bandCapacity, double* curve, int curveLength, const char** message) noexcept;
