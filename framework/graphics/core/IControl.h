#pragma once
// The base of every element of an editor. A control holds its rectangles, its normalised value
// (0..1) and the parameter it is bound to (-1 for none); IGraphics owns it once attached, routes
// events to it and paints it. Values from the editor side go out through EnterValue and
// RefreshValue(true); values from the plug-in side come in through ReceiveValue, never echoed.
//
// Every operation runs on the editor thread (IGraphics.h), without the instance lock. Other
// threads never call a control: they go through IGraphics (SetControlValue,
// ReceiveParameterValue, SetParameterControlsGreyed, SetParameterControlsHidden), which leaves
// word for the editor's next redraw tick. The virtual operations are in the order of the
// virtual table, IResize's SetScale and destructor before them.
#include "framework/core/HeapBuffer.h"
#include "framework/core/HeapString.h"
#include "framework/graphics/core/AuxParameterList.h"
#include "framework/graphics/core/IBlendSpec.h"
#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/IFontStyle.h"
#include "framework/graphics/core/IKeyCode.h"
#include "framework/graphics/core/IMouseKeys.h"
#include "framework/graphics/core/IResize.h"
#include "framework/graphics/core/IResizeLayout.h"

class IFxBase;
class IGraphics;

class IControl : public IResize {
 public:
  static constexpr int kTooltipMaxLength = 79;
  static constexpr float kDimmedWeight = 0.25f;

