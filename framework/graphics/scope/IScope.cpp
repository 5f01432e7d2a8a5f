// The display's object, geometry and scales; painting, input, the cheat sheet and the spectra
// live in the IScope*.cpp files beside this one.
#include "framework/graphics/scope/IScope.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/CheatSheetGroup.h"
#include "framework/graphics/scope/ScopeBandTypes.h"

// The visible range starts as the full one, and zooming in stops at log10(2), a span of one
// octave. The layout comes first because the bounds alone decide it; no band handles are placed,
// since no band data is linked yet.
IScope::IScope(IFxBase* plug, const IBounds& bounds, int eventIndex, double lowestFrequency, double highestFrequency,
               double sampleRate)
    : IControl(plug, IResizeLayout::FromBounds(bounds), -1, IBlendSpec(0, 1.0f)),
      constructionBounds(bounds),
      fmin(lowestFrequency),
      fmax(highestFrequency),
      sampleRate(sampleRate),
      fLo(lowestFrequency),
      fHi(highestFrequency),
      minSpan(std::log10(2.0)),
      fullSpan(std::log10(highestFrequency / lowestFrequency)),
      eventIndex(eventIndex) {
  LayoutReadouts();
  MeasureScaleLabels(1.0, 1.0);
  UpdateAxisRanges();
  BuildFrequencyGrid();
  BuildCheatSheet();
}

// The groups are owned here, and each deletes its own entries.
IScope::~IScope() { mCheatSheet.DeleteAll<CheatSheetGroup>(); }

// Entry i is the digit i % 10 times the decade i / 10: entry 25 is 500 Hz with label "500", entry
// 35 is 5000 Hz with label "5K". Digit 0 leaves a frequency of 0, which has no logarithm and no
// place on the axis. Only digits 1, 2 and 5 get a label.
void IScope::BuildFrequencyGrid() {
  for (int i = 0; i < 40; ++i) {
    const int group = i / 10, k = i % 10;
    const int multiplier = group == 0 ? 1 : group == 1 ? 10 : group == 2 ? 100 : 1000;
    gridFrequency[i] = k * multiplier;
    if (k == 1 || k == 2 || k == 5) {
      if (group < 3)
        std::snprintf(gridLabel[i], kGridLabelSize, "%d", k * multiplier);
      else
        std::snprintf(gridLabel[i], kGridLabelSize, "%dK", k);
    }
  }
  gridFrequency[40] = 10000;
  gridFrequency[41] = 20000;
  std::snprintf(gridLabel[40], kGridLabelSize, "%dK", 10);
  std::snprintf(gridLabel[41], kGridLabelSize, "%dK", 20);
}

// Handles come last, since they need both the handle size from MeasureScaleLabels and the graph
// rectangle from LayoutReadouts.
void IScope::SetScale(double sx, double sy) {
  scaleX = sx;
  scaleY = sy;
  MeasureScaleLabels(sx, sy);
  LayoutReadouts();
  UpdateBandHandles();
  needsRedraw = true;
}

void IScope::SetBounds(const IBounds& bounds) {
  drawBounds = bounds;
  hitBounds = bounds;
  LayoutReadouts();
  UpdateBandHandles();
  needsRedraw = true;
}

// The graph is the bounds less margins that follow the GUI scale, while the three strips lie
// inside it at a fixed width. Cached responses belong to pixel columns, so a moved or resized
// graph makes them stale.
void IScope::LayoutReadouts() {
  const IBounds& b = drawBounds;
  graph = IBounds(b.left + static_cast<int>(8 * scaleX), b.top + static_cast<int>(5 * scaleY),
                  b.right - static_cast<int>(8 * scaleX), b.bottom - static_cast<int>(5 * scaleY));
  graphHeight = graph.bottom - graph.top;
  graphWidth = graph.right - graph.left;
  InvalidateResponses();
  leftStrip = IBounds(graph.left, graph.top, graph.left + kStripWidth, graph.bottom);
  rightStrip = IBounds(graph.right - kStripWidth, graph.top, graph.right, graph.bottom);
  bottomStrip = IBounds(graph.left, graph.bottom - kStripWidth, graph.right, graph.bottom);
}

void IScope::MakeFonts() {
  mScaleFont = IFontStyle(fontScale, &labelGrey, "Verdana", 0, 2, 0, 3);
  mReadoutFont = IFontStyle(fontScale, &textWhite, "Verdana", 0, 2, 0, 3);
  mSheetFont = IFontStyle(fontSheet, &labelGrey, "Verdana", 0, 0, 0, 3);
  mSheetHighlightFont = IFontStyle(fontSheet, &textWhite, "Verdana", 0, 0, 0, 3);
  mPeakFont = IFontStyle(fontPeak, &textWhite, "Verdana", 0, 2, 0, 3);
}

