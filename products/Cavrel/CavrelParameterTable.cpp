// The parameters in index order: names, defaults, ranges, units and value texts; the needles'
// scales; the linked pre-gains.
#include "framework/graphics/menus/MenuSetting.h"
#include "products/Cavrel/Cavrel.h"

using namespace cavrel;

namespace {

// dB against the reference, and the needle's position there.
struct ScalePoint {
  double db, position;
};
// Both columns rise, and the position runs from 0 to 1; the reference itself sits at 0.725,
// leaving 4 dB above it.
constexpr ScalePoint kVuScale[] = {{-100, 0},  {-20, 0.06}, {-10, 0.19}, {-7, 0.3},  {-6, 0.37},
                                   {-5, 0.43}, {-4, 0.49},  {-3, 0.55},  {-2, 0.61}, {-1, 0.67},
                                   {0, 0.725}, {1, 0.8},    {2, 0.875},  {3, 0.945}, {4, 1}};
// Four dB is one figure of ReadoutText: -12 dB reads 1, 0 dB reads 4 at mid-scale, 8 dB reads 6;
// -48 dB reads 0.0 at position 0.
constexpr ScalePoint kPpmScale[] = {{-48, 0},   {-12, 0.055}, {-10, 0.13}, {-8, 0.205}, {-6, 0.275},
                                    {-4, 0.35}, {-2, 0.425},  {0, 0.5},    {2, 0.575},  {4, 0.65},
                                    {6, 0.725}, {8, 0.795},   {10, 0.87},  {12, 0.945}, {14, 1}};

}  // namespace

// The defaults are taken from the mirrors, so these must hold their initial values before this
// runs.
void Cavrel::DeclareParameters() {
  const CavrelMirrors& m = mirror;
  ParameterAt(kGUIScale)->DefineEnum("GUI Scale", m.guiScale,
                                     {"50%", "75%", "100%", "125%", "150%", "175%", "200%", "225%", "250%", "275%",
                                      "300%", "325%", "350%", "375%", "400%"});
  ParameterAt(kGUILayout)->DefineInt("GUI Layout", m.layout, 0, 1);
  // The texts follow the MeterMode enumerators, since the index picks the ballistics and the
  // reference; UpdateControlVisibility also divides it by 6 for the legend.
  ParameterAt(kMeterMode)
      ->DefineEnum("Meter Mode", m.meterMode, {"Peak", "RMS", "RMS+3dB", "EBU ML", "EBU SL", "VU", "PPM"});
  ParameterAt(kButtonOnOff)->DefineInt("Button Off/On", m.buttons, 0, 1);
  ParameterAt(kReadoutOnOff)->DefineInt("Readout Off/On", m.readouts, 0, 1);
  ParameterAt(kTheme)->DefineEnum("Theme", m.theme, {"White", "Classic", "Black", "Retro", "Deluxe"});
  ParameterAt(kRedNeedleMode)->DefineInt("Red Needle Mode", m.redNeedleMode, 0, 2);
  // MatchGains clamps to the same 24 dB as literals: gains of 20 and 10 with a maximum of -10 dB
  // move by 4, not 10.
  ParameterAt(kPreGainLeft)->DefineDouble("PreGain Left", m.preGain[0], -24, 24, 0.1, "dB");
  ParameterAt(kPreGainRight)->DefineDouble("PreGain Right", m.preGain[1], -24, 24, 0.1, "dB");
  ParameterAt(kProcessingMode)
      ->DefineEnum("Processing Mode", m.processingMode, {"Stereo", "Left", "Right", "Mid", "Side"});
  ParameterAt(kProcessingMode1)->DefineEnum("Processing Mode1", m.processingMode1, {"Left/Right", "Mid/Side"});
  ParameterAt(kReset)->DefineInt("Reset", 0, 0, 1);
  // In the order of the parameters from kRefLevelPeak, which has EBU before RMS, unlike the meter
  // modes; k also indexes the mirror's refLevel.
  const char* const references[] = {"RefLevel Peak", "RefLevel EBU", "RefLevel RMS", "RefLevel VU", "RefLevel PPM"};
  for (int k = 0; k < 5; ++k)
    ParameterAt(kRefLevelPeak + k)->DefineDouble(references[k], m.refLevel[k], -36, 0, 1, "dB");
  ParameterAt(kDelay)->DefineDouble("Delay", m.delayMs, 0, 1000, 1, "ms");
  ParameterAt(kFSP)->DefineDouble("FSP", m.framesPerSecond, kMinFramesPerSecond, kMaxFramesPerSecond, 0.1);
  ParameterAt(kGainLink)->DefineInt("Gain Link", m.gainLink, 0, 1);
  ParameterAt(kGainMatch)->DefineInt("Gain Match", 0, 0, 1);
  // The value carries no text: a change only tells ApplyParameter to read the label's control.
  ParameterAt(kLabel)->DefineInt("Label", 0, 0, 1);

  for (const ScalePoint& p : kVuScale) vuScale.AddPoint(p.db, p.position);
  for (const ScalePoint& p : kPpmScale) ppmScale.AddPoint(p.db, p.position);
  // The pair gets the mirrors' addresses because ApplyParameter leaves both gains to it.
  gainPair = LinkedParameterPair::Make(*this, &Cavrel::EnterGain, true, kPreGainLeft, &mirror.preGain[0], kPreGainRight,
                                       &mirror.preGain[1]);
}

// MatchGains reads the parameter back afterwards, as the re-entry guard keeps this change from
// reaching the mirror.
void Cavrel::EnterGain(IFxBase& plugin, int index, double value) { EnterMenuSetting(&plugin, index, value); }
