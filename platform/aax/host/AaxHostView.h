#pragma once
// The host side's view container: a headless top-level window the editor opens in, sized as
// the editor asks; it records the size requests and the parameter presses offered to it
// (and takes none of them).
#include <string>
#include <vector>

#include "platform/aax/AAX_IViewContainer.h"

namespace platform {

class Window;

class AaxHostView : public AAX_IViewContainer {
 public:
  AaxHostView(int width, int height);
  ~AaxHostView() override;
  AaxHostView(const AaxHostView&) = delete;
  AaxHostView& operator=(const AaxHostView&) = delete;

  uint32_t GetModifiers() override { return 0; }
  int HandleParameterMouseDown(const char* paramId, uint32_t modifiers) override;
  void* GetNativeWindow() override { return mWindow; }
  void* GetWindowSystem() override;
  AAX_Result SetViewSize(const AAX_Point& size) override;

  Window* ParentWindow() const { return mWindow; }
  const std::vector<AAX_Point>& SizeRequests() const { return mSizes; }
  const std::vector<std::string>& PressesOffered() const { return mPresses; }

 private:
  Window* mWindow = nullptr;
  std::vector<AAX_Point> mSizes;
  std::vector<std::string> mPresses;
};

}  // namespace platform
