/*
 * Runs the editor as a child window of the host and turns its messages into the base class's
 * press, drag, hover, wheel and key handling. A redraw timer collects the dirty areas and
 * invalidates them, and the Paint message that follows has them painted. Text entry is a small
 * state machine: messages set mEntryState, and a later timer tick commits or destroys the field.
 * mWindow is set while the Create message is handled and is null whenever no window is open.
 * Control code and modal dialogs may close the window, so it is tested again after them.
 */
#include "framework/graphics/core/IGraphicsWin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IKeyCode.h"
#include "framework/graphics/core/LoadPngResource.h"
#include "framework/graphics/menus/BuildPopupMenu.h"
#include "platform/graphics/Dialogs.h"
#include "platform/graphics/TextEntry.h"
#include "platform/graphics/WindowSystem.h"
#include "platform/os/Folders.h"

namespace {

constexpr int kMaxFolderLength = 256;
constexpr int kMaxFileNameLength = 255;
constexpr int kMaxDropPathLength = 1024;
constexpr int kMaxEntryTextLength = 512;
// One step of the wheel: a delta of 240 is passed on as 2 steps.
constexpr int kWheelNotch = 120;
// A parent window larger than its child by more than this, in either direction, ends the resizing
// in SizeWindowChain.
constexpr int kMaxFrameBorder = 100;

// A null out is allowed, so the folder getters below do nothing when they get no string.
void SetCut(HeapString* out, const std::string& text, int maxLength) {
  if (out) out->Set(text.c_str(), maxLength);
}

}  // namespace

IGraphicsWin::IGraphicsWin(IFxBase* plug, int width, int height, int frameRate)
    : IGraphics(plug, width, height, frameRate) {}

// The idle thread is stopped first, while the window still exists. CloseWindow does nothing if
// none is open.
IGraphicsWin::~IGraphicsWin() {
  StopIdleThread();
  CloseWindow();
}

bool IGraphicsWin::IsWindowOpen() { return mWindow != nullptr; }
const char* IGraphicsWin::GetBackendName() { return "Windows GDI"; }
platform::Window* IGraphicsWin::GetWindowHandle() { return mWindow; }

// Having no window or no bitmap counts as success, because there is nothing to show.
bool IGraphicsWin::PresentToScreen(std::span<const platform::Rect> areas) {
  if (mWindow && DrawBitmap()) mWindow->Present(*DrawBitmap(), areas);
  return true;
}

// Just a request: the field lives until the next TimerTick, so this may be called while one of the
// field's own messages is being handled.
void IGraphicsWin::CancelTextEntry() { mEntryState = kEntryCancel; }

// ---- window life

platform::Window* IGraphicsWin::OpenWindow(platform::Window* parent) {
  mParent = parent;
  platform::Rect rect{0, 0, width, height};
  // A window that is already open is replaced, and the new one takes over its place and size
  // within the parent.
  if (mWindow) {
    rect = mWindow->RectInParent();
    CloseWindow();
  }
  platform::WindowSpec spec;
  spec.parent = parent;
  spec.child = true;
  spec.className = kWindowClass;
  spec.rect = rect;
  spec.proc = &IGraphicsWin::WndProc;
  spec.userData = this;
  // mWindow is filled in by WndProc during this call, when the Create message arrives. That is why
  // it can be used right after success without being assigned here.
  if (!platform::CreateWindow(spec)) {
    mWindow = nullptr;
    return nullptr;
  }
  RememberWindowThread();
  RefreshAllControls(false);
  // The tooltip exists with the window; the tooltips flag decides whether it shows, so that
  // products may switch tooltips on and off while the window is open.
  mTooltip = platform::Tooltip::Create(*mWindow);
  // Without a tooltip window the flag goes off, and HandleMouseMove then starts no hover waits.
  if (!mTooltip) tooltips = false;
  return mWindow;
}

