#pragma once
// The editor of one plug-in instance, apart from the window system: it owns the controls (the
// list order is the painting order, the last control the topmost), keeps the off-screen drawing
// bitmap, decides what to repaint on each timer tick, routes mouse and key events, tells the
// plug-in when a parameter edit begins and ends, offers the drawing primitives of the controls,
// opens value entry and runs the instance's background thread. IGraphicsWin puts it on a window.
//
// Threads. The editor thread is the one that made the editor and then the one that opened its
// window (the host's UI thread): everything here is for it, input, painting and the redraw tick
// among them, except what says otherwise. Four calls may come from any thread, the audio thread
// included (a host's parameter queues, the product's reaction to them): SetControlValue,
// ReceiveParameterValue, SetParameterControlsGreyed and SetParameterControlsHidden. From another
// thread they only leave word for the editor, without a wait or an allocation, and the next
// redraw tick applies it. Meter read-outs take the MeterHandover road instead
// (framework/core/MeterHandover.h). The editor takes the instance lock only in the plug-in's
// calls that take it themselves (SetParameterFromGUI); nothing here holds a lock of its own
// while calling the plug-in. The background thread calls only the plug-in's BackgroundTick.
//
// Edit gestures: every BeginParameterEdit is followed by exactly one EndParameterEdit, and the
// values a control sends while handling a press (also those chosen from a menu it opens) lie
// between the two.
#include <atomic>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "framework/core/HeapString.h"
#include "framework/core/IMutex.h"
#include "framework/core/PointerList.h"
#include "framework/graphics/core/IArgbColour.h"
#include "framework/graphics/core/IBlendSpec.h"
#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/IFontCache.h"
#include "framework/graphics/core/IFontStyle.h"
#include "framework/graphics/core/IImageCache.h"
#include "framework/graphics/core/SharedScaledImages.h"
#include "framework/graphics/core/IMouseKeys.h"
#include "framework/graphics/core/ISkinImage.h"
#include "platform/aax/AAX_IViewContainer.h"
#include "platform/graphics/DirtyRects.h"
#include "platform/graphics/RasterBitmap.h"
#include "platform/os/Thread.h"

class IControl;
class IFxBase;
class IMenuList;
class IParamValue;
namespace platform {
class Window;
}

class IGraphics {
 public:
  static constexpr int kDefaultFrameRate = 25;
  static constexpr int kIdleTickMs = 10;
  static constexpr int kQuietTicksBeforeIdle = 20;

