// The parameters in index order, their defaults those of the mirrors, and the table of the
// parameters presets carry.
#include "products/Nyssar/Nyssar.h"

using namespace nyssar;

namespace nyssar {

// The enumerator's spelling becomes the entry's name text, so renaming an enumerator also changes
// the name in the table. The switches use kind 2, the pan law 3 and the decimal values 4. Pan
// position, zoom, display switch and update speed have no row, and the null row ends the table.
#define NYSSAR_ROW(enumerator, kind, format) \
  { #enumerator, enumerator, kind, format }

// clang-format off
const PresetParamEntry kPresetParameterTable[] = {
    NYSSAR_ROW(kMono2Stereo_offon, 2, "%d"),         NYSSAR_ROW(kMono2StereoStrength_pct, 4, "%.1lf"),
    NYSSAR_ROW(kStereoWidth_offon, 2, "%d"),         NYSSAR_ROW(kStereoWidthStrength_pct, 4, "%.1lf"),
    NYSSAR_ROW(kPan_offon, 2, "%d"),                 NYSSAR_ROW(kPanLaw, 3, "%d"),
    NYSSAR_ROW(kPanSpeed, 4, "%.1lf"),               NYSSAR_ROW(kSpectralPan_offon, 2, "%d"),
    NYSSAR_ROW(kSpectralPanXOverFreq_hz, 4, "%.1lf"), NYSSAR_ROW(kBassFocus_offon, 2, "%d"),
    NYSSAR_ROW(kBassFocusXOverFreq_hz, 4, "%.1lf"),
    {nullptr, -1, 0, nullptr},
};
// clang-format on

#undef NYSSAR_ROW

}  // namespace nyssar

void Nyssar::DeclareParameters() {
  // Defaults come from a fresh set of mirrors, so parameters and mirrors start out equal and a
  // default is changed in one place, NyssarMirrors.
  const NyssarMirrors d;
  auto onOff = [this](int index, const char* name, int defaultValue) {
    // The order matters: SwitchModeOnDuringGesture enters 1 for on, and the mirrors are tested
    // against 0.
    ParameterAt(index)->DefineEnum(name, defaultValue, {"Off", "On"});
  };
  auto number = [this](int index, const char* name, double defaultValue, double min, double max, double step,
                       const char* unit, double shape) {
    ParameterAt(index)->DefineDouble(name, defaultValue, min, max, step, unit, "", shape);
  };
  onOff(kMono2Stereo_offon, "Mono2Stereo Mode", d.mono2Stereo);
  // At 48000 Hz the default of 20 % gives 9.6 samples, which DelayFor truncates to 9.
  number(kMono2StereoStrength_pct, "Mono2Stereo Strength", d.mono2StereoStrength, 0, 100, 1, "%", 1);
  onOff(kStereoWidth_offon, "StereoWidth Mode", d.stereoWidth);
  number(kStereoWidthStrength_pct, "StereoWidth Strength", d.width, 0, 200, 1, "%", 1);
  onOff(kPan_offon, "Pan Mode", d.pan);
  // The range is symmetric, so the exchange button's negated position always stays inside it.
  number(kPanPosition_pct, "Pan Position", d.panPosition, -120, 120, 1, "%", 1);
  // The position in this list is the law's number, which the mirror keeps and PanLawAt receives;
  // reordering the names would attach them to other laws.
  ParameterAt(kPanLaw)->DefineEnum("Pan Law", d.panLaw, {"Linear", "0.0", "-2.5", "-3.0", "-4.5", "-6.0"});
  number(kPanSpeed, "Pan Speed", d.panSpeedMs, 0, 9999, 1, "ms", 2.5);
  onOff(kSpectralPan_offon, "SpectralPan Mode", d.spectralPan);
  number(kSpectralPanXOverFreq_hz, "SpectralPan XOverFreq", d.spectralPanHz, 10, 20000, 1, "Hz", 4);
  onOff(kBassFocus_offon, "BassFocus Mode", d.bassFocus);
  number(kBassFocusXOverFreq_hz, "BassFocus XOverFreq", d.bassFocusHz, 10, 20000, 1, "Hz", 4);
  number(kZoomLevel, "Zoom Level", d.zoom, 1, 5, 0.1, "", 1);
  onOff(kDisplay_offon, "Display Off/On", d.display);
  number(kUpdateSpeed_pct, "Update Speed", d.updateSpeed, 0, 100, 1, "%", 1);
}