void IScope::MeasureScaleLabels(double sx, double sy) {
  auto scaled = [](int k, double s) { return static_cast<int>(k * s); };
  fontSmall = scaled(13, sy);
  fontScale = scaled(12, sy);
  fontSheet = scaled(15, sy);
  fontPeak = scaled(20, sy);
  handleSize = scaled(7, sy);
  len32 = scaled(32, sx);
  len67 = scaled(67, sx);
  len48 = scaled(48, sx);
  len16 = scaled(16, sx);
  len5 = scaled(5, sx);
  len10 = scaled(10, sx);
  len15 = scaled(15, sx);
  len20 = scaled(20, sx);
  len12 = scaled(12, sx);
  // The fonts take the sizes computed above, so they are rebuilt after them.
  MakeFonts();
  // Only painting uses the label widths: the next paint measures them, so an instance whose
  // editor never paints makes no font.
  mLabelsMeasured = false;
}

// Needs a graphics context, so it can run only while painting. A text that cannot be measured
// counts as 0 wide, and the rectangle is emptied between calls so that no result carries over.
void IScope::MeasureLabelWidths(IGraphics* graphics) {
  IBounds r;
  widthMinus48 = graphics->MeasureText(&mScaleFont, "-48", &r) ? r.right - r.left : 0;
  r = IBounds();
  widthMinus48dot0 = graphics->MeasureText(&mScaleFont, "-48.0", &r) ? r.right - r.left : 0;
  r = IBounds();
  widthMinus144 = graphics->MeasureText(&mScaleFont, "-144", &r) ? r.right - r.left : 0;
  mLabelsMeasured = true;
}

// Zoom 0 shows one octave and zoom 1 the full range; the offset moves the window through whatever
// room is left. For 20 Hz to 20 kHz, zoom 0 with offset 1 starts 2.7 decades up and shows about 10
// to 20 kHz. At zoom 1 the offset has no effect. Both limits are cut to whole hertz.
void IScope::UpdateFrequencyRange() {
  const double span = minSpan + (fullSpan - minSpan) * zoomFrequency;
  const double start = (fullSpan - span) * offsetFrequency;
  const double base = std::log10(fmin);
  fLo = std::floor(std::pow(10.0, base + start));
  fHi = std::floor(std::pow(10.0, base + start + span));
  InvalidateResponses();
}

// Compares the shared counter with the one last seen and, if it moved, marks the cached responses
// and column positions unknown. The arrays keep their size, so nothing is allocated here. Call it
// before reading through ColumnX or ColumnResponse, which do not look at the counter themselves.
void IScope::TakeResponseGeneration() noexcept {
  const uint32_t generation = mResponseGeneration.load(std::memory_order_relaxed);
  if (generation == mCachedGeneration) return;
  mCachedGeneration = generation;
  std::fill(mResponseKnown.begin(), mResponseKnown.end(), 0);
  std::fill(mColumnX.begin(), mColumnX.end(), INT_MIN);
}

// Goes from column to frequency and back to a pixel, and remembers the result, with INT_MIN for
// not yet computed. There are graphWidth + 1 columns because the right edge counts too; others are
// computed without caching.
int IScope::ColumnX(int column) {
  auto at = [&] { return FreqToX(FrequencyAtX(graph.left + column), 1 / (std::log10(fHi) - std::log10(fLo))); };
  if (column < 0 || column > graphWidth) return at();
  if (int(mColumnX.size()) != graphWidth + 1) mColumnX.assign(size_t(graphWidth) + 1, INT_MIN);
  if (mColumnX[column] == INT_MIN) mColumnX[column] = at();
  return mColumnX[column];
}

double IScope::Response(double frequency, int channel, int band, int curve) const {
  if (DynamicBandForm()) return curveResponse ? curveResponse(curveUser, frequency, channel, band, curve) : 0.0;
  return response ? response(responseUser, frequency, channel, band) : 0.0;
}

