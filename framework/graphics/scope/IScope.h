#pragma once
// The spectrum and EQ-curve display of the equaliser products: over a logarithmic frequency axis
// the analyser spectra, each band's response and the sums, a handle per band, the grid with its
// labels, read-outs at the mouse, an instrument cheat sheet and a band context menu.
//
// The display owns no parameter and changes nothing by itself. Its owner (the product's plug-in
// object) lends it the band arrays and analyser data and installs two callbacks; every mouse
// event is written into the event fields below and passed on through the owner's
// ApplyParameterChange(eventIndex), during which the owner reads them and enters parameter values
// through the editor. The owner then moves the handles with UpdateBandHandles.
//
// Geometry: G is the graph rectangle inside the control; frequencies map logarithmically from
// fLo .. fHi onto its width, the EQ scale eLo .. eHi and the spectrum scale sLo .. sHi onto its
// height (bottom low).
//
// Two forms share the class. The spectral-dynamics form (the default) draws the sums as lines and
// shows the engine's gain-reduction and slope read-outs. The band equalisers' form (UseBandEqForm)
// labels the spectrum level axis too and shows its level at the mouse, draws every band's line,
// fills the sums (less while a band is hovered), hides the bands and the views that add the EQ
// while a band is listened to, and has the band menu's gain, invert and move-out entries.
// The dynamic equalisers' form (UseDynamicBandForm) is the band equalisers' one with bands whose
// gain follows a detector: each response is asked for one of three curves (the live gain, the
// static gain, the fullest move), the live ones between the owner's curve-read calls; dynamic
// bands fill between their static and range curves and show a level dial on the band last
// pressed; the side-chain spectrum and the post-minus-pre delta view join the spectra; the band
// menu has "Dynamic" and no slope.
#include <atomic>
#include <cstdint>
#include <vector>

#include "framework/core/HeapString.h"
#include "framework/core/PointerList.h"
#include "framework/graphics/core/IArgbColour.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IFontStyle.h"
#include "framework/graphics/menus/IMenuList.h"
#include "framework/graphics/scope/ScopeSource.h"
#include "framework/graphics/scope/Vec3.h"

class IGraphics;
struct CheatSheetGroup;

class IScope : public IControl {
 public:
  static constexpr int kMaxBands = 12;
  static constexpr int kGridCount = 42;
  static constexpr int kGridLabelSize = 20;  // 19 characters and the terminator
  static constexpr int kStripWidth = 32;     // the left, right and bottom strips; not scaled

  // Before anything is drawn: the owner brings its analyser arrays up to date.
  using PrePaintCallback = void (*)(void* user, IGraphics* graphics);
  // The response in dB at a frequency for a response channel, of one band or (band -1) of all.
  using ResponseCallback = double (*)(void* user, double frequency, int channel, int band);
  // The dynamic form's: curve 0 live, 1 static, 2 range (see ResponseCurve).
  using CurveResponseCallback = double (*)(void* user, double frequency, int channel, int band, int curve);
  using CurveReadCallback = void (*)(void* user);
  enum ResponseCurve : int { kLiveCurve = 0, kStaticCurve = 1, kRangeCurve = 2 };

  IScope(IFxBase* plug, const IBounds& bounds, int eventIndex, double lowestFrequency, double highestFrequency,
         double sampleRate);
  ~IScope() override;

  // ---- The control contract.
  void SetScale(double sx, double sy) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  void HandleHover(int x, int y, const IMouseKeys& keys) override;
  void HandleHoverEnd() override;
  bool Paint(IGraphics* graphics) override;
  void SetBounds(const IBounds& bounds) override;

