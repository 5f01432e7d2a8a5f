/*
 * Holds the references to the host's context and handlers and forwards edits to the handlers.
 */
#include "platform/vst3/ComponentBase.h"

#include "platform/vst3/Vst3Constants.h"

namespace vst3 {

ComponentBase::~ComponentBase() { ForgetHost(); }

bool ComponentBase::StoreContext(FUnknown* context) noexcept {
  if (mHostContext) return false;
  // A null context is accepted but leaves the slot free, so a later call can still store one.
  mHostContext = context;
  if (context) context->addRef();
  return true;
}

void ComponentBase::StoreHandler(IComponentHandler* handler) noexcept {
  if (handler == mHandler) return;
  if (handler) handler->addRef();
  if (mHandler2) mHandler2->release();
  if (mHandler) mHandler->release();
  mHandler = handler;
  // The query yields a reference of its own, released separately from mHandler's; a null handler
  // or one without the interface leaves this null.
  mHandler2 = QueryInterface<IComponentHandler2>(handler);
}

void ComponentBase::ForgetHost() noexcept {
  // StoreHandler with null releases and clears both handler pointers; a repeated call finds
  // nothing left to release.
  StoreHandler(nullptr);
  if (mHostContext) mHostContext->release();
  mHostContext = nullptr;
}

Result ComponentBase::beginEdit(ParamId id) { return mHandler ? mHandler->beginEdit(id) : kResultFalse; }

Result ComponentBase::performEdit(ParamId id, double normalized) {
  return mHandler ? mHandler->performEdit(id, normalized) : kResultFalse;
}

Result ComponentBase::endEdit(ParamId id) { return mHandler ? mHandler->endEdit(id) : kResultFalse; }

Result ComponentBase::setDirty(bool state) { return mHandler2 ? mHandler2->setDirty(state ? 1 : 0) : kNotImplemented; }

}  // namespace vst3
