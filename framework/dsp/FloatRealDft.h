#pragma once
// A real DFT in single precision for the FFT convolvers, whose error budget float meets with room
// to spare and whose spectra then take half the memory and twice the lanes.
//
// Spectra are packed in n floats as two halves: s[k] and s[m + k] (m = n / 2) hold the real and
// imaginary parts of X[k] = sum x_j e^(-2 pi i j k / n) for 0 < k < m; s[0] holds X[0] and s[m]
// holds X[m] (both real). The split halves let every pass and the spectral products run whole
// vectors of real parts against whole vectors of imaginary ones.
//
// A transform of one size is shared by every user in the process: its tables are built once, on
// the first request for that size (which allocates and may wait on a lock: set-up only), and are
// read-only afterwards, so any number of threads may transform with it at once.
class CFloatRealDft {
 public:
  static constexpr int kMinSize = 2;
  static constexpr int kMaxSize = 1 << 20;

  // The transform of n points: null unless n is a power of two in [kMinSize, kMaxSize], or when
  // its tables cannot be had.
  static const CFloatRealDft* OfSize(int n) noexcept;

  int Size() const noexcept { return mSize; }
  // x (n samples) to its packed spectrum, unscaled. scratch holds n floats; the three arrays are
  // distinct.
  void Forward(const float* x, float* spectrum, float* scratch) const noexcept;
  // The same for x's first n/2 samples followed by n/2 zeros, which x need not hold: a
  // convolver's block padded to its transform, with half the first pass's work.
  void ForwardZeroPadded(const float* x, float* spectrum, float* scratch) const noexcept;
  // A packed spectrum to n times the signal it came from (forward, inverse and 1/n return the
  // input). The arrays as for Forward.
  void Inverse(const float* spectrum, float* x, float* scratch) const noexcept;
  // The inverse as an overlap-add convolver takes it, without a pass over the whole signal: of
  // the n samples (n times the signal), the first n/2 added in double to the n/2 floats of tail
  // into out, the last n/2 the new tail. out may be null (the tail alone); work and scratch hold
  // n floats each, and no two arrays overlap.
  void InverseOverlapAdd(const float* spectrum, float* tail, double* out, float* work, float* scratch) const noexcept;
  // The same for the spectrum Multiply(product, a, b, n) gives, with its bits: where the form allows
  // (out given, the radix-8 plan), the product is taken as the inverse's first pass reads it and is
  // never stored; otherwise it is stored in product (n floats, distinct from the other arrays).
  void InverseOverlapAddOfProduct(const float* a, const float* b, float* product, float* tail, double* out,
                                  float* work, float* scratch) const noexcept;

  // Products of packed spectra of n floats, bin by bin: destination = a b, or destination += a b.
  static void Multiply(float* destination, const float* a, const float* b, int n) noexcept;
  static void MultiplyAdd(float* destination, const float* a, const float* b, int n) noexcept;

  // A transform's input from n double samples: each one that is not finite or is below 2^-54 in
  // size becomes 0, so that it cannot spread through a spectrum or leave denormals in a tail.
  // True if any sample then exceeds 1e-12 in size (a block worth transforming).
  static bool FromDoubles(const double* in, float* out, int n) noexcept;
  // A transform's output back to n doubles, out = x + add (add may be out, or null for out = x).
  static void ToDoubles(const float* x, const double* add, double* out, int n) noexcept;
  // out = x + add for a float addend, summed in double: the bits ToDoubles gives for add held in
  // doubles.
  static void SumToDoubles(const float* x, const float* add, double* out, int n) noexcept;

  CFloatRealDft(const CFloatRealDft&) = delete;
  CFloatRealDft& operator=(const CFloatRealDft&) = delete;
  ~CFloatRealDft();

  // The tables the passes read: the stages' roots e^(-2 pi i j / m) and the split pass's
  // e^(-2 pi i k / n), for j, k < m, real parts then imaginary parts; and how many passes the
  // plain stages take (radix 2 below stride 8, radix 4 from there, radix 2 for an odd last one).
  struct Tables {
    int n = 0, m = 0, stages = 0;
    const float* rootRe = nullptr;
    const float* rootIm = nullptr;
    const float* splitRe = nullptr;
    const float* splitIm = nullptr;
    // The eight-lane form's radix-8 plan (m >= 64): how many passes its stages take, and the roots
    // of its first stage, e^(-2 pi i j q / m) for j = 1..7, laid out per eight butterflies q as
    // seven runs of eight real parts and eight imaginary parts.
    int wideStages = 0;
    const float* firstRoots = nullptr;
  };

 private:
  explicit CFloatRealDft(int n) noexcept;
  bool Build() noexcept;
  void Transform(const float* x, bool padded, float* spectrum, float* scratch) const noexcept;

  int mSize;
  float* mTables = nullptr;
  Tables mView;
};
