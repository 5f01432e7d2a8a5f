/*
 * Pins how a parameter is defined, mapped between its plain range and 0 to 1, displayed, and read
 * back from typed text. A definition sets range, step and type first; the mapping then runs
 * through the shape exponent or, when switched on, through a curve of point pairs. Setting from a
 * normalised value clamps and snaps, whereas the bare mapping from normalised to plain does not
 * clamp. Display and text entry share the value texts, the displayed precision and the negated
 * sign, so what is shown can be typed back.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/IParamValue.h"

namespace {

std::string Display(const IParamValue& p, double x, bool isNormalized = false, bool useTexts = true) {
  char out[kParamDisplaySize];
  p.FormatDisplay(x, isNormalized, out, useTexts);
  return out;
}

TEST(IParamValue, ConstructedStateIsUntypedUnitRange) {
  IParamValue p;
  EXPECT_EQ(p.type, kParamUntyped);
  EXPECT_EQ(p.minimum, 0.0);
  EXPECT_EQ(p.maximum, 1.0);
  EXPECT_EQ(p.step, 1.0);
  EXPECT_EQ(p.shape, 1.0);
  EXPECT_TRUE(p.automatable);
  EXPECT_TRUE(p.storeFlag);
  EXPECT_STREQ(p.Name(), "");
  EXPECT_EQ(p.ValueTextCount(), 0);
}

// A maximum less than one step above the minimum is raised to minimum + step: 0 to 0.05 with step
// 0.1 ends at 0.1, and 5 to 5 with step 2 ends at 7. The precision is the number of decimals the
// step needs, held to 6, so 0.0001234 gives 6 rather than 7.
TEST(IParamValue, DefineDoubleRangeAndPrecision) {
  struct Case {
    double min, max, step, storedMax;
    int precision;
  } cases[] = {
      {0, 0.05, 0.1, 0.1, 1},    {0, 10, 0.1, 10, 1},   {0, 10, 0.01, 10, 2}, {0, 10, 1.0, 10, 0},
      {0, 10, 0.0001234, 10, 6}, {-24, 24, 0.5, 24, 1}, {5, 5, 2, 7, 0},
  };
  for (const Case& c : cases) {
    IParamValue p;
    p.DefineDouble("Gain", c.min, c.min, c.max, c.step, "dB", "Main", 0.0);
    EXPECT_EQ(p.type, kParamDouble);
    EXPECT_DOUBLE_EQ(p.maximum, c.storedMax) << c.max << " " << c.step;
    EXPECT_EQ(p.displayPrecision, c.precision) << c.step;
    EXPECT_EQ(p.shape, 1.0) << "shape 0 keeps the previous shape";
  }
  IParamValue p;
  p.DefineDouble("A name much longer than thirty-one characters", 1, 0, 2, 1, "label", "group", 2.0);
  // Names are cut to 31 characters.
  EXPECT_EQ(std::string(p.Name()), std::string("A name much longer than thirty-one characters").substr(0, 31));
  EXPECT_EQ(p.shape, 2.0);
  EXPECT_EQ(p.value, 1.0);
  EXPECT_EQ(p.defaultValue, 1.0);
}

TEST(IParamValue, TypedDefinitionsKeepTheFirstType) {
  IParamValue e;
  // The last argument is the number of choices, so three choices run from 0 to 2.
  e.DefineEnum("Mode", 1, 3);
  EXPECT_EQ(e.type, kParamEnum);
  EXPECT_EQ(e.minimum, 0.0);
  EXPECT_EQ(e.maximum, 2.0);
  EXPECT_EQ(e.step, 1.0);
  EXPECT_EQ(e.displayPrecision, 0);

  IParamValue b;
  b.DefineBool("Active", true);
  EXPECT_EQ(b.type, kParamBool);
  EXPECT_EQ(b.value, 1.0);
  EXPECT_STREQ(b.ValueTextFor(0), "off");
  EXPECT_STREQ(b.ValueTextFor(1), "on");
  // A second definition replaces range and texts but not the type. The old "off" and "on" have to
  // go, or they would label choices they were not written for.
  b.DefineEnum("Active", 0, 3);
  EXPECT_EQ(b.type, kParamBool) << "a boolean stays boolean";
  EXPECT_EQ(b.ValueTextCount(), 0) << "redefining removes the value texts";

  IParamValue i;
  i.DefineInt("Voices", 4, 1, 16);
  EXPECT_EQ(i.type, kParamInt);
  EXPECT_EQ(i.minimum, 1.0);
  EXPECT_EQ(i.maximum, 16.0);

  IParamValue z, typed;
  // With three arguments the last is the maximum and the minimum is 0; the four-argument form
  // above names both ends.
  z.DefineInt("Count", 3, 10);
  EXPECT_EQ(z.type, kParamInt);
  EXPECT_EQ(z.minimum, 0.0);
  EXPECT_EQ(z.maximum, 10.0);
  EXPECT_EQ(z.defaultValue, 3.0);
  EXPECT_EQ(z.step, 1.0);
  EXPECT_STREQ(z.UnitLabel(), "");
  typed.type = kParamEnum;
  typed.DefineInt("Count", 3, 10);
  EXPECT_EQ(typed.type, kParamEnum) << "a type already set stays";
}

// Three choices span 0 to 2, so 0.3 maps to 0.6 and snaps to 1, while 0.2 maps to 0.4 and snaps to
// 0. The double keeps 1.23 although its step is 0.3. With shape 3 the input is cubed: 8 * 0.5^3 =
// 1.
TEST(IParamValue, MappingAndSnapping) {
  IParamValue e, d, s;
  e.DefineEnum("Mode", 0, 3);
  d.DefineDouble("Mix", 0, 0, 10, 0.3);
  s.DefineDouble("Cube", 0, 0, 8, 0.001, "", "", 3.0);
  struct Case {
    IParamValue* p;
    double x, plain;
  } cases[] = {
      {&e, 0.5, 1.0},    {&e, 0.3, 1.0},  {&e, 0.2, 0.0},
      {&e, 1.7, 2.0},    {&e, -1, 0.0},   {&d, 0.5, 5.0} /* a double is not snapped */,
      {&d, 0.123, 1.23}, {&d, 1.7, 10.0}, {&d, -1, 0.0},
      {&s, 0.5, 1.0},    {&s, 1.0, 8.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.p->SetFromNormalized(c.x), c.plain) << c.p->type << " " << c.x;
    EXPECT_DOUBLE_EQ(c.p->value, c.plain);
  }
  EXPECT_DOUBLE_EQ(s.PlainToNormalized(1.0), 0.5);
  EXPECT_DOUBLE_EQ(s.NormalizedToPlain(0.25), 8.0 / 64.0);
  EXPECT_DOUBLE_EQ(s.NormalizedToPlain(1.5), 8.0 * 3.375) << "no clamping";
  // Writing the field directly skips the clamp, so the normalised reading has to clamp by itself.
  d.value = 50;
  EXPECT_EQ(d.GetNormalized(), 1.0);
  d.value = -3;
  EXPECT_EQ(d.GetNormalized(), 0.0);
}

