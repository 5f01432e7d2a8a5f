/*
 * Defines a parameter, maps its value between plain and normalised form, and turns it into text
 * and back. The Define methods all end in DefineDouble; each sets the type only while it is still
 * untyped, so the outermost one decides it. The value is kept in plain units: SetFromNormalized
 * snaps and stores a position, GetNormalized maps the stored value back. Value texts and
 * PrepareLogMapping must come after the definition, which empties the text table and sets the
 * range and shape they build on.
 */
#include "framework/core/IParamValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/core/TypedNumber.h"

namespace {

// Cuts the text to 31 characters and always terminates it; a null text becomes the empty one. The
// field must hold kParamTextSize characters.
void CopyField(char* field, const char* text) { std::snprintf(field, kParamTextSize, "%s", text ? text : ""); }

}  // namespace

IParamValue::IParamValue() noexcept = default;

// Defining a parameter again replaces its range, texts and value but keeps the type it first got.
void IParamValue::DefineDouble(const char* nameText, double defaultPlain, double min, double max, double stepSize,
                               const char* label, const char* groupText, double shapeValue) noexcept {
  if (type == kParamUntyped) type = kParamDouble;
  if (valueTexts.Size() > 0) valueTexts.Resize(0, true);
  CopyField(name, nameText);
  CopyField(unitLabel, label);
  CopyField(group, groupText);
  minimum = min;
  value = defaultPlain;
  // The range is at least one step wide, so that the mapping does not divide by zero: an
  // enumeration of one value gets 0..1 instead of 0..0.
  maximum = min + stepSize > max ? min + stepSize : max;
  step = stepSize;
  defaultValue = defaultPlain;
  displayPrecision = 0;
  // Counts the decimals the step needs: 0.25 goes to 2.5 and then 25, so two. The limit of 6 also
  // ends the loop for steps such as 1/3 that never become whole.
  for (double s = stepSize; s != std::floor(s) && displayPrecision < 6; s *= 10.0) ++displayPrecision;
  // A shape of 0 would make the exponent 1 / shape infinite, so it leaves the present shape alone.
  if (shapeValue != 0.0) shape = shapeValue;
}

void IParamValue::DefineEnum(const char* nameText, int defaultIndex, int count, const char* label,
                             const char* groupText) noexcept {
  if (type == kParamUntyped) type = kParamEnum;
  DefineDouble(nameText, defaultIndex, 0.0, count - 1, 1.0, label, groupText, 1.0);
}

void IParamValue::DefineEnum(const char* nameText, int defaultIndex, std::initializer_list<const char*> texts) noexcept {
  DefineEnum(nameText, defaultIndex, static_cast<int>(texts.size()));
  int index = 0;
  for (const char* text : texts) AddValueText(index++, text);
}

void IParamValue::DefineBool(const char* nameText, bool defaultOn, const char* label, const char* groupText) noexcept {
  if (type == kParamUntyped) type = kParamBool;
  DefineEnum(nameText, defaultOn ? 1 : 0, 2, label, groupText);
  AddValueText(0, "off");
  AddValueText(1, "on");
}

void IParamValue::DefineInt(const char* nameText, int defaultPlain, int min, int max, const char* label,
                            const char* groupText) noexcept {
  if (type == kParamUntyped) type = kParamInt;
  DefineDouble(nameText, defaultPlain, min, max, 1.0, label, groupText, 1.0);
}

void IParamValue::PrepareLogMapping() noexcept {
  // Both ends are raised to at least one step because the logarithm needs positive numbers.
  minimum = std::max(minimum, step);
  maximum = std::max(maximum, step);
  const double decades = std::log10(maximum) - std::log10(minimum);
  // The mapping remains the power formula, with the number of decades as its exponent. 20 to 20000
  // spans 3, so position 0.5 gives 20 + 19980 * 0.125 = 2517.5. Equal ends give 0, which is not a
  // usable shape.
  if (decades != 0.0) shape = decades;
}

bool IParamValue::AddValueText(int textValue, const char* text) noexcept {
  const int size = valueTexts.Size();
  valueTexts.Resize(size + static_cast<int>(sizeof(IParamValueText)), true);
  // An unchanged size means the buffer could not grow; the new record is then dropped.
  if (valueTexts.Size() == size) return false;
  IParamValueText record{textValue, {}};
  CopyField(record.text, text);
  std::memcpy(static_cast<unsigned char*>(valueTexts.Data()) + size, &record, sizeof record);
  return true;
}

double IParamValue::PlainToNormalized(double plain) const noexcept {
  // Holding the value in the range keeps the ratio within 0..1; a negative ratio under a
  // fractional exponent would not give a number.
  plain = std::clamp(plain, minimum, maximum);
  if (curveActive) return curve.PlainToNormalized(plain);
  return std::pow((plain - minimum) / (maximum - minimum), 1.0 / shape);
}

double IParamValue::NormalizedToPlain(double x) const noexcept {
  if (curveActive) return curve.NormalizedToPlain(x);
  return minimum + (maximum - minimum) * std::pow(x, shape);
}

