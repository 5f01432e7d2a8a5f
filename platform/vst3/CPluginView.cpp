/*
 * Stores the rectangle, parent window and plug frame a host gives, for a derived view to use.
 */
#include "platform/vst3/CPluginView.h"

namespace vst3 {

CPluginView::~CPluginView() {
  if (plugFrame) plugFrame->release();
}

Result CPluginView::queryInterface(const uint8_t* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  if (SameTuid(iid, FUnknown::iid) || SameTuid(iid, IPlugView::iid)) {
    *obj = static_cast<IPlugView*>(this);
    AddReference();
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

// Every platform type is refused, so a view that can open a window must override this.
Result CPluginView::isPlatformTypeSupported(const char*) { return kResultFalse; }

Result CPluginView::attached(void* parent, const char*) {
  systemWindow = parent;
  return kResultOk;
}

Result CPluginView::removed() {
  systemWindow = nullptr;
  return kResultOk;
}

Result CPluginView::getSize(ViewRect* size) {
  if (!size) return kInvalidArgument;
  *size = rect;
  return kResultOk;
}

Result CPluginView::onSize(ViewRect* newSize) {
  if (newSize) rect = *newSize;
  return kResultOk;
}

Result CPluginView::setFrame(IPlugFrame* frame) {
  // The new frame is referenced before the old one is released, so setting the same frame again
  // cannot destroy it.
  if (frame) frame->addRef();
  if (plugFrame) plugFrame->release();
  plugFrame = frame;
  return kResultOk;
}

}  // namespace vst3