  IGraphics(IFxBase* plug, int width, int height, int frameRate);
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // ---- Virtual operations, in the order of the virtual table (IGraphicsWin supplies the
  // window's). All of them are for the editor thread: the one that made the editor, then the
  // one that opened its window (the host's UI thread). The dialogs and menus are modal: they
  // return when the user is done, the window's messages running meanwhile.
  // Copies the areas from the drawing bitmap to the window, shown together; the end of
  // PaintControls.
  virtual bool PresentToScreen(std::span<const platform::Rect> areas) = 0;
  // Fits bounds to the text in the style (PaintText's measuring); false without a font.
  virtual bool MeasureText(IFontStyle* style, const char* text, IBounds* bounds);
  // The raster fonts made so far, each when first measured or drawn with.
  int FontCount() const noexcept { return mFontCache.Count(); }
  // Closes an open text-entry field on the next redraw tick, its text dropped.
  virtual void CancelTextEntry() = 0;
  // The editor's new size: the drawing bitmap renewed and, with keepControls 0, every control
  // deleted (GuiReleased is not called); then the plug-in's ResizeEditorWindow(width, height,
  // keepControls), whose answer it returns: whether the host took the size.
  virtual bool Resize(int width, int height, int keepControls);
  // Deletes every control (an open edit ended first), renews the drawing bitmap, then the
  // plug-in's GuiReleased.
  virtual void RemoveAllControls();
  virtual bool IsWindowOpen();
  virtual const char* GetBackendName();  // "" in the base
  // A message box over the host's window; the button pressed (the window system's answer).
  virtual int ShowMessageBox(const char* text, const char* caption, int type) = 0;
  // The menu below bounds; the (sub)menu an item was chosen from, its chosen index set, or null.
  virtual IMenuList* ShowPopupMenu(IMenuList* menu, const IBounds& bounds) = 0;
  // An entry field over bounds holding text. The redraw tick commits it: into param as one edit
  // (value texts, else a number, see IGraphicsWin), or for no param to control->AcceptTextEntry.
  virtual void OpenTextEntry(IControl* control, const IFontStyle* style, const IBounds& bounds, const char* text,
                             IParamValue* param) = 0;
  // The host program's folder, the plug-in file's, the desktop and the application data.
  virtual void GetHostPath(HeapString* path) = 0;
  virtual void GetPluginPath(HeapString* path) = 0;
  virtual void GetDesktopPath(HeapString* path) = 0;
  virtual void GetAppDataPath(HeapString* path, bool common) = 0;
  // An open (action 0), save (1) or folder (2) dialog; fileName is "" when cancelled, folder the
  // chosen file's folder. A folder dialog starts in the folder and gives the chosen folder, ending
  // in a separator, as both fileName and folder; it filters nothing.
  virtual void ShowFileDialog(HeapString* fileName, int action, HeapString* folder, const char* extensions) = 0;
  // True when a colour was chosen into colour.
  virtual bool ShowColourChooser(IArgbColour* colour, const char* title) = 0;
  // After a yes to question (when given), the address in the browser; true when it opened.
  virtual bool OpenUrl(const char* address, const char* caption = nullptr, const char* question = nullptr,
                       const char* offlineText = nullptr) = 0;
  // The editor's window as a child of parent, with its redraw timer (frameRate a second);
  // the calling thread becomes the editor thread. The wrapper calls it when the host opens the
  // editor, then the plug-in's GuiOpened. Null when no window could be made.
  virtual platform::Window* OpenWindow(platform::Window* parent) = 0;
  // Destroys the window: an open edit ends, an entry field's text is dropped.
  virtual void CloseWindow() = 0;
  virtual platform::Window* GetWindowHandle() = 0;  // null while closed
  virtual bool GetClipboardText(HeapString* text) = 0;
  virtual void SetFrameRate(int framesPerSecond) = 0;
  virtual void SetCursorShape(int shape) = 0;  // 0 arrow, 1 diagonal resize
  virtual void SetWindowOpacity(int alpha) = 0;
  // Stops the background thread first, then deletes the controls. The plug-in deletes its
  // editor; DestroyPlugin has stopped the thread before.
  virtual ~IGraphics();
  virtual void HideCursor();
  virtual void ShowCursor();
  // The PNG resource of the plug-in file, decoded, owned by the caller; null when missing or
  // not decodable. Products use LoadSkinImage.
  virtual platform::RasterBitmap* LoadImageResource(int resourceId, const char* name) = 0;

  // The drawing bitmap: made when the plug-in connects the editor, renewed with the control list
  // and the size.
  void CreateDrawBitmaps();
  platform::RasterBitmap* DrawBitmap() const noexcept { return mDrawBitmap.get(); }