void IGraphicsWin::CloseWindow() {
  if (!mWindow) return;
  mTooltip.reset();
  tooltipShown = false;
  mTooltipControl = -1;
  // A local copy is needed because the Destroy message sent during DestroyWindow sets mWindow to
  // null.
  platform::Window* window = mWindow;
  // The entry field goes with the window; its text is dropped.
  mEntry = nullptr;
  // The entry is forgotten before the window is destroyed, so that a late notification from the
  // field is ignored by HandleEntryNotify.
  mEntryControl = nullptr;
  mEntryParam = nullptr;
  mEntryState = kEntryIdle;
  // Capture held by another window is left alone.
  if (platform::GetCapture() == window) platform::ReleaseCapture();
  platform::DestroyWindow(window);
  mWindow = nullptr;
  AbandonInput();
}

// The remembered window is used again as long as it still exists. With the editor open a new one
// is the root of its window; after closing, it is looked up by the class name noted earlier. Null
// if neither works.
platform::Window* IGraphicsWin::GetTopLevelWindow() {
  if (mTopLevel && platform::IsWindow(mTopLevel)) return mTopLevel;
  mTopLevel = nullptr;
  if (mWindow) {
    mTopLevel = mWindow->Root();
    mTopLevelClass.Set(mTopLevel->ClassName().c_str(), 127);
  } else if (mTopLevelClass.GetLength() > 0) {
    mTopLevel = platform::FindTopLevelWindow(mTopLevelClass.Get());
  }
  return mTopLevel;
}

// ---- messages

intptr_t IGraphicsWin::WndProc(platform::Window& window, const platform::WindowMessage& message) {
  auto* self = static_cast<IGraphicsWin*>(window.UserData());
  if (!self) return platform::DefaultWindowProc(window, message);
  // Handled before the test against mWindow below, since mWindow does not yet point to this
  // window.
  if (message.type == platform::WindowMsg::Create) {
    self->mWindow = &window;
    // The period is in whole milliseconds and at least 1: a rate of 60 gives 16.
    window.SetTimer(kRedrawTimerId, static_cast<unsigned>(std::max(1, static_cast<int>(1000.0 / self->frameRate))));
    platform::SetFocus(&window);
    window.AcceptFiles(self->fileDrops);
    return 0;
  }
  // A window that is no longer, or not yet, the current one must not reach the handlers, which
  // work on mWindow's state.
  if (&window != self->mWindow) return platform::DefaultWindowProc(window, message);
  return self->HandleMessage(window, message);
}

// Alt is read from the keyboard and added to the keys that the mouse message carries.
IMouseKeys IGraphicsWin::KeysOf(const platform::WindowMessage& message) const {
  return IMouseKeys::FromMouse(message.mouse, platform::IsKeyDown(platform::kKeyAlt));
}

