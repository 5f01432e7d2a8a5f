#pragma once
// The host's view container of an AAX editor, as the editor uses it: the host may take a click
// on a parameter's control for its own gestures (automation, controller assignment). The AAX
// editor wrapper sets it before it opens the window.
#include <cstdint>

namespace platform {

class AAX_IViewContainer {
 public:
  // Modifier bits of a click, as the host counts them.
  static constexpr uint32_t kShift = 1;
  static constexpr uint32_t kAlt = 4;
  static constexpr uint32_t kControl = 8;
  static constexpr uint32_t kRightButton = 16;

  virtual ~AAX_IViewContainer() = default;
  // The modifiers the host sees at the moment.
  virtual uint32_t GetModifiers() = 0;
  // A press on the control of the parameter with this identifier; 0 when the host took it.
  virtual int HandleParameterMouseDown(const char* paramId, uint32_t modifiers) = 0;
};

}  // namespace platform