  // Control list. AddControl takes ownership and returns the index (-1, the control deleted, when
  // the list cannot grow); the tooltip is the control's when not null.
  int AddControl(IControl* control, const char* tooltip = nullptr);
  void AddBackgroundPanel(const IArgbColour& colour);
  // A one-frame skin image as an unbound image control at (0, 0), at index 0 so it paints first.
  void AddBackgroundImage(int resourceId, const char* name);
  IControl* GetControl(int index) const noexcept;
  int ControlCount() const noexcept { return mControls.Count(); }
  // A value for control index (IControl::ReceiveValue), from any thread. From another thread
  // than the editor's it is handed over and reaches the control on the next redraw tick. A
  // control has at most one value waiting, the latest, so a meter fed every block while no
  // window ticks never fills the hand-over. When the hand-over is busy the value is dropped
  // rather than waited for.
  void SetControlValue(int index, double value);
  // The parameter's value (plain unless isNormalized) to every control bound to it and every
  // aux entry of it, never sent back to the plug-in. From any thread: from another thread than
  // the editor's the parameter is only marked, and the next redraw tick shows the value the
  // parameter has then, so nothing is dropped and nothing shown is older than the parameter.
  void ReceiveParameterValue(int paramIndex, double value, bool isNormalized);
  // The value as the user's entry on every control bound to the parameter, each of which sends
  // it to the plug-in (IControl::EnterValue); an editing rule's own change, so IsEditorGesture
  // holds while a button is held. Editor thread.
  void EnterParameterValue(int paramIndex, double value, bool isNormalized);
  // The normalised value as an edit of every control bound to the parameter, in list order.
  void EnterValueOnBoundControls(int paramIndex, double value) { EnterParameterValue(paramIndex, value, true); }
  // Every control bound to the parameter greyed (dimmed, refusing the mouse) or hidden. From
  // any thread, as ReceiveParameterValue; the latest call wins, whichever thread made it.
  void SetParameterControlsGreyed(int paramIndex, bool greyed);
  void SetParameterControlsHidden(int paramIndex, bool hidden);
  // Whether the caller runs on the editor thread, where controls may be touched directly; a
  // product reacting to a change elsewhere leaves word for its tick instead.
  bool OnEditorThread() const noexcept { return mWindowThread.load() == std::this_thread::get_id(); }
  // IControl::RefreshValue(send) on every control.
  void RefreshAllControls(bool send);
  void ApplyScale(int refWidth, int refHeight, double scaleX, double scaleY);
  // Owned; receives the keys that no other control takes.
  void SetKeyCatcher(IControl* control);
  // Not owned; receives every key while set (null ends it).
  void SetKeyFocus(IControl* control) noexcept { mKeyFocus = control; }