intptr_t IGraphicsWin::HandleMessage(platform::Window& window, const platform::WindowMessage& message) {
  using platform::WindowMsg;
  // Entry notifications and Destroy come before the test for a focused field, which would
  // otherwise swallow them.
  if (message.type == WindowMsg::EntryNotify) {
    HandleEntryNotify(message);
    return 0;
  }
  if (message.type == WindowMsg::Destroy) {
    // The host took the window down with its own: nothing of it may be used again.
    mTooltip.reset();
    mEntry = nullptr;
    mEntryControl = nullptr;
    mEntryParam = nullptr;
    mEntryState = kEntryIdle;
    mWindow = nullptr;
    AbandonInput();
    return 0;
  }
  if (mEntry && mEntryState == kEntryFocused) {
    // While the user types, a click in the editor cancels the entry and nothing else runs.
    if (message.type == WindowMsg::ButtonDown &&
        (message.button == platform::MouseButton::Left || message.button == platform::MouseButton::Right)) {
      mEntryState = kEntryCancel;
      return 0;
    }
    // Timer and Paint messages end here too, so TimerTick does not run until the state leaves
    // kEntryFocused.
    return platform::DefaultWindowProc(window, message);
  }
  switch (message.type) {
    case WindowMsg::FocusIn:
    case WindowMsg::FocusOut:
      return 0;
    case WindowMsg::Paint:
      if (!message.updateRects.empty()) PaintControls(message.updateRects);
      return 0;
    case WindowMsg::Close:
      CloseWindow();
      return 0;
    case WindowMsg::KeyDown:
      HandleKeyDown(window, message);
      return 0;
    case WindowMsg::KeyUp:
      // The root gets the key as well. The test keeps a window that is its own root from sending
      // the message to itself without end.
      if (window.Root() != &window) window.Root()->Send(message);
      return platform::DefaultWindowProc(window, message);
    case WindowMsg::Timer:
      if (message.timerId == kRedrawTimerId) TimerTick();
      return 0;
    case WindowMsg::MouseMove:
      HandleMouseMove(window, message);
      return 0;
    case WindowMsg::ButtonDown:
      HandleButtonDown(window, message);
      return 0;
    case WindowMsg::ButtonUp:
      // Capture ends with whichever button goes up. If the other is still down, later moves are no
      // drags, because HandleMouseMove asks for the capture.
      platform::ReleaseCapture();
      HandleRelease(message.x, message.y, KeysOf(message));
      return 0;
    case WindowMsg::DoubleClick:
      // The mouse is captured just when the double click was taken, so that moves after it can
      // become a drag.
      if (HandleDoubleClick(message.x, message.y, KeysOf(message))) platform::SetCapture(&window);
      return 0;
    case WindowMsg::Wheel: {
      // Turning the wheel drops an open field, and the turn itself is used up by that.
      if (mEntry) {
        mEntryState = kEntryCancel;
        return 0;
      }
      const platform::Rect screen = window.ScreenRect();
      IMouseKeys keys = KeysOf(message);
      // The wheel position arrives in screen coordinates, unlike that of the button messages, so
      // the window's origin is taken off.
      HandleWheel(message.x - screen.left, message.y - screen.top, keys, message.wheelDelta / kWheelNotch);
      return 0;
    }
    case WindowMsg::FileDrop: {
      const std::string path(message.path.substr(0, kMaxDropPathLength));
      HandleFileDrop(path.c_str(), message.x, message.y);
      return 0;
    }
    case WindowMsg::MouseHover:
      // While the mouse is captured a press is going on, and no tooltip may appear.
      if (platform::GetCapture() != &window) ShowHoverTooltip();
      return 0;
    case WindowMsg::MouseLeave:
      HideTooltip();
      HandleMouseLeaveWindow();
      return 0;
    default:
      return platform::DefaultWindowProc(window, message);
  }
}

void IGraphicsWin::HandleKeyDown(platform::Window& window, const platform::WindowMessage& message) {
  const int key = KeyCodeFromVirtualKey(message.virtualKey);
  if (key != KEY_NONE) {
    // A key message has no position, so the mouse position decides which control the key is meant
    // for.
    const platform::ScreenPoint cursor = platform::GetCursorPos();
    const platform::Rect screen = window.ScreenRect();
    if (HandleKey(cursor.x - screen.left, cursor.y - screen.top, key)) return;
  }
  // Keys the editor does not take go to the host's window (its shortcuts).
  if (window.Root() != &window) window.Root()->Send(message);
  platform::DefaultWindowProc(window, message);
}

