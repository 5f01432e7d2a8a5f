/*
 * Owns an editor's controls and drawing bitmap, routes input to the controls and repaints those
 * that changed. On a redraw tick CollectDirtyRects first applies what other threads left, then
 * gathers the dirty rectangles; PaintControls draws the controls and presents the result. Mouse
 * input finds its control by index, and a press on a bound control opens a parameter edit that the
 * release closes once the outermost handler has returned. Setters called off the editor thread
 * leave values or marks behind instead of touching a control. A separate idle thread runs the
 * plug-in's background tick.
 */
#include "framework/graphics/core/IGraphics.h"

#include <cstdio>
#include <cstring>

#include "framework/core/IEditorCalls.h"
#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/controls/IPanelControl.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/menus/IMenuList.h"
#include "platform/graphics/WindowSystem.h"

namespace {

// What the plug-in core calls of its editor.
const IEditorCalls kEditorCalls = {
    [](IGraphics* editor) { delete editor; },
    [](IGraphics* editor) { editor->CreateDrawBitmaps(); },
    [](IGraphics* editor, int index, double value, bool isNormalized) {
      editor->ReceiveParameterValue(index, value, isNormalized);
    },
    [](IGraphics* editor) { editor->StartIdleThread(); },
    [](IGraphics* editor) { editor->StopIdleThread(); },
    [](const IGraphics* editor) { return editor->GestureHeld(); },
};

}  // namespace

IGraphics::IGraphics(IFxBase* plug, int width, int height, int frameRate)
    : plug(plug), width(width), height(height), frameRate(frameRate > 0 ? frameRate : kDefaultFrameRate) {
  SetEditorCalls(&kEditorCalls);
  RememberWindowThread();
  mMarkCount = plug ? plug->NumParameters() : 0;
  mMarks = std::make_unique<std::atomic<uint8_t>[]>(static_cast<size_t>(mMarkCount));
}

IGraphics::~IGraphics() {
  // The idle thread works through this object, so it is stopped and joined before the members it
  // uses go away.
  StopIdleThread();
  delete mKeyCatcher;
  mControls.DeleteAll<IControl>();
}

bool IGraphics::IsWindowOpen() { return GetWindowHandle() != nullptr; }
const char* IGraphics::GetBackendName() { return ""; }
void IGraphics::HideCursor() {}
void IGraphics::ShowCursor() {}

void IGraphics::CreateDrawBitmaps() {
  mDrawBitmap.reset();
  mDrawBitmap = platform::RasterSysBitmap::Create(width, height);
}

// ---- control list

int IGraphics::AddControl(IControl* control, const char* tooltip) {
  // The list owns the control from here on, even on failure: after a result of -1 it has been
  // deleted and the caller must not use it.
  if (tooltip) control->SetTooltipText(tooltip);
  if (!mControls.Append(control)) {
    delete control;
    return -1;
  }
  return mControls.Count() - 1;
}

void IGraphics::AddBackgroundPanel(const IArgbColour& colour) {
  IBlendSpec blend;
  blend.mode = 0;
  blend.weight = 1.0f;
  InsertBackground(new IPanelControl(plug, IBounds(0, 0, width, height), colour, blend));
}

void IGraphics::InsertBackground(IControl* control) {
  if (!mControls.InsertAt(0, control)) {
    delete control;
    return;
  }
  // Indices held by the editor move up with the list.
  if (mCaptured >= 0) ++mCaptured;
  if (mHovered >= 0) ++mHovered;
}

IControl* IGraphics::GetControl(int index) const noexcept { return mControls.At<IControl>(index); }

void IGraphics::SetControlValue(int index, double value) {
  if (!OnEditorThread()) {
    // TryEnter keeps the calling thread from waiting: if the lock is taken, this value is skipped.
    if (!mHandOverLock.TryEnter()) return;
    int slot = 0;
    while (slot < mHandOverCount && mHandOver[slot].index != index) ++slot;
    // A control already waiting keeps its slot, so values 0.2 and then 0.6 for index 5 leave one
    // entry holding 0.6. A new index finds no place once kHandOverCapacity slots are in use.
    if (slot < kHandOverCapacity) {
      mHandOver[slot] = {index, value};
      if (slot == mHandOverCount) ++mHandOverCount;
    }
    mHandOverLock.Leave();
    return;
  }
  if (IControl* control = GetControl(index)) control->ReceiveValue(value);
}