  // ---- What the owner calls.
  enum class Form { kSpectralDynamics, kBandEq, kDynamicBandEq };
  void UseBandEqForm() noexcept { form = Form::kBandEq; }
  void UseDynamicBandForm() noexcept { form = Form::kDynamicBandEq; }
  bool BandEqForm() const noexcept { return form != Form::kSpectralDynamics; }
  bool DynamicBandForm() const noexcept { return form == Form::kDynamicBandEq; }
  // The arrays stay the owner's and are read on every use. At most kMaxBands bands are shown; a
  // larger count is held to that.
  void SetBandData(int count, const int* active, const int* types, const double* gains, const double* frequencies,
                   const double* qs, const int* channels, const int* slopes, const int* solos);
  // The dynamic form's four values per band in dB, the owner's arrays (refreshed on its editor
  // tick): the detector level, the threshold, the gain change and its held extreme.
  void SetDynamicBandData(const double* detectorDb, const double* thresholdDb, const double* gainDb,
                          const double* heldGainDb) noexcept;
  // The spectrum level axis ("GScale" / 100), with the step of its labels.
  void SetEqScale(double zoom);
  // The EQ gain axis ("EQ Scale" / 100), with the steps of its grid and labels.
  void SetSpectrumScale(double zoom);
  // The shown share of the frequency span, and where in the rest it lies (both 0 .. 1).
  void SetFrequencyScale(double fraction);
  void SetFrequencyOffset(double fraction);
  // The view's dB offset: the spectrum level axis moves down by it.
  void SetLevelOffset(double db);
  // The reference spectrum's level offset in dB.
  void SetReferenceLevel(double db);
  // The reference spectrum: its display points and its curve over the analyser's bins (linear
  // levels, the owner's arrays).
  void SetReference(int pointCount, const double* frequencies, const double* levels, int curveLength,
                    const double* curve) noexcept;
  void SetPrePaintCallback(PrePaintCallback callback, void* user) noexcept;
  void SetResponseCallback(ResponseCallback callback, void* user) noexcept;
  // The dynamic form paints only with all three installed; begin and end bracket every read of
  // the live curves, so that the owner hands them over whole.
  void SetCurveCallbacks(CurveResponseCallback callback, CurveReadCallback beginRead, CurveReadCallback endRead,
                         void* user) noexcept;
  void UpdateFrequencyRange();
  void UpdateAxisRanges();
  // Also drops the cached responses: the owner calls it after every change of a band.
  void UpdateBandHandles();
  // The responses are cached per pixel column and curve until the bands, the frequency range or
  // the geometry change; painting asks the owner's callback once per column and curve. Any
  // thread may invalidate (band changes arrive with the host's parameter changes): it only counts
  // a generation, and the painting thread empties the cache at its next paint.
  void InvalidateResponses() noexcept { mResponseGeneration.fetch_add(1, std::memory_order_relaxed); }
  // Live curves move with the audio: they are asked afresh at every paint, never cached.
  double ColumnResponse(int column, int channel, int band, int curve = kLiveCurve);
  // The owner's response of either callback; the dynamic form's live curves between ReadCurves.
  double Response(double frequency, int channel, int band, int curve = kLiveCurve) const;
  int ColumnX(int column);  // where a column's frequency lands, the same for every curve
  void LayoutReadouts();
  void MeasureScaleLabels(double sx, double sy);

  // ---- Pixel conversions to the nearest pixel; k is the inverse of the log span or EQ range.
  int FreqToX(double frequency, double k) const noexcept;
  int DbToY(double db, double k) const noexcept;
  double FrequencyAtX(int x) const noexcept;
  double EqDbAtY(int y) const noexcept;
  double LevelDbAtY(int y) const noexcept;  // on the spectrum level axis
  double HandleHeightDb(int band) const noexcept;  // of a band below the count
  // Truncation toward zero of a pixel position that may lie far outside (or be no number, 0).
  static int Pixel(double position) noexcept;

  // ---- Cheat sheet and band menu.
  void AddCheatSheetEntry(CheatSheetGroup* group, const char* name, const char* shortName, double low, double high);
  void AddPianoKeyEntry(CheatSheetGroup* group, const char* name, double note, double low, double high,
                        double keyLeft, double keyRight, bool black);
  int CheatSheetGroupCount() const noexcept { return mCheatSheet.Count(); }
  const CheatSheetGroup* CheatSheetGroupAt(int index) const noexcept { return mCheatSheet.At<CheatSheetGroup>(index); }
  void BuildBandPopupMenu();

