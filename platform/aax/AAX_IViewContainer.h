#pragma once
// The host's view container of an AAX editor: the host's window the editor opens in, the size
// the host gives the view, and the host's share of clicks: the host may take a click on a
// parameter's control for its own gestures (automation, controller assignment). The AAX editor
// wrapper sets it in the editor before it opens the window.
#include <cstdint>

#include "platform/aax/AAX.h"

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
  // The host's window for the editor (a platform::Window on this system) and the window system
  // it belongs to (a platform::WindowSystemHandle), which the editor joins; null without one.
  virtual void* GetNativeWindow() { return nullptr; }
  virtual void* GetWindowSystem() { return nullptr; }
  virtual AAX_Result SetViewSize(const AAX_Point& size) {
    (void)size;
    return kAAX_ErrorNullObject;
  }
};

}  // namespace platform
