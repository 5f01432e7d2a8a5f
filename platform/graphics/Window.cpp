/*
 * Keeps a window's rectangle, bitmap, timers and the region still to be painted. Invalidate adds
 * to that region and Validate cuts from it, both clipped to the client area; Update empties it and
 * sends one Paint message carrying its rectangles. Present copies a drawing into the window's
 * bitmap and reports the copied areas to the back end. Rectangles are relative to the parent, so
 * screen positions are summed up the parent chain.
 */
#include "platform/graphics/Window.h"

#include <pixman.h>

#include "platform/graphics/DirtyRects.h"
#include "platform/graphics/RasterDraw.h"
#include "platform/graphics/WindowBackend.h"
#include "platform/graphics/WindowSystem.h"

namespace platform {

// Pairs pixman's init with its fini, so the region's storage is released with this object.
struct Window::Region {
  pixman_region32_t region;
  Region() { pixman_region32_init(&region); }
  ~Region() { pixman_region32_fini(&region); }
};

Window::Window() : mInvalid(new Region) {}

Window::~Window() = default;

Window* Window::Root() noexcept {
  Window* w = this;
  while (w->mParent) w = w->mParent;
  return w;
}

bool Window::TakesInput() const noexcept {
  // The window itself counts too: one disabled window cuts off input to itself and to its
  // descendants.
  for (const Window* w = this; w; w = w->mParent)
    if (!w->mEnabled) return false;
  return true;
}

Rect Window::ScreenRect() const noexcept {
  Rect r = mRect;
  for (const Window* p = mParent; p; p = p->mParent) r = r.Offset(p->mRect.left, p->mRect.top);
  return r;
}

void Window::Move(int x, int y) noexcept { mRect = Rect{x, y, x + mRect.Width(), y + mRect.Height()}; }

bool Window::SetSize(int width, int height) noexcept {
  if (width == mRect.Width() && height == mRect.Height()) return true;
  // The new bitmap is made before anything changes, so a failure leaves the old size and picture
  // in place.
  auto bitmap = RasterMemBitmap::Create(width, height);
  if (!bitmap) return false;
  mBitmap = std::move(bitmap);
  mRect.right = mRect.left + width;
  mRect.bottom = mRect.top + height;
  // The old region may reach beyond the new size, so it is dropped before the window is
  // invalidated afresh.
  pixman_region32_clear(&mInvalid->region);
  InvalidateAll();
  CurrentWindowBackend().WindowResized(*this);
  return true;
}

intptr_t Window::Send(const WindowMessage& message) {
  return mProc ? mProc(*this, message) : DefaultWindowProc(*this, message);
}


void Window::SetTimer(int id, unsigned periodMs) {
  // A period of 0 becomes 1, which leaves 0 free as TimerPeriod's answer for an unknown id.
  const unsigned period = periodMs < 1 ? 1 : periodMs;
  // Setting an id that is already running replaces its period and starts its wait again.
  mTimers[id] = Timer{period, WindowClock() + period};
}

unsigned Window::TimerPeriod(int id) const noexcept {
  const auto it = mTimers.find(id);
  return it == mTimers.end() ? 0 : it->second.period;
}

void Window::KillTimer(int id) noexcept { mTimers.erase(id); }

void Window::Invalidate(const Rect& area) {
  const Rect r = area.Intersection(ClientRect());
  if (r.IsEmpty()) return;
  pixman_region32_union_rect(&mInvalid->region, &mInvalid->region, r.left, r.top, unsigned(r.Width()),
                             unsigned(r.Height()));
}

void Window::Validate(const Rect& area) {
  const Rect r = area.Intersection(ClientRect());
  if (r.IsEmpty()) return;
  pixman_region32_t cut;
  pixman_region32_init_rect(&cut, r.left, r.top, unsigned(r.Width()), unsigned(r.Height()));
  pixman_region32_subtract(&mInvalid->region, &mInvalid->region, &cut);
  pixman_region32_fini(&cut);
}

Rect Window::UpdateRect() const {
  if (!pixman_region32_not_empty(&mInvalid->region)) return {};
  // The bounding box of the region, which can also take in pixels that need no painting.
  const pixman_box32_t* box = pixman_region32_extents(&mInvalid->region);
  return {box->x1, box->y1, box->x2, box->y2};
}

void Window::Update() {
  if (!pixman_region32_not_empty(&mInvalid->region)) return;
  // The region comes in bands, a rectangle cut where another one starts or ends: the pieces of one
  // area touch and merge into it again.
  DirtyRects parts;
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&mInvalid->region, &count);
  for (int i = 0; i < count; ++i) parts.Add({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  // Emptied before the message goes out, so that areas invalidated while painting are kept for the
  // next Update.
  pixman_region32_clear(&mInvalid->region);
  WindowMessage paint;
  paint.type = WindowMsg::Paint;
  paint.update = parts.Bounds();
  paint.updateRects = parts.Rects();
  Send(paint);
}

bool Window::Present(const RasterBitmap& drawing, std::span<const Rect> areas) {
  // Collects only the areas that RasterBlit really copied; when there are none, the back end is
  // not told.
  mShown.clear();
  for (const Rect& area : areas) {
    const Rect r = area.Intersection(ClientRect());
    if (!r.IsEmpty() && RasterBlit(mBitmap.get(), &drawing, r.left, r.top, r.left, r.top, r.Width(), r.Height(), 1.0f,
                                   kRasterCopy))
      mShown.push_back(r);
  }
  if (mShown.empty()) return false;
  CurrentWindowBackend().Presented(*this, mShown);
  return true;
}

void Window::SetOpacity(int alpha) noexcept {
  mOpacity = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
  CurrentWindowBackend().OpacityChanged(*this);
}

intptr_t DefaultWindowProc(Window&, const WindowMessage&) { return 0; }

}  // namespace platform
