#pragma once
// The base of every element of an editor. A control holds its rectangles, its normalised value
// (0..1) and the parameter it is bound to (-1 for none); IGraphics owns it once attached, routes
// events to it and paints it. Values from the editor side go out through EnterValue and
// RefreshValue(true); values from the plug-in side come in through ReceiveValue, never echoed.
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

  virtual void HandlePress(int x, int y, const IMouseKeys& keys);
  virtual void HandleRelease(int x, int y, const IMouseKeys& keys);
  virtual void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys);
  virtual void HandleDoubleClick(int x, int y, const IMouseKeys& keys);
  virtual void HandleWheel(int x, int y, const IMouseKeys& keys, int delta);
  virtual bool HandleKey(int x, int y, int key);
  virtual void HandleHover(int x, int y, const IMouseKeys& keys);
  virtual void HandleHoverEnd();
  virtual void HandleFileDrop(const char* path);
  virtual bool Paint(IGraphics* graphics) = 0;
  virtual void ReceiveValue(double value);
  virtual double GetValue() const;
  virtual void EnterValue(double value);
  virtual void SetDefaultValue(double value);
  virtual void SetBounds(const IBounds& bounds);
  virtual void AcceptTextEntry(const char* text);
  virtual void SetHidden(bool hidden);
  virtual void SetPaintSkipped(bool skipped);
  virtual void SetGreyed(bool greyed);
  virtual void SetDimmed(bool dimmed);
  virtual bool HitTest(int x, int y) const;
  virtual void RefreshValue(bool send);
  virtual void TakeRedrawFlag();
  virtual bool NeedsRedraw() const;
  virtual void IdleTick();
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
  IBlendSpec blend;
  IControl* valueText = nullptr;  // not owned
  IControl* nameText = nullptr;   // not owned
  HeapString tooltip;

 private:
  void TakeParameterDefault() noexcept;
};