void IGraphicsWin::HandleMouseMove(platform::Window& window, const platform::WindowMessage& message) {
  const IMouseKeys keys = KeysOf(message);
  // A drag needs the capture that HandleButtonDown took, so a press begun outside the editor does
  // nothing when it moves in.
  if (message.mouse.left || message.mouse.right) {
    if (platform::GetCapture() == &window && !mEntry) HandleDrag(message.x, message.y, keys);
    return;
  }
  if (!HandleHover(message.x, message.y, keys)) return;
  // Asked for again on each hover, because the system ends mouse tracking once it has reported a
  // leave.
  platform::TrackMouse(window, true, false);
  // Runs just when the mouse reaches another control: the old tip goes and the wait for the next
  // begins. The new index is stored first, as ShowHoverTooltip reads it when the hover message
  // comes.
  if (tooltips && HoveredIndex() != mTooltipControl) {
    mTooltipControl = HoveredIndex();
    HideTooltip();
    if (GetControl(mTooltipControl)) platform::TrackMouse(window, true, true);
  }
}

void IGraphicsWin::HandleButtonDown(platform::Window& window, const platform::WindowMessage& message) {
  HideTooltip();
  // A press beside an open field commits the text on the next tick and does not reach the
  // controls.
  if (mEntry) {
    mEntryState = kEntryCommit;
    return;
  }
  // Focus and capture are taken before the press is handled. A control may open an entry field or
  // a menu in response, and these must be able to take both over.
  platform::SetFocus(&window);
  platform::SetCapture(&window);
  HandlePress(message.x, message.y, KeysOf(message));
}

void IGraphicsWin::HandleEntryNotify(const platform::WindowMessage& message) {
  if (!mEntry || message.controlId != kEntryControlId) return;
  HideTooltip();
  switch (message.entryEvent) {
    case platform::EntryEvent::FocusIn:
      mEntryState = kEntryFocused;
      break;
    // Leaving the field keeps the typed text just as Enter does; Escape alone drops it.
    case platform::EntryEvent::FocusOut:
    case platform::EntryEvent::Enter:
      mEntryState = kEntryCommit;
      break;
    case platform::EntryEvent::Escape:
      mEntryState = kEntryCancel;
      break;
    case platform::EntryEvent::Key:
      break;
  }
}

// Either finishes the text entry or paints, not both in one tick.
void IGraphicsWin::TimerTick() {
  if (mEntry && mEntryState != kEntryIdle) {
    if (mEntryState == kEntryCommit) CommitEntry();
    // The state is read again because CommitEntry runs control code. If that closes the window,
    // the state is already idle and there is no field left to destroy.
    if (mEntryState == kEntryCommit || mEntryState == kEntryCancel)
      DestroyEntry();
    else
      mEntryState = kEntryIdle;
    return;
  }
  if (!CollectDirtyRects() || !mWindow) return;  // the refresh tick may close the window
  for (const platform::Rect& area : DirtyRects()) mWindow->Invalidate(area);
  if (mEntry) {
    // The open field is not painted over.
    mWindow->Validate(mEntryControl->drawBounds.ToRect());
    // Paints at once what is still invalid, so the field's area has to be validated before.
    mWindow->Update();
    // The next tick finds this state, sets it back to idle and returns, so with an unfocused field
    // open painting happens at most on every second tick.
    mEntryState = kEntryPaintedAround;
  } else {
    mWindow->Update();
  }
}

// ---- text entry

