#pragma once
// What Halvora keeps of its editor's controls: their indices in the editor's control list (-1
// until the control exists), a few non-owning pointers and the control groups that the view
// switches show and hide as a whole. The editor owns every control.
#include <vector>

#include "products/Halvora/HalvoraChannels.h"
#include "products/Halvora/HalvoraParameters.h"

class IFileSelectorControl_New;
class IFileSelectorControl_SVG;

namespace halvora {

inline constexpr int kSetupPages = 7;

struct EditorControls {
  int backgroundControlIndex = -1;
  int outputControlIndex[kOutputCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int triggerControlIndex = -1;
  IFileSelectorControl_New* csvExportSelector = nullptr;
  IFileSelectorControl_New* logExportSelector = nullptr;

  // The readout panel.
  int readoutPanelControlIndex = -1, ilBoxControlIndex = -1, dialFrameControlIndex = -1;
  int ilLabelControlIndex = -1, slLabelControlIndex = -1, mlLabelControlIndex = -1;
  int timeLabelControlIndex = -1, rangeLabelControlIndex = -1, peakLabelControlIndex = -1;
  int ilValueControlIndex = -1, slValueControlIndex = -1, mlValueControlIndex = -1;
  int timeValueControlIndex = -1, rangeValueControlIndex = -1, peakValueControlIndex = -1;
  int ilSecondaryControlIndex = -1, slMaxControlIndex = -1, mlMaxControlIndex = -1;
  int rangeSecondaryControlIndex = -1;
  int ilAlertCountControlIndex = -1, slAlertCountControlIndex = -1, peakAlertCountControlIndex = -1;
  int lraLowControlIndex = -1, lraHighControlIndex = -1;
  int ilUnitControlIndex = -1, slUnitControlIndex = -1, mlUnitControlIndex = -1;
  int rangeUnitControlIndex = -1, peakUnitControlIndex = -1, limiterUnitControlIndex = -1;
  int ilAlertLedControlIndex = -1, slAlertLedControlIndex = -1, mlAlertLedControlIndex = -1;
  int rangeAlertLedControlIndex = -1, peakAlertLedControlIndex = -1;

  // The meter and graph views.
  int loudnessScaleControlIndex = -1, peakScaleControlIndex = -1;
  int slMeterControlIndex = -1, mlMeterControlIndex = -1, rangeMeterControlIndex = -1;
  int channelMeterControlIndex[kMeterChannels] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int graphControlIndex = -1;

  // The set-up view.
  int setupPageSelectorIndex = -1;
  int gui1PanelIndex = -1, gui2PanelIndex = -1;
  IFileSelectorControl_SVG* loudnessColoursLoadSelector = nullptr;
  IFileSelectorControl_SVG* loudnessColoursSaveSelector = nullptr;
  IFileSelectorControl_SVG* peakColoursLoadSelector = nullptr;
  IFileSelectorControl_SVG* peakColoursSaveSelector = nullptr;
  IFileSelectorControl_SVG* readoutColoursLoadSelector = nullptr;
  IFileSelectorControl_SVG* readoutColoursSaveSelector = nullptr;
  IFileSelectorControl_SVG* exportFolderSelector = nullptr;
  int exportFolderTextIndex = -1;
  int versionControlIndex = -1;

  std::vector<int> meterViewGroup, graphViewGroup;
  std::vector<int> setupPageGroups[kSetupPages];
};

}  // namespace halvora