// Asks the callback once per column, channel, band and curve kind, then answers from the table.
// Arguments outside the table go straight to the callback.
double IScope::ColumnResponse(int column, int channel, int band, int curve) {
  auto ask = [&] { return Response(FrequencyAtX(graph.left + column), channel, band, curve); };
  // With dynamic bands, the live curve for a negative band is asked anew on each call and never
  // stored.
  const bool live = DynamicBandForm() && band < 0 && curve == kLiveCurve;
  if (live || column < 0 || channel < 0 || channel >= kResponseChannels || band < -1 || band >= kMaxBands ||
      curve < 0 || curve >= kCurveKinds)
    return ask();
  // Band -1 is a valid request, so bands are shifted by one and it takes the first row of its
  // channel.
  const int row = (curve * kResponseChannels + channel) * (kMaxBands + 1) + band + 1;
  // A new width changes the length of each row, so the whole table is rebuilt and all entries
  // become unknown.
  if (mResponseColumns != graphWidth + 1) {
    mResponseColumns = std::max(graphWidth + 1, 0);
    mResponses.assign(size_t(kResponseCurves) * kCurveKinds * mResponseColumns, 0.0);
    mResponseKnown.assign(mResponses.size(), 0);
  }
  if (column >= mResponseColumns) return ask();
  const size_t at = size_t(row) * mResponseColumns + column;
  if (!mResponseKnown[at]) {
    mResponses[at] = ask();
    mResponseKnown[at] = 1;
  }
  return mResponses[at];
}

void IScope::UpdateAxisRanges() {
  {
    const double half = (spectrumBaseHi - spectrumBaseLo) / 2, centre = (spectrumBaseLo + spectrumBaseHi) / 2;
    // Raises the zoom where needed so that the half range does not fall below minHalfRange.
    const double z = std::max(zoomSpectrum, minHalfRange / half);
    const double h = std::max(half * z, minHalfRange);
    sLo = centre - h + spectrumOffset;
    sHi = centre + h + spectrumOffset;
  }
  const double half = (eqBaseHi - eqBaseLo) / 2, centre = (eqBaseLo + eqBaseHi) / 2;
  const double z = std::max(zoomEq, minHalfRange / half);
  const double h = half * z;
  // The offset shrinks with the zoom, so it shifts the view by the same share of its height at any
  // zoom. A base of -30 to 30 with zoom 0.5 and offset 10 gives -20 to 10, if the minimum range
  // does not intervene. The spectrum offset above is in plain dB instead.
  eLo = centre - h - eqOffset * z;
  eHi = centre + h - eqOffset * z;
}

// Writes zoomSpectrum, which UpdateAxisRanges applies to sLo and sHi; the eLo to eHi axis is
// zoomed by SetSpectrumScale.
void IScope::SetEqScale(double zoom) {
  zoomSpectrum = zoom;
  struct Step {
    double below;
    int label;
  };
  static constexpr Step kSteps[] = {{0.08, 1}, {0.2, 3}, {0.3, 6}, {0.4, 9}, {0.5, 12}};
  levelLabelStep = 24;
  // The first limit above the zoom wins, so the table must stay in rising order: 0.25 gives labels
  // every 6 dB, and 0.5 or more keeps 24.
  for (const Step& s : kSteps)
    if (zoom < s.below) {
      levelLabelStep = s.label;
      break;
    }
  UpdateAxisRanges();
  UpdateBandHandles();
}

// Writes zoomEq, the zoom of the eLo to eHi axis on which the handles sit.
void IScope::SetSpectrumScale(double zoom) {
  zoomEq = zoom;
  struct Steps {
    double below;
    int fine, bold, label;
  };
  static constexpr Steps kSteps[] = {{0.15, 1, 3, 1}, {0.45, 3, 6, 3}, {0.8, 6, 12, 6}};
  fineStep = 12, boldStep = 24, labelStep = 12;
  // A zoom of 0.3 picks fine lines every 3 dB, bold ones every 6 and labels every 3; from 0.8 up
  // the defaults stand.
  for (const Steps& s : kSteps)
    if (zoom < s.below) {
      fineStep = s.fine, boldStep = s.bold, labelStep = s.label;
      break;
    }
  UpdateAxisRanges();
  UpdateBandHandles();
}

void IScope::SetFrequencyScale(double fraction) {
  zoomFrequency = fraction;
  UpdateFrequencyRange();
  UpdateBandHandles();
}

void IScope::SetFrequencyOffset(double fraction) {
  offsetFrequency = fraction;
  UpdateFrequencyRange();
  UpdateBandHandles();
}

// The sign is turned because the axis moves, not the curve: 6 dB lowers both limits by 6, so a
// spectrum appears 6 dB higher.
void IScope::SetLevelOffset(double db) {
  spectrumOffset = -db;
  UpdateAxisRanges();
  UpdateBandHandles();
}

void IScope::SetReferenceLevel(double db) {
  referenceLevel = db;
  UpdateAxisRanges();
  UpdateBandHandles();
}