void IGraphics::ApplyHandedOverValues() {
  mHandOverLock.Enter();
  const int count = mHandOverCount;
  mHandOverCount = 0;
  // Swapping under the lock leaves the filled slots to the editor thread alone, so the
  // ReceiveValue calls below run without holding up threads that hand over more.
  mHandOver.swap(mApplying);
  mHandOverLock.Leave();
  for (int i = 0; i < count; ++i)
    if (IControl* control = GetControl(mApplying[i].index)) control->ReceiveValue(mApplying[i].value);
}

namespace {

double Normalized(IFxBase* plug, int paramIndex, double value, bool isNormalized) {
  if (isNormalized) return value;
  IParamValue* param = plug ? plug->ParameterAt(paramIndex) : nullptr;
  return param ? param->PlainToNormalized(value) : value;
}


// What another thread left for a parameter's controls: a value to show, a greying or a hiding.
constexpr uint8_t kPendingValue = 1, kPendingGreyed = 2, kGreyedOn = 4, kPendingHidden = 8, kHiddenOn = 16;

}  // namespace

void IGraphics::MarkParameter(int paramIndex, uint8_t set, uint8_t clear) noexcept {
  if (paramIndex < 0 || paramIndex >= mMarkCount) return;
  std::atomic<uint8_t>& marks = mMarks[paramIndex];
  uint8_t old = marks.load(std::memory_order_relaxed);
  // Clearing and setting happen in one atomic step, so marks from other threads are kept. With a
  // value and a greying pending (1 + 2 + 4 = 7), a request to ungrey clears 4 and sets 2, leaving
  // 3.
  while (!marks.compare_exchange_weak(old, static_cast<uint8_t>((old & ~clear) | set), std::memory_order_release,
                                      std::memory_order_relaxed)) {
  }
  // Raised after the parameter's own mark, so a tick that sees this flag also sees the mark.
  mParametersMarked.store(true, std::memory_order_release);
}

void IGraphics::ForgetMark(int paramIndex, uint8_t bits) noexcept {
  if (paramIndex >= 0 && paramIndex < mMarkCount) mMarks[paramIndex].fetch_and(static_cast<uint8_t>(~bits));
}

void IGraphics::ApplyMarkedParameters() {
  // The flag is lowered before the scan: a mark set while the scan runs raises it again and is
  // picked up at the next tick at the latest.
  if (!mParametersMarked.exchange(false, std::memory_order_acquire)) return;
  for (int i = 0; i < mMarkCount; ++i) {
    // Reading and clearing in one exchange means a mark set just afterwards is not wiped out.
    const uint8_t marks = mMarks[i].exchange(0, std::memory_order_acquire);
    if (!marks) continue;
    // The parameter's value now, not one a thread saw: a later change never shows an earlier one.
    if (const IParamValue* param = (marks & kPendingValue) ? plug->ParameterAt(i) : nullptr)
      ReceiveOnBoundControls(i, param->GetNormalized());
    if (marks & kPendingGreyed) GreyBoundControls(i, (marks & kGreyedOn) != 0);
    if (marks & kPendingHidden) HideBoundControls(i, (marks & kHiddenOn) != 0);
  }
}

void IGraphics::ReceiveParameterValue(int paramIndex, double value, bool isNormalized) {
  // Off the editor thread the value passed in is not kept; the mark only makes the next tick read
  // the parameter.
  if (!OnEditorThread()) return MarkParameter(paramIndex, kPendingValue, 0);
  ReceiveOnBoundControls(paramIndex, Normalized(plug, paramIndex, value, isNormalized));
}

void IGraphics::ReceiveOnBoundControls(int paramIndex, double normalized) {
  for (int i = 0; i < mControls.Count(); ++i) {
    IControl* control = GetControl(i);
    if (control->paramIndex == paramIndex) control->ReceiveValue(normalized);
    // Checked even after a match on paramIndex, since a control may also carry the parameter in
    // its aux list.
    const int aux = control->FindAuxParameter(paramIndex);
    if (aux >= 0) control->SetAuxValue(aux, normalized);
  }
}