// Infinities are refused like NaN rather than clamped to an end, and the call returns the value
// already held.
TEST(IParamValue, AHostValueThatIsNoNumberChangesNothing) {
  IParamValue d;
  d.DefineDouble("Mix", 0, 0, 10, 0.3);
  d.SetFromNormalized(0.5);
  for (double x : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    EXPECT_DOUBLE_EQ(d.SetFromNormalized(x), 5.0) << x;
    EXPECT_DOUBLE_EQ(d.value, 5.0) << x;
  }
}

// Despite its name the mapping is a power curve whose exponent here equals the decades in the
// range: 20000 / 20 is three decades, so halfway gives 0.5^3 = 0.125 of the span. A minimum of 0
// has no such ratio, which is why the step takes its place: 100 / 0.01 is four decades.
TEST(IParamValue, LogMappingForFrequencies) {
  IParamValue f;
  f.DefineDouble("Freq", 1000, 20, 20000, 1);
  f.PrepareLogMapping();
  EXPECT_DOUBLE_EQ(f.shape, 3.0);
  EXPECT_NEAR(f.NormalizedToPlain(0.5), 20 + 19980 * 0.125, 1e-9);
  IParamValue z;
  z.DefineDouble("Time", 0, 0, 100, 0.01);
  z.PrepareLogMapping();
  EXPECT_DOUBLE_EQ(z.minimum, 0.01) << "the minimum is raised to the step";
  EXPECT_DOUBLE_EQ(z.shape, 4.0);
}