  // ---- Painting layers, in the order Paint draws them.
  void PaintFrequencyGrid(IGraphics* graphics);
  bool PaintCheatSheet(IGraphics* graphics, bool hitMode, double frequency);
  void PaintCheatSheetHover(IGraphics* graphics);
  void PaintSpectra(IGraphics* graphics);
  void PaintPeakReadout(IGraphics* graphics);
  void PaintBandCurves(IGraphics* graphics);
  void PaintResponseCurve(IGraphics* graphics, const IArgbColour& line, const IArgbColour& fill, int channel, int band,
                          bool drawFill, bool drawLine, int thickness, int step);
  // The dynamic form's: per band only the dynamic ones' own curves (while bandCurvesShown), the
  // sums filled between their static and range curves under the live line.
  void PaintDynamicBandCurves(IGraphics* graphics);
  void PaintDynamicBandHandles(IGraphics* graphics);
  // The level dial of a dynamic band: the detector level and gain sectors, the threshold and the
  // held-gain needles, on a scale of -60 .. +12 dB round the circle.
  void PaintBandDial(IGraphics* graphics, int band);
  // Degrees round the dial from its start for a level: 0 at -60 dB, 360 from +12 dB on.
  static double DialAngle(double db) noexcept;
  // The needle's angle in radians, 0 up and clockwise: -60 and +12 dB both at 60 degrees.
  static double DialRadians(double db) noexcept;
  void PaintMouseHighlight(IGraphics* graphics);
  void PaintInnerShadow(IGraphics* graphics);
  void PaintGainScaleLabels(IGraphics* graphics);
  void PaintLevelScaleLabels(IGraphics* graphics);  // the band equalisers' form
  void PaintFrequencyLabels(IGraphics* graphics);
  // The texts at the mouse: its frequency (or the hovered band's, with the note's cents) at the
  // bottom, the EQ gain (or the band's gain) at the right, and in the band equalisers' form the
  // spectrum level at the left. False while the mouse is away from the graph.
  struct CursorReadout {
    double frequency = 0, eqDb = 0, levelDb = 0;
    char frequencyText[40] = {}, noteText[40] = {}, levelText[40] = {}, eqText[40] = {};
    const char* frequencySample = "";  // the widest text of its format, which sizes the box
    const char* noteSample = "";
  };
  bool MakeCursorReadout(CursorReadout* readout) const;
  void PaintCursorReadout(IGraphics* graphics);
  void PaintBandHandles(IGraphics* graphics);
  void PaintMaxGainReduction(IGraphics* graphics);
  void PaintSlopeReadout(IGraphics* graphics);

  // One analyser curve, with its points, smoothing, reference and colour strip.
  struct SpectrumCurve {
    IArgbColour line, fill;
    const ScopeSource* source = nullptr;
    int channel = 0;  // which of the source's level arrays
    double levelOffset = 0;
    int mode = 0;
    int stripMode = 0;
    int peakSlot = 0;  // 0 A (source A or side chain), 1 B, -1 none
    bool drawLine = true, drawFill = false, smooth = true, addEqResponse = false, fillToZero = false;
    const ScopeSource* reference = nullptr;
    int referenceChannel = 0;
    double referenceOffset = 0;
  };
  void PaintSpectrum(IGraphics* graphics, const SpectrumCurve& curve);
  void PaintSpectrumPoints(IGraphics* graphics, const IArgbColour& line, const IArgbColour& fill,
                           const ScopeSpectrumPoint* points, int count, bool drawLine, bool drawFill, bool smooth,
                           bool fillToZero, bool antialias = true);
  void PaintBezierCurve(IGraphics* graphics, const IArgbColour& line, const IArgbColour& fill, Vec3 p0, Vec3 p1,
                        Vec3 p2, Vec3 p3, int baseline, int segments, double tension, bool drawLine, bool drawFill,
                        bool discs, double thickness);
  void PaintDottedLine(IGraphics* graphics, double x1, double y1, double x2, double y2, double radius,
                       const IArgbColour& colour);
  void PaintLevelStrip(IGraphics* graphics, const ScopeSpectrumPoint* points, int count, const int* binToPoint,
                       int binCount, double nyquist, double binsPerHz, double peakLevel, bool relative, int peakSlot);