void IGraphics::EnterParameterValue(int paramIndex, double value, bool isNormalized) {
  const double normalized = Normalized(plug, paramIndex, value, isNormalized);
  for (int i = 0; i < mControls.Count(); ++i) {
    IControl* control = GetControl(i);
    // Unlike ReceiveOnBoundControls, this takes the editor's route: a control whose value differs
    // sends the new one to the plug-in. Aux entries are not touched.
    if (control->paramIndex == paramIndex) control->EnterValue(normalized);
  }
}

void IGraphics::SetParameterControlsGreyed(int paramIndex, bool greyed) {
  if (!OnEditorThread()) return MarkParameter(paramIndex, kPendingGreyed | (greyed ? kGreyedOn : 0), kGreyedOn);
  // What another thread left before this is older: it must not undo it at the next tick.
  ForgetMark(paramIndex, kPendingGreyed | kGreyedOn);
  GreyBoundControls(paramIndex, greyed);
}

void IGraphics::SetParameterControlsHidden(int paramIndex, bool hidden) {
  if (!OnEditorThread()) return MarkParameter(paramIndex, kPendingHidden | (hidden ? kHiddenOn : 0), kHiddenOn);
  ForgetMark(paramIndex, kPendingHidden | kHiddenOn);
  HideBoundControls(paramIndex, hidden);
}

void IGraphics::GreyBoundControls(int paramIndex, bool greyed) {
  for (int i = 0; i < mControls.Count(); ++i)
    if (GetControl(i)->paramIndex == paramIndex) GetControl(i)->SetGreyed(greyed);
}

void IGraphics::HideBoundControls(int paramIndex, bool hidden) {
  for (int i = 0; i < mControls.Count(); ++i)
    if (GetControl(i)->paramIndex == paramIndex) GetControl(i)->SetHidden(hidden);
}

void IGraphics::RefreshAllControls(bool send) {
  for (int i = 0; i < mControls.Count(); ++i) GetControl(i)->RefreshValue(send);
}

void IGraphics::ApplyScale(int refWidth, int refHeight, double scaleX, double scaleY) {
  // A call that comes back here from a control's SetScale or SetBounds returns at once instead of
  // starting a second pass.
  if (mRescaling) return;
  mRescaling = true;
  for (int i = 0; i < mControls.Count(); ++i) {
    IControl* control = GetControl(i);
    if (!control->resizable) continue;
    control->refWidth = refWidth;
    control->refHeight = refHeight;
    control->scaleX = scaleX;
    control->scaleY = scaleY;
    control->SetScale(scaleX, scaleY);
    // ComputeScaledBounds takes no arguments, so the reference size and scales must already be
    // stored in the control.
    control->SetBounds(control->ComputeScaledBounds());
    control->RefreshValue(false);
  }
  mRescaling = false;
}

void IGraphics::SetKeyCatcher(IControl* control) {
  if (control == mKeyCatcher) return;
  delete mKeyCatcher;
  mKeyCatcher = control;
}

void IGraphics::AbandonInput() {
  // Ending the edit first keeps the plug-in from being left with a begun edit when the control
  // that held the press disappears.
  EndEdit();
  ForgetCapture();
  mHostHasPress = false;
  mHovered = -1;
  mouseDown = false;
}

// Runs the normal release path with only the alt key passed on, so mouseDown is cleared and an
// open edit comes to its end.
void IGraphics::ReleaseTakenByModal(int x, int y, bool alt) {
  IMouseKeys keys;
  keys.A = alt;
  ForgetCapture();
  HandleRelease(x, y, keys);
}

void IGraphics::ClearControls() {
  // Input state goes before the controls do: mHovered and the capture are list indices and
  // mKeyFocus points at a control, and they would outlive what they refer to.
  AbandonInput();
  mKeyFocus = nullptr;
  mControls.DeleteAll<IControl>();
  CreateDrawBitmaps();
}

void IGraphics::RemoveAllControls() {
  ClearControls();
  if (plug) plug->GuiReleased();
}

