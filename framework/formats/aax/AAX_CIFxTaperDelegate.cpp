/*
 * Maps a double parameter between its plain range and 0..1 through the IParamValue it points to,
 * with no range or curve stored here. Clones share that pointer.
 */
#include "framework/formats/aax/AAX_CIFxTaperDelegate.h"

#include <new>

#include "framework/core/IParamValue.h"

AAX_CIFxTaperDelegate* AAX_CIFxTaperDelegate::Clone() const {
  return new (std::nothrow) AAX_CIFxTaperDelegate(mParameter);
}

double AAX_CIFxTaperDelegate::MaximumValue() const { return mParameter->maximum; }

double AAX_CIFxTaperDelegate::MinimumValue() const { return mParameter->minimum; }

double AAX_CIFxTaperDelegate::Constrain(double value) const {
  if (value < MinimumValue()) return MinimumValue();
  if (value > MaximumValue()) return MaximumValue();
  return value;
}

// Constrained after the mapping, so a position beyond 0..1 cannot give a plain value outside the
// range; RealToNormalized constrains before it instead.
double AAX_CIFxTaperDelegate::NormalizedToReal(double normalized) const {
  return Constrain(mParameter->NormalizedToPlain(normalized));
}

double AAX_CIFxTaperDelegate::RealToNormalized(double value) const {
  return mParameter->PlainToNormalized(Constrain(value));
}
