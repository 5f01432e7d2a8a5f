/*
 * Wraps one window for an editor to open in and keeps a log of what the editor asks of it.
 */
#include "platform/aax/host/AaxHostView.h"

#include <cmath>

#include "platform/graphics/WindowSystem.h"

namespace platform {

AaxHostView::AaxHostView(int width, int height) {
  WindowSpec spec;
  spec.className = "AaxHostView";
  spec.rect = {0, 0, width, height};
  mWindow = CreateWindow(spec);
}

AaxHostView::~AaxHostView() { DestroyWindow(mWindow); }

void* AaxHostView::GetWindowSystem() { return ThisWindowSystem(); }

int AaxHostView::HandleParameterMouseDown(const char* paramId, uint32_t) {
  // A null id is logged as an empty string, since std::string cannot be built from null.
  mPresses.push_back(paramId ? paramId : "");
  return 1;
}

AAX_Result AaxHostView::SetViewSize(const AAX_Point& size) {
  mSizes.push_back(size);
  // The negated comparison also refuses NaN; refused sizes are already logged by then.
  if (!IsWindow(mWindow) || !(size.horz >= 0.0f && size.vert >= 0.0f)) return kAAX_ErrorNullObject;
  return mWindow->SetSize(static_cast<int>(std::lround(size.horz)), static_cast<int>(std::lround(size.vert)))
             ? kAAX_Success
             : kAAX_ErrorNullObject;
}

}  // namespace platform