bool IGraphics::Resize(int newWidth, int newHeight, int keepControls) {
  // Both sizes are stored first because CreateDrawBitmaps, reached on either branch, allocates
  // from them.
  width = newWidth;
  height = newHeight;
  if (!keepControls) {
    ClearControls();
  } else {
    CreateDrawBitmaps();
  }
  return plug ? plug->ResizeEditorWindow(newWidth, newHeight, keepControls) : false;
}

// ---- value entry

void IGraphics::OpenParameterEntry(IControl* control, IParamValue* param, const IBounds& bounds) {
  if (!control || !param) return;
  const int type = param->type;
  // A list without value texts would be an empty menu: such values are typed instead.
  const bool listed = (type == kParamEnum || type == kParamBool) && param->ValueTextCount() > 0;
  if (listed) {
    char current[kParamDisplaySize] = {};
    param->FormatDisplay(param->value, false, current, true);
    IMenuList menu;
    const int count = param->ValueTextCount();
    for (int i = 0; i < count; ++i) {
      const char* text = param->ValueTextAt(i, nullptr);
      IMenuItem* item = menu.AddItem(text, -1, 0);
      // The entry whose text equals the parameter's present display text gets the check mark.
      if (item && std::strcmp(text, current) == 0) menu.SetItemChecked(i, true);
    }
    IMenuList* chosen = ShowPopupMenu(&menu, bounds);
    // Any other result, null included, means nothing was chosen from this menu, and the control
    // keeps its value.
    if (chosen != &menu) return;
    // The entry's own value, not its position: value texts need not be consecutive.
    int plain = 0;
    const int position = chosen->GetChosenIndex();
    if (position < 0 || position >= count) return;
    // With entries for the values 0, 5 and 10, choosing position 1 fills plain with 5, and the
    // control receives the normalised form of 5.
    param->ValueTextAt(position, &plain);
    control->EnterValue(param->PlainToNormalized(plain));
    return;
  }
  char display[kParamDisplaySize] = {};
  param->FormatDisplay(param->value, false, display, false);
  OpenTextEntry(control, &control->textStyle, bounds, display, param);
}

// ---- redraw cycle

bool IGraphics::CollectDirtyRects() {
  // Changes from other threads and the plug-in's own tick come before the scan below, so the
  // controls they mark are repainted in this same cycle.
  ApplyHandedOverValues();
  ApplyMarkedParameters();
  mDirty.Clear();
  IBounds added;
  if (plug) plug->GuiRefreshTick(&added);
  mDirty.Add(added.ToRect());
  bool dirty = false;
  for (int i = 0; i < mControls.Count(); ++i) {
    IControl* control = GetControl(i);
    if (!control->NeedsRedraw()) continue;
    mDirty.Add(control->drawBounds.ToRect());
    dirty = true;
  }
  if (dirty) {
    mQuietTicks = 0;
    return true;
  }
  // Fires on the tick after kQuietTicksBeforeIdle quiet ones, then starts counting again; a dirty
  // control also resets the count.
  if (++mQuietTicks > kQuietTicksBeforeIdle) {
    for (int i = 0; i < mControls.Count(); ++i) GetControl(i)->IdleTick();
    mQuietTicks = 0;
  }
  return false;
}

namespace {

// Overlap as the partial-repaint mode tests it: touching edges on the right and bottom count.
bool Touches(const IBounds& b, const IBounds& area) {
  // With an area from 50 to 100, a control ending at 50 counts as touching, but one starting at
  // 100 does not.
  return !b.IsEmpty() && b.right >= area.left && b.left < area.right && b.bottom >= area.top && b.top < area.bottom;
}

}  // namespace