  // ---- Geometry (the scope's own).
  IBounds constructionBounds;
  IBounds graph;  // G
  int graphWidth = 0, graphHeight = 0;
  IBounds leftStrip, rightStrip, bottomStrip;

  // ---- Text metrics, from MeasureScaleLabels.
  int fontSmall = 13, fontScale = 12, fontSheet = 15, fontPeak = 20;  // int(13 sy), int(12 sy), int(15 sy), int(20 sy)
  int widthMinus48 = 0, widthMinus48dot0 = 0, widthMinus144 = 0;       // "-48", "-48.0", "-144" in the scale font
  int handleSize = 7;                                                  // s = int(7 sy)
  int len32 = 32, len67 = 67, len48 = 48, len16 = 16, len5 = 5, len10 = 10, len15 = 15, len20 = 20, len12 = 12;

  // ---- Band handles.
  IBounds handleHit[kMaxBands] = {};
  IBounds handleHover[kMaxBands] = {};
  int handleX[kMaxBands] = {}, handleY[kMaxBands] = {};
  double proximity[kMaxBands] = {};
  int hoverFlag[kMaxBands] = {};

  // ---- Mouse and event state, as the owner reads it during a notification.
  int mouseX = -1, mouseY = -1;
  int hitBand = -1;
  int editedBand = -1;  // the band last pressed, -1 after a press away from every band
  uint8_t bandDragHeld = 0;  // from a band handle's first drag to the release
  int graphClick = 0;
  int bottomStripFlag = 0, leftStripFlag = 0, rightStripFlag = 0;
  uint8_t leftButton = 0, rightButton = 0, doubleClick = 0, dragging = 0, wheel = 0, release = 0, hover = 0;
  // The band menu's choice: 0 active, 1 type, 2 channel, 3 slope (each value the parameter's), 4 reset,
  // 5 invert gain, 6 invert all gains, 7 move out, 8 solo; -1 none. In the dynamic form: 0 active,
  // 1 type, 2 channel, 3 dynamic, 4 solo, 5 reset, 6 invert gain, 7 invert all gains, 8 move out.
  int menuAction = -1, menuValue = -1;
  int step = 0;
  double dragDx = 0, dragDy = 0;
  double dbPerPixel = 0, decadesPerPixel = 0;
  double mouseDb = 0, mouseFrequency = 1.0;

  // ---- Colours.
  IArgbColour labelGrey{255, 151, 151, 151};
  IArgbColour textWhite{255, 255, 255, 255};
  IArgbColour readoutBackground{128, 25, 26, 29};
  IArgbColour gridColour{255, 30, 34, 38};
  IArgbColour gridBoldColour{255, 30, 34, 38};
  IArgbColour channelCurve[5] = {{255, 205, 146, 3}, {223, 170, 170, 255}, {223, 255, 170, 170},
                                 {223, 255, 255, 170}, {223, 170, 255, 170}};
  IArgbColour cursorDbText{255, 255, 196, 53};
  IArgbColour dbLabel{128, 255, 196, 53};
  IArgbColour handleRing{255, 240, 235, 245};
  IArgbColour inactiveInner{128, 0, 0, 0};
  IArgbColour inactiveRing{64, 128, 128, 128};
  IArgbColour selectedHalo{32, 128, 128, 128};
  IArgbColour inactiveCurve{160, 128, 128, 128};  // the sum curves while the curve is inactive
  IArgbColour mouseHighlight{64, 255, 255, 127};
  IArgbColour sideChainLine{255, 243, 101, 101}, sideChainFill{32, 243, 101, 101};
  IArgbColour aLine1{255, 42, 47, 52}, aFill1{64, 42, 47, 52};
  IArgbColour aLine23{255, 58, 63, 68}, aFill23{64, 58, 63, 68};
  IArgbColour bLine1{255, 74, 79, 84}, bFill1{64, 74, 79, 84};
  IArgbColour bLine23{255, 90, 95, 100}, bFill23{64, 90, 95, 100};
  IArgbColour bSecondLine{255, 1, 207, 247}, bSecondFill{32, 116, 232, 254};
  IArgbColour diffLine1{255, 1, 207, 247}, diffFill1{64, 1, 207, 247};
  IArgbColour diffLine23{255, 1, 143, 183}, diffFill23{64, 1, 143, 183};
  IArgbColour peakDot{255, 255, 0, 0};
  IArgbColour referenceLine{255, 196, 132, 62}, referenceFill{40, 196, 132, 62};
  // The dynamic form's handles and dial.
  IArgbColour staticHandleRing{255, 240, 235, 245}, dynamicHandleRing{255, 243, 101, 101};
  IArgbColour dialDisc{128, 64, 64, 64}, dialLevel{255, 128, 128, 128}, dialGain{255, 171, 71, 71};
  IArgbColour dialThreshold{192, 255, 255, 127}, dialHeldGain{255, 171, 71, 71};