// Borrows the caller's arrays, which must stay valid while they are linked. Starting from an empty
// source clears earlier pointers, and a missing array or negative count gives a count of 0.
void IScope::SetReference(int pointCount, const double* frequencies, const double* levels, int curveLength,
                          const double* curve) noexcept {
  reference = ScopeSource();
  reference.pointCount = frequencies && levels ? std::max(pointCount, 0) : 0;
  reference.pointFrequencies = frequencies;
  reference.pointLevels[0] = levels;
  reference.binCount = curve ? std::max(curveLength, 0) : 0;
  reference.binLevels[0] = curve;
}

void IScope::SetPrePaintCallback(PrePaintCallback callback, void* user) noexcept {
  prePaint = callback;
  prePaintUser = user;
}

// Stored responses came from the previous callback, so they are dropped.
void IScope::SetResponseCallback(ResponseCallback callback, void* user) noexcept {
  response = callback;
  responseUser = user;
  InvalidateResponses();
}

void IScope::SetCurveCallbacks(CurveResponseCallback callback, CurveReadCallback beginRead,
                               CurveReadCallback endRead, void* user) noexcept {
  curveResponse = callback;
  beginCurveRead = beginRead;
  endCurveRead = endRead;
  curveUser = user;
  InvalidateResponses();
}

void IScope::SetDynamicBandData(const double* detectorDb, const double* thresholdDb, const double* gainDb,
                                const double* heldGainDb) noexcept {
  bandDetectorDb = detectorDb;
  bandThresholdDb = thresholdDb;
  bandGainChangeDb = gainDb;
  bandHeldGainDb = heldGainDb;
}

// The dynamic form needs its read brackets as well as the curve callback; the plain form needs
// just the one.
bool IScope::Paintable() const noexcept {
  if (DynamicBandForm()) return curveResponse && beginCurveRead && endCurveRead;
  return response != nullptr;
}

// Keeps the pointers, not the values, and UpdateBandHandles reads them again after each change of
// scale or bounds, so the arrays must outlive their use here.
void IScope::SetBandData(int count, const int* active, const int* types, const double* gains,
                         const double* frequencies, const double* qs, const int* channels, const int* slopes,
                         const int* solos) {
  // The handle tables hold kMaxBands entries: further bands are not shown.
  bandCount = std::clamp(count, 0, kMaxBands);
  bandActive = active;
  bandType = types;
  bandGain = gains;
  bandFrequency = frequencies;
  bandQ = qs;
  bandChannel = channels;
  bandSlope = slopes;
  bandSolo = solos;
  // Clears all slots, not just those in use, so no hover state passes to a different band.
  for (int i = 0; i < kMaxBands; ++i) {
    proximity[i] = 0;
    hoverFlag[i] = 0;
  }
  UpdateBandHandles();
}

double IScope::HandleHeightDb(int band) const noexcept {
  // Every dynamic band is of a gain type.
  if (DynamicBandForm()) return bandGain[band];
  return BandHandleHeightDb(bandType[band], bandGain[band], bandQ[band]);
}

// Converting NaN or a value beyond int is undefined, so NaN becomes 0 and the rest is limited to
// 1e8, which leaves room to add a graph edge. A frequency of 0, with its logarithm of minus
// infinity, thus lands far off to the left.
int IScope::Pixel(double position) noexcept {
  if (!(position == position)) return 0;
  return static_cast<int>(std::clamp(position, -1e8, 1e8));
}

// Responses are dropped even when there are no bands to place, because callers rely on this for
// any change of scale. The size test then prevents division by zero.
void IScope::UpdateBandHandles() {
  InvalidateResponses();
  if (bandCount == 0 || graphWidth <= 0 || graphHeight <= 0) return;
  const double logLo = std::log10(fLo), logSpan = std::log10(fHi) - logLo;
  const int s = handleSize;
  for (int i = 0; i < bandCount; ++i) {
    const double v = HandleHeightDb(i);
    // On a graph 1000 pixels wide from 20 Hz to 20 kHz, 200 Hz lies one decade of three along, at
    // pixel 333.
    const int x = graph.left + Pixel((std::log10(bandFrequency[i]) - logLo) / logSpan * graphWidth);
    const int y = graph.bottom - Pixel((v - eLo) / (eHi - eLo) * graphHeight);
    handleX[i] = x;
    handleY[i] = y;
    handleHit[i] = IBounds(x - s, y - s, x + s, y + s);
    handleHover[i] = IBounds(x - 4 * s, y - 4 * s, x + 4 * s, y + 4 * s);
  }
  dbPerPixel = (eHi - eLo) / graphHeight;
  decadesPerPixel = logSpan / graphWidth;
}