bool IGraphics::PaintControls(std::span<const platform::Rect> areas) {
  const int count = mControls.Count();
  if (count == 0) return true;
  // Each control draws whole, but only the area being painted changes: outside it a control
  // under others would cover them, which are not painted again, and the drawing would no longer
  // be what the window shows.
  auto clipTo = [this](const IBounds& b) {
    if (mDrawBitmap) mDrawBitmap->SetClip(b.ToRect());
  };
  // Painting has three modes: everything that meets the given areas, everything when the
  // background is dirty, or else one pass for each dirty control. Controls are drawn in list order
  // in all three, so later ones lie on top.
  if (paintAllInArea) {
    for (const platform::Rect& r : areas) {
      const IBounds area = IBounds::FromRect(r);
      drawArea = area;
      clipTo(drawArea);
      for (int i = 0; i < count; ++i) {
        IControl* control = GetControl(i);
        if (!control->paintSkipped && !control->hidden && !control->drawBounds.IsEmpty() &&
            !IBounds::Intersect(area, control->drawBounds).IsEmpty())
          control->Paint(this);
      }
    }
    // Once, after every area: a change a control left pending is drawn on the next tick.
    for (int i = 0; i < count; ++i)
      if (!GetControl(i)->paintSkipped) GetControl(i)->TakeRedrawFlag();
  } else if (GetControl(0)->NeedsRedraw()) {
    drawArea = GetControl(0)->drawBounds;
    clipTo(drawArea);
    for (int i = 0; i < count; ++i) {
      IControl* control = GetControl(i);
      if (control->paintSkipped) continue;
      if (i == 0 || !control->hidden) control->Paint(this);
      // Taken for hidden controls too, which were not painted; otherwise their flag would keep
      // asking for a redraw on later ticks.
      control->TakeRedrawFlag();
    }
  } else {
    for (int i = 1; i < count; ++i) {
      IControl* dirty = GetControl(i);
      if (!dirty->NeedsRedraw()) continue;
      drawArea = dirty->drawBounds;
      clipTo(drawArea);
      // The dirty control's rectangle is rebuilt from the bottom up: whatever touches it is drawn
      // again under and over it, which keeps the layering right.
      for (int j = 0; j < count; ++j) {
        IControl* control = GetControl(j);
        if (control->hidden) continue;
        if (j == i || Touches(control->drawBounds, drawArea)) control->Paint(this);
      }
      // Only the control this pass is for gives up its flag; a dirty neighbour painted along the
      // way still gets a pass for its own full rectangle.
      dirty->TakeRedrawFlag();
    }
  }
  if (mDrawBitmap) mDrawBitmap->ClearClip();
  return PresentToScreen(areas);
}

// ---- input

int IGraphics::HitSearch(int x, int y, bool hover) const {
  // Searches from the end of the list because later controls are painted on top, so the uppermost
  // one under the point wins.
  for (int i = mControls.Count() - 1; i >= 0; --i) {
    const IControl* control = GetControl(i);
    if (control->hidden) continue;
    if (control->greyed && !control->usableWhenGreyed && !(hover && control->hoverWhenGreyed)) continue;
    if (control->HitTest(x, y)) return i;
  }
  return -1;
}

void IGraphics::BeginEdit(int paramIndex) {
  // Closing any edit still open keeps begins and ends paired, with at most one parameter in edit
  // at a time.
  EndEdit();
  mEditParam = paramIndex;
  plug->BeginParameterEdit(paramIndex);
}

void IGraphics::EndEdit() {
  if (mEditParam < 0) return;
  const int paramIndex = mEditParam;
  // Cleared before the plug-in is called, so a call that leads back into EndEdit finds nothing
  // open and the edit ends once.
  mEditParam = -1;
  mEndAfterHandler = false;
  plug->EndParameterEdit(paramIndex);
}

void IGraphics::LeaveHandler() {
  // Handlers can nest, for instance when a press handler opens a menu and the release arrives
  // inside it. Leaving the inner one takes the depth from 2 to 1 and keeps the edit open; the
  // outer one reaches 0 and ends it, after its last value was sent.
  if (--mHandlerDepth > 0 || !mEndAfterHandler) return;
  mEndAfterHandler = false;
  EndEdit();
}

bool IGraphics::IsAutomationClick(const IMouseKeys& keys) const {
  constexpr int kLeftWindowsKey = 0x5B, kRightWindowsKey = 0x5C;
  return plug && plug->formatId == kFormatRTAS && keys.C &&
         (platform::IsKeyDown(kLeftWindowsKey) || platform::IsKeyDown(kRightWindowsKey));
}

int IGraphics::TakeAutomationClickParameter() noexcept {
  // Reading also resets the parameter to -1, so one click is reported once.
  const int param = automationClickParam;
  automationClickParam = -1;
  return param;
}

