// The parameters in index order: names, defaults, ranges, units and value texts. The last one is
// never declared: it keeps the plug-in core's blank parameter, and hosts are not shown it.
#include "products/Tiverin/Tiverin.h"

using namespace tiverin;

void Tiverin::DeclareParameters() {
  auto onOff = [this](int index, const char* name) { ParameterAt(index)->DefineEnum(name, 0, {"Off", "On"}); };
  ParameterAt(kByPass)->DefineEnum("ByPass Off/On", 0, {"Off", "In"});
  // The names must stay in the order of the ProcessingMode enumerators: the signal path compares
  // the stored number with them, so "Mid/Sum" has to be 3.
  ParameterAt(kProcessingMode)
      ->DefineEnum("Processing Mode", kStereo, {"Stereo", "Left", "Right", "Mid/Sum", "Side/Diff", "MultiChannel"});
  const char* const crossovers[] = {"XOver1 Freq.", "XOver2 Freq.", "XOver3 Freq.", "XOver4 Freq."};
  // The defaults are read from a fresh TiverinMirrors, so the parameters and the mirrors start
  // from the same four frequencies.
  for (int k = 0; k < 4; ++k)
    ParameterAt(kXOver1Freq + k)
        ->DefineDouble(crossovers[k], TiverinMirrors{}.crossover[k], kMinFrequency, kMaxFrequency, 1, "Hz", "", 2.0);
  // The number, 0 or 1, goes unchanged to the crossover banks as their order argument.
  ParameterAt(kFilterSlope)->DefineEnum("Filter Slope", 0, {"24 dB/Oct", "48 dB/Oct"});
  const char* const mutes[] = {"LF Mute", "LMF Mute", "MF Mute", "HMF Mute", "HF Mute"};
  const char* const solos[] = {"LF Solo", "LMF Solo", "MF Solo", "HMF Solo", "HF Solo"};
  for (int k = 0; k < kBands; ++k) {
    onOff(kLFMute + k, mutes[k]);
    onOff(kLFSolo + k, solos[k]);
  }
  // Value 0 is the state with no monitor button lit; the values 1 to 4 belong to the buttons and
  // to the keys I, O, K and L.
  ParameterAt(kMonitorMode)->DefineEnum("Monitor Mode", 0, {"Stereo", "Left", "Right", "Mid/Sum", "Side/Diff"});
  onOff(kDimOffOn, "Dim Off/On");
  ParameterAt(kDimVal)->DefineDouble("Dim Val", -18, -60, 0, 0.1, "dB");
  ParameterAt(kOutputVolume)->DefineDouble("Output Volume", 0, -24, 24, 0.5, "dB");
  onOff(kMonitorCenter, "MonitorCenter Off/On");
  const char* const routes[] = {"CH Route 1", "CH Route 2", "CH Route 3", "CH Route 4", "CH Route 5"};
  // The value is the index of the output pair: "CH 5-6" is 2 and adds the band to outputs[4] and
  // outputs[5]. By default all bands meet in the first pair.
  for (int k = 0; k < kBands; ++k)
    ParameterAt(kChRoute1 + k)->DefineEnum(routes[k], 0, {"CH 1-2", "CH 3-4", "CH 5-6", "CH 7-8", "CH 9-10"});
  onOff(kEnableKeyboard, "Enable Keyboard Control");
}