void IGraphicsWin::OpenTextEntry(IControl* control, const IFontStyle* style, const IBounds& bounds, const char* text,
                                 IParamValue* param) {
  // One field at a time: a request made while another is open is ignored.
  if (!control || mEntry || !mWindow || !style) return;
  platform::TextEntrySpec spec;
  // The field is made one pixel larger at the right and bottom than the bounds.
  spec.rect = {bounds.left, bounds.top, bounds.right + 1, bounds.bottom + 1};
  spec.text = text ? text : "";
  // Values other than 0 and 2 are centred here, whereas PaintText puts them at the right.
  spec.align = style->align == 0   ? platform::TextAlign::Left
               : style->align == 2 ? platform::TextAlign::Right
                                   : platform::TextAlign::Centre;
  spec.font = style->MakeFontSpec();
  // The field is upright even where the style draws turned text.
  spec.font.escapement = 0;
  spec.font.quality = platform::FontQuality::Default;
  spec.limit = control->entryLengthLimit;
  // Bool and enum values are typed as whole numbers, like int. Without a parameter no filter is
  // set.
  if (param && (param->type == kParamBool || param->type == kParamInt || param->type == kParamEnum))
    spec.filter = platform::EntryFilter::Integer;
  else if (param && param->type == kParamDouble)
    spec.filter = platform::EntryFilter::Number;
  spec.background = style->entryBackground.ToRaster();
  spec.textColour = style->entryText.ToRaster();
  platform::TextEntry* entry = platform::TextEntry::Create(*mWindow, kEntryControlId, spec);
  if (!entry) return;
  // Stored before the focus moves: HandleEntryNotify drops the field's FocusIn as long as mEntry
  // is null.
  mEntry = entry;
  mEntryControl = control;
  mEntryParam = param;
  entry->SelectAll();
  platform::SetFocus(&entry->GetWindow());
  // The field takes the mouse from here: the release of the press that opened it never
  // reaches the editor.
  if (!mouseDown) return;
  if (platform::GetCapture() == mWindow) platform::ReleaseCapture();
  ReleaseTakenByModal(bounds.left, bounds.top, platform::IsKeyDown(platform::kKeyAlt));
}

void IGraphicsWin::CommitEntry() {
  const std::string text = mEntry->Text().substr(0, kMaxEntryTextLength);
  // What a bound control sends of a typed text or value is an edit of its own.
  const bool bound = mEntryControl->IsBound() && plug;
  // Without a parameter the control gets the raw text and decides itself what to do with it.
  if (!mEntryParam) {
    if (bound) BeginEdit(mEntryControl->paramIndex);
    mEntryControl->AcceptTextEntry(text.c_str());
    if (bound) EndEdit();
    return;
  }
  // The parameter's own reading of a text, as a host's text is read: what it refuses (no number,
  // one out of range or not finite) changes nothing.
  double plain = 0.0;
  if (!mEntryParam->PlainFromText(text.c_str(), &plain)) return;
  if (bound) BeginEdit(mEntryControl->paramIndex);
  // Controls work with normalized values, so the number typed in the parameter's own units is
  // converted first.
  mEntryControl->EnterValue(mEntryParam->PlainToNormalized(plain));
  if (bound) EndEdit();
}

// The members are cleared before the window is destroyed. The field loses focus as it goes, and
// with mEntry still set that would ask for another commit.
void IGraphicsWin::DestroyEntry() {
  platform::TextEntry* entry = mEntry;
  mEntry = nullptr;
  mEntryControl = nullptr;
  mEntryParam = nullptr;
  if (entry) platform::DestroyWindow(&entry->GetWindow());
  mEntryState = kEntryIdle;
  if (mWindow) platform::SetFocus(mWindow);
}

// ---- menus and dialogs

IMenuList* IGraphicsWin::ShowPopupMenu(IMenuList* menu, const IBounds& bounds) {
  ForgetCapture();
  if (!menu || !mWindow) return nullptr;
  platform::PopupMenu native;
  // Building the menu and finding the command both count from 0; they must number the items alike
  // for the right one to be found.
  int counter = 0;
  if (!BuildPopupMenu(*menu, counter, native)) return nullptr;
  // The menu opens at the lower left corner of bounds. With the window at 100, 50, left 10 and
  // bottom 30 it appears at 110, 80.
  const platform::Rect screen = mWindow->ScreenRect();
  const std::optional<int> command =
      platform::TrackPopupMenu(*mWindow, native, screen.left + bounds.left, screen.top + bounds.bottom);
  IMenuList* chosen = nullptr;
  if (command) {
    int position = -1;
    int ids = 0;
    chosen = FindMenuForCommand(*menu, *command, ids, position);
    // The chosen list may be a submenu, and the index is set on that list, not on the one passed
    // in.
    if (chosen) chosen->SetChosenIndex(position);
  }
  // The menu takes the mouse release, so the press that opened it is ended here by hand.
  ReleaseTakenByModal(bounds.left, bounds.top, platform::IsKeyDown(platform::kKeyAlt));
  // The window may have been closed while the menu was open.
  if (mWindow) mWindow->InvalidateAll();
  return chosen;
}