  IControl(IFxBase* plug, const IBounds& bounds, int paramIndex = -1, const IBlendSpec& blend = IBlendSpec());
  // Placed by an anchored layout; follows GUI rescales.
  IControl(IFxBase* plug, const IResizeLayout& layout, int paramIndex = -1, const IBlendSpec& blend = IBlendSpec());
  ~IControl() override;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // ---- Input, in editor pixels. A press on a bound control comes after the editor began the
  // parameter's edit and the release before it ends it, so what the control sends in between
  // (and from a menu it opens) is one edit, a gesture for the product (IFxBase::IsEditorGesture).
  // Base press: the right button opens value entry.
  virtual void HandlePress(int x, int y, const IMouseKeys& keys);
  virtual void HandleRelease(int x, int y, const IMouseKeys& keys);
  // The mouse moved by (dx, dy) since the last event while this control holds the press.
  virtual void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys);
  // Base: the default value, sent as an edit of its own.
  virtual void HandleDoubleClick(int x, int y, const IMouseKeys& keys);
  // delta in notches; what it sends is a gesture too.
  virtual void HandleWheel(int x, int y, const IMouseKeys& keys, int delta);
  // True when the key was taken (IKeyCode). Base: false.
  virtual bool HandleKey(int x, int y, int key);
  // Only while IGraphics::hoverHandling is set.
  virtual void HandleHover(int x, int y, const IMouseKeys& keys);
  virtual void HandleHoverEnd();
  // Only while IGraphics::fileDrops is set.
  virtual void HandleFileDrop(const char* path);
  // ---- Painting, during IGraphics::PaintControls: draw into the editor's drawing bitmap within
  // drawBounds (the editor clips images to drawArea); change no other control. True when drawn.
  virtual bool Paint(IGraphics* graphics) = 0;
  // ---- Values. A value from the plug-in side: the first one on a control without a default
  // becomes the default too; otherwise a different value is shown, never sent back.
  virtual void ReceiveValue(double value);
  virtual double GetValue() const;
  // A value from the editor side: a different one is stored and sent (RefreshValue(true)).
  virtual void EnterValue(double value);
  virtual void SetDefaultValue(double value);
  virtual void SetBounds(const IBounds& bounds);
  // The text of an entry field opened for this control without a parameter, committed.
  virtual void AcceptTextEntry(const char* text);
  // ---- Looks. Hidden controls are neither painted (but for the first, the background) nor
  // hit; paint-skipped ones are left out of painting altogether; greyed ones are dimmed and
  // refuse the mouse (unless hoverWhenGreyed, for hovering, or usableWhenGreyed, for all of it:
  // a value whose change switches its greyed section on); dimmed ones are only dimmed.
  virtual void SetHidden(bool hidden);
  virtual void SetPaintSkipped(bool skipped);
  virtual void SetGreyed(bool greyed);
  virtual void SetDimmed(bool dimmed);
  // Whether the point lies in hitBounds (right and bottom edges outside).
  virtual bool HitTest(int x, int y) const;
  // Clamps the value and asks for a repaint; with send, on a bound control, the value goes to
  // the plug-in (IFxBase::SetParameterFromGUI, which takes the instance lock and applies it)
  // and the linked value and name texts follow.
  virtual void RefreshValue(bool send);
  // After painting: a change that came meanwhile is painted on the next cycle.
  virtual void TakeRedrawFlag();
  virtual bool NeedsRedraw() const;
  // On the 21st redraw tick in a row that found nothing to paint. Base: nothing.
  virtual void IdleTick();
  // The value of the aux entry at position, shown and never sent.
  virtual void SetAuxValue(int position, double value);
  // Text controls show what they are given; a control linked as value or name text receives the
  // parameter's texts through this. Other controls ignore it.
  virtual void SetText(const char* text);

  // Stores the layout (reference 100 x 100, scale 1), makes the control resizable and takes set 0
  // literally as its bounds.
  void ApplyLayout(const IResizeLayout& layout) noexcept;

  // Aux parameters: AddAuxParameter returns the new position, -1 when the list cannot grow.
  int AddAuxParameter(int paramIndex) noexcept { return auxParams.Append(paramIndex); }
  int FindAuxParameter(int paramIndex) const noexcept { return auxParams.Find(paramIndex); }
  int AuxParameterCount() const noexcept { return auxParams.Count(); }
  IAuxParam* AuxParameterAt(int position) const noexcept { return auxParams.At(position); }
  // Every entry's value to the plug-in as an edit of its parameter, in list order.
  void SendAuxParametersFromGui();

  // Value entry of the bound parameter, in the drawing bounds for value texts, else in a
  // 40 x 16 box on the centre.
  void PromptParameterEntry();
  void PromptParameterEntryAt(const IBounds& bounds);
  // A press that opens the value entry, then refreshes with sending; a control class can make
  // it its press.
  void PromptAndRefresh(int x, int y, const IMouseKeys& keys);
  // Takes the parameter's current value without refreshing or sending.
  void SyncFromParameter();

  void SetTooltipText(const char* text) noexcept { tooltip.Set(text, kTooltipMaxLength); }
  const char* TooltipText() const noexcept { return tooltip.Get(); }
  void LinkValueText(IControl* text) noexcept { valueText = text; }
  void LinkNameText(IControl* text) noexcept { nameText = text; }

  bool IsBound() const noexcept { return paramIndex >= 0; }
  bool HasDefault() const noexcept { return defaultValue >= 0.0; }

  int entryLengthLimit = 7;
  IFontStyle textStyle;
  IFxBase* plug;
  IBounds drawBounds;
  IBounds hitBounds;
  int paramIndex;
  AuxParameterList auxParams;
  double value = 0.0;
  double defaultValue = -1.0;
  double minimum = 0.0;
  double maximum = 1.0;
  bool needsRedraw = true;
  bool hidden = false;
  bool paintSkipped = false;
  bool greyed = false;
  bool pendingChange = false;
  bool valueEntryDisabled = true;
  bool doubleClickAsPress = false;
  bool hoverWhenGreyed = false;
  bool usableWhenGreyed = false;
  // Whether what a wheel step sends is the user's gesture (IFxBase::IsEditorGesture), as for a
  // press; a control whose editing rules must not set off on the wheel clears it.
  bool wheelIsGesture = true;
  IBlendSpec blend;
  IControl* valueText = nullptr;  // not owned
  IControl* nameText = nullptr;   // not owned
  HeapString tooltip;

 private:
  void TakeParameterDefault() noexcept;
};