double IParamValue::NormalizedToPlainSnapped(double x) const noexcept {
  double plain = NormalizedToPlain(std::clamp(x, 0.0, 1.0));
  // Rounds to the nearest multiple of step, counted from zero and not from minimum.
  if (type != kParamDouble) plain = std::floor(plain / step + 0.5) * step;
  // Rounding can pass the end: with a step of 4 and a maximum of 10, 10 becomes 12 and is cut back
  // to 10.
  return std::min(plain, maximum);
}

double IParamValue::SetFromNormalized(double x) noexcept {
  // A value that is not a number means nothing, and an infinite one is no position in 0..1.
  if (std::isfinite(x)) StoreValue(NormalizedToPlainSnapped(x));
  return LoadValue();
}

double IParamValue::GetNormalized() const noexcept { return PlainToNormalized(LoadValue()); }

int IParamValue::ValueTextCount() const noexcept {
  return valueTexts.Size() / static_cast<int>(sizeof(IParamValueText));
}

const IParamValueText* IParamValue::TextRecordFor(double x) const noexcept {
  // Value texts match the value truncated toward zero; values no int can hold match none.
  if (!(x > -2147483649.0 && x < 2147483648.0)) return nullptr;
  // The test above also turns away a value that is not a number, so this cast is defined. 1.9
  // looks up 1, and -0.5 looks up 0.
  const int key = static_cast<int>(x);
  const IParamValueText* texts = Texts();
  // With two records for one value, the one added first wins.
  for (int i = 0, n = ValueTextCount(); i < n; ++i)
    if (texts[i].value == key) return &texts[i];
  return nullptr;
}

const char* IParamValue::UnitLabel() const noexcept {
  const IParamValueText* record = TextRecordFor(LoadValue());
  // A record with an empty text keeps the unit, matching FormatDisplay, which shows the number in
  // that case.
  return record && record->text[0] ? "" : unitLabel;
}

const char* IParamValue::ValueTextFor(int textValue) const noexcept {
  const IParamValueText* record = TextRecordFor(textValue);
  return record ? record->text : "";
}

const char* IParamValue::ValueTextAt(int index, int* valueOut) const noexcept {
  if (index < 0 || index >= ValueTextCount()) return "";
  if (valueOut) *valueOut = Texts()[index].value;
  return Texts()[index].text;
}

bool IParamValue::FindValueForText(const char* text, int* valueOut) const noexcept {
  if (!text) return false;
  const IParamValueText* texts = Texts();
  for (int i = 0, n = ValueTextCount(); i < n; ++i) {
    if (std::strcmp(texts[i].text, text) == 0) {
      if (valueOut) *valueOut = texts[i].value;
      return true;
    }
  }
  return false;
}

bool IParamValue::PlainFromText(const char* text, double* plain) const noexcept {
  if (!text) return false;
  int listed = 0;
  bool found = FindValueForText(text, &listed);
  // The loose comparison runs only when no text matched exactly, so texts that differ only in case
  // stay distinct.
  for (int i = 0, n = ValueTextCount(); !found && i < n; ++i) {
    found = SameTypedText(Texts()[i].text, text);
    listed = Texts()[i].value;
  }
  if (found) {
    *plain = std::clamp<double>(listed, minimum, maximum);
    return true;
  }
  double number = 0.0, factor = 1.0;
  const char* rest = nullptr;
  if (!ReadTypedNumber(text, &number, &rest) || !ReadTypedUnit(rest, unitLabel, &factor)) return false;
  number *= factor;
  // The factor can push a finite number to infinity, so the check follows the multiplication.
  if (!std::isfinite(number)) return false;
  // The sign is turned back before the range check because minimum and maximum are in plain units.
  if (negateDisplay) number = -number;
  // The displayed ends of the range read back, though the display rounds them.
  const double slack = 0.5 * std::pow(10.0, -displayPrecision);
  // With one decimal, a maximum of 9.96 is displayed as 10.0; the slack of 0.05 accepts that text
  // and the clamp below returns 9.96.
  if (!(number >= minimum - slack && number <= maximum + slack)) return false;
  if (type != kParamDouble) number = std::floor(number / step + 0.5) * step;
  *plain = std::clamp(number, minimum, maximum);
  return true;
}

void IParamValue::FormatDisplay(double x, bool isNormalized, char* out, bool useTexts) const noexcept {
  if (isNormalized) x = NormalizedToPlain(x);
  if (useTexts) {
    const IParamValueText* record = TextRecordFor(x);
    if (record && record->text[0]) {
      std::snprintf(out, kParamDisplaySize, "%s", record->text);
      return;
    }
  }
  // The sign changes only after the text lookup, since records are keyed by the plain value.
  if (negateDisplay) x = -x;
  if (displayPrecision == 0) {
    // Halves go up, so 2.5 shows as 3, and -0.3 becomes 0 without a minus sign.
    const double rounded = std::floor(x + 0.5);
    // Values outside int, and those that are not numbers, take the floating-point format, because
    // casting them would be undefined.
    if (rounded > -2147483649.0 && rounded < 2147483648.0)
      std::snprintf(out, kParamDisplaySize, "%d", static_cast<int>(rounded));
    else
      std::snprintf(out, kParamDisplaySize, "%.0f", rounded);
  } else {
    std::snprintf(out, kParamDisplaySize, "%.*f", displayPrecision, x);
  }
}
