#pragma once
// Polyphase resampler of the dialogue detector: from 32000, 44100 or 48000 Hz to 16 kHz, 1024
// output samples per call. The low-pass is a Kaiser-windowed sinc, flat to about 6.75 kHz and at
// least about 85 dB down from 8 kHz.

class DetectorResampler {
public:
  static constexpr int kOutput = 1024;

  // Up factor L, down factor M and tap count N for the rate; false for another rate.
  static bool Ratio(int sampleRate, int* up, int* down, int* taps) noexcept;
  // History ring length (a power of two at least ceil(N / L)).
  static int HistoryLength(int sampleRate) noexcept;
  // The rate's FIR table (N taps, DC gain 0.99 L); built once, on the first call, which set-up makes.
  static const float* Table(int sampleRate) noexcept;

  // history holds HistoryLength floats. False for an unsupported rate.
  bool Init(int sampleRate, float* history) noexcept;
  // Input samples the next call needs: ceil(1024 M / L), one fewer when one is carried over.
  int InputNeeded() const noexcept { return mInputPerBlock - mCarried; }
  int InputPerBlock() const noexcept { return mInputPerBlock; }
  // Makes 1024 outputs from the carried sample and count new ones; one unused sample is carried.
  void Process(const float* input, int count, float* output) noexcept;

private:
  void Shift(float v) noexcept {
    mPos = (mPos + 1) & mMask;
    mHistory[mPos] = v;
  }

  int mUp = 1, mDown = 1, mTaps = 0;
  int mInputPerBlock = 0;
  const float* mFir = nullptr;
  float* mHistory = nullptr;
  int mMask = 0;
  int mPos = 0;
  int mPhase = 0;
  int mCarried = 0;
  float mCarriedSample = 0.0f;
  bool mFirst = true;
};
