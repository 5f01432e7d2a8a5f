#pragma once
// One parameter: its definition and its current value in plain units. Hosts and controls
// exchange normalised values 0..1; the mapping is ((p - min) / (max - min))^(1/shape), or the
// curve table while curveActive is set. Other code reads and writes the fields directly; the
// value is written under the plug-in's instance lock.
#include <atomic>
#include <cstdint>
#include <initializer_list>

#include "framework/core/HeapBuffer.h"
#include "framework/core/IParamCurve.h"

enum IParamType : int32_t { kParamUntyped = 0, kParamBool = 1, kParamInt = 2, kParamEnum = 3, kParamDouble = 4 };

inline constexpr int kParamTextSize = 32;     // name, label, group and value texts, terminator included
inline constexpr int kParamDisplaySize = 64;  // what FormatDisplay may write, terminator included

struct IParamValueText {
  int32_t value;
  char text[kParamTextSize];
};
static_assert(sizeof(IParamValueText) == 36);

class IParamValue {
 public:
  IParamValue() noexcept;
  IParamValue(const IParamValue&) = delete;
  IParamValue& operator=(const IParamValue&) = delete;

  void DefineDouble(const char* name, double defaultValue, double min, double max, double step, const char* label = "",
                    const char* group = "", double shape = 1.0) noexcept;
  void DefineEnum(const char* name, int defaultValue, int count, const char* label = "",
                  const char* group = "") noexcept;
  // An enumeration of texts.size() values, value i shown as texts[i].
  void DefineEnum(const char* name, int defaultValue, std::initializer_list<const char*> texts) noexcept;
  void DefineBool(const char* name, bool defaultValue, const char* label = "", const char* group = "") noexcept;
  void DefineInt(const char* name, int defaultValue, int min, int max, const char* label = "",
                 const char* group = "") noexcept;
  // 0..max in steps of 1, no label.
  void DefineInt(const char* name, int defaultValue, int max) noexcept { DefineInt(name, defaultValue, 0, max); }
  // Makes the normalised position logarithmic in the plain value (frequencies and the like).
  void PrepareLogMapping() noexcept;
  bool AddValueText(int value, const char* text) noexcept;  // false when out of memory

  double SetFromNormalized(double x) noexcept;  // the new plain value; a non-finite x changes nothing
  double GetNormalized() const noexcept;
  double LoadValue() const noexcept {
    return std::atomic_ref<double>(const_cast<double&>(value)).load(std::memory_order_relaxed);
  }
  void StoreValue(double plain) noexcept {
    std::atomic_ref<double>(value).store(plain, std::memory_order_relaxed);
    revision.fetch_add(1, std::memory_order_relaxed);
  }
  // The number of stores so far. A read-out measured on the audio thread and stored later from a
  // tick (OutputParameterService) is stored only while the count is the one it read then, so that
  // no chunk, state or host's value set meanwhile (even to the same value) is undone; that late
  // store is uncounted, leaving the count a newer read-out read meanwhile.
  uint32_t Revision() const noexcept { return revision.load(std::memory_order_relaxed); }
  void StoreValueUncounted(double plain) noexcept {
    std::atomic_ref<double>(value).store(plain, std::memory_order_relaxed);
  }
  double PlainToNormalized(double plain) const noexcept;  // clamped to the range
  double NormalizedToPlain(double x) const noexcept;      // neither clamped nor snapped
  double NormalizedToPlainSnapped(double x) const noexcept;

  const char* Name() const noexcept { return name; }
  const char* UnitLabel() const noexcept;  // "" while the current value shows a value text
  int ValueTextCount() const noexcept;
  const char* ValueTextFor(int value) const noexcept;                // "" when none
  const char* ValueTextAt(int index, int* valueOut) const noexcept;  // "" outside the records
  bool FindValueForText(const char* text, int* valueOut) const noexcept;
  // The plain value a host's or a user's text stands for, the one rule of every format: a value
  // text (exactly, else ignoring case and blanks around it), else a typed number as displayed
  // (TypedNumber.h: "-6", "2.5k", "1k5"), negated back where the display negates, with no unit
  // or the unit label. The number must lie in the range, or within half a displayed digit of it
  // (taken as the end); a stepped value is rounded to its step. Anything else (another unit, a
  // number that is not finite or out of range, no number) is refused: false, *plain unchanged.
  bool PlainFromText(const char* text, double* plain) const noexcept;
  // The display text of x into out (kParamDisplaySize characters), the number cut to fit.
  void FormatDisplay(double x, bool isNormalized, char* out, bool useTexts) const noexcept;

  int32_t type = kParamUntyped;
  // Written under the instance lock; a host's UI thread reads it without (GetNormalized), so the
  // framework reads and writes it as a relaxed atomic there (LoadValue, StoreValue).
  alignas(8) double value = 0.0;
  double minimum = 0.0;
  double maximum = 1.0;
  double step = 1.0;
  double shape = 1.0;
  double defaultValue = 0.0;
  bool curveActive = false;
  int32_t displayPrecision = 0;
  char name[kParamTextSize] = {};
  char unitLabel[kParamTextSize] = {};
  char group[kParamTextSize] = {};
  bool negateDisplay = false;
  bool automatable = true;
  IParamCurve curve;
  bool storeFlag = true;
  HeapBuffer valueTexts{4096};  // IParamValueText records in the order they were added

 private:
  std::atomic<uint32_t> revision{0};
  const IParamValueText* Texts() const noexcept { return static_cast<const IParamValueText*>(valueTexts.Data()); }
  const IParamValueText* TextRecordFor(double x) const noexcept;
};