  // Drawing primitives; a null blend copies with the source's alpha at weight 1.
  bool FillBounds(const IArgbColour& colour, const IBounds& bounds, const IBlendSpec* blend = nullptr);
  // Many bounds of one colour in one pass, as one shape: where they overlap the colour lands once.
  bool FillBoundsList(const IArgbColour& colour, const IBounds* bounds, int count, const IBlendSpec* blend = nullptr);
  bool PaintLine(const IArgbColour& colour, float x1, float y1, float x2, float y2, const IBlendSpec* blend = nullptr,
                 bool antialias = false);
  bool PaintLineColourAlpha(const IArgbColour& colour, float x1, float y1, float x2, float y2,
                            const IBlendSpec* blend = nullptr, bool antialias = false);
  bool PaintCircle(const IArgbColour& colour, int cx, int cy, float radius, const IBlendSpec* blend = nullptr,
                   bool antialias = false);
  bool FillTriangle(const IArgbColour& colour, int x1, int y1, int x2, int y2, int x3, int y3,
                    const IBlendSpec* blend = nullptr);
  // A one-pixel arc about the centre from the start to the end angle (radians, clockwise, 0 up).
  bool PaintArc(const IArgbColour& colour, int cx, int cy, float radius, double start, double end,
                const IBlendSpec* blend = nullptr, bool antialias = false);
  // The bounds with corners rounded to the radius: three rectangles and four discs centred the
  // radius in from the corners (the right and bottom ones one pixel further in). Always true.
  bool FillRoundedBounds(const IArgbColour& colour, const IBounds& bounds, const IBlendSpec* blend, int radius,
                         bool antialias = false);
  // A line between fractional end points, at the blend's weight. Always true.
  bool PaintLineF(const IArgbColour& colour, float x1, float y1, float x2, float y2, const IBlendSpec* blend = nullptr);
  // Connected lines through (x, y) pairs, a pair that is not a number breaking the run, at the
  // colour's alpha over the whole path. Always true.
  bool PaintPolyline(const IArgbColour& colour, const double* xy, int pointCount, double width,
                     const IBlendSpec* blend = nullptr, bool antialias = false);
  // The one-pixel outline of the bounds with corners rounded to the radius. Always true.
  bool PaintRoundedBounds(const IArgbColour& colour, const IBounds& bounds, const IBlendSpec* blend, int radius);
  // The one-pixel border inside the bounds; true when all four edges were filled.
  bool PaintBoundsFrame(const IArgbColour& colour, const IBounds& bounds, const IBlendSpec* blend = nullptr);
  // Composites a premultiplied ARGB32 cairo image surface at the destination, clipped to the
  // drawing area, without copying its pixels. Always true; nothing lands without a drawing bitmap.
  bool BlitCairoSurface(cairo_surface_t* surface, const IBounds& dest);
  bool PaintImage(const ISkinImage& image, const IBounds& dest, int srcX, int srcY, const IBlendSpec* blend = nullptr);
  bool PaintImageFrame(const ISkinImage& image, const IBounds& dest, int frame, const IBlendSpec* blend = nullptr);
  // Copies the bitmap to the target's top left, within the target and the drawing area.
  bool BlitBitmapClipped(const platform::RasterBitmap* bitmap, const IBounds& target,
                         const IBlendSpec* blend = nullptr);
  // Drawing into an off-screen bitmap of the caller's (a picture a control keeps between
  // paints). FillBitmap fills bounds.Width() x bounds.Height() pixels from the bitmap's origin:
  // blend mode 1 makes them the colour, alpha and all (an alpha of 0 clears them), the other
  // modes draw the colour over them as FillBounds does. PutBitmapPixel sets the pixel nearest to
  // (x, y) (each coordinate plus 0.5, truncated): in mode 1 at weight 1 it becomes the colour,
  // otherwise the colour lands by the blend as a one-pixel fill would. Both false when nothing
  // lands in the bitmap.
  bool FillBitmap(platform::RasterBitmap* bitmap, const IArgbColour& colour, const IBounds& bounds,
                  const IBlendSpec* blend = nullptr);
  bool PutBitmapPixel(platform::RasterBitmap* bitmap, const IArgbColour& colour, double x, double y,
                      const IBlendSpec* blend = nullptr);
  // The whole image turned clockwise by angle radians, its centre on (cx, cy) before turning,
  // about a point yOffset below that centre; bilinear. Always true.
  bool PaintRotatedImage(const ISkinImage& image, int cx, int cy, double angle, int yOffset,
                         const IBlendSpec* blend = nullptr);
  // A knob of three images at (x, y), the base's size: the base's colours show where the mask,
  // turned clockwise by angle degrees about the centre, has alpha (the mask's own colour adding
  // to them), and the top image, turned alike, lies over that. Composed in a scratch bitmap of
  // the editor, then drawn within the drawing area with the blend. Always true.
  bool PaintRotatedMask(const ISkinImage& base, const ISkinImage& mask, const ISkinImage& top, int x, int y,
                        double angle, const IBlendSpec* blend = nullptr);
  // With measure set nothing is drawn and the bounds are fitted to the text.
  bool PaintText(IFontStyle* style, const char* text, IBounds* bounds, bool measure = false);

