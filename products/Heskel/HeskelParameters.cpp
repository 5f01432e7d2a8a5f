// The parameters in index order and the preset dump's table.
#include "products/Heskel/Heskel.h"

using namespace heskel;

namespace heskel {

// The # operator turns the enumerator itself into the row's text, so name and index cannot drift
// apart; renaming an enumerator also renames its entry in the dump.
#define HESKEL_ROW(enumerator, kind, format) \
  { #enumerator, enumerator, kind, format }

// clang-format off
const PresetParamEntry kDumpTable[] = {
    HESKEL_ROW(kAB, 2, "%d"),          HESKEL_ROW(kQuality, 3, "%d"),      HESKEL_ROW(kSlope, 4, "%.1lf"),
    HESKEL_ROW(kCFrequency, 4, "%.1lf"), HESKEL_ROW(kCProtection, 2, "%d"), HESKEL_ROW(kAutoGain, 2, "%d"),
    HESKEL_ROW(kLimitFreq, 2, "%d"),   HESKEL_ROW(kChanMode, 3, "%d"),     HESKEL_ROW(kChanMonitor, 3, "%d"),
    HESKEL_ROW(kMix, 4, "%.1lf"),      HESKEL_ROW(kGain, 4, "%.1lf"),
    {nullptr, -1, 0, nullptr},
};
// clang-format on

#undef HESKEL_ROW

}  // namespace heskel

void Heskel::DeclareParameters() {
  // On/off parameters are integers from 0 to 1.
  auto flag = [this](int index, const char* name, int defaultValue) {
    ParameterAt(index)->DefineInt(name, defaultValue, 0, 1);
  };
  auto number = [this](int index, const char* name, double defaultValue, double min, double max, const char* unit) {
    ParameterAt(index)->DefineDouble(name, defaultValue, min, max, 1, unit, "", 1.0);
  };
  flag(kAB, "AB", 1);
  // The labels stand in the order of the Quality enumerators, because the chosen position becomes
  // the kernel length: Low 512, Eco 1024, Medium 2048, High 8192, Max 32768. Reordering them would
  // change what saved settings mean.
  ParameterAt(kQuality)->DefineEnum("Quality", kLow, {"Low", "Eco", "Medium", "High", "Max"});
  number(kSlope, "Slope", 50, 0, 100, "%");
  number(kCFrequency, "CFrequency", 1000, 10, 22000, "Hz");
  flag(kCProtection, "Clip Protection", 1);
  flag(kAutoGain, "Unit gain", 0);
  flag(kLimitFreq, "Limit Spectrum", 0);
  // The position is compared with kMid and kSide in the audio process and selects the designed
  // channel in DesignTiltKernels, so this order must follow ChannelMode.
  ParameterAt(kChanMode)->DefineEnum("Mode", kStereo, {"Stereo", "Left", "Right", "Mid", "Side"});
  ParameterAt(kChanMonitor)->DefineEnum("Monitor", kStereo, {"Stereo", "Left", "Right", "Mid", "Side"});
  // The audio process divides this by 100, so the default of 100 is fully wet.
  number(kMix, "Mix", 100, 0, 100, "%");
  // Decibels labelled "%", as the product has always shown them.
  number(kGain, "Gain", 0, -24, 24, "%");
  flag(kToggleTooltips, "Toggle Tooltips", 1);
  flag(kFilterMode, "Filter Mode", kLinearPhase);
  flag(kClipButton, "ClipButton", 0);
}