bool IGraphics::OfferPressToHost(const IControl* control, const IMouseKeys& keys) {
  uint32_t modifiers = viewContainer->GetModifiers();
  using Container = platform::AAX_IViewContainer;
  if (keys.S) modifiers |= Container::kShift;
  if (keys.A) modifiers |= Container::kAlt;
  if (keys.C) modifiers |= Container::kControl;
  if (keys.R) modifiers |= Container::kRightButton;
  char id[16];
  // The host's ids are decimal text counted from 1: parameter 0 is sent as "1".
  std::snprintf(id, sizeof id, "%i", control->paramIndex + 1);
  // Zero is the container's success code and means the host has taken the press.
  return viewContainer->HandleParameterMouseDown(id, modifiers) == 0;
}

void IGraphics::HandlePress(int x, int y, const IMouseKeys& keys) {
  lastKeys = keys;
  mouseDown = true;
  mLastX = -1;
  mLastY = -1;
  // The old capture is dropped before the search, so after a press that hits nothing, drags have
  // no control to go to.
  mCaptured = -1;
  const int index = HitSearch(x, y, false);
  if (IsAutomationClick(keys)) {
    // The host's automation gesture on a control: the host asks for the parameter afterwards.
    const IControl* clicked = GetControl(index);
    automationClickParam = clicked && clicked->IsBound() ? clicked->paramIndex : -1;
    return;
  }
  if (index < 0) return;
  IControl* control = GetControl(index);
  mCaptured = index;
  mLastX = x;
  mLastY = y;
  mHostHasPress = false;
  if (control->IsBound()) {
    // The host may take a parameter click (its own automation gestures): the control then
    // sees nothing of it, up to and with the release, and sends no value.
    if (viewContainer && OfferPressToHost(control, keys)) {
      mHostHasPress = true;
      return;
    }
    // The edit begins before the handler runs, so values the control sends while handling the
    // press already belong to it.
    if (plug) BeginEdit(control->paramIndex);
  }
  EnterHandler();
  control->HandlePress(x, y, keys);
  LeaveHandler();
}

void IGraphics::HandleDrag(int x, int y, const IMouseKeys& keys) {
  lastKeys = keys;
  mouseDown = true;
  IControl* control = GetControl(mCaptured);
  if (!control || mHostHasPress || (x == mLastX && y == mLastY)) return;
  // Movement is counted from the last event: from 100, 50 to 103, 48 gives 3 and -2. The new
  // position is stored before the handler runs, so an event arriving inside it counts from there.
  const int dx = x - mLastX;
  const int dy = y - mLastY;
  mLastX = x;
  mLastY = y;
  EnterHandler();
  control->HandleDrag(x, y, dx, dy, keys);
  LeaveHandler();
}

void IGraphics::HandleRelease(int x, int y, const IMouseKeys& keys) {
  lastKeys = keys;
  mouseDown = false;
  // The target is picked while the press state is still intact; the lines below clear it.
  IControl* target = mHostHasPress ? nullptr : GetControl(TargetIndex(x, y));
  mHostHasPress = false;
  ForgetCapture();
  EnterHandler();
  if (target) target->HandleRelease(x, y, keys);
  // Only requests the end: the edit closes in LeaveHandler, so a value sent by the release handler
  // is still part of it.
  mEndAfterHandler = mEditParam >= 0;
  LeaveHandler();
}

bool IGraphics::HandleDoubleClick(int x, int y, const IMouseKeys& keys) {
  lastKeys = keys;
  mouseDown = true;  // a double click is a press too; its release clears it
  mCaptured = -1;
  mLastX = -1;
  mLastY = -1;
  const int index = HitSearch(x, y, false);
  if (index < 0) return false;
  IControl* control = GetControl(index);
  const bool bound = control->IsBound() && plug;
  if (!control->doubleClickAsPress) {
    // A value set by a double click (the default, or one chosen in value entry) is an edit of
    // its own, begun and ended around the handler.
    if (bound) BeginEdit(control->paramIndex);
    EnterHandler();
    control->HandleDoubleClick(x, y, keys);
    // Closes the edit on leaving without waiting for the release, since this path captures no
    // control.
    mEndAfterHandler = mEditParam >= 0;
    LeaveHandler();
    return false;
  }
  mCaptured = index;
  mLastX = x;
  mLastY = y;
  // Acting as a press, it opens an edit that the following release ends.
  if (bound) BeginEdit(control->paramIndex);
  EnterHandler();
  control->HandlePress(x, y, keys);
  LeaveHandler();
  return true;
}