  // ---- Display options (the owner's).
  Form form = Form::kSpectralDynamics;
  int paintingEnabled = 1;
  int bandDisplay = 1;  // 0 while the equaliser is bypassed: no band curve, handle or EQ added
  // 0 while the owner's equaliser is bypassed (Morvane): every band is drawn as an inactive one and
  // the sum curves in grey, though the bands stay as they are and can still be edited.
  int curveActive = 1;
  int showSourceA = 1, showSideChain = 0, showSourceB = 1;
  int differenceDisplay = 0;
  double spectrumOffset = 0;
  double spectrumTilt = 0;  // dB per octave
  double maxGainReduction = 1.0;
  double slopeValue = 0;
  double sideChainOffset = 0;
  int highlightMode = 0;  // the listen highlight at the mouse; in the band equalisers' form their band listen
  int gridShown = 1;
  int bandCurvesShown = 1;
  int noteReadout = 1;
  int cheatSheetIndex = 0;
  int analyserMode = 0;
  int selectedBand = 0;
  uint8_t slopeReadout = 0;
  // Which of the sources' three arrays are drawn, the first as a line only (the band equalisers:
  // maximum, live, average).
  uint8_t sourceChannel[3] = {0, 1, 0};
  int peakReadoutMode = 0;
  int colourStripMode = 0;
  int channelCurveShown[5] = {1, 1, 1, 0, 0};
  int replaceBWithEq = 0;
  // Options of the predicted source B: the measured one is drawn while a band handle is dragged
  // (the prediction would only echo the drag), and the EQ is added only while the curve is active
  // (a bypassed equaliser predicts the source unchanged).
  uint8_t measuredBWhileDragging = 0;
  uint8_t predictionFollowsCurveActive = 0;
  int replaceResponseChannel = 0;
  int sideChainCompare = 0;
  int showReference = 0;
  int referenceDifference = 0;  // source B drawn against the reference, on the EQ gain axis
  double referenceLevel = 0;    // dB added to the reference

  // ---- Frequency axis.
  double fmin, fmax;
  double sampleRate;
  double fLo, fHi;
  double minSpan, fullSpan;  // decades
  double zoomFrequency = 1.0, offsetFrequency = 0.0;
  double gridFrequency[kGridCount] = {};
  char gridLabel[kGridCount][kGridLabelSize] = {};

  // ---- dB scales.
  double sLo = -96, sHi = 0;
  double spectrumBaseLo = -96, spectrumBaseHi = 0;
  double zoomSpectrum = 1.0;
  double eLo = -48, eHi = 48;
  double eqBaseLo = -48, eqBaseHi = 48;
  double zoomEq = 1.0;
  double eqOffset = 12;
  int fineStep = 6, boldStep = 12, labelStep = 24;
  int levelLabelStep = 24;  // of the spectrum level axis
  double minHalfRange = 3;

  // ---- Band arrays (the owner's).
  int bandCount = 0;
  const int* bandActive = nullptr;
  const int* bandType = nullptr;
  const double* bandGain = nullptr;
  const double* bandFrequency = nullptr;
  const double* bandQ = nullptr;
  const int* bandChannel = nullptr;
  const int* bandSlope = nullptr;
  const int* bandSolo = nullptr;

