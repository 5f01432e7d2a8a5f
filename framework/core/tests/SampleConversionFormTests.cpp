/*
 * Runs the same samples through each sample conversion form that this processor can execute and
 * expects equal results, down to the sign of zero. FormsHere gathers the forms. The tests then
 * move one special sample through every position of lengths up to kLongest, so that it meets each
 * vector lane as well as the remainder. Output buffers have one extra element set to 7, which
 * shows a write past the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "framework/core/IDenormalGuard.h"
#include "framework/core/SampleConversionForms.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The largest finite float, at which narrowing holds finite doubles that are too large.
constexpr float kTop = std::numeric_limits<float>::max();

struct NamedForm {
  const char* name;
  const SampleConversionForm* form;
};

// Each form this processor can run, whatever the process chose.
std::vector<NamedForm> FormsHere() {
  // The plain form needs no special instructions, so the list is never empty, and on other
  // processor families it is the sole entry.
  std::vector<NamedForm> forms{{"plain", &kPlainSampleConversion}};
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  // Executing instructions that the processor lacks would end the test program, so a wide form is
  // listed only after this check.
  if (__builtin_cpu_supports("avx2")) forms.push_back({"four lanes", &kWideSampleConversion});
  if (__builtin_cpu_supports("avx512f")) forms.push_back({"eight lanes", &kWidestSampleConversion});
#endif
  return forms;
}

// NaN equals nothing, itself included, so it is tested first and any NaN matches any other. The
// sign bits are compared because 0.0 == -0.0 is true.
bool SameFloat(float a, float b) { return std::isnan(a) ? std::isnan(b) : a == b && std::signbit(a) == std::signbit(b); }
bool SameDouble(double a, double b) {
  return std::isnan(a) ? std::isnan(b) : a == b && std::signbit(a) == std::signbit(b);
}

// Lengths through two steps of the widest form and a remainder, every position of the sample
// under test among ordinary ones.
constexpr int kLongest = 37;

// Each position gets its own value, so swapped lanes show up. None is zero: i = 13 gives -0.19 and
// i = 14 gives 0.18.
double Ordinary(int i) { return 0.37 * i - 5.0; }

}  // namespace

TEST(SampleConversionForms, NarrowingHoldsFiniteSamplesInTheFloatRangeAtEveryPositionInEveryForm) {
  struct Case {
    double in;
    float out;
  };
  // Finite values beyond the float range are held at the limit, so 1e39 becomes kTop, while
  // infinities and NaN pass through. 1e-50 is below the smallest subnormal float and becomes 0.
  const Case cases[] = {{0.5, 0.5f},       {-0.0, -0.0f},    {0.1, 0.1f},           {1e39, kTop},
                        {-1e300, -kTop},   {3.5e38, kTop},   {-3.4028235e38, -kTop}, {double(kTop), kTop},
                        {kInf, float(kInf)}, {-kInf, -float(kInf)}, {kNaN, float(kNaN)}, {1e-50, 0.0f}};
  for (const NamedForm& f : FormsHere()) {
    for (int n = 0; n <= kLongest; ++n) {
      for (int at = 0; at < n; ++at) {
        for (const Case& c : cases) {
          std::vector<double> in(static_cast<size_t>(n));
          for (int i = 0; i < n; ++i) in[size_t(i)] = Ordinary(i);
          in[size_t(at)] = c.in;
          std::vector<float> out(size_t(n) + 1, 7.0f);
          f.form->toFloat(out.data(), in.data(), n);
          for (int i = 0; i < n; ++i)
            ASSERT_TRUE(SameFloat(out[size_t(i)], i == at ? c.out : float(Ordinary(i))))
                << f.name << " length " << n << " at " << i << " of " << c.in;
          ASSERT_EQ(out[size_t(n)], 7.0f) << f.name << " wrote past " << n;
        }
      }
    }
  }
}

TEST(SampleConversionForms, FiniteCopiesFromEitherPrecisionZeroOnlyWhatIsNoNumberInEveryForm) {
  // Widening alone keeps everything; the finite copies make NaN and infinities 0 and -0 +0.
  struct Case {
    float in;
    double finite;
  };
  // 1e-40f is subnormal as a float but a normal double, so it must be kept. Infinities become 0
  // here and are not held at the limit.
  const Case cases[] = {{0.5f, 0.5},
                        {-0.0f, 0.0},
                        {kTop, double(kTop)},
                        {1e-40f, double(1e-40f)},
                        {float(kInf), 0.0},
                        {-float(kInf), 0.0},
                        {float(kNaN), 0.0}};
  for (const NamedForm& f : FormsHere()) {
    for (int n = 0; n <= kLongest; ++n) {
      // Position -1 places no special sample, which covers buffers of ordinary values and lets
      // length 0 run.
      for (int at = -1; at < n; ++at) {
        for (const Case& c : cases) {
          std::vector<float> in(static_cast<size_t>(n));
          std::vector<double> wide(static_cast<size_t>(n));
          for (int i = 0; i < n; ++i) in[size_t(i)] = float(Ordinary(i));
          if (at >= 0) in[size_t(at)] = c.in;
          // The same samples in double precision, so both finite copies can be held to one
          // expected result.
          for (int i = 0; i < n; ++i) wide[size_t(i)] = in[size_t(i)];
          // The finite copies return whether they met a NaN or an infinity. Turning -0 into +0
          // does not count.
          const bool bad = at >= 0 && !std::isfinite(c.in);
          std::vector<double> widened(size_t(n) + 1, 7.0), fromFloat(size_t(n) + 1, 7.0),
              fromDouble(size_t(n) + 1, 7.0);
          f.form->toDouble(widened.data(), in.data(), n);
          ASSERT_EQ(f.form->finiteFromFloat(fromFloat.data(), in.data(), n), bad) << f.name << " " << n << " " << at;
          ASSERT_EQ(f.form->finiteFromDouble(fromDouble.data(), wide.data(), n), bad) << f.name << " " << n << " " << at;
          for (int i = 0; i < n; ++i) {
            const double finite = i == at ? c.finite : double(in[size_t(i)]);
            // Plain widening must keep -0, infinities and NaN, so it is compared with the input
            // and not with the finite value.
            ASSERT_TRUE(SameDouble(widened[size_t(i)], double(in[size_t(i)]))) << f.name << " " << n << " " << i;
            ASSERT_TRUE(SameDouble(fromFloat[size_t(i)], finite)) << f.name << " " << n << " " << i;
            ASSERT_TRUE(SameDouble(fromDouble[size_t(i)], finite)) << f.name << " " << n << " " << i;
          }
          ASSERT_EQ(widened[size_t(n)], 7.0);
          ASSERT_EQ(fromFloat[size_t(n)], 7.0);
          ASSERT_EQ(fromDouble[size_t(n)], 7.0);
        }
      }
    }
  }
  // Flushed, the addition makes a subnormal double zero, in every lane.
  std::vector<double> tiny(kLongest, std::numeric_limits<double>::denorm_min()), copied(kLongest, 7.0);
  // The guard lasts until the end of the test, so it is created after the loops above, whose
  // 1e-40f case expects a subnormal input to be kept.
  IDenormalGuard flush;
  for (const NamedForm& f : FormsHere()) {
    // A subnormal is a finite number, so the result is false even though the copy turns it into
    // zero.
    EXPECT_FALSE(f.form->finiteFromDouble(copied.data(), tiny.data(), kLongest)) << f.name;
    for (double x : copied) ASSERT_TRUE(SameDouble(x, 0.0)) << f.name;
  }
}
