#pragma once
// The library's plug-in controls: what a host automates. Every control keeps a 32-bit control
// value in [0, kControlValueMax]; each kind maps its plain values onto that range.
#include <atomic>
#include <string>
#include <vector>

#include "platform/rtas/RtasTypes.h"

namespace rtas {

inline constexpr int32_t kControlValueMax = 0x7FFFFFFF;

class CPluginControl {
 public:
  // names: the full name, then ever shorter ones, separated by line feeds.
  CPluginControl(OSType id, const char* names, bool automatable);
  virtual ~CPluginControl() = default;

  OSType ID() const noexcept { return mId; }
  const std::string& Names() const noexcept { return mNames; }
  std::string FullName() const;
  bool IsAutomatable() const noexcept { return mAutomatable; }
  int32_t GetValue() const noexcept { return mValue.load(std::memory_order_relaxed); }
  void SetValue(int32_t value) noexcept;  // held to the control range
  virtual int32_t GetDefaultValue() const noexcept = 0;
  virtual int32_t NumSteps() const noexcept = 0;  // 0 for a continuous control
  virtual std::string ValueText(int32_t value) const = 0;
  // The plain values of the control (whole numbers for the discrete kinds) and their range.
  virtual int32_t PlainToControl(double plain) const noexcept = 0;
  virtual double ControlToPlain(int32_t controlValue) const noexcept = 0;
  virtual double PlainMinimum() const noexcept = 0;
  virtual double PlainMaximum() const noexcept = 0;
  // The entries of a list control; empty for the other kinds.
  virtual const std::vector<std::string>& Texts() const noexcept;

 protected:
  // The host's automation and the plug-in's own reports (read-outs set from a tick) both write it.
  std::atomic<int32_t> mValue{0};

 private:
  OSType mId;
  std::string mNames;
  bool mAutomatable;
};

// Whole numbers from minimum to maximum.
class CPluginControl_Discrete : public CPluginControl {
 public:
  CPluginControl_Discrete(OSType id, const char* names, int32_t minimum, int32_t maximum, int32_t defaultValue,
                          bool automatable);
  int32_t IntToControl(int32_t value) const noexcept;
  int32_t ControlToInt(int32_t controlValue) const noexcept;
  int32_t GetDiscrete() const noexcept { return ControlToInt(GetValue()); }
  int32_t Minimum() const noexcept { return mMinimum; }
  int32_t Maximum() const noexcept { return mMaximum; }
  int32_t GetDefaultValue() const noexcept override { return mDefault; }
  int32_t NumSteps() const noexcept override;
  std::string ValueText(int32_t value) const override;
  int32_t PlainToControl(double plain) const noexcept override;
  double ControlToPlain(int32_t controlValue) const noexcept override { return ControlToInt(controlValue); }
  double PlainMinimum() const noexcept override { return mMinimum; }
  double PlainMaximum() const noexcept override { return mMaximum; }

 private:
  int32_t mMinimum, mMaximum, mDefault;
};

// Two states with the library's texts.
class CPluginControl_OnOff : public CPluginControl_Discrete {
 public:
  CPluginControl_OnOff(OSType id, const char* names, bool defaultOn, bool automatable);
  std::string ValueText(int32_t value) const override;
};

// One of a list of texts.
class CPluginControl_List : public CPluginControl_Discrete {
 public:
  CPluginControl_List(OSType id, const char* names, std::vector<std::string> texts, int32_t defaultIndex,
                      bool automatable);
  const std::vector<std::string>& Texts() const noexcept override { return mTexts; }
  std::string ValueText(int32_t value) const override;

 private:
  std::vector<std::string> mTexts;
};

// A continuous range.
class CPluginControl_Linear : public CPluginControl {
 public:
  CPluginControl_Linear(OSType id, const char* names, double minimum, double maximum, double step,
                        double defaultValue, bool automatable);
  int32_t ValueToControl(double value) const noexcept;
  double ControlToValue(int32_t controlValue) const noexcept;
  double GetContinuous() const noexcept { return ControlToValue(GetValue()); }
  int32_t GetDefaultValue() const noexcept override { return mDefault; }
  double Minimum() const noexcept { return mMinimum; }
  double Maximum() const noexcept { return mMaximum; }
  double Step() const noexcept { return mStep; }
  int32_t NumSteps() const noexcept override { return 0; }
  std::string ValueText(int32_t value) const override;
  int32_t PlainToControl(double plain) const noexcept override { return ValueToControl(plain); }
  double ControlToPlain(int32_t controlValue) const noexcept override { return ControlToValue(controlValue); }
  double PlainMinimum() const noexcept override { return mMinimum; }
  double PlainMaximum() const noexcept override { return mMaximum; }

 private:
  double mMinimum, mMaximum, mStep;
  int32_t mDefault;
};

}  // namespace rtas
