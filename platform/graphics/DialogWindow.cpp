/*
 * Shows a DialogModel in a modal window and turns mouse and key input into model changes and
 * handler calls. Open creates the window and Proc receives its messages; a completed press runs
 * Activate, a drop-down list runs OpenList, and both report through Notify, which falls silent
 * once the model has an end code. Painting reads the whole model, and a timer repaints when its
 * revision differs from the one last painted. mPressed, mPressedInside and mPressedByKey describe
 * the one control held down, mKeyboard the one that has the keyboard.
 */
#include "platform/graphics/DialogWindow.h"

#include "platform/graphics/Dialogs.h"
#include "platform/graphics/RasterDraw.h"
#include "platform/graphics/SystemLook.h"
#include "platform/graphics/WindowSystem.h"

namespace platform {
namespace {

using Kind = DialogControl::Kind;

constexpr int kRefreshTimer = 1;
constexpr unsigned kRefreshMs = 30;
constexpr int kCheckSize = 13;

// What the mouse can hit. Unlike TabStop it includes drop-down lists, which open by click but are
// skipped by Tab.
bool Interactive(const DialogControl& c) {
  return c.enabled && (c.kind == Kind::Button || c.kind == Kind::DefaultButton || c.kind == Kind::DropDownList ||
                       c.kind == Kind::CheckBox);
}

void Frame(RasterBitmap& b, const Rect& r, int radius, uint32_t colour) {
  RasterRoundedRect(&b, r.left, r.top, r.Width(), r.Height(), radius, colour, 1.0f, kRasterCopy, radius > 0);
}

// Buttons and check boxes take the keyboard in turn (Tab, Shift+Tab); drop-down lists have no
// tab stop, as in the dialog templates.
bool TabStop(const DialogControl& c) {
  return c.enabled && (c.kind == Kind::Button || c.kind == Kind::DefaultButton || c.kind == Kind::CheckBox);
}

// The dotted rectangle that shows which control the keyboard is on.
void FocusFrame(RasterBitmap& b, const Rect& r) {
  for (int x = r.left; x < r.right; x += 2) {
    RasterFillRect(&b, x, r.top, 1, 1, look::kText, 1.0f, kRasterCopy);
    RasterFillRect(&b, x, r.bottom - 1, 1, 1, look::kText, 1.0f, kRasterCopy);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    RasterFillRect(&b, r.left, y, 1, 1, look::kText, 1.0f, kRasterCopy);
    RasterFillRect(&b, r.right - 1, y, 1, 1, look::kText, 1.0f, kRasterCopy);
  }
}

}  // namespace

DialogWindow::DialogWindow(DialogModel& model, Handler handler) : mModel(model), mHandler(std::move(handler)) {
  // The base units of the face, as Windows measures a dialog font.
  const int letters = look::TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Average letter width, rounded to nearest: 350 pixels for the 52 letters give (350 + 26) / 52 =
  // 7. If the face measures nothing, the initial base units stay.
  if (letters > 0) mBaseX = (letters + 26) / 52;
  if (look::Font().LineHeight() > 0) mBaseY = look::Font().LineHeight();
}

// Undoes Open in an order that matters: the capture goes while the window still exists, and the
// owner is enabled before the focus returns. The owner and the earlier focus window may have gone
// in the meantime, hence the checks.
DialogWindow::~DialogWindow() {
  if (!mWindow) return;
  if (GetCapture() == mWindow) ReleaseCapture();
  DestroyWindow(mWindow);
  if (IsWindow(mOwner)) mOwner->SetEnabled(true);
  if (IsWindow(mFocusBefore)) SetFocus(mFocusBefore);
}

// A dialog unit is a quarter of the base width across and an eighth of the base height down: with
// a base of 7 by 16, 200 by 100 units become 350 by 200 pixels. Edges are converted rather than
// sizes, so controls that share an edge in units share it in pixels.
Rect DialogWindow::ToPixels(const Rect& u) const {
  return {u.left * mBaseX / 4, u.top * mBaseY / 8, u.right * mBaseX / 4, u.bottom * mBaseY / 8};
}

// Gives an empty result for static controls, whose shared id names no single one, and for unknown
// ids.
Rect DialogWindow::ControlRect(int id) const {
  for (const DialogControl& c : mModel.Controls()) {
    if (c.id != id || id == kStaticControl) continue;
    Rect r = ToPixels(c.rect);
    // A template gives a drop-down list the height of its open list; closed, it holds one line.
    if (c.kind == Kind::DropDownList) r.bottom = r.top + look::Font().LineHeight() + 8;
    return r;
  }
  return {};
}

bool DialogWindow::Open(Window* owner) {
  if (mWindow) return true;
  const Rect size = ToPixels({0, 0, mModel.Width(), mModel.Height()});
  const Rect screen = ScreenArea();
  WindowSpec spec;
  spec.className = kClassName;
  spec.rect = Rect{0, 0, size.Width(), size.Height()}.Offset(screen.left + (screen.Width() - size.Width()) / 2,
                                                            screen.top + (screen.Height() - size.Height()) / 2);
  spec.proc = &DialogWindow::Proc;
  spec.userData = this;
  mWindow = CreateWindow(spec);
  if (!mWindow) return false;
  mDrawing = RasterMemBitmap::Create(size.Width(), size.Height());
  // Draws the first picture before the window is shown. It needs both mWindow and mDrawing, so it
  // cannot move further up.
  Paint();
  mWindow->SetTimer(kRefreshTimer, kRefreshMs);
  ShowTopLevel(*mWindow, mModel.Caption(), owner);
  // Modal: the owner takes no input until the dialog is gone.
  mOwner = IsWindow(owner) ? owner->Root() : nullptr;
  if (mOwner) mOwner->SetEnabled(false);
  // Must be read before the next line replaces it; the destructor gives the focus back to this
  // window.
  mFocusBefore = GetFocus();
  SetFocus(mWindow);
  MoveKeyboard(false);  // to the first tab stop
  return true;
}

void DialogWindow::MoveKeyboard(bool back) {
  const std::vector<DialogControl>& controls = mModel.Controls();
  const int n = int(controls.size());
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (controls[size_t(i)].id == mKeyboard && mKeyboard != kStaticControl) at = i;
  for (int step = 1; step <= n; ++step) {
    // Without a current control the search starts at the first one, or at the last when going
    // back. Otherwise it wraps: with n = 5, forward from 4 gives 0 and back from 0 gives (-1 + 5)
    // % 5 = 4. The last step returns to the start, so a lone tab stop keeps the keyboard.
    const int i = at < 0 ? (back ? n - step : step - 1) : ((at + (back ? -step : step)) % n + n) % n;
    if (TabStop(controls[size_t(i)])) {
      mKeyboard = controls[size_t(i)].id;
      if (mWindow) mWindow->InvalidateAll();
      return;
    }
  }
}

void DialogWindow::Activate(int id) {
  const DialogControl& c = mModel.Control(id);
  // A control can be disabled between press and release; it then does nothing.
  if (!c.enabled) return;
  // Toggled before the handler runs, which therefore reads the new check mark.
  if (c.kind == Kind::CheckBox) mModel.Check(id, !c.checked);
  Notify(id, DialogNotify::Clicked);
}

// The first match in template order wins. Labels and group boxes are passed over, so a frame does
// not hide the controls inside it.
const DialogControl* DialogWindow::ControlAt(int x, int y) const {
  for (const DialogControl& c : mModel.Controls())
    if (Interactive(c) && ControlRect(c.id).Contains(x, y)) return &c;
  return nullptr;
}

intptr_t DialogWindow::Proc(Window& window, const WindowMessage& m) {
  auto* self = static_cast<DialogWindow*>(window.UserData());
  // mWindow is assigned when CreateWindow returns, so messages sent during creation end here.
  if (!self || self->mWindow != &window) return 0;
  switch (m.type) {
    case WindowMsg::Paint:
      self->Paint();
      return 0;
    case WindowMsg::Timer:
      if (self->mModel.Revision() != self->mShownRevision) window.InvalidateAll();
      return 0;
    case WindowMsg::ButtonDown:
      if (m.button == MouseButton::Left) self->Press(m.x, m.y);
      return 0;
    case WindowMsg::MouseMove:
      if (self->mPressed != kStaticControl) {
        // The control looks pressed only while the pointer is over it; a repaint is needed just
        // when the pointer crosses its edge.
        const bool inside = self->ControlRect(self->mPressed).Contains(m.x, m.y);
        if (inside != self->mPressedInside) {
          self->mPressedInside = inside;
          window.InvalidateAll();
        }
      }
      return 0;
    case WindowMsg::ButtonUp:
      if (m.button == MouseButton::Left) self->Release(m.x, m.y);
      return 0;
    case WindowMsg::KeyDown:
      if (m.virtualKey == kKeyEscape) {
        self->Notify(kDialogCancel, DialogNotify::Clicked);
      } else if (m.virtualKey == kKeyEnter) {
        for (const DialogControl& c : self->mModel.Controls())
          if (c.kind == Kind::DefaultButton && c.enabled) {
            // The loop must end right after this call, since the handler may change the list being
            // walked.
            self->Notify(c.id, DialogNotify::Clicked);
            break;
          }
      } else if (m.virtualKey == kKeyTab) {
        self->MoveKeyboard(IsKeyDown(kKeyShift));
      } else if (m.virtualKey == kKeySpace && self->mPressed == kStaticControl &&
                 TabStop(self->mModel.Control(self->mKeyboard))) {
        // Held down, the control shows pressed; it acts when the key comes up, as a click does.
        self->mPressed = self->mKeyboard;
        self->mPressedInside = true;
        // Makes Press and Release ignore the mouse until the space bar comes up. Repeated key-down
        // messages do nothing, as mPressed is already set.
        self->mPressedByKey = true;
        window.InvalidateAll();
      }
      return 0;
    case WindowMsg::KeyUp:
      if (m.virtualKey == kKeySpace && self->mPressedByKey) {
        // The id is saved and the pressed state cleared before Activate, so the handler finds no
        // control still held.
        const int id = self->mPressed;
        self->mPressed = kStaticControl;
        self->mPressedByKey = false;
        window.InvalidateAll();
        self->Activate(id);
      }
      return 0;
    case WindowMsg::Close:
      // Closing only reports a cancel; the window stays until its owner acts on the end code.
      self->Notify(kDialogCancel, DialogNotify::Clicked);
      return 0;
    default:
      return 0;
  }
}

void DialogWindow::Notify(int id, DialogNotify notify) {
  if (mModel.EndCode()) return;  // ended: the owner closes the window next
  mHandler(id, notify);
  // The handler may have caused the window to go, so it is checked again.
  if (IsWindow(mWindow)) mWindow->InvalidateAll();
}

void DialogWindow::Press(int x, int y) {
  const DialogControl* c = ControlAt(x, y);
  if (!c || mModel.EndCode() || mPressedByKey) return;
  // Lists open on the press itself and take neither the pressed state nor the keyboard.
  if (c->kind == Kind::DropDownList) {
    OpenList(*c);
    return;
  }
  mKeyboard = c->id;  // a click takes the keyboard along, as on Windows
  mPressed = c->id;
  mPressedInside = true;
  // With the capture, a release outside the window still arrives and ends the press.
  SetCapture(mWindow);
  mWindow->InvalidateAll();
}

void DialogWindow::Release(int x, int y) {
  if (mPressed == kStaticControl || mPressedByKey) return;
  const int id = mPressed;
  mPressed = kStaticControl;
  if (GetCapture() == mWindow) ReleaseCapture();
  mWindow->InvalidateAll();
  // Letting go outside the control cancels the click.
  if (!ControlRect(id).Contains(x, y)) return;
  Activate(id);
}

void DialogWindow::OpenList(const DialogControl& c) {
  if (c.entries.empty()) return;
  PopupMenu menu;
  for (size_t i = 0; i < c.entries.size(); ++i) {
    PopupMenuItem item;
    item.label = c.entries[i];
    // The item id is the entry's index, so the menu's answer can go straight to Select.
    item.id = int(i);
    item.checked = int(i) == c.selection;
    menu.items.push_back(std::move(item));
  }
  const Rect r = ControlRect(c.id);
  menu.minWidth = r.Width();
  const Rect screen = mWindow->ScreenRect();
  // Copied because c refers into the model, which may change while the menu is open.
  const int id = c.id, before = c.selection;
  const std::optional<int> chosen = TrackPopupMenu(*mWindow, menu, screen.left + r.left, screen.top + r.bottom);
  // Choosing the entry already shown changes nothing, as with a Windows drop-down list.
  if (!chosen || *chosen == before || !IsWindow(mWindow)) return;
  mModel.Select(id, *chosen);
  Notify(id, DialogNotify::SelectionChange);
}

void DialogWindow::Paint() {
  if (!mDrawing || !mWindow) return;
  RasterBitmap& b = *mDrawing;
  RasterFillRect(&b, 0, 0, b.Width(), b.Height(), look::kFace, 1.0f, kRasterCopy);
  for (const DialogControl& c : mModel.Controls()) DrawControl(b, c);
  // Remembers what is now on screen, so the timer stays quiet until the next change.
  mShownRevision = mModel.Revision();
  mWindow->Present(b, mWindow->ClientRect());
}

void DialogWindow::DrawControl(RasterBitmap& b, const DialogControl& c) const {
  // Static controls are converted directly, since ControlRect finds nothing for their id.
  const Rect r = c.id == kStaticControl ? ToPixels(c.rect) : ControlRect(c.id);
  const uint32_t text = c.enabled ? look::kText : look::kGreyText;
  const int line = look::Font().LineHeight();
  switch (c.kind) {
    case Kind::Label:
      // Uses the measured text width instead of the template's, so a label is not cut short when
      // the face runs wider.
      look::DrawLabel(b, c.text, {r.left, r.top, r.left + look::TextWidth(c.text) + 2, r.top + line}, text);
      return;
    case Kind::GroupBox: {
      // The frame's top edge runs through the middle of the caption line; the fill below then
      // clears a gap in it for the text.
      const int top = r.top + line / 2;
      Frame(b, {r.left, top, r.right, r.bottom}, 3, look::kGroupFrame);
      const Rect caption{r.left + 8, r.top, r.left + 8 + look::TextWidth(c.text) + 6, r.top + line};
      RasterFillRect(&b, caption.left, caption.top, caption.Width(), caption.Height(), look::kFace, 1.0f, kRasterCopy);
      look::DrawLabel(b, c.text, caption, text, kTextCentre);
      return;
    }
    case Kind::Button:
    case Kind::DefaultButton: {
      const bool down = mPressed == c.id && mPressedInside;
      RasterFillRect(&b, r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2, down ? look::kButtonPressed : look::kButton,
                     1.0f, kRasterCopy);
      Frame(b, r, 3, c.kind == Kind::DefaultButton && c.enabled ? look::kHighlight : look::kFrame);
      // A second frame one pixel further in thickens the border of the default button.
      if (c.kind == Kind::DefaultButton && c.enabled)
        Frame(b, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 2, look::kHighlight);
      look::DrawLabel(b, c.text, r.Offset(down ? 1 : 0, down ? 1 : 0), text, kTextCentre);
      if (c.id == mKeyboard && c.enabled) FocusFrame(b, {r.left + 4, r.top + 4, r.right - 4, r.bottom - 4});
      return;
    }
    case Kind::DropDownList: {
      RasterFillRect(&b, r.left, r.top, r.Width(), r.Height(), c.enabled ? look::kField : look::kDisabledField, 1.0f,
                     kRasterCopy);
      Frame(b, r, 2, look::kFrame);
      // The arrow gets a square as wide as the control is high, and the text ends where it begins.
      const int arrow = r.Height();
      const int cx = r.right - arrow / 2, cy = r.top + r.Height() / 2;
      RasterTriangle(&b, cx - 4, cy - 2, cx + 4, cy - 2, cx, cy + 3, text, 1.0f, kRasterCopy);
      if (c.selection >= 0)
        look::DrawLabel(b, c.entries[size_t(c.selection)], {r.left + 5, r.top, r.right - arrow, r.bottom}, text);
      return;
    }
    case Kind::CheckBox: {
      // Centres the box on the control's height: 16 pixels leave (16 - 13) / 2 = 1 above it.
      const Rect box{r.left, r.top + (r.Height() - kCheckSize) / 2, r.left + kCheckSize,
                     r.top + (r.Height() - kCheckSize) / 2 + kCheckSize};
      const bool down = mPressed == c.id && mPressedInside;
      RasterFillRect(&b, box.left, box.top, kCheckSize, kCheckSize,
                     down ? look::kButtonPressed : c.enabled ? look::kField : look::kDisabledField, 1.0f, kRasterCopy);
      Frame(b, box, 0, look::kFrame);
      if (c.checked) {
        // Three x, y pairs inside the 13-pixel box: down to the low point, then up to the right.
        const double tick[] = {box.left + 3.0, box.top + 6.5, box.left + 5.5, box.top + 9.0, box.left + 10.0, box.top + 3.5};
        RasterPolyline(&b, tick, 3, 1.8, text, 1.0f, kRasterCopy | kRasterUseAlpha, true);
      }
      look::DrawLabel(b, c.text, {box.right + 5, r.top, r.right + look::TextWidth(c.text), r.bottom}, text);
      if (c.id == mKeyboard && c.enabled)
        FocusFrame(b, {box.right + 3, r.top + 1, box.right + 8 + look::TextWidth(c.text), r.bottom - 1});
      return;
    }
  }
}

}  // namespace platform