int IGraphicsWin::ShowMessageBox(const char* text, const char* caption, int type) {
  return platform::ShowMessageBox(GetTopLevelWindow(), text ? text : "", caption ? caption : "", type);
}

// fileName goes in as the suggested name and comes back as the full path, or empty if the dialog
// was cancelled. Action 1 saves, 2 picks a folder and other values open a file.
void IGraphicsWin::ShowFileDialog(HeapString* fileName, int action, HeapString* folder, const char* extensions) {
  if (!fileName) return;
  if (!mWindow) {
    fileName->Set("");
    return;
  }
  platform::FileDialogRequest request;
  request.save = action == 1;
  request.chooseFolder = action == 2;
  request.fileName = std::string(fileName->Get()).substr(0, kMaxFileNameLength);
  // This fills in the caller's own string, which keeps the desktop path even if the dialog is
  // cancelled.
  if (folder && folder->GetLength() == 0) GetDesktopPath(folder);
  if (folder) request.folder = folder->Get();
  // Extensions are separated by spaces: "wav aif" becomes the filter "*.wav;*.aif", with "wav" as
  // the default extension.
  if (extensions && *extensions && !request.chooseFolder) {
    std::string filter;
    const char* p = extensions;
    while (*p) {
      while (*p == ' ') ++p;
      const char* start = p;
      while (*p && *p != ' ') ++p;
      // Reached after trailing spaces, where no further word follows; without it an empty
      // extension would be added.
      if (p == start) break;
      const std::string extension(start, p);
      if (request.defaultExtension.empty()) request.defaultExtension = extension;
      if (!filter.empty()) filter += ";";
      filter += "*." + extension;
    }
    request.filter = filter;
  }
  request.pathMustExist = true;
  if (request.save)
    request.overwritePrompt = true;
  else
    request.fileMustExist = true;
  const std::optional<std::string> chosen = platform::ShowFileDialog(*mWindow, request);
  if (!chosen) {
    fileName->Set("");
    return;
  }
  if (request.chooseFolder) {
    std::string path = *chosen;
    // Folders are returned with a separator at the end, as in the file case below, so a file name
    // can be appended directly.
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    if (folder) SetCut(folder, path, kMaxFolderLength);
    fileName->Set(path.c_str());
    return;
  }
  // The cut keeps the separator: "/a/b.wav" gives the folder "/a/", and fileName gets the whole
  // path. A bare name gives an empty folder.
  const size_t cut = chosen->find_last_of("/\\");
  if (folder) SetCut(folder, cut == std::string::npos ? std::string() : chosen->substr(0, cut + 1), kMaxFolderLength);
  fileName->Set(chosen->c_str());
}

bool IGraphicsWin::ShowColourChooser(IArgbColour* colour, const char* title) {
  if (!mWindow || !colour) return false;
  // Kept as a member so that the user's custom colours are still there the next time. They start
  // as zeros.
  if (!mCustomColours) mCustomColours = std::make_unique<std::array<uint32_t, 16>>();
  platform::ColourDialogRequest request;
  // Packed with red on top: 0x12, 0x34 and 0x56 become 0x123456. Alpha is left out and stays
  // unchanged in the caller's colour.
  request.rgb = (static_cast<uint32_t>(colour->R) << 16) | (static_cast<uint32_t>(colour->G) << 8) |
                static_cast<uint32_t>(colour->B);
  request.customColours = mCustomColours.get();
  if (title) request.title = title;
  const std::optional<uint32_t> chosen = platform::ShowColourDialog(*mWindow, request);
  if (!chosen) return false;
  colour->R = (*chosen >> 16) & 0xff;
  colour->G = (*chosen >> 8) & 0xff;
  colour->B = *chosen & 0xff;
  return true;
}

