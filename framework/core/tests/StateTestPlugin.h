#pragma once
// A small product for the state and preset tests and fuzzers: four parameters, of which the GUI
// scale carries no store flag (so selective reads and user presets keep it), and a record of the
// parameter changes applied.
#include <initializer_list>
#include <vector>

#include "framework/core/FourCharCode.h"
#include "framework/core/testing/RecordingWrapper.h"

class StateTestPlugin : public RecordingWrapper {
public:
  enum { kGain, kMode, kBypass, kGuiScale, kNumParams };

  explicit StateTestPlugin(bool xml = false, int numPresets = 1, int32_t format = kFormatVST3)
      : RecordingWrapper(kNumParams, "2-2", numPresets, "Morvane", "", "Quenfield", 0x10301, FourCharCode("Mrvn"),
                         FourCharCode("Qnfd"), 0, false, true, false, format) {
    ParameterAt(kGain)->DefineDouble("Gain", 0.0, -24.0, 24.0, 0.1, "dB");
    ParameterAt(kMode)->DefineEnum("Mode", 1, 3);
    ParameterAt(kBypass)->DefineBool("Bypass", false);
    ParameterAt(kGuiScale)->DefineDouble("GUI Scale", 1.0, 0.5, 2.0, 0.01);
    ParameterAt(kGuiScale)->storeFlag = false;
    xmlState = xml;
    SetProductStrings("Quenfield", "Morvane", "1.3.1");
  }

  void ApplyParameterChange(int index) override { applied.push_back(index); }

  std::vector<double> Values() const {
    std::vector<double> values;
    for (int i = 0; i < NumParameters(); ++i) values.push_back(ParameterAt(i)->value);
    return values;
  }
  void SetValues(std::initializer_list<double> values) {
    int i = 0;
    for (double v : values) ParameterAt(i++)->value = v;
  }

  std::vector<int> applied;
};
