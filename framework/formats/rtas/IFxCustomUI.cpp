#include "framework/formats/rtas/IFxCustomUI.h"

#include <new>

#include "framework/core/IFxBase.h"
#include "framework/formats/rtas/ProcessInterface.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/WindowSystem.h"
#include "platform/rtas/Dae.h"

namespace {
// Everything goes to the default handling; the product's editor window inside does the work.
intptr_t PassThroughProc(platform::Window&, const platform::WindowMessage&) { return 0; }
}  // namespace

IFxCustomUI* CreateCustomUI(ProcessInterface* process) {
  return process ? new (std::nothrow) IFxCustomUI(process) : nullptr;
}

// The window system keeps no registered classes, so nothing outlives the module: the class name
// is only the child's name.
IFxCustomUI::IFxCustomUI(ProcessInterface* process)
    : mProcess(process), mModule(process->ModuleHandle()), mProduct(process->Plug()), mGraphics(process->Graphics()) {}

IFxCustomUI::~IFxCustomUI() { Close(); }

bool IFxCustomUI::Open(void* parent, int16_t, int16_t) {
  mParent = static_cast<platform::Window*>(parent);
  if (!mParent) return false;
  if (mChild) Close();
  const platform::Rect client = mParent->ClientRect();
  const int width = mRight - mLeft, height = mBottom - mTop;
  const int x = width == client.Width() ? mLeft : (client.Width() - width) / 2;
  const int y = client.Height() - height;
  mOffsetY = y;
  mParentWidth = client.Width();
  // The host's window belongs to the host's window system: the editor joins it to be its child.
  if (void* system = rtas::HostWindowSystem()) platform::JoinWindowSystem(system);
  platform::WindowSpec spec;
  spec.parent = mParent;
  spec.child = true;
  spec.className = "IFxLocal";
  spec.rect = {x, y, x + width, y + height};
  spec.proc = PassThroughProc;
  mChild = platform::CreateWindow(spec);
  if (!mChild) {
    mParent = nullptr;
    return false;
  }
  mChild->SetVisible(true);
  mChild->InvalidateAll();
  mChild->Update();
  const int16_t previous = mProcess->UseResourceFile();
  if (mGraphics) {
    mGraphics->OpenWindow(mChild);
    if (mProduct) mProduct->GuiOpened();
  }
  mProcess->RestoreResourceFile(previous);
  return true;
}

bool IFxCustomUI::Close() {
  if (!mChild) return false;
  if (mGraphics) mGraphics->CloseWindow();
  const bool existed = platform::IsWindow(mChild);
  if (existed) platform::DestroyWindow(mChild);
  mChild = nullptr;
  mParent = nullptr;
  return existed;
}

void IFxCustomUI::Draw(int16_t, int16_t, int16_t, int16_t) {
  if (mGraphics) mGraphics->RefreshAllControls(false);
}

void IFxCustomUI::GetRect(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) {
  mLeft = 0;
  mTop = 0;
  mRight = mGraphics ? mGraphics->width : 0;
  mBottom = mGraphics ? mGraphics->height : 0;
  if (left) *left = int16_t(mLeft);
  if (top) *top = int16_t(mTop);
  if (right) *right = int16_t(mRight);
  if (bottom) *bottom = int16_t(mBottom);
}