  // Images and fonts from the caches.
  platform::RasterCachedFont* GetCachedFont(IFontStyle* style);
  ISkinImage LoadSkinImage(int resourceId, const char* name, int frameCount = 1, bool horizontal = false);
  ISkinImage LoadSkinImageCached(int resourceId, const char* name, int frameCount = 1, bool horizontal = false);
  // A resampled copy whose bitmap belongs to the caller.
  ISkinImage MakeScaledImage(const ISkinImage& image, int width, int height);
  // A resampled copy, one per source and size, shared with the other editors of the process
  // (SharedScaledImages.h) and held by this one until ClearScaledImageCache; at the image's own
  // size the image itself.
  ISkinImage GetScaledImage(const ISkinImage& image, int width, int height);
  void ClearScaledImageCache();

  // Value entry for a bound parameter: a menu of its value texts, else a text field.
  void OpenParameterEntry(IControl* control, IParamValue* param, const IBounds& bounds);

  // Redraw cycle, the window's timer on the editor thread: what other threads left is applied,
  // then the plug-in's GuiRefreshTick runs; true when something must be repainted: DirtyRects
  // then holds the dirty controls' bounds (and what the refresh tick added), apart unless they
  // overlap or nearly touch (platform::DirtyRects). PaintControls paints the controls in each
  // area and presents them all.
  bool CollectDirtyRects();
  std::span<const platform::Rect> DirtyRects() const noexcept { return mDirty.Rects(); }
  bool PaintControls(std::span<const platform::Rect> areas);
  bool PaintControls(const IBounds& area) {
    const platform::Rect r = area.ToRect();
    return PaintControls(std::span(&r, 1));
  }
  bool PaintDirtyRects() { return PaintControls(mDirty.Rects()); }