  // ---- Analyser sources (the owner's) and the peaks painting finds.
  ScopeSource sideChain, sourceA, sourceB, reference;
  // Slots 0 source A, 1 source B, 2 (the dynamic form) the side chain and the delta view.
  double peakFrequency[3] = {}, peakLevel[3] = {-144, -144, -144};

  // ---- The dynamic form's band values in dB (the owner's).
  const double* bandDetectorDb = nullptr;
  const double* bandThresholdDb = nullptr;
  const double* bandGainChangeDb = nullptr;
  const double* bandHeldGainDb = nullptr;

  // ---- Owner links.
  int eventIndex;
  int typeParam = 5, channelParam = 6, slopeParam = 7;  // of band 0; each band's are 8 apart
  PrePaintCallback prePaint = nullptr;
  void* prePaintUser = nullptr;
  ResponseCallback response = nullptr;
  void* responseUser = nullptr;
  CurveResponseCallback curveResponse = nullptr;
  CurveReadCallback beginCurveRead = nullptr, endCurveRead = nullptr;
  void* curveUser = nullptr;

  // ---- Band menu.
  IMenuList bandMenu, typeMenu, channelMenu, slopeMenu;

 private:
  void BuildFrequencyGrid();
  void BuildCheatSheet();
  void HitTest(int x, int y);
  void UpdateProximity(int x, int y);
  void SetMouse(int x, int y);
  void MarkStrip(int x, int y);
  void Notify();
  bool InGraph(int x, int y) const noexcept;
  // Band i is painted as an active band: active, with the curve active.
  bool DrawnActive(int i) const noexcept { return curveActive && bandActive[i]; }
  void MakeFonts();
  void MeasureLabelWidths(IGraphics* graphics);  // the widths of "-48" and "-48.0", at paint

  PointerList mCheatSheet;  // CheatSheetGroup, owned
  static constexpr int kResponseChannels = 5;
  static constexpr int kResponseCurves = kResponseChannels * (kMaxBands + 1);  // per channel: the sum, each band
  static constexpr int kCurveKinds = 3;  // rows of each kind follow one another
  bool Paintable() const noexcept;
  void BuildDynamicBandMenu();
  // The editor the band menu of the hovered band opens in, its menus emptied; null when none.
  IGraphics* ClearBandMenus();
  // The band menu shown at the band's handle; its choice handed to the owner as a held one.
  IMenuList* ShowBandMenu(IGraphics* graphics, int band);
  void NotifyMenuChoice(IGraphics* graphics);
  std::vector<double> mResponses;   // kResponseCurves rows of mResponseColumns
  std::vector<uint8_t> mResponseKnown;
  std::vector<int> mColumnX;  // INT_MIN: not yet known
  std::atomic<uint32_t> mResponseGeneration{0};
  uint32_t mCachedGeneration = 0;
  void TakeResponseGeneration() noexcept;  // the painting thread's side of InvalidateResponses
  int mResponseColumns = 0;
  // The points of the curve being drawn, one path: a spectrum's Bezier pieces add theirs while
  // mCollectLines is set. A point level with the two before it extends their run instead.
  std::vector<double> mPolyline;
  bool mCollectLines = false;
  void AddPolylinePoint(double x, double y);
  void AddSpectrumLine(const Vec3& from, const Vec3& to);
  // The columns of the fill being drawn go out together: painting them one by one costs most of
  // a repaint. Columns that overlap one already waiting go out apart, so the colour lands twice
  // there as before.
  std::vector<IBounds> mFills;
  int mFillsLeft = 0, mFillsRight = 0;  // the waiting columns' extent
  bool mCollectFills = false;           // a spectrum's Bezier pieces add their columns
  void AddFill(IGraphics* graphics, const IArgbColour& colour, const IBounds& column);
  void FlushFills(IGraphics* graphics, const IArgbColour& colour);
  bool mLabelsMeasured = false;
  IFontStyle mScaleFont, mReadoutFont, mSheetFont, mSheetHighlightFont, mPeakFont;
};
