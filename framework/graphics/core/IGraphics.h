#pragma once
// The editor of one plug-in instance, apart from the window system: it owns the controls (the
// list order is the painting order, the last control the topmost), keeps the off-screen drawing
// bitmap, decides what to repaint on each timer tick, routes mouse and key events, tells the
// plug-in when a parameter edit begins and ends, offers the drawing primitives of the controls,
// opens value entry and runs the instance's background thread. IGraphicsWin puts it on a window.
//
// Edit gestures: every BeginParameterEdit is followed by exactly one EndParameterEdit, and the
// values a control sends while handling a press (also those chosen from a menu it opens) lie
// between the two.
#include <atomic>
#include <memory>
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
#include "framework/graphics/core/IMouseKeys.h"
#include "framework/graphics/core/ISkinImage.h"
#include "platform/aax/AAX_IViewContainer.h"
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

  virtual bool PresentToScreen(const IBounds& area) = 0;
  virtual bool MeasureText(IFontStyle* style, const char* text, IBounds* bounds);
  // The raster fonts made so far, each when first measured or drawn with.
  int FontCount() const noexcept { return mFontCache.Count(); }
  virtual void CancelTextEntry() = 0;
  virtual bool Resize(int width, int height, int keepControls);
  virtual void RemoveAllControls();
  virtual bool IsWindowOpen();
  virtual const char* GetBackendName();
  virtual int ShowMessageBox(const char* text, const char* caption, int type) = 0;
  virtual IMenuList* ShowPopupMenu(IMenuList* menu, const IBounds& bounds) = 0;
  virtual void OpenTextEntry(IControl* control, const IFontStyle* style, const IBounds& bounds, const char* text,
                             IParamValue* param) = 0;
  virtual void GetHostPath(HeapString* path) = 0;
  virtual void GetPluginPath(HeapString* path) = 0;
  virtual void GetDesktopPath(HeapString* path) = 0;
  virtual void GetAppDataPath(HeapString* path, bool common) = 0;
  virtual void ShowFileDialog(HeapString* fileName, int action, HeapString* folder, const char* extensions) = 0;
  virtual bool ShowColourChooser(IArgbColour* colour, const char* title) = 0;
  virtual bool OpenUrl(const char* address, const char* caption = nullptr, const char* question = nullptr,
                       const char* offlineText = nullptr) = 0;
  virtual platform::Window* OpenWindow(platform::Window* parent) = 0;
  virtual void CloseWindow() = 0;
  virtual platform::Window* GetWindowHandle() = 0;
  virtual bool GetClipboardText(HeapString* text) = 0;
  virtual void SetFrameRate(int framesPerSecond) = 0;
  virtual void SetCursorShape(int shape) = 0;
  virtual void SetWindowOpacity(int alpha) = 0;
  virtual ~IGraphics();
  virtual void HideCursor();
  virtual void ShowCursor();
  virtual platform::RasterBitmap* LoadImageResource(int resourceId, const char* name) = 0;

  // The drawing bitmap: made when the plug-in connects the editor, renewed with the control list
  // and the size.
  void CreateDrawBitmaps();
  platform::RasterBitmap* DrawBitmap() const noexcept { return mDrawBitmap.get(); }

  // Control list. AddControl takes ownership and returns the index.
  int AddControl(IControl* control);
  void AddBackgroundPanel(const IArgbColour& colour);
  // A one-frame skin image as an unbound image control at (0, 0), at index 0 so it paints first.
  void AddBackgroundImage(int resourceId, const char* name);
  IControl* GetControl(int index) const noexcept;
  int ControlCount() const noexcept { return mControls.Count(); }
  // Also from the audio thread: a value from any other thread than the editor's (the one that
  // made it, then the one that opened its window) is handed over and reaches the control on the
  // next redraw tick. A control has at most one value waiting, the latest, so a meter fed every
  // block while no window ticks never fills the hand-over. When the hand-over is busy the value
  // is dropped rather than waited for.
  void SetControlValue(int index, double value);
  void ReceiveParameterValue(int paramIndex, double value, bool isNormalized);
  void EnterParameterValue(int paramIndex, double value, bool isNormalized);
  // The normalised value as an edit of every control bound to the parameter, in list order.
  void EnterValueOnBoundControls(int paramIndex, double value) { EnterParameterValue(paramIndex, value, true); }
  void SetParameterControlsGreyed(int paramIndex, bool greyed);
  void SetParameterControlsHidden(int paramIndex, bool hidden);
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
  // A resampled copy kept in the scaled-image cache, one per source and size.
  ISkinImage GetScaledImage(const ISkinImage& image, int width, int height);
  void ClearScaledImageCache();

  // Value entry for a bound parameter: a menu of its value texts, else a text field.
  void OpenParameterEntry(IControl* control, IParamValue* param, const IBounds& bounds);

  // Redraw cycle: true when something must be repainted; the area is the union of it.
  bool CollectDirtyBounds(IBounds* area);
  bool PaintControls(const IBounds& area);

  // Input routing, in editor pixels.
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

  // Background thread: calls the plug-in's helper tick every 10 ms (plus the tick's own time).
  // The plug-in starts it once it is complete and stops it before its own teardown.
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
  // or for a wheel step. What the editor sends the plug-in meanwhile is a gesture
  // (IFxBase::IsEditorGesture); what a host sets then is not, nor what a product sends through
  // the editor in reply to a host.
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
  std::atomic<std::thread::id> mWindowThread{};
  IMutex mHandOverLock;
  std::unique_ptr<HandedValue[]> mHandOver{new HandedValue[kHandOverCapacity]};
  std::unique_ptr<HandedValue[]> mApplying{new HandedValue[kHandOverCapacity]};
  int mHandOverCount = 0;

  IImageCache mImageCache;
  IFontCache mFontCache;
  IImageCache mScaledImageCache;

  platform::Thread mIdleThread;
  platform::AutoResetEvent mIdleStop;
  std::atomic<bool> mIdleRunning{false};
};