  // Input routing, in editor pixels, from the window's messages. A press on a bound control
  // begins the parameter's edit (BeginParameterEdit) before the control sees it, its release
  // ends it after; an AAX host may take the press first (viewContainer).
  void HandlePress(int x, int y, const IMouseKeys& keys);
  void HandleDrag(int x, int y, const IMouseKeys& keys);
  void HandleRelease(int x, int y, const IMouseKeys& keys);
  bool HandleDoubleClick(int x, int y, const IMouseKeys& keys);
  bool HandleHover(int x, int y, const IMouseKeys& keys);
  void HandleMouseLeaveWindow();
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta);
  bool HandleKey(int x, int y, int key);
  void HandleFileDrop(const char* path, int x, int y);
  // The parameter of the last press made with the RTAS host's automation keys (Control with
  // the Windows key), then -1 again; -1 when there was none.
  int TakeAutomationClickParameter() noexcept;

  // Background thread: calls the plug-in's BackgroundTick every 10 ms (plus the tick's own
  // time), holding no lock. CreatePlugin starts it once the product object is complete and
  // DestroyPlugin stops it before the object's teardown, whether the window is open or not.
  bool StartIdleThread();
  void StopIdleThread();
  bool IdleThreadRunning() const noexcept { return mIdleRunning.load(); }

  int CapturedIndex() const noexcept { return mCaptured; }
  int HoveredIndex() const noexcept { return mHovered; }

  IFxBase* plug;  // not owned
  int width;
  int height;
  double guiScaleX = 1.0;
  double guiScaleY = 1.0;
  double imageScaleX = 1.0;
  double imageScaleY = 1.0;
  int frameRate;
  IBounds drawArea;
  bool cursorHidden = false;
  int cursorX = -1;
  int cursorY = -1;
  bool hoverHandling = false;
  bool paintAllInArea = true;
  bool tooltips = false;
  bool fileDrops = false;
  bool mouseDown = false;
  // The user at work on the editor: its input handling on its own thread, with the button held
  // or for a wheel step (of a control whose wheel counts, IControl::wheelIsGesture). What the
  // editor sends the plug-in meanwhile is a gesture (IFxBase::IsEditorGesture); what a host sets
  // then is not, nor what a product sends through the editor in reply to a host.
  bool GestureHeld() const noexcept;
  IMouseKeys lastKeys{};
  int automationClickParam = -1;
  // The AAX host's view container, set by the AAX editor wrapper before the window opens.
  platform::AAX_IViewContainer* viewContainer = nullptr;

 protected:
  // Index of the topmost control under the point that takes the mouse, -1 for none.
  int HitSearch(int x, int y, bool hover) const;
  // Deletes every control and renews the drawing bitmaps; an open edit is ended first.
  void ClearControls();
  void ForgetCapture() noexcept {
    mCaptured = -1;
    mLastX = -1;
    mLastY = -1;
  }
  // The editor's thread: the one that paints and handles input.
  void RememberWindowThread() noexcept { mWindowThread.store(std::this_thread::get_id()); }
  // The window went away with the mouse perhaps still down: no release will come.
  void AbandonInput();
  // A modal part (a menu, an entry field) took the button's release: the control under the
  // point gets it now, and an open edit ends once the running handler has sent its value.
  void ReleaseTakenByModal(int x, int y, bool alt);
  void BeginEdit(int paramIndex);
  void EndEdit();

 private:
  static void IdleThreadMain(void* self);
  void InsertBackground(IControl* control);
  int TargetIndex(int x, int y) const { return mCaptured >= 0 ? mCaptured : HitSearch(x, y, false); }
  // A release while a control's handler runs comes from a menu the handler opened: the handler
  // may still send the chosen value, so the edit ends when the handler returns.
  void EnterHandler() noexcept { ++mHandlerDepth; }
  void LeaveHandler();
  bool OfferPressToHost(const IControl* control, const IMouseKeys& keys);
  bool IsAutomationClick(const IMouseKeys& keys) const;

  PointerList mControls;
  std::unique_ptr<platform::RasterBitmap> mDrawBitmap;
  std::vector<platform::Rect> mRects;  // FillBoundsList's, kept between paints
  platform::DirtyRects mDirty;
  std::unique_ptr<platform::RasterBitmap> mRotationScratch;  // PaintRotatedMask's, remade for a new size
  bool mRescaling = false;
  int mQuietTicks = 0;
  int mCaptured = -1;
  int mHovered = -1;
  int mLastX = 0;
  int mLastY = 0;
  IControl* mKeyCatcher = nullptr;  // owned
  IControl* mKeyFocus = nullptr;
  int mEditParam = -1;         // parameter whose edit began and has not ended
  bool mHostHasPress = false;  // the host's view container took the captured press
  int mHandlerDepth = 0;
  bool mEndAfterHandler = false;
  bool mWheelTurning = false;

  struct HandedValue {
    int index;
    double value;
  };
  static constexpr int kHandOverCapacity = 1024;
  void ApplyHandedOverValues();
  // The parameters whose controls another thread changed, one word of kPending flags each, made
  // for the plug-in's parameters when the editor is; mParametersMarked says some word is set.
  void MarkParameter(int paramIndex, uint8_t set, uint8_t clear) noexcept;
  void ForgetMark(int paramIndex, uint8_t bits) noexcept;
  void ApplyMarkedParameters();
  void ReceiveOnBoundControls(int paramIndex, double normalized);
  void GreyBoundControls(int paramIndex, bool greyed);
  void HideBoundControls(int paramIndex, bool hidden);
  int mMarkCount = 0;
  std::unique_ptr<std::atomic<uint8_t>[]> mMarks;
  std::atomic<bool> mParametersMarked{false};
  std::atomic<std::thread::id> mWindowThread{};
  IMutex mHandOverLock;
  std::unique_ptr<HandedValue[]> mHandOver{new HandedValue[kHandOverCapacity]};
  std::unique_ptr<HandedValue[]> mApplying{new HandedValue[kHandOverCapacity]};
  int mHandOverCount = 0;

  IImageCache mImageCache;
  IFontCache mFontCache;
  ScaledImageHolds mScaledImages;  // shared with the process's other editors

  platform::Thread mIdleThread;
  platform::AutoResetEvent mIdleStop;
  std::atomic<bool> mIdleRunning{false};
};