bool IGraphics::HandleHover(int x, int y, const IMouseKeys& keys) {
  lastKeys = keys;
  if (!hoverHandling) return false;
  // While a control holds the press, hovering stays with it even when the pointer is over another.
  const int index = mCaptured >= 0 ? mCaptured : HitSearch(x, y, true);
  IControl* target = GetControl(index);
  if (!target) return true;
  mLastX = x;
  mLastY = y;
  target->HandleHover(x, y, keys);
  // The new target hears of the hover first, then the previous one is told it has ended; staying
  // on the same control sends no end.
  if (mHovered >= 0 && mHovered != index)
    if (IControl* previous = GetControl(mHovered)) previous->HandleHoverEnd();
  mHovered = index;
  return true;
}

void IGraphics::HandleMouseLeaveWindow() {
  for (int i = 0; i < mControls.Count(); ++i) GetControl(i)->HandleHoverEnd();
  mHovered = -1;
}

bool IGraphics::GestureHeld() const noexcept {
  // The thread first: the handler depth and the flags are the editor thread's own.
  return OnEditorThread() && mHandlerDepth > 0 && (mouseDown || mWheelTurning);
}

void IGraphics::HandleWheel(int x, int y, const IMouseKeys& keys, int delta) {
  IMouseKeys wheelKeys = keys;
  wheelKeys.W = 1;
  lastKeys = wheelKeys;
  IControl* target = GetControl(TargetIndex(x, y));
  if (!target) return;
  EnterHandler();
  // Set just for the length of the handler, so GestureHeld is true for wheel changes only while
  // they are being sent.
  mWheelTurning = target->wheelIsGesture;
  target->HandleWheel(x, y, wheelKeys, delta);
  mWheelTurning = false;
  LeaveHandler();
}

bool IGraphics::HandleKey(int x, int y, int key) {
  if (mKeyFocus) return mKeyFocus->HandleKey(x, y, key);
  const int index = TargetIndex(x, y);
  // Index 0 is the background and counts as no target, so its keys go to the key catcher; a
  // control with key focus has already taken the key above.
  if (index <= 0) return mKeyCatcher ? mKeyCatcher->HandleKey(x, y, key) : false;
  return GetControl(index)->HandleKey(x, y, key);
}

void IGraphics::HandleFileDrop(const char* path, int x, int y) {
  if (!fileDrops) return;
  const int index = TargetIndex(x, y);
  if (index <= 0) return;
  GetControl(index)->HandleFileDrop(path);
}

// ---- background thread

bool IGraphics::StartIdleThread() {
  if (mIdleThread.Running()) return mIdleRunning.load();
  // Set before the thread starts, because its loop tests the flag at once and would otherwise end
  // right away; a failed start takes it back.
  mIdleRunning.store(true);
  if (!mIdleThread.Start(&IGraphics::IdleThreadMain, this)) {
    mIdleRunning.store(false);
    return false;
  }
  mIdleThread.RaisePriority();
  return true;
}

void IGraphics::IdleThreadMain(void* context) {
  IGraphics* self = static_cast<IGraphics*>(context);
  while (self->mIdleRunning.load()) {
    // The wait is the tick's pause; a stop ends it at once.
    if (self->mIdleStop.Wait(kIdleTickMs)) break;
    if (!self->mIdleRunning.load()) break;
    self->plug->BackgroundTick();
  }
  self->mIdleRunning.store(false);
}

void IGraphics::StopIdleThread() {
  if (!mIdleThread.Running()) return;
  // The flag is lowered before the event is set, so the thread woken from its wait finds both
  // telling it to leave, and Join then lasts at most as long as a BackgroundTick already running.
  mIdleRunning.store(false);
  mIdleStop.Set();
  mIdleThread.Join();
  // A stop that found the thread already ended leaves the event set.
  mIdleStop.Poll();
}
