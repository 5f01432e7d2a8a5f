#pragma once
// A dialog on the screen: a top-level window that shows a DialogModel and reports what the user
// does to the dialog's procedure. Controls are placed as a dialog template places them, in dialog
// units of the system face (a quarter of its average character width across, an eighth of its
// line height down), so texts fit their controls as they do on Windows. A click on a button or a
// check box, and a new entry chosen from a drop-down list's popup, reach the handler; Enter is
// the default button, Escape and the close box are Cancel. The buttons and check boxes are the
// tab stops: the keyboard starts on the first, Tab and Shift+Tab move it on and back (a dotted
// frame shows where), Space acts on it as a click does. The window follows the model's changes
// on its next timer tick. The same code runs on every back end, headless in tests.
#include <functional>
#include <memory>

#include "platform/graphics/DialogModel.h"
#include "platform/graphics/RasterBitmap.h"

namespace platform {

class Window;
struct WindowMessage;

class DialogWindow {
 public:
  using Handler = std::function<void(int id, DialogNotify notify)>;

  DialogWindow(DialogModel& model, Handler handler);
  ~DialogWindow();  // the window goes and the focus returns where it was
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  // Makes the window, centred on the screen, draws it and shows it with the keyboard focus. The
  // dialog is modal: its owner (the program's main window) stays beneath it and takes no input
  // until the dialog window goes. False when no window can be made.
  bool Open(Window* owner);
  Window* GetWindow() const noexcept { return mWindow; }
  // A control's rectangle in the window, in pixels; empty for a control the dialog lacks.
  Rect ControlRect(int id) const;
  Rect ToPixels(const Rect& units) const;
  // The control the keyboard is on (kStaticControl: none).
  int KeyboardControl() const noexcept { return mKeyboard; }

  static constexpr const char* kClassName = "Dialog";

 private:
  static intptr_t Proc(Window& window, const WindowMessage& message);
  const DialogControl* ControlAt(int x, int y) const;
  void Paint();
  void DrawControl(RasterBitmap& b, const DialogControl& control) const;
  void Notify(int id, DialogNotify notify);
  void OpenList(const DialogControl& control);
  void Press(int x, int y);
  void Release(int x, int y);
  void MoveKeyboard(bool back);  // to the next (previous) tab stop
  void Activate(int id);         // what a click on the control does

  DialogModel& mModel;
  Handler mHandler;
  Window* mWindow = nullptr;
  Window* mOwner = nullptr;
  Window* mFocusBefore = nullptr;
  std::unique_ptr<RasterMemBitmap> mDrawing;
  int mBaseX = 6, mBaseY = 13;  // dialog base units, pixels
  uint64_t mShownRevision = ~uint64_t(0);
  int mPressed = kStaticControl;  // the button or check box held down
  bool mPressedInside = false;
  bool mPressedByKey = false;      // held down with Space
  int mKeyboard = kStaticControl;  // the tab stop the keyboard is on
};

}  // namespace platform