TEST(IParamValue, DisplayTextsAndLabels) {
  IParamValue p;
  p.DefineEnum("Side", 0, 4, "ch");
  p.AddValueText(2, "Right");
  p.AddValueText(3, "");
  // Two records may share a value. The first added wins when a value is displayed, but the later
  // text can still be looked up and leads to the same value.
  p.AddValueText(2, "Shadowed");
  struct Case {
    double x;
    bool useTexts;
    const char* text;
  } cases[] = {
      {2.0, true, "Right"}, {2.9, true, "Right"} /* truncated toward zero */, {3.0, true, "3"}, {2.0, false, "2"},
      {1.0, true, "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Display(p, c.x, false, c.useTexts), c.text) << c.x;
  // 0.7 * 3 is 2.1, which shows the text of 2.
  EXPECT_EQ(Display(p, 0.7, true), "Right") << "a normalised value is mapped first";
  // The unit label follows the current value: it is empty while a value text is shown, since
  // "Right ch" would make no sense.
  p.value = 2;
  EXPECT_STREQ(p.UnitLabel(), "");
  p.value = 3;
  EXPECT_STREQ(p.UnitLabel(), "ch") << "an empty value text shows the number and its label";
  int value = -1;
  EXPECT_TRUE(p.FindValueForText("Shadowed", &value));
  EXPECT_EQ(value, 2);
  value = -1;
  // This lookup is case-sensitive and leaves the output alone on failure; PlainFromText, by
  // contrast, ignores case.
  EXPECT_FALSE(p.FindValueForText("right", &value));
  EXPECT_EQ(value, -1);
  EXPECT_STREQ(p.ValueTextAt(2, &value), "Shadowed");
  EXPECT_STREQ(p.ValueTextAt(3, &value), "") << "outside the records";

  IParamValue n;
  n.DefineDouble("Cut", 3, -10, 10, 0.1);
  n.negateDisplay = true;
  EXPECT_EQ(Display(n, 3.0), "-3.0");
  IParamValue r;
  r.DefineDouble("Steps", 0, -10, 10, 1);
  EXPECT_EQ(Display(r, 2.5), "3");
  // Halves round upward, not away from zero: 2.5 shows as 3 but -2.5 as -2.
  EXPECT_EQ(Display(r, -2.5), "-2");
  EXPECT_EQ(Display(r, 1e300).size(), static_cast<size_t>(kParamDisplaySize - 1)) << "cut to the display size";
}

// One rule for what hosts and users type: value texts, numbers as displayed with the unit or
// none; nothing outside the range, in another unit or not finite, whatever the parameter's kind.
TEST(IParamValue, PlainFromTextTakesValueTextsAndNumbersInRangeOnly) {
  // Value texts are tried before numbers, so "1" on the numbered bands means the first band, value
  // 0. A number is judged as it would be displayed: at two decimals 30.004 is 30.00 and is taken
  // as 30, but 30.006 becomes 30.01 and is refused. A "k" multiplies by a thousand and may stand
  // in for the decimal point, as in "1k5" for 1500. Numbers out of range are refused, whereas a
  // matched text is clamped, so "-inf" on the floor turns -100 into -60.
  IParamValue gain, frequency, mix, mode, numbered, reduction, floor;
  gain.DefineDouble("Gain", 0.0, -48.0, 30.0, 0.01, "dB");
  frequency.DefineDouble("Freq", 1000.0, 50.0, 20000.0, 0.001, "Hz");
  frequency.PrepareLogMapping();
  mix.DefineDouble("Mix", 100.0, 0.0, 100.0, 1.0, "%");
  mix.AddValueText(0, "Dry");
  mix.AddValueText(100, "Wet");
  mode.DefineEnum("Mode", 0, 3);
  // The count before each call serves as the value, so the texts land on 0, 1 and 2 in order.
  for (const char* text : {"Off", "2x", "4x"}) mode.AddValueText(mode.ValueTextCount(), text);
  numbered.DefineEnum("Band", 0, 3);
  for (const char* text : {"1", "2", "3"}) numbered.AddValueText(numbered.ValueTextCount(), text);
  reduction.DefineDouble("Reduction", 0.0, 0.0, 40.0, 0.1, "dB");
  reduction.negateDisplay = true;
  floor.DefineDouble("Floor", 0.0, -60.0, 0.0, 0.1, "dB");
  floor.AddValueText(-100, "-inf");  // a text of a value beyond the range
  // 400 digits exceed what a double can hold, so plain digits must be refused just like "1e999".
  const std::string digits(400, '9');
  struct Case {
    const IParamValue* p;
    std::string text;
    bool taken;
    double plain;
  } const cases[] = {
      {&gain, "-6", true, -6.0},
      {&gain, " -6 dB ", true, -6.0},
      {&gain, "-6db", true, -6.0},
      {&gain, "+2.5", true, 2.5},
      {&gain, "0.012k", true, 12.0},
      {&gain, "30.004", true, 30.0},  // the display's "30.00" of the end
      {&gain, "-48.00", true, -48.0},
      {&gain, "30.006", false, 0.0},
      {&gain, "99", false, 0.0},
      {&gain, "3 Hz", false, 0.0},
      {&gain, "-6 dBx", false, 0.0},
      {&gain, "0x10", false, 0.0},
      {&gain, "nan", false, 0.0},
      {&gain, "inf", false, 0.0},
      {&gain, "-inf", false, 0.0},
      {&gain, "1e999", false, 0.0},
      {&gain, digits, false, 0.0},
      {&gain, "", false, 0.0},
      {&gain, "loud", false, 0.0},
      {&frequency, "2.5k", true, 2500.0},
      {&frequency, "2.5 kHz", true, 2500.0},
      {&frequency, "1k5", true, 1500.0},
      {&frequency, "1k5 Hz", true, 1500.0},
      {&frequency, "20 kHz", true, 20000.0},
      {&frequency, "25k", false, 0.0},
      {&mix, "30", true, 30.0},
      {&mix, "30 %", true, 30.0},
      {&mix, "30%", true, 30.0},
      {&mix, "dry", true, 0.0},
      {&mix, "Wet", true, 100.0},
      {&mix, "130", false, 0.0},
      {&mix, "-1", false, 0.0},
      {&mix, "30 dB", false, 0.0},
      {&mode, "2x", true, 1.0},
      {&mode, " 4X", true, 2.0},
      {&mode, "2", true, 2.0},
      {&mode, "1.4", true, 1.0},
      {&mode, "99", false, 0.0},
      {&mode, "-1", false, 0.0},
      {&mode, "8x", false, 0.0},
      {&numbered, "1", true, 0.0},  // a value text before a number
      {&numbered, "3", true, 2.0},
      {&reduction, "-6", true, 6.0},  // as displayed, negated
      {&reduction, "6", false, 0.0},
      {&floor, "-inf", true, -60.0},  // the text, held to the range
      {&floor, "-61", false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.p->Name()) + " \"" + c.text.substr(0, 20) + "\"");
    // The marker lies outside every range used here, so a refused text that still writes its
    // result is noticed.
    double plain = -1234.0;
    EXPECT_EQ(c.p->PlainFromText(c.text.c_str(), &plain), c.taken);
    EXPECT_DOUBLE_EQ(plain, c.taken ? c.plain : -1234.0);
  }
  double untouched = -1234.0;
  EXPECT_FALSE(gain.PlainFromText(nullptr, &untouched));
  EXPECT_EQ(untouched, -1234.0);
}

// Points are given as plain value, then normalised value. Between neighbours the mapping is
// linear: 0.25 is halfway from 0 to 0.5 and gives 5. Beyond the ends it holds the end point, a
// single point answers everything with its own pair, and an empty curve gives 0.
TEST(IParamCurve, PiecewiseLinearBothWays) {
  IParamCurve three;
  three.AddPoint(0, 0.0);
  three.AddPoint(10, 0.5);
  three.AddPoint(20, 1.0);
  IParamCurve one;
  one.AddPoint(3, 0.2);
  IParamCurve none;
  struct Case {
    const IParamCurve* c;
    double x;
    bool toPlain;
    double expected;
  } cases[] = {
      {&three, 0.25, true, 5}, {&three, 15, false, 0.75}, {&three, 1.4, true, 20},
      {&three, -1, true, 0},   {&three, 25, false, 1.0},  {&one, 0.9, true, 3},
      {&one, -7, false, 0.2},  {&none, 0.5, true, 0.0},   {&none, 5, false, 0.0},
  };
  for (const Case& c : cases) {
    const double r = c.toPlain ? c.c->NormalizedToPlain(c.x) : c.c->PlainToNormalized(c.x);
    EXPECT_DOUBLE_EQ(r, c.expected) << c.c->count << " " << c.x;
  }
  IParamCurve flat;  // two pairs on one normalised value must not divide by zero
  flat.AddPoint(1, 0.5);
  flat.AddPoint(2, 0.5);
  EXPECT_EQ(flat.NormalizedToPlain(0.5), 1.0);
}

// 0.375 is half of 0.75, so it lands halfway from -60 to 0, at -30; a straight line over the whole
// range would give -35.25.
TEST(IParamCurve, ParameterUsesCurveWithClampAndSnap) {
  IParamValue p;
  p.DefineDouble("Volume", -60, -60, 6, 0.1);
  p.curveActive = true;
  p.curve.AddPoint(-60, 0.0);
  p.curve.AddPoint(0, 0.75);
  p.curve.AddPoint(6, 1.0);
  EXPECT_DOUBLE_EQ(p.SetFromNormalized(0.375), -30.0);
  EXPECT_DOUBLE_EQ(p.SetFromNormalized(2.0), 6.0);
  EXPECT_DOUBLE_EQ(p.PlainToNormalized(3.0), 0.875);
  EXPECT_DOUBLE_EQ(p.PlainToNormalized(100.0), 1.0);
  p.curve.Clear();
  EXPECT_EQ(p.curve.count, 0);
  p.curve.AddPoint(0, 0.0);
  // The old end of 6 must be forgotten; merely widening the previous range would leave it in
  // place.
  EXPECT_EQ(p.curve.highPlain, 0.0) << "the first pair after a clear sets the ranges";
}

}  // namespace