// Without a question the address is opened straight away. False covers a refusal by the user as
// well as a failure.
bool IGraphicsWin::OpenUrl(const char* address, const char* caption, const char* question, const char* offlineText) {
  if (!address) return false;
  const std::string boxCaption = caption ? caption : "";
  if (question &&
      platform::ShowMessageBox(mWindow, question, boxCaption, platform::kMessageBoxYesNo) != platform::kAnswerYes)
    return false;
  // Both being offline and a failed opening lead to the offline text.
  if (platform::IsOnline() && platform::OpenWebAddress(address)) return true;
  if (offlineText) platform::ShowMessageBox(mWindow, offlineText, boxCaption, platform::kMessageBoxOk);
  return false;
}

// A null text is allowed and just tells whether there is text to fetch. On failure the string is
// emptied, so no old content remains.
bool IGraphicsWin::GetClipboardText(HeapString* text) {
  std::string clipboard;
  if (!platform::GetClipboardText(clipboard)) {
    if (text) text->Set("");
    return false;
  }
  if (text) text->Set(clipboard.c_str());
  return true;
}

// ---- folders and resources

void IGraphicsWin::GetHostPath(HeapString* path) { SetCut(path, platform::HostProgramFolder(), kMaxFolderLength); }
void IGraphicsWin::GetPluginPath(HeapString* path) {
  SetCut(path, platform::ModuleFolder(moduleHandle), kMaxFolderLength);
}
void IGraphicsWin::GetDesktopPath(HeapString* path) { SetCut(path, platform::DesktopFolder(), kMaxFolderLength); }
void IGraphicsWin::GetAppDataPath(HeapString* path, bool common) {
  SetCut(path, common ? platform::CommonAppDataFolder() : platform::LocalAppDataFolder(), kMaxFolderLength);
}

// Ownership passes to the caller; the loaders in IGraphics hand the bitmap on to a cache.
platform::RasterBitmap* IGraphicsWin::LoadImageResource(int resourceId, const char* name) {
  return LoadPngResource(moduleHandle, resourceId, name).release();
}

// ---- timer, cursor, opacity, tooltips

void IGraphicsWin::SetFrameRate(int framesPerSecond) {
  // A rate of 0 or less would make no period.
  if (framesPerSecond <= 0 || framesPerSecond == frameRate) return;
  // Whole milliseconds: 60 gives 16, and rates above 1000 would give 0 and are raised to 1.
  const int period = std::max(1, 1000 / framesPerSecond);
  if (mWindow) mWindow->SetTimer(kRedrawTimerId, static_cast<unsigned>(period));
  // Also stored without a window, since the Create message sets its timer from it.
  frameRate = framesPerSecond;
}

// Values other than 0 and 1 leave the cursor as it is.
void IGraphicsWin::SetCursorShape(int shape) {
  if (shape == 0) platform::SetCursorShape(platform::CursorShape::Arrow);
  if (shape == 1) platform::SetCursorShape(platform::CursorShape::ResizeNwSe);
}

// Acts on the parent window given to OpenWindow, not on the editor's own.
void IGraphicsWin::SetWindowOpacity(int alpha) {
  if (mParent && platform::IsWindow(mParent)) mParent->SetOpacity(alpha);
}

// The flag makes repeated calls harmless: the first position is kept, and hiding and showing stay
// in pairs, as the system counts them.
void IGraphicsWin::HideCursor() {
  if (cursorHidden) return;
  const platform::ScreenPoint position = platform::GetCursorPos();
  cursorX = position.x;
  cursorY = position.y;
  platform::ShowCursor(false);
  cursorHidden = true;
}