// k is the reciprocal of the visible span in decades, passed in so that a loop can compute it
// once.
int IScope::FreqToX(double frequency, double k) const noexcept {
  return graph.left + Pixel(std::floor(graphWidth * (std::log10(frequency) - std::log10(fLo)) * k + 0.5));
}

int IScope::DbToY(double db, double k) const noexcept {
  return graph.bottom - Pixel(std::floor((db - eLo) * graphHeight * k + 0.5));
}

// The inverse of FreqToX apart from rounding; without a width it answers with the lower limit
// instead of dividing by zero.
double IScope::FrequencyAtX(int x) const noexcept {
  if (graphWidth <= 0) return fLo;
  const double logLo = std::log10(fLo);
  return std::pow(10.0, logLo + double(x - graph.left) / graphWidth * (std::log10(fHi) - logLo));
}

double IScope::EqDbAtY(int y) const noexcept {
  if (graphHeight <= 0) return eLo;
  return eLo + double(graph.bottom - y) / graphHeight * (eHi - eLo);
}

// Points are stored as x, y pairs. When the last two and the new one share a height, the last is
// moved instead: (0,5), (1,5) and then (2,5) leaves (0,5), (2,5). This suits paths whose x keeps
// one direction.
void IScope::AddPolylinePoint(double x, double y) {
  const size_t n = mPolyline.size();
  if (n >= 4 && mPolyline[n - 1] == y && mPolyline[n - 3] == y) {
    mPolyline[n - 2] = x;
    return;
  }
  mPolyline.insert(mPolyline.end(), {x, y});
}

void IScope::AddSpectrumLine(const Vec3& from, const Vec3& to) {
  const size_t n = mPolyline.size();
  // A piece that starts away from where the path stands (more than the half pixel that rounding
  // leaves between two segments) starts a run of its own.
  if (n < 2 || !(std::fabs(mPolyline[n - 2] - from.x) <= 1 && std::fabs(mPolyline[n - 1] - from.y) <= 1)) {
    // A NaN pair separates runs, and the first run needs none before it.
    if (n >= 2) mPolyline.insert(mPolyline.end(), {NAN, NAN});
    mPolyline.insert(mPolyline.end(), {from.x, from.y});
  } else if (mPolyline[n - 2] != from.x || mPolyline[n - 1] != from.y) {
    // A gap within the tolerance is bridged by a short joining piece, so the run stays unbroken.
    mPolyline.insert(mPolyline.end(), {from.x, from.y});
  }
  mPolyline.insert(mPolyline.end(), {to.x, to.y});
}

// Gathers boxes to be filled in one call. The batch stores no colour: pending boxes are painted in
// whatever colour the flush is given, so flush before changing colour.
void IScope::AddFill(IGraphics* graphics, const IArgbColour& colour, const IBounds& column) {
  if (column.right <= column.left || column.bottom <= column.top) return;
  // A column overlapping the batch's horizontal extent is kept out of it and goes into a later
  // call; columns that only touch may stay together.
  if (!mFills.empty() && column.left < mFillsRight && column.right > mFillsLeft) FlushFills(graphics, colour);
  if (mFills.empty()) mFillsLeft = column.left, mFillsRight = column.right;
  IBounds* last = mFills.empty() ? nullptr : &mFills.back();
  // Neighbours of equal height merge: 10 to 11 and 11 to 12 become 10 to 12.
  if (last && last->right == column.left && last->top == column.top && last->bottom == column.bottom)
    last->right = column.right;  // the same shape in fewer boxes
  else
    mFills.push_back(column);
  mFillsLeft = std::min(mFillsLeft, column.left);
  mFillsRight = std::max(mFillsRight, column.right);
}

// Call it after the last AddFill, or the remaining boxes are not painted. The extent needs no
// reset, as AddFill restarts it for an empty batch.
void IScope::FlushFills(IGraphics* graphics, const IArgbColour& colour) {
  if (!mFills.empty()) graphics->FillBoundsList(colour, mFills.data(), int(mFills.size()), &blend);
  mFills.clear();
}

// Reads the sLo to sHi axis, where EqDbAtY reads eLo to eHi, so the same row gives different
// levels.
double IScope::LevelDbAtY(int y) const noexcept {
  if (graphHeight <= 0) return sLo;
  return sLo + double(graph.bottom - y) / graphHeight * (sHi - sLo);
}

// The right and bottom edges lie outside, so a graph of width w accepts exactly w columns.
bool IScope::InGraph(int x, int y) const noexcept {
  return x >= graph.left && x < graph.right && y >= graph.top && y < graph.bottom;
}