void IGraphicsWin::ShowCursor() {
  if (!cursorHidden) return;
  // Moved back while still hidden, so the cursor reappears where it vanished without a visible
  // jump.
  platform::SetCursorPos(cursorX, cursorY);
  platform::ShowCursor(true);
  cursorHidden = false;
}

void IGraphicsWin::ShowHoverTooltip() {
  const IControl* control = GetControl(mTooltipControl);
  if (!control) return;
  UpdateTipText(control->TooltipText());
  tooltipShown = true;
}

void IGraphicsWin::HideTooltip() {
  // Saves setting the text again on each press or key notification when no tip is up.
  if (!tooltipShown) return;
  UpdateTipText(nullptr);
  tooltipShown = false;
}

void IGraphicsWin::UpdateTipText(const char* text) {
  if (mTooltip) mTooltip->SetText(text ? text : "");
}

// ---- size

bool IGraphicsWin::Resize(int newWidth, int newHeight, int keepControls) {
  const int oldWidth = width;
  const int oldHeight = height;
  // The old size is saved before this call because the base class may change width and height.
  const bool hostTookSize = IGraphics::Resize(newWidth, newHeight, keepControls);
  if ((newWidth == oldWidth && newHeight == oldHeight) || !mWindow) return true;
  const platform::Rect outer = mWindow->RectInParent();
  // The change is added to the outer size, which keeps any border: an outer width of 410 and a
  // step from 400 to 450 give 460.
  const int outerWidth = outer.Width() + newWidth - oldWidth;
  const int outerHeight = outer.Height() + newHeight - oldHeight;
  // Without a plug object the window is sized as for VST2.
  const int format = plug ? plug->FormatId() : kFormatVST2;
  if (format != kFormatVST2 && format != kFormatApp) {
    // An AAX host sizes its view itself.
    if (format != kFormatAAX) mWindow->SetSize(outerWidth, outerHeight);
  } else if (hostTookSize) {
    mWindow->SetSize(outerWidth, outerHeight);
  } else {
    // The host did not take the new size, so the windows around the editor are resized from here.
    SizeWindowChain(outerWidth, outerHeight);
  }
  mWindow->Invalidate({0, 0, newWidth, newHeight});
  return true;
}

// Sizes the editor window and the host's windows around it that only frame it: each parent
// keeps its border around the child, measured before anything changes.
void IGraphicsWin::SizeWindowChain(int newWidth, int newHeight) {
  platform::Window* current = mWindow;
  int extraWidth = 0;
  int extraHeight = 0;
  while (true) {
    platform::Window* parent = current->Parent();
    // The walk ends at a window without a parent and below an MDI client area, which is not
    // resized itself.
    if (!parent || parent->ClassName() == "MDIClient") {
      current->SetSize(newWidth + extraWidth, newHeight + extraHeight);
      return;
    }
    const platform::Rect inner = current->ScreenRect();
    const platform::Rect frame = parent->ScreenRect();
    // Must be read before SetSize changes the child. A child 400 wide in a parent 420 wide adds
    // 20, so for a new width of 500 the parent gets 520.
    const int borderWidth = frame.Width() - inner.Width();
    const int borderHeight = frame.Height() - inner.Height();
    current->SetSize(newWidth + extraWidth, newHeight + extraHeight);
    // So large a difference means that the parent holds more than the editor, so it keeps its
    // size.
    if (borderWidth > kMaxFrameBorder || borderHeight > kMaxFrameBorder) return;
    extraWidth += borderWidth;
    extraHeight += borderHeight;
    // A difference of exactly two dialog frames marks the outermost window to resize: it is sized
    // here and the walk stops.
    if (borderWidth == 2 * platform::kDialogFrameWidth) {
      parent->SetSize(newWidth + extraWidth, newHeight + extraHeight);
      return;
    }
    current = parent;
  }
}
